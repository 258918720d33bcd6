/*
 * Draws a round lamp whose colour follows a status code from 0 to 3. The setters only store a
 * value and call update(); paintEvent() later takes its base colour from statusColor(). After
 * construction m_status is written only in setLEDStatusStyle(), which keeps the code in range.
 */
#include "customled.h"

#include <QPainter>
#include <QRadialGradient>

CustomLED::CustomLED(QWidget *parent)
    : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int CustomLED::ledStatus() const
{
    return m_status;
}

QColor CustomLED::statusColor() const
{
    switch (m_status) {
    case LEDStatus_Active:
        return m_activeColor;
    case LEDStatus_Intermediate:
        return m_intermediateColor;
    case LEDStatus_Alarm:
        return m_alarmColor;
    default:
        return m_offColor;
    }
}

QColor CustomLED::offColor() const
{
    return m_offColor;
}

void CustomLED::setOffColor(const QColor &color)
{
    m_offColor = color;
    update();
}

QColor CustomLED::activeColor() const
{
    return m_activeColor;
}

void CustomLED::setActiveColor(const QColor &color)
{
    m_activeColor = color;
    update();
}

QColor CustomLED::intermediateColor() const
{
    return m_intermediateColor;
}

void CustomLED::setIntermediateColor(const QColor &color)
{
    m_intermediateColor = color;
    update();
}

QColor CustomLED::alarmColor() const
{
    return m_alarmColor;
}

void CustomLED::setAlarmColor(const QColor &color)
{
    m_alarmColor = color;
    update();
}

QSize CustomLED::sizeHint() const
{
    return QSize(16, 16);
}

QSize CustomLED::minimumSizeHint() const
{
    return QSize(8, 8);
}

void CustomLED::setLEDStatusStyle(int status)
{
    // Done before the comparison below, so a code such as 7 on a lamp already off causes no
    // repaint.
    if (status < LEDStatus_Off || status > LEDStatus_Alarm)
        status = LEDStatus_Off;
    if (status == m_status)
        return;
    m_status = status;
    update();
}

void CustomLED::clear()
{
    setLEDStatusStyle(LEDStatus_Off);
}

void CustomLED::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // One pixel stays free on each side: a 16x16 widget gives side 14 and a lamp from (1, 1) to
    // (15, 15).
    const qreal side = qMin(width(), height()) - 2;
    if (side <= 0)
        return;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    const QColor base = statusColor();

    if (m_status == LEDStatus_Off) {
        painter.setPen(QPen(base.darker(125), 1));
        painter.setBrush(base);
        // The half-pixel inset keeps the one-pixel outline, which is centred on the path, inside
        // the lamp.
        painter.drawEllipse(lamp.adjusted(0.5, 0.5, -0.5, -0.5));
        return;
    }
    // A lit lamp: bright centre slightly up and left, the pure colour towards the
    // rim, so a small lamp still reads as lit from across the room.
    QRadialGradient glow(lamp.center() - QPointF(side * 0.15, side * 0.15), side * 0.6);
    glow.setColorAt(0.0, base.lighter(160));
    glow.setColorAt(0.55, base);
    // With side 14 the radius is 8.4; the lower right rim lies beyond it and continues in this
    // last colour.
    glow.setColorAt(1.0, base.darker(115));
    painter.setPen(QPen(base.darker(140), 1));
    painter.setBrush(glow);
    painter.drawEllipse(lamp.adjusted(0.5, 0.5, -0.5, -0.5));
}
