/*
 * Builds a title bar widget that mirrors one window and acts on it. The target is the helper's
 * widget, or the bar's own top-level window when there is no helper, and it is looked up again
 * whenever it is needed. An event filter on that window turns title, icon, state and show events
 * into a full re-read by syncWithWindow(). Button clicks only ask the window to change; its state
 * event then comes back through the filter and updates the bar. Left presses start a move, and
 * double-clicks toggle between maximized and normal.
 */
#include "framelessbar.h"

#include "framelesshelper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

QIcon barIcon(const QString &name)
{
    // The grey glyph serves both themes; hovering swaps in the white one, which
    // sits on the coloured hover background.
    QIcon icon(QStringLiteral(":/velura/icons/%1.svg").arg(name));
    icon.addFile(QStringLiteral(":/velura/icons/%1-active.svg").arg(name), QSize(),
                 QIcon::Active);
    return icon;
}

QToolButton *makeButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    // An auto-raise tool button draws its icon in Active mode while hovered, which is what brings
    // in the second glyph of barIcon().
    button->setAutoRaise(true);
    // Without a focus policy, a click on a caption button leaves the keyboard focus where it was
    // in the window.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(12, 12));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return button;
}

} // namespace

FramelessBar::FramelessBar(QWidget *parent)
    : QWidget(parent)
{
    // A QWidget subclass does not paint a style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground, true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(34);

    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("labelWindowIcon"));
    m_iconLabel->setFixedSize(18, 18);
    m_iconLabel->setScaledContents(true);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("labelWindowTitle"));
    // The title must never widen the window; long titles are cut off instead.
    m_titleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_titleLabel->setMinimumWidth(0);

    m_minimizeButton = makeButton(this, QStringLiteral("btnMinimize"));
    m_minimizeButton->setIcon(barIcon(QStringLiteral("minimize")));
    // No icon is set here, since syncWithWindow() picks the maximize or restore glyph by the
    // window's state.
    m_maximizeButton = makeButton(this, QStringLiteral("btnMaximize"));
    m_closeButton = makeButton(this, QStringLiteral("btnClose"));
    m_closeButton->setIcon(barIcon(QStringLiteral("close")));

    auto *layout = new QHBoxLayout(this);
    // Only the left side has a margin, so the buttons reach the top, right and bottom edges of the
    // bar.
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_titleLabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(m_minimizeButton);
    buttons->addWidget(m_maximizeButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    connect(m_minimizeButton, &QToolButton::clicked, this, [this] {
        if (QWidget *w = targetWindow())
            w->showMinimized();
    });
    connect(m_maximizeButton, &QToolButton::clicked, this, &FramelessBar::toggleMaximized);
    // close() sends the window a close event first, so the window can still refuse.
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        if (QWidget *w = targetWindow())
            w->close();
    });

    // The minimize and close tooltips are set only by this call. In a bar without a parent
    // syncWithWindow() returns early, so the maximize button also gets its first tooltip here.
    retranslateUi();
    syncWithWindow();
}

void FramelessBar::setFramelessHelper(FramelessHelper *helper)
{
    // Disconnecting first also keeps a helper that is set twice from triggering two syncs per
    // change.
    if (m_helper)
        disconnect(m_helper, nullptr, this, nullptr);
    m_helper = helper;
    if (m_helper)
        connect(m_helper, &FramelessHelper::widgetResizableChanged, this,
                &FramelessBar::syncWithWindow);
    syncWithWindow();
}

QLabel *FramelessBar::iconLabel() const
{
    return m_iconLabel;
}

QLabel *FramelessBar::titleLabel() const
{
    return m_titleLabel;
}

QToolButton *FramelessBar::minimizeButton() const
{
    return m_minimizeButton;
}

QToolButton *FramelessBar::maximizeButton() const
{
    return m_maximizeButton;
}

QToolButton *FramelessBar::closeButton() const
{
    return m_closeButton;
}

// m_helper is a QPointer, so a deleted helper reads as null and the bar falls back to window().
// For a bar without a parent that is the bar itself.
QWidget *FramelessBar::targetWindow() const
{
    if (m_helper)
        return m_helper->widget();
    return window();
}

// The window flag and the helper must both allow it. A window with the maximize hint but a
// non-resizable helper gets no maximize button, and double-clicks do not maximize it either.
// Without a helper the flag alone decides.
bool FramelessBar::canMaximize() const
{
    const QWidget *w = targetWindow();
    if (!w || !(w->windowFlags() & Qt::WindowMaximizeButtonHint))
        return false;
    return !m_helper || m_helper->widgetResizable();
}

void FramelessBar::syncWithWindow()
{
    QWidget *w = targetWindow();
    // A bar that is its own window must not filter and mirror itself.
    if (!w || w == this)
        return;
    if (m_watchedWindow != w) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = w;
        w->installEventFilter(this);
    }

    QString title = w->windowTitle();
    // Qt reserves this placeholder for the modified marker and windowTitle() returns it as set, so
    // "Report[*]" is shown as "Report".
    title.remove(QStringLiteral("[*]"));
    m_titleLabel->setText(title);

    const QIcon icon = w->windowIcon();
    m_iconLabel->setVisible(!icon.isNull());
    // Passing the pixel ratio keeps the icon sharp: at a ratio of 2 the pixmap may hold 36 by 36
    // pixels for the 18 by 18 label. A smaller one is stretched, as the label scales its contents.
    if (!icon.isNull())
        m_iconLabel->setPixmap(icon.pixmap(QSize(18, 18), devicePixelRatioF()));

    const Qt::WindowFlags flags = w->windowFlags();
    m_minimizeButton->setVisible(flags & Qt::WindowMinimizeButtonHint);
    m_maximizeButton->setVisible(canMaximize());
    m_closeButton->setVisible(flags & Qt::WindowCloseButtonHint);

    const bool maximized = w->isMaximized();
    m_maximizeButton->setIcon(barIcon(maximized ? QStringLiteral("restore")
                                                : QStringLiteral("maximize")));
    m_maximizeButton->setToolTip(maximized ? tr("Restore") : tr("Maximize"));
}

void FramelessBar::retranslateUi()
{
    m_minimizeButton->setToolTip(tr("Minimize"));
    m_closeButton->setToolTip(tr("Close"));
    const QWidget *w = targetWindow();
    m_maximizeButton->setToolTip(w && w->isMaximized() ? tr("Restore") : tr("Maximize"));
}

void FramelessBar::toggleMaximized()
{
    QWidget *w = targetWindow();
    if (!w || !canMaximize())
        return;
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}

// The state event arrives after the change, so isMaximized() is already current during the sync.
// Window flags have no case of their own: setWindowFlags() hides the window, and the Show that
// follows picks them up. The base call returns false, so the window still handles the event
// itself.
bool FramelessBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow) {
        switch (event->type()) {
        case QEvent::WindowTitleChange:
        case QEvent::WindowIconChange:
        case QEvent::WindowStateChange:
        case QEvent::Show:
            syncWithWindow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// A new parent can mean a new top-level window, so the sync then moves the event filter over to
// it.
void FramelessBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    else if (event->type() == QEvent::ParentChange)
        syncWithWindow();
    QWidget::changeEvent(event);
}

// A press that starts no move goes to the base class, which ignores it so that the parent can have
// it. When the helper starts a resize from the window's border, its filter consumes the press
// before it gets here.
void FramelessBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    bool started = false;
    if (m_helper) {
        started = m_helper->startMove(global);
    } else if (QWidget *w = targetWindow(); w && w->windowHandle()) {
        started = w->windowHandle()->startSystemMove();
    }
    if (started)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void FramelessBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && canMaximize()) {
        toggleMaximized();
        event->accept();
        return;
    }
    // The base class answers a double-click by calling mousePressEvent(), so on a window that
    // cannot be maximized the second press can still start a move.
    QWidget::mouseDoubleClickEvent(event);
}
