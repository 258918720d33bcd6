#pragma once

#include "basewidget.h"

#include <QVariant>

class QSpinBox;

// What every transport settings page shares: while it is the page shown on the
// connect page, it answers the machine thread's questions with the device
// addressing, the register image and its transport parameters.
class TransportSettingsWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit TransportSettingsWidget(QWidget *parent = nullptr);

public slots:
    void receiveDeviceState(FSM::MapperState state, QVariantHash args,
                            QVariantHash *result) override;

protected:
    // The "type" and "param" of the PRE_OP answer; false refuses the connection.
    virtual bool connectionParameters(int *type, QVariant *param) = 0;
    // Device id 0 is a broadcast: only one device can then be addressed.
    void bindDeviceSpinBoxes(QSpinBox *deviceId, QSpinBox *deviceNum, bool lockCount);
    bool isShownPage() const;

    QSpinBox *m_deviceId = nullptr;
    QSpinBox *m_deviceNum = nullptr;
};
