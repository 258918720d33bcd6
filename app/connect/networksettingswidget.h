#pragma once

#include "transportsettingswidget.h"

namespace Ui {
class NetworkSettingsWidget;
}

// Network settings of a Modbus TCP or a Modbus ROT (RTU frames over TCP) connection:
// address, port, timeout, device ids. The two kinds share the page and differ in the
// transport they ask for and the settings group they keep.
class NetworkSettingsWidget : public TransportSettingsWidget
{
    Q_OBJECT

public:
    explicit NetworkSettingsWidget(QWidget *parent = nullptr);
    ~NetworkSettingsWidget() override;

    // Modbus TCP until told otherwise; set before the page's settings are restored.
    void setKind(SessionSettings::Link kind);
    SessionSettings::Link kind() const { return m_kind; }

public slots:
    void stateChanged(DeviceSession::LinkState state) override;
    void retranslateUi() override;

protected:
    bool connectionParameters(SessionSettings *settings, bool connecting) override;
    QString settingsGroup() const override;
    void saveOwnSettings(QSettings *settings) const override;
    void restoreOwnSettings(QSettings *settings) override;

private:
    Ui::NetworkSettingsWidget *ui;
    SessionSettings::Link m_kind = SessionSettings::Tcp;
};
