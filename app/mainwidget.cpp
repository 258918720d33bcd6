#include "mainwidget.h"

#include "abouttagwidget.h"
#include "advancedtagwidget.h"
#include "communicationinterface.h"
#include "connecttagwidget.h"
#include "controltagwidget.h"
#include "machinedevice.h"
#include "machinethread.h"
#include "registermap.h"
#include "settingstagwidget.h"
#include "siderwidget.h"
#include "ui_mainwidget.h"

#include <QTimer>

namespace {
// Process-wide, like the timer they count for.
int s_portRefreshTicks = 0;
int s_livePollTicks = 0;
QTimer *s_pollTimer = nullptr;
} // namespace

MainWidget::MainWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::MainWidget)
{
    ui->setupUi(this);
    ui->splitter->setStretchFactor(1, 1);

    m_connect = new ConnectTagWidget(this);
    m_connect->setObjectName(QStringLiteral("tabConnect"));
    m_control = new ControlTagWidget(this);
    m_control->setObjectName(QStringLiteral("tabControl"));
    m_advanced = new AdvancedTagWidget(this);
    m_advanced->setObjectName(QStringLiteral("tabAdvanced"));
    m_settings = new SettingsTagWidget(this);
    m_settings->setObjectName(QStringLiteral("tabSettings"));
    m_about = new AboutTagWidget(this);
    m_about->setObjectName(QStringLiteral("tabAbout"));
    ui->tabWidgetMain->addTab(m_connect, QString());
    ui->tabWidgetMain->addTab(m_control, QString());
    ui->tabWidgetMain->addTab(m_advanced, QString());
    ui->tabWidgetMain->addTab(m_settings, QString());
    ui->tabWidgetMain->addTab(m_about, QString());
    retranslateUi();

    connect(ui->siderWidget, &SiderWidget::onConnect, m_connect,
            &ConnectTagWidget::connectHandler);
    connect(ui->siderWidget, &SiderWidget::onDisconnect, m_connect,
            &ConnectTagWidget::disconnectHandler);
    connect(m_advanced, &AdvancedTagWidget::chartRead, this, &MainWidget::chartRead);
    connect(m_advanced, &AdvancedTagWidget::chartClear, this, &MainWidget::chartClear);
    connect(m_advanced, &AdvancedTagWidget::runCountChanged, this, &MainWidget::updateRunCount);
    connect(this, &MainWidget::updateRunCount, m_about, &AboutTagWidget::updateRunCount);
    ui->tabWidgetMain->setCurrentWidget(m_connect);

    QTimer *timer = pollTimer();
    timer->setInterval(TickIntervalMs);
    connect(timer, &QTimer::timeout, this, &MainWidget::portRefreshTick);
    connect(timer, &QTimer::timeout, this, &MainWidget::livePollTick);
    timer->start();
}

MainWidget::~MainWidget()
{
    delete ui;
}

QTimer *MainWidget::pollTimer()
{
    if (!s_pollTimer)
        s_pollTimer = new QTimer;
    return s_pollTimer;
}

SiderWidget *MainWidget::siderWidget() const
{
    return ui->siderWidget;
}

void MainWidget::onThreadRegistered()
{
    MachineThread *t = thread();
    if (!t)
        return;
    connect(t, &MachineThread::signalMapperStateChanged, this, &MainWidget::receiveDeviceState,
            Qt::BlockingQueuedConnection);
    connect(t->commInterface(), &CommunicationInterface::stateChanged, this,
            &MainWidget::stateChanged);
    connect(t->commInterface(), &CommunicationInterface::errorOccurred, this,
            &MainWidget::errorOccurred);
    MachineDevice::instance()->deviceType = MachineDevice::KVA;
}

void MainWidget::receiveDeviceState(FSM::MapperState state, QVariantHash args,
                                    QVariantHash *result)
{
    Q_UNUSED(result)
    if (state == FSM::OP) {
        for (int region = RegisterMap::FirstRegion; region <= RegisterMap::LastRegion; ++region)
            readRegisters(RegisterMap::RegionSize * region, RegisterMap::FullReadBlockCount);
    }
    refreshDeviceStateWidget(state, args);
}

void MainWidget::stateChanged(ICommunication::State state)
{
    if (state == ICommunication::UnconnectedState)
        emit showStatusMessage(tr("The device has been disconnected.", "Disconnect"), 1000);
    else if (state == ICommunication::ConnectedState)
        emit showStatusMessage(tr("The device is connected.", "Connected"), 1000);
}

void MainWidget::errorOccurred(ICommunication::Error error)
{
    emit showStatusMessage(CommunicationInterface::errorString(error), 1000);
}

void MainWidget::retranslateUi()
{
    ui->retranslateUi(this);
    ui->tabWidgetMain->setTabText(0, tr("Connect"));
    ui->tabWidgetMain->setTabText(1, tr("Control"));
    ui->tabWidgetMain->setTabText(2, tr("Advanced"));
    ui->tabWidgetMain->setTabText(3, tr("Settings"));
    ui->tabWidgetMain->setTabText(4, tr("About"));
}

void MainWidget::chartRead(bool flag, int cycle)
{
    m_chartReading = flag;
    if (flag)
        m_readCycle = cycle;
}

void MainWidget::chartClear()
{
    emit chartClearSignal();
}

void MainWidget::portRefreshTick()
{
    MachineThread *t = thread();
    if (t && t->mapperState() == FSM::OP)
        return;
    if (++s_portRefreshTicks < StatusPollIntervalMs / TickIntervalMs)
        return;
    if (m_connect->isVisible())
        m_connect->periodicRefresh();
    if (m_settings->isVisible())
        m_settings->periodicRefresh();
    s_portRefreshTicks = 0;
}

void MainWidget::livePollTick()
{
    if (++s_livePollTicks < m_readCycle / TickIntervalMs)
        return;
    MachineThread *t = thread();
    if (m_chartReading && t && t->mapperState() == FSM::OP && t->isQueueEmpty())
        readRegisters(RegisterMap::LiveBlockFirst, RegisterMap::LiveBlockCount);
    s_livePollTicks = 0;
}
