#include "modbustcpwidget.h"

#include "comm/tcpconnectparam.h"
#include "ui_modbustcpwidget.h"

#include <QSettings>

ModbusTCPWidget::ModbusTCPWidget(QWidget *parent)
    : TransportSettingsWidget(parent), ui(new Ui::ModbusTCPWidget)
{
    ui->setupUi(this);
    NetworkSettings::setUpAddressBox(ui->cBoxServerIP);
    bindDeviceSpinBoxes(ui->sBoxDeviceID, ui->sBoxDeviceNum, false);
    m_retries = ui->sBoxRetries;
}

ModbusTCPWidget::~ModbusTCPWidget()
{
    delete ui;
}

bool ModbusTCPWidget::connectionParameters(int *type, QVariant *param)
{
    TCPConnectParam p;
    p.ip = ui->cBoxServerIP->currentText();
    p.port = ui->sBoxPort->value();
    p.timeout = ui->sBoxTimeout->value();
    p.retries = ui->sBoxRetries->value();
    *type = ICommunication::ModbusTCPType;
    *param = QVariant::fromValue(p);
    return true;
}

void ModbusTCPWidget::stateChanged(ICommunication::State state)
{
    NetworkSettings::lockInputs(this, state == ICommunication::ConnectedState);
}

void ModbusTCPWidget::saveOwnSettings(QSettings *settings) const
{
    settings->setValue(QStringLiteral("address"), ui->cBoxServerIP->currentText());
    settings->setValue(QStringLiteral("port"), ui->sBoxPort->value());
    settings->setValue(QStringLiteral("timeout"), ui->sBoxTimeout->value());
}

void ModbusTCPWidget::restoreOwnSettings(QSettings *settings)
{
    selectText(ui->cBoxServerIP, settings->value(QStringLiteral("address")).toString());
    if (settings->contains(QStringLiteral("port")))
        ui->sBoxPort->setValue(settings->value(QStringLiteral("port")).toInt());
    if (settings->contains(QStringLiteral("timeout")))
        ui->sBoxTimeout->setValue(settings->value(QStringLiteral("timeout")).toInt());
}

void ModbusTCPWidget::retranslateUi()
{
    ui->retranslateUi(this);
}
