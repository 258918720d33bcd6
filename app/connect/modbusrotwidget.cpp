#include "modbusrotwidget.h"

#include "comm/rotcpconnectparam.h"
#include "ui_modbusrotwidget.h"

#include <QSettings>

ModbusROTWidget::ModbusROTWidget(QWidget *parent)
    : TransportSettingsWidget(parent), ui(new Ui::ModbusROTWidget)
{
    ui->setupUi(this);
    NetworkSettings::setUpAddressBox(ui->cBoxServerIP);
    bindDeviceSpinBoxes(ui->sBoxDeviceID, ui->sBoxDeviceNum, false);
    m_retries = ui->sBoxRetries;
}

ModbusROTWidget::~ModbusROTWidget()
{
    delete ui;
}

bool ModbusROTWidget::connectionParameters(int *type, QVariant *param)
{
    ROTCPConnectParam p;
    p.ip = ui->cBoxServerIP->currentText();
    p.port = ui->sBoxPort->value();
    p.timeout = ui->sBoxTimeout->value();
    p.retries = ui->sBoxRetries->value();
    *type = ICommunication::ModbusROTType;
    *param = QVariant::fromValue(p);
    return true;
}

void ModbusROTWidget::stateChanged(ICommunication::State state)
{
    NetworkSettings::lockInputs(this, state == ICommunication::ConnectedState);
}

void ModbusROTWidget::saveOwnSettings(QSettings *settings) const
{
    settings->setValue(QStringLiteral("address"), ui->cBoxServerIP->currentText());
    settings->setValue(QStringLiteral("port"), ui->sBoxPort->value());
    settings->setValue(QStringLiteral("timeout"), ui->sBoxTimeout->value());
}

void ModbusROTWidget::restoreOwnSettings(QSettings *settings)
{
    selectText(ui->cBoxServerIP, settings->value(QStringLiteral("address")).toString());
    if (settings->contains(QStringLiteral("port")))
        ui->sBoxPort->setValue(settings->value(QStringLiteral("port")).toInt());
    if (settings->contains(QStringLiteral("timeout")))
        ui->sBoxTimeout->setValue(settings->value(QStringLiteral("timeout")).toInt());
}

void ModbusROTWidget::retranslateUi()
{
    ui->retranslateUi(this);
}
