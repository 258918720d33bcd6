#include "modbustcpwidget.h"

#include "tcpconnectparam.h"
#include "ui_modbustcpwidget.h"

ModbusTCPWidget::ModbusTCPWidget(QWidget *parent)
    : TransportSettingsWidget(parent), ui(new Ui::ModbusTCPWidget)
{
    ui->setupUi(this);
    NetworkSettings::setUpAddressBox(ui->cBoxServerIP);
    bindDeviceSpinBoxes(ui->sBoxDeviceID, ui->sBoxDeviceNum, false);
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
    *type = ICommunication::ModbusTCPType;
    *param = QVariant::fromValue(p);
    return true;
}

void ModbusTCPWidget::stateChanged(ICommunication::State state)
{
    NetworkSettings::lockInputs(this, state == ICommunication::ConnectedState);
}

void ModbusTCPWidget::retranslateUi()
{
    ui->retranslateUi(this);
}
