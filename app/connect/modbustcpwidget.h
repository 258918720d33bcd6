#pragma once

#include "networksettings.h"
#include "transportsettingswidget.h"

namespace Ui {
class ModbusTCPWidget;
}

// Network settings of a Modbus TCP connection: address, port, timeout, device ids.
class ModbusTCPWidget : public TransportSettingsWidget
{
    Q_OBJECT

public:
    explicit ModbusTCPWidget(QWidget *parent = nullptr);
    ~ModbusTCPWidget() override;

public slots:
    void stateChanged(ICommunication::State state) override;
    void retranslateUi() override;

protected:
    bool connectionParameters(int *type, QVariant *param) override;
    QString settingsGroup() const override { return QStringLiteral("TCP"); }
    void saveOwnSettings(QSettings *settings) const override;
    void restoreOwnSettings(QSettings *settings) override;

private:
    Ui::ModbusTCPWidget *ui;
};
