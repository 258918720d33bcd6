/*
 * Sets up a main window that draws its own frame. The title bar and the helper share the work: the
 * bar is given the helper, and the helper acts on the window. The contents margin doubles as the
 * border's state: updateMargins() sets it to 1 or 0 with the window state, and paintEvent() draws
 * the outline only when it is not 0.
 */
#include "framelesswindow.h"

#include "framelessbar.h"
#include "framelesshelper.h"

#include <QEvent>
#include <QPainter>

FramelessWindow::FramelessWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_StyledBackground, true);

    // The helper has to exist before the bar is connected to it.
    m_helper = new FramelessHelper(this);
    m_bar = new FramelessBar(this);
    m_bar->setFramelessHelper(m_helper);
    setMenuWidget(m_bar);
    updateMargins();
}

FramelessBar *FramelessWindow::framelessBar() const
{
    return m_bar;
}

FramelessHelper *FramelessWindow::framelessHelper() const
{
    return m_helper;
}

QColor FramelessWindow::borderColor() const
{
    return m_borderColor;
}

void FramelessWindow::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void FramelessWindow::updateMargins()
{
    // A maximized window has no border to grab or to see; giving the pixel back
    // keeps its content flush with the screen edges.
    const int m = (isMaximized() || isFullScreen()) ? 0 : 1;
    setContentsMargins(m, m, m, m);
}

void FramelessWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        updateMargins();
    QMainWindow::changeEvent(event);
}

void FramelessWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (contentsMargins().left() == 0)
        return;
    QPainter painter(this);
    painter.setPen(m_borderColor);
    // A one-pixel pen covers one column and row more than the rectangle's size. In an 800 by 600
    // window, a width of 799 paints columns 0 to 799, the last one visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
