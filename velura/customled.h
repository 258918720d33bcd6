#pragma once

#include "velura_global.h"

#include <QColor>
#include <QLabel>

// A round indicator lamp. It is a label so forms can place and size it like one,
// but it draws only the lamp; the colours come from the theme (qproperty-offColor
// and friends in the style sheet) with sensible values when no sheet sets them.
class VELURA_EXPORT CustomLED : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int ledStatus READ ledStatus WRITE setLEDStatusStyle)
    Q_PROPERTY(QColor offColor READ offColor WRITE setOffColor)
    Q_PROPERTY(QColor activeColor READ activeColor WRITE setActiveColor)
    Q_PROPERTY(QColor intermediateColor READ intermediateColor WRITE setIntermediateColor)
    Q_PROPERTY(QColor alarmColor READ alarmColor WRITE setAlarmColor)

public:
    enum LEDStatus {
        LEDStatus_Off = 0,
        LEDStatus_Active = 1,
        // connecting, or a warning that needs no action yet
        LEDStatus_Intermediate = 2,
        LEDStatus_Alarm = 3,
    };
    Q_ENUM(LEDStatus)

    explicit CustomLED(QWidget *parent = nullptr);

    int ledStatus() const;
    QColor statusColor() const;

    QColor offColor() const;
    void setOffColor(const QColor &color);
    QColor activeColor() const;
    void setActiveColor(const QColor &color);
    QColor intermediateColor() const;
    void setIntermediateColor(const QColor &color);
    QColor alarmColor() const;
    void setAlarmColor(const QColor &color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // Unknown codes show the lamp off rather than keeping a stale state.
    void setLEDStatusStyle(int status);
    // Turns the lamp off (it never shows text).
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_status = LEDStatus_Off;
    QColor m_offColor = QColor(0x9a, 0xa1, 0xab);
    QColor m_activeColor = QColor(0x2e, 0xb8, 0x4f);
    QColor m_intermediateColor = QColor(0xf0, 0xa5, 0x1c);
    QColor m_alarmColor = QColor(0xe5, 0x3e, 0x35);
};
