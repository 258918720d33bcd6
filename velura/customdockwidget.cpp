/*
 * Replaces the dock's native title bar with a CustomDockTitleBar and keeps it current: feature
 * changes reach syncWithDock() through a signal, title changes through event(). Both constructors
 * run init(), which has to create the strip first because the font and theme colour methods use it
 * without a null check.
 */
#include "customdockwidget.h"

#include "customdocktitlebar.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>

CustomDockWidget::CustomDockWidget(QWidget *parent, Qt::WindowFlags flags)
    : QDockWidget(parent, flags)
{
    init();
}

CustomDockWidget::CustomDockWidget(const QString &title, QWidget *parent,
                                   Qt::WindowFlags flags)
    : QDockWidget(title, parent, flags)
{
    init();
}

void CustomDockWidget::init()
{
    m_titleBar = new CustomDockTitleBar(this);
    setTitleBarWidget(m_titleBar);
    connect(this, &QDockWidget::featuresChanged, m_titleBar, &CustomDockTitleBar::syncWithDock);
    // A title passed to the constructor was set before the strip existed, so it is copied once
    // here.
    m_titleBar->syncWithDock();
    setUseThemeColor(false);
}

void CustomDockWidget::setWindowTitleFont(const QFont &font)
{
    m_titleBar->titleLabel()->setFont(font);
}

QFont CustomDockWidget::windowTitleFont() const
{
    return m_titleBar->titleLabel()->font();
}

void CustomDockWidget::setUseThemeColor(bool use)
{
    m_useThemeColor = use;
    // The title strip is a widget of its own; it carries the flag as a dynamic
    // property so the style sheet can select it too.
    m_titleBar->setProperty("useThemeColor", use);
    // Property selectors are evaluated when a widget is polished, so a changed flag shows only
    // after both widgets are polished again.
    for (QWidget *w : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_titleBar)}) {
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
}

bool CustomDockWidget::useThemeColor() const
{
    return m_useThemeColor;
}

CustomDockTitleBar *CustomDockWidget::dockTitleBar() const
{
    return m_titleBar;
}

bool CustomDockWidget::event(QEvent *event)
{
    if (event->type() == QEvent::WindowTitleChange && m_titleBar)
        m_titleBar->syncWithDock();
    return QDockWidget::event(event);
}
