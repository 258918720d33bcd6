/*
 * Stacks a title bar over a content widget in a frameless dialog and draws a border line around
 * both. The bar gets the dialog's own helper, so dragging the bar and resizing at the edges share
 * one set of rules. The window state drives margins and border alike: both vanish when the dialog
 * is maximized or full screen.
 */
#include "framelessdialog.h"

#include "framelessbar.h"
#include "framelesshelper.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

FramelessDialog::FramelessDialog(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent)
{
    // The caller's flags add to the frameless dialog; they cannot bring the system
    // frame back, which would give the dialog two title bars.
    setWindowFlags(flags | Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_StyledBackground, true);

    m_helper = new FramelessHelper(this);
    m_bar = new FramelessBar(this);
    m_bar->setFramelessHelper(m_helper);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("veluraContentWidget"));
    m_content->setAttribute(Qt::WA_StyledBackground, true);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_content, 1);
    updateMargins();
}

// Callers put their layout on this widget, because the dialog's own layout already holds the bar
// and the content.
QWidget *FramelessDialog::contentWidget() const
{
    return m_content;
}

FramelessBar *FramelessDialog::framelessBar() const
{
    return m_bar;
}

FramelessHelper *FramelessDialog::framelessHelper() const
{
    return m_helper;
}

QColor FramelessDialog::borderColor() const
{
    return m_borderColor;
}

void FramelessDialog::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void FramelessDialog::updateMargins()
{
    // The one-pixel margin keeps the children from covering the line drawn by paintEvent().
    const int m = (isMaximized() || isFullScreen()) ? 0 : 1;
    layout()->setContentsMargins(m, m, m, m);
}

void FramelessDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        updateMargins();
    QDialog::changeEvent(event);
}

void FramelessDialog::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    if (isMaximized() || isFullScreen())
        return;
    QPainter painter(this);
    painter.setPen(m_borderColor);
    // With a one-pixel pen drawRect() covers one pixel more than the given size. A 300 by 200
    // dialog therefore passes 299 by 199, and the line falls on columns 0 and 299.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
