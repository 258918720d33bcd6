#pragma once

#include "networksettings.h"
#include "transportsettingswidget.h"

namespace Ui {
class ModbusROTWidget;
}

// Network settings of a Modbus ROT connection: address, port, timeout, device ids.
class ModbusROTWidget : public TransportSettingsWidget
{
    Q_OBJECT

public:
    explicit ModbusROTWidget(QWidget *parent = nullptr);
    ~ModbusROTWidget() override;

public slots:
    void stateChanged(ICommunication::State state) override;
    void retranslateUi() override;

protected:
    bool connectionParameters(int *type, QVariant *param) override;
    QString settingsGroup() const override { return QStringLiteral("ROT"); }
    void saveOwnSettings(QSettings *settings) const override;
    void restoreOwnSettings(QSettings *settings) override;

private:
    Ui::ModbusROTWidget *ui;
};
