/*
 * Builds a title strip from a label and two buttons that act on the parent dock. The dock is
 * looked up through parentWidget() at each use, so the strip keeps no pointer to it and the
 * buttons do nothing when the parent is not a dock. Title and button visibility are copied only
 * when syncWithDock() is called, so the owner must call it after each change; tooltips follow
 * language changes by themselves.
 */
#include "customdocktitlebar.h"

#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace {

QToolButton *makeButton(QWidget *parent, const QString &objectName, const QString &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(10, 10));
    QIcon glyph(QStringLiteral(":/velura/icons/%1.svg").arg(icon));
    // Auto-raise buttons draw the Active pixmap while the mouse is over them, so "close" shows
    // close.svg at rest and close-active.svg on hover.
    glyph.addFile(QStringLiteral(":/velura/icons/%1-active.svg").arg(icon), QSize(),
                  QIcon::Active);
    button->setIcon(glyph);
    return button;
}

} // namespace

CustomDockTitleBar::CustomDockTitleBar(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("labelDockTitle"));
    // An ignored width keeps a long title from forcing a minimum width on the dock; the label is
    // cut off instead.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_floatButton = makeButton(this, QStringLiteral("btnDockFloat"), QStringLiteral("restore"));
    m_closeButton = makeButton(this, QStringLiteral("btnDockClose"), QStringLiteral("close"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(m_title, 1);
    layout->addWidget(m_floatButton);
    layout->addWidget(m_closeButton);

    connect(m_floatButton, &QToolButton::clicked, this, [this] {
        if (QDockWidget *d = dock())
            d->setFloating(!d->isFloating());
    });
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        if (QDockWidget *d = dock())
            d->close();
    });
    // Sets the tooltips only; the title stays empty until the first syncWithDock().
    retranslateUi();
}

QLabel *CustomDockTitleBar::titleLabel() const
{
    return m_title;
}

QToolButton *CustomDockTitleBar::floatButton() const
{
    return m_floatButton;
}

QToolButton *CustomDockTitleBar::closeButton() const
{
    return m_closeButton;
}

QDockWidget *CustomDockTitleBar::dock() const
{
    return qobject_cast<QDockWidget *>(parentWidget());
}

void CustomDockTitleBar::syncWithDock()
{
    const QDockWidget *d = dock();
    if (!d)
        return;
    m_title->setText(d->windowTitle());
    const QDockWidget::DockWidgetFeatures features = d->features();
    m_floatButton->setVisible(features & QDockWidget::DockWidgetFloatable);
    m_closeButton->setVisible(features & QDockWidget::DockWidgetClosable);
}

void CustomDockTitleBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

void CustomDockTitleBar::retranslateUi()
{
    m_floatButton->setToolTip(tr("Float or dock"));
    m_closeButton->setToolTip(tr("Close"));
}
