#include "connecttagwidget.h"

#include "app/global.h"
#include "cansettingswidget.h"
#include "comm/communicationinterface.h"
#include "comm/imodbus.h"
#include "comm/machinethread.h"
#include "modbusrtuwidget.h"
#include "networksettingswidget.h"
#include "shell/settingsstore.h"
#include "ui_connecttagwidget.h"
#include "virtualgripperwidget.h"

#include <QComboBox>
#include <QSettings>
#include <QSpinBox>

ConnectTagWidget::ConnectTagWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::ConnectTagWidget)
{
    ui->setupUi(this);
    m_canPage = new CanSettingsWidget(ui->sWidgetConnectSettings);
    m_canPage->setObjectName(QStringLiteral("pageCAN"));
    ui->sWidgetConnectSettings->addWidget(m_canPage);
    ui->cBoxConnectMode->addItem(QStringLiteral("Modbus RTU"), ModeModbusRTU);
    ui->cBoxConnectMode->addItem(QStringLiteral("Modbus TCP"), ModeModbusTCP);
    ui->cBoxConnectMode->addItem(QStringLiteral("Modbus ROT"), ModeModbusROT);
    ui->cBoxConnectMode->addItem(QStringLiteral("CAN"), ModeCAN);
    ui->cBoxConnectMode->addItem(tr("Virtual Gripper"), ModeVirtualGripper);
    ui->cBoxConnectMode->setCurrentIndex(0);
    ui->sWidgetConnectSettings->setCurrentWidget(ui->pageModbusRTU);
    ui->pageModbusROT->setKind(ICommunication::ModbusROTType);
    restoreSettings();
}

namespace {
const QString kConnectionGroup = QStringLiteral("Connection");
const QString kModeKey = QStringLiteral("mode");
} // namespace

// The connection used last, as the next start offers it.
void ConnectTagWidget::saveSettings()
{
    QSettings *settings = SettingsStore::instance()->settings();
    settings->beginGroup(kConnectionGroup);
    settings->setValue(kModeKey, ui->cBoxConnectMode->currentData());
    for (int mode : {ModeModbusRTU, ModeModbusTCP, ModeModbusROT, ModeVirtualGripper}) {
        if (TransportSettingsWidget *page = settingsPage(mode))
            page->saveSettings(settings);
    }
    settings->endGroup();
    settings->sync();
}

void ConnectTagWidget::restoreSettings()
{
    QSettings *settings = SettingsStore::instance()->settings();
    settings->beginGroup(kConnectionGroup);
    for (int mode : {ModeModbusRTU, ModeModbusTCP, ModeModbusROT, ModeVirtualGripper}) {
        if (TransportSettingsWidget *page = settingsPage(mode))
            page->restoreSettings(settings);
    }
    const int index = ui->cBoxConnectMode->findData(settings->value(kModeKey));
    if (index >= 0)
        ui->cBoxConnectMode->setCurrentIndex(index);
    settings->endGroup();
}

ConnectTagWidget::~ConnectTagWidget()
{
    delete ui;
}

TransportSettingsWidget *ConnectTagWidget::settingsPage(int mode) const
{
    switch (mode) {
    case ModeModbusRTU:
        return ui->pageModbusRTU;
    case ModeModbusTCP:
        return ui->pageModbusTCP;
    case ModeModbusROT:
        return ui->pageModbusROT;
    case ModeVirtualGripper:
        return ui->pageVirtualGripper;
    case ModeCAN:
        return m_canPage;
    default:
        return nullptr;
    }
}

void ConnectTagWidget::on_cBoxConnectMode_currentIndexChanged(int index)
{
    if (TransportSettingsWidget *page = settingsPage(ui->cBoxConnectMode->itemData(index).toInt()))
        ui->sWidgetConnectSettings->setCurrentWidget(page);
    emit connectAvailableChanged(isConnectAvailable());
}

bool ConnectTagWidget::isConnectAvailable() const
{
    const TransportSettingsWidget *page = settingsPage(ui->cBoxConnectMode->currentData().toInt());
    return page && page->canConnect();
}

void ConnectTagWidget::onThreadRegistered()
{
    MachineThread *t = thread();
    if (!t)
        return;
    connect(t, &MachineThread::signalMapperStateChanged, this,
            &ConnectTagWidget::receiveDeviceState, Qt::BlockingQueuedConnection);
    // The network pages lock their own inputs while the transport is connected.
    for (BaseWidget *page : {static_cast<BaseWidget *>(ui->pageModbusTCP),
                             static_cast<BaseWidget *>(ui->pageModbusROT)})
        connect(t->commInterface(), &CommunicationInterface::stateChanged, page,
                &BaseWidget::stateChanged);
}

void ConnectTagWidget::connectHandler()
{
    MachineThread *t = thread();
    const int mode = ui->cBoxConnectMode->currentData().toInt();
    TransportSettingsWidget *page = settingsPage(mode);
    if (!t || !page || !page->canConnect() || t->isRunning())
        return;

    connect(t, &MachineThread::signalMapperStateChanged, page,
            &TransportSettingsWidget::receiveDeviceState, Qt::BlockingQueuedConnection);
    // Each run is answered by the page chosen for that run only.
    connect(t, &QThread::finished, page,
            [this, page] {
                if (MachineThread *th = thread())
                    disconnect(th, &MachineThread::signalMapperStateChanged, page, nullptr);
            },
            Qt::SingleShotConnection);

    saveSettings();
    const bool tcpFraming = mode == ModeModbusTCP || mode == ModeVirtualGripper;
    Global::frameBuilder()->setProtocol(tcpFraming ? IModbus::TCPProtocol
                                                   : IModbus::RTUProtocol);
    t->start();
}

void ConnectTagWidget::disconnectHandler() {}

void ConnectTagWidget::refreshDeviceStateWidget(FSM::MapperState state, QVariantHash)
{
    if (state != FSM::PRE_OP && state != FSM::QUIT)
        return;
    const bool enable = state == FSM::QUIT;
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setEnabled(enable);
    for (QSpinBox *s : findChildren<QSpinBox *>()) {
        if (enable || s->objectName() != QLatin1String("sBoxDeviceID"))
            s->setEnabled(enable);
    }
    // Broadcast keeps the serial device count locked even when unlocked.
    if (enable && ui->pageModbusRTU->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceID"))
                          ->value() == 0)
        ui->pageModbusRTU->findChild<QSpinBox *>(QStringLiteral("sBoxDeviceNum"))
            ->setEnabled(false);
}

void ConnectTagWidget::periodicRefresh()
{
    if (ui->pageModbusRTU->isVisible())
        ui->pageModbusRTU->scanPorts();
}

void ConnectTagWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->cBoxConnectMode->setItemText(ui->cBoxConnectMode->findData(ModeVirtualGripper),
                                     tr("Virtual Gripper"));
}
