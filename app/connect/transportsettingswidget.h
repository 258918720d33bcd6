#pragma once

#include "app/pages/basewidget.h"

#include <QVariant>

class QComboBox;
class QSettings;
class QSpinBox;

// What every transport settings page shares: while it is the page shown on the
// connect page, it answers the machine thread's questions with the device
// addressing, the register image and its transport parameters.
class TransportSettingsWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit TransportSettingsWidget(QWidget *parent = nullptr);

    // The page's parameters in the settings file, so that the next start offers the
    // connection used last. Each page keeps its own group.
    void saveSettings(QSettings *settings) const;
    void restoreSettings(QSettings *settings);
    // Whether a connection can be made through this page at all.
    virtual bool canConnect() const { return true; }

public slots:
    void receiveDeviceState(FSM::MapperState state, QVariantHash args,
                            QVariantHash *result) override;

protected:
    // The "type" and "param" of the PRE_OP answer; false refuses the connection.
    virtual bool connectionParameters(int *type, QVariant *param) = 0;
    // Device id 0 is a broadcast: only one device can then be addressed.
    void bindDeviceSpinBoxes(QSpinBox *deviceId, QSpinBox *deviceNum, bool lockCount);
    bool isShownPage() const;
    // The settings group and the page's own fields beside id, count and retries.
    virtual QString settingsGroup() const = 0;
    virtual void saveOwnSettings(QSettings *) const {}
    virtual void restoreOwnSettings(QSettings *) {}
    // Selects text in a list that may not hold it yet (a port that appears later):
    // the wish is kept and met by applyPreferredText once the item is there.
    static void selectText(QComboBox *box, const QString &text);
    static void applyPreferredText(QComboBox *box);

    QSpinBox *m_deviceId = nullptr;
    QSpinBox *m_deviceNum = nullptr;
    QSpinBox *m_retries = nullptr;
};
