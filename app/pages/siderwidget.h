#pragma once

#include "basewidget.h"
#include "comm/failurecause.h"

namespace Ui {
class SiderWidget;
}

// The panel on the left: Connect/Disconnect and Enable/Disable, and the device's
// live state (status bits, temperature, unsaved parameters, alarm words).
class SiderWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit SiderWidget(QWidget *parent = nullptr);
    ~SiderWidget() override;

    bool isConnected() const { return m_connected; }
    bool isEnabled() const { return m_enabled; }
    // The panel's width, the same in every language unless a text needs more.
    int stableWidth() const;
    // The device has answered since the link came up: only then is it "Connected".
    bool hasAnswered() const { return m_answered; }
    // The connection was lost with its serial adapter and resumes by itself when the
    // adapter returns: the panel says so, and its button (reading "Disconnect") ends
    // the wait.
    void showAdapterWait(bool waiting);
    bool isWaitingForAdapter() const { return m_adapterWait; }

signals:
    void onConnect();
    void onDisconnect();

public slots:
    void onSessionRegistered() override;
    void receiveDeviceState(DeviceSession::Phase state, QVariantHash args) override;
    void refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args) override;
    void readResult(int id, int addr, int num) override;
    void retranslateUi() override;
    void on_btnConnect_clicked();
    void on_btnSave_clicked();
    void on_btnAlarmReset_clicked();
    void on_btnEnable_clicked();
    void failureOccurred(const FailureCause &cause);
    // Whether the chosen connection mode can connect at all; Connect is disabled
    // (while no connection runs) when it cannot.
    void setConnectAvailable(bool available);

private:
    static constexpr int StableWidthChars = 34;

    void clearIndicators();
    void fitLayout();
    void showConnection();
    void showEnabled(bool enabled);

    Ui::SiderWidget *ui;
    bool m_connected = false;
    bool m_enabled = false;
    bool m_answered = false;
    bool m_connecting = false;
    bool m_adapterWait = false;
    bool m_connectAvailable = true;
    // Why the last connection ended or failed; shown until the next attempt.
    FailureCause m_failure;
};
