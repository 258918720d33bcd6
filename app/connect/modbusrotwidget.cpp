#include "modbusrotwidget.h"

#include "rotcpconnectparam.h"
#include "ui_modbusrotwidget.h"

ModbusROTWidget::ModbusROTWidget(QWidget *parent)
    : TransportSettingsWidget(parent), ui(new Ui::ModbusROTWidget)
{
    ui->setupUi(this);
    NetworkSettings::setUpAddressBox(ui->cBoxServerIP);
    bindDeviceSpinBoxes(ui->sBoxDeviceID, ui->sBoxDeviceNum, false);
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
    *type = ICommunication::ModbusROTType;
    *param = QVariant::fromValue(p);
    return true;
}

void ModbusROTWidget::stateChanged(ICommunication::State state)
{
    NetworkSettings::lockInputs(this, state == ICommunication::ConnectedState);
}

void ModbusROTWidget::retranslateUi()
{
    ui->retranslateUi(this);
}
