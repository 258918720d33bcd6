#pragma once

#include "app/pages/basewidget.h"

class DiagnoseDialog;
class FindDevicesWidget;
class QLabel;
class TransportSettingsWidget;
struct DoctorTarget;

namespace Ui {
class ConnectTagWidget;
}

// Where the user picks how the PC reaches the device. Connect hands the settings of the
// chosen page to the device session, which makes the connection; the settings stay
// locked while it is made.
class ConnectTagWidget : public BaseWidget
{
    Q_OBJECT

public:
    enum ConnectMode {
        ModeModbusRTU = 0,
        ModeModbusTCP = 1,
        ModeModbusROT = 2,
        ModeCAN = 3,
        ModeVirtualGripper = 4,
    };

    explicit ConnectTagWidget(QWidget *parent = nullptr);
    ~ConnectTagWidget() override;

    // Called every 200 ms while no device runs and this page is visible.
    void periodicRefresh();
    TransportSettingsWidget *settingsPage(int mode) const;
    // The connection the page's fields describe, for the connection doctor; false in a
    // mode the doctor cannot check.
    bool doctorTarget(DoctorTarget *target) const;
    // Fills the page's fields with settings the doctor found to work.
    void applyDoctorSettings(const DoctorTarget &target);
    // The chosen mode's page can make a connection.
    bool isConnectAvailable() const;
    // The settings the page's fields describe now; no link when the mode cannot connect.
    SessionSettings currentSettings() const;
    FindDevicesWidget *findDevices() const { return m_find; }
    // Whether the settings file held no connection settings when the page was built:
    // the page then proposed a serial adapter found by its identity, or the virtual
    // gripper when there is none.
    bool isFirstStart() const { return m_firstStart; }

signals:
    // Whether the chosen mode can connect at all ("CAN" cannot).
    void connectAvailableChanged(bool available);

public slots:
    void onSessionRegistered() override;
    void refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args) override;
    void on_cBoxConnectMode_currentIndexChanged(int index);
    void connectHandler();
    void on_btnDiagnose_clicked();
    void retranslateUi() override;

private:
    void updateDiagnoseButton(bool connectionBusy);
    void saveSettings();
    void restoreSettings();
    void proposeFirstConnection();
    bool searchSettings(SessionSettings *settings, QString *why);
    QList<int> deviceRange() const;
    void useFoundDevice(int id);

    Ui::ConnectTagWidget *ui;
    TransportSettingsWidget *m_canPage = nullptr;
    FindDevicesWidget *m_find = nullptr;
    QLabel *m_firstStartNote = nullptr;
    bool m_firstStart = false;
    // What the first start proposed, for the page's note; empty when it found nothing.
    QString m_proposedPort;
};
