#include "mainwidget.h"

#include "app/tabs/connecttagwidget.h"
#include "app/connect/modbusrtuwidget.h"
#include "app/tabs/abouttagwidget.h"
#include "app/tabs/advancedtagwidget.h"
#include "app/pages/siderwidget.h"
#include "app/serialportscanner.h"
#include "comm/communicationinterface.h"
#include "comm/icommunication.h"
#include "comm/machinethread.h"
#include "comm/rtuconnectparam.h"
#include "app/tabs/controltagwidget.h"
#include "model/machinedevice.h"
#include "model/registermap.h"
#include "app/tabs/settingstagwidget.h"
#include "ui_mainwidget.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QDebug>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>

namespace {
// Process-wide, like the timer they count for.
int s_portRefreshTicks = 0;
QTimer *s_pollTimer = nullptr;
} // namespace

MainWidget::MainWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::MainWidget)
{
    ui->setupUi(this);
    ui->splitter->setStretchFactor(1, 1);
    wrapSiderInScrollArea();

    // Each page lives in a host that joins the tabs while still empty, and is built
    // inside it: a finished page moved under the styled window afterwards would be
    // styled a second time, widget by widget.
    for (int index = ConnectPage; index < PageCount; ++index) {
        auto *host = new QWidget(this);
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        m_hosts[index] = host;
        ui->tabWidgetMain->addTab(host, QString());
    }
    m_connect = new ConnectTagWidget(m_hosts[ConnectPage]);
    m_connect->setObjectName(QStringLiteral("tabConnect"));
    m_hosts[ConnectPage]->layout()->addWidget(m_connect);
    // The other pages hold most of the program's widgets; building them before the
    // window first shows would keep the user waiting on an empty screen. They follow
    // once it has (see ensurePage).
    retranslateUi();
    // Tabs can be moved, so the page is found by its host, not by the tab's index.
    connect(ui->tabWidgetMain, &CustomTabWidget::currentChanged, this, [this](int tab) {
        QWidget *shown = ui->tabWidgetMain->widget(tab);
        for (int index = ControlPage; index < PageCount; ++index) {
            if (m_hosts[index] == shown)
                ensurePage(index);
        }
    });

    connect(ui->siderWidget, &SiderWidget::onConnect, this, &MainWidget::connectRequested);
    connect(ui->siderWidget, &SiderWidget::onDisconnect, m_connect,
            &ConnectTagWidget::disconnectHandler);
    connect(m_connect, &ConnectTagWidget::connectAvailableChanged, ui->siderWidget,
            &SiderWidget::setConnectAvailable);
    ui->siderWidget->setConnectAvailable(m_connect->isConnectAvailable());
    ui->tabWidgetMain->setCurrentWidget(m_hosts[ConnectPage]);

    QTimer *timer = pollTimer();
    timer->setInterval(TickIntervalMs);
    connect(timer, &QTimer::timeout, this, &MainWidget::portRefreshTick);
    connect(timer, &QTimer::timeout, this, &MainWidget::heartbeatTick);
    timer->start();

    // The live poll has a timer of its own, so that its period follows the requested
    // cycle (and the line) instead of a multiple of the tick.
    m_liveTimer = new QTimer(this);
    m_liveTimer->setObjectName(QStringLiteral("liveTimer"));
    m_liveTimer->setTimerType(Qt::PreciseTimer);
    m_liveTimer->setInterval(livePeriod());
    connect(m_liveTimer, &QTimer::timeout, this, &MainWidget::livePollTick);
    m_liveTimer->start();

    m_adapterTimer = new QTimer(this);
    m_adapterTimer->setObjectName(QStringLiteral("adapterTimer"));
    m_adapterTimer->setInterval(AdapterPollMs);
    connect(m_adapterTimer, &QTimer::timeout, this, &MainWidget::adapterTick);
}

MainWidget::~MainWidget()
{
    delete ui;
}

ControlTagWidget *MainWidget::controlPage()
{
    ensurePage(ControlPage);
    return m_control;
}

AdvancedTagWidget *MainWidget::advancedPage()
{
    ensurePage(AdvancedPage);
    return m_advanced;
}

SettingsTagWidget *MainWidget::settingsPage()
{
    ensurePage(SettingsPage);
    return m_settings;
}

AboutTagWidget *MainWidget::aboutPage()
{
    ensurePage(AboutPage);
    return m_about;
}

void MainWidget::ensurePages()
{
    for (int index = ControlPage; index < PageCount; ++index)
        ensurePage(index);
}

// Builds the page of this tab if it is not built yet; returns whether it built one.
bool MainWidget::ensurePage(int index)
{
    BaseWidget *page = nullptr;
    switch (index) {
    case ControlPage:
        if (m_control)
            return false;
        page = m_control = new ControlTagWidget;
        page->setObjectName(QStringLiteral("tabControl"));
        break;
    case AdvancedPage:
        if (m_advanced)
            return false;
        page = m_advanced = new AdvancedTagWidget;
        page->setObjectName(QStringLiteral("tabAdvanced"));
        connect(m_advanced, &AdvancedTagWidget::chartRead, this, &MainWidget::chartRead);
        connect(m_advanced, &AdvancedTagWidget::chartClear, this, &MainWidget::chartClear);
        connect(m_advanced, &AdvancedTagWidget::runCountChanged, this,
                &MainWidget::updateRunCount);
        break;
    case SettingsPage:
        if (m_settings)
            return false;
        page = m_settings = new SettingsTagWidget;
        page->setObjectName(QStringLiteral("tabSettings"));
        break;
    case AboutPage:
        if (m_about)
            return false;
        page = m_about = new AboutTagWidget;
        page->setObjectName(QStringLiteral("tabAbout"));
        connect(this, &MainWidget::updateRunCount, m_about, &AboutTagWidget::updateRunCount);
        break;
    default:
        return false;
    }
    m_hosts[index]->layout()->addWidget(page);

    // The thread was registered before this page existed: join it now, and let the
    // page see the state the device is already in.
    if (!uuid().isEmpty()) {
        QList<BaseWidget *> widgets = page->findChildren<BaseWidget *>();
        widgets.prepend(page);
        MachineThread *t = thread();
        for (BaseWidget *w : widgets) {
            w->adoptThread(uuid());
            if (t && t->mapperState() == FSM::OP)
                w->refreshDeviceStateWidget(FSM::OP, QVariantHash());
        }
    }
    return true;
}

void MainWidget::buildNextPage()
{
    for (int index = ControlPage; index < PageCount; ++index) {
        if (ensurePage(index)) {
            // One page per turn of the event loop keeps the window responsive.
            QTimer::singleShot(0, this, &MainWidget::buildNextPage);
            return;
        }
    }
}

void MainWidget::buildPagesInBackground()
{
    QTimer::singleShot(0, this, &MainWidget::buildNextPage);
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
    connect(t->commInterface(), &CommunicationInterface::failureOccurred, this,
            &MainWidget::failureOccurred);
    connect(t->commInterface(), &CommunicationInterface::readResult, this,
            &MainWidget::readResult);
    connect(t->commInterface(), &CommunicationInterface::noticeOccurred, this,
            &MainWidget::noticeOccurred);
    // Queued: it runs once every listener has seen QUIT.
    connect(t, &QThread::finished, this, &MainWidget::runFinished, Qt::QueuedConnection);
    MachineDevice::instance()->deviceType = MachineDevice::KVA;
}

void MainWidget::receiveDeviceState(FSM::MapperState state, QVariantHash args,
                                    QVariantHash *result)
{
    Q_UNUSED(result)
    if (state == FSM::INIT) {
        // A new attempt: the last failure has been seen.
        m_failure = FailureCause();
        m_notice.clear();
        m_lineUp = false;
        emit showStatusMessage(m_autoReconnect
                                   ? tr("Adapter %1 is back: connecting again...").arg(m_linePort)
                                   : QString(),
                               0);
    }
    m_awaitingAnswer = state == FSM::OP && m_awaitingAnswer;
    if (state == FSM::SO)
        m_awaitingAnswer = true;
    if (state == FSM::OP) {
        // The machine thread waits while this runs, so its transport holds still.
        m_lineBaud = 0;
        MachineThread *t = thread();
        ICommunication *link = t && t->commInterface() ? t->commInterface()->communication()
                                                      : nullptr;
        m_linePort.clear();
        if (link && link->communicationType() == ICommunication::ModbusRTUType) {
            const auto *line = static_cast<RTUConnectParam *>(link->connectParam());
            m_lineBaud = line->baudRate;
            m_linePort = line->portName;
        }
        m_lineUp = true;
        m_resumed = m_autoReconnect;
        m_autoReconnect = false;
        for (const QPair<int, int> &read : RegisterMap::fullImageReads())
            readRegisters(read.first, read.second);
    }
    refreshDeviceStateWidget(state, args);
    updatePausedHint();
    // The machine thread waits here; a queued call leaves it free first.
    QMetaObject::invokeMethod(this, &MainWidget::updateLivePeriod, Qt::QueuedConnection);
}

void MainWidget::stateChanged(ICommunication::State state)
{
    // A failure stays in view; the transport closing after it is no news.
    if (state == ICommunication::UnconnectedState && m_failure.isNull())
        emit showStatusMessage(tr("The device has been disconnected.", "Disconnect"), 1000);
}

// "Connected" once the device has answered, not when the line or socket opened.
void MainWidget::readResult(int, int, int)
{
    if (!m_awaitingAnswer)
        return;
    m_awaitingAnswer = false;
    const QString connected =
        m_resumed ? tr("Adapter %1 is back: the device is connected again.").arg(m_linePort)
                  : tr("The device is connected.", "Connected");
    if (m_notice.isEmpty()) {
        emit showStatusMessage(connected, m_resumed ? NoticeShownMs : 1000);
        return;
    }
    emit showStatusMessage(connected + QLatin1Char(' ') + m_notice, NoticeShownMs);
    m_notice.clear();
}

// A notice found by the first request waits for "connected" so that both are seen.
void MainWidget::noticeOccurred(const QString &text)
{
    if (m_awaitingAnswer)
        m_notice = text;
    else
        emit showStatusMessage(text, NoticeShownMs);
}

void MainWidget::errorOccurred(ICommunication::Error error)
{
    // Transports describe their failures in failureOccurred, just before this.
    if (m_failure.isNull())
        emit showStatusMessage(CommunicationInterface::errorString(error), 0);
}

void MainWidget::failureOccurred(const FailureCause &cause)
{
    m_failure = cause;
    // A lost adapter is no fault of the device or the line: say what happened (not the
    // read error it caused) and wait for it to come back.
    if ((m_lineUp || m_autoReconnect) && adapterGone(cause)) {
        m_adapterWait = true;
        m_adapterSeen = 0;
        m_autoReconnect = false;
    }
    const QString text = m_adapterWait ? adapterText() : cause.text();
    emit showStatusMessage(text, 0);
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    qInfo().noquote() << QStringLiteral("[%1][ERROR] %2").arg(time, text);
}

void MainWidget::updatePausedHint()
{
    MachineThread *t = thread();
    emit liveReadingPaused(!m_chartReading && t && t->mapperState() == FSM::OP);
}

// On a low screen the side panel scrolls instead of squeezing its controls together;
// its width is fixed so that the pages do not move when a text changes.
void MainWidget::wrapSiderInScrollArea()
{
    m_siderScroll = new QScrollArea(ui->containerLeft);
    m_siderScroll->setObjectName(QStringLiteral("siderScrollArea"));
    m_siderScroll->setFrameShape(QFrame::NoFrame);
    m_siderScroll->setWidgetResizable(true);
    m_siderScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_siderScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_siderScroll->setMinimumHeight(SiderMinimumHeight);
    ui->verticalLayout_3->removeWidget(ui->siderWidget);
    m_siderScroll->setWidget(ui->siderWidget);
    ui->verticalLayout_3->addWidget(m_siderScroll);
    ui->splitter->setCollapsible(0, false);
    fitSiderWidth();
}

void MainWidget::fitSiderWidth()
{
    const int scrollBar = m_siderScroll->verticalScrollBar()->sizeHint().width();
    const int width = ui->siderWidget->stableWidth() + scrollBar;
    m_siderScroll->setFixedWidth(width);
    ui->containerLeft->setFixedWidth(width);
}

void MainWidget::retranslateUi()
{
    ui->retranslateUi(this);
    // The panel takes its new texts in its own handler, which runs after this one.
    if (m_siderScroll)
        QTimer::singleShot(0, this, &MainWidget::fitSiderWidth);
    ui->tabWidgetMain->setTabText(0, tr("Connect"));
    ui->tabWidgetMain->setTabText(1, tr("Control"));
    ui->tabWidgetMain->setTabText(2, tr("Advanced"));
    ui->tabWidgetMain->setTabText(3, tr("Settings"));
    ui->tabWidgetMain->setTabText(4, tr("About"));
    if (m_adapterWait)
        emit showStatusMessage(adapterText(), 0);
    else if (!m_failure.isNull())
        emit showStatusMessage(m_failure.text(), 0);
    m_limitText.clear();
    updateLivePeriod();
}

void MainWidget::chartRead(bool flag, int cycle)
{
    m_chartReading = flag;
    if (flag)
        m_readCycle = cycle;
    updatePausedHint();
    updateLivePeriod();
}

void MainWidget::chartClear()
{
    emit chartClearSignal();
}

void MainWidget::portRefreshTick()
{
    if (++s_portRefreshTicks < StatusPollIntervalMs / TickIntervalMs)
        return;
    s_portRefreshTicks = 0;
    MachineThread *t = thread();
    const bool running = t && t->mapperState() == FSM::OP;
    if (!running && m_connect->isVisible())
        m_connect->periodicRefresh();
    // The update panel also follows a running connection, whose port it then uses.
    if (m_settings && m_settings->isVisible())
        m_settings->periodicRefresh();
}

// The adapter went away: its port is gone, or the system says the device is.
bool MainWidget::adapterGone(const FailureCause &cause) const
{
    if (m_linePort.isEmpty())
        return false;
    if (!SerialPortScanner::portPresent(m_linePort))
        return true;
    return cause.kind == FailureCause::SystemError
           && (cause.code == EIO || cause.code == ENODEV || cause.code == ENXIO);
}

QString MainWidget::adapterText() const
{
    return tr("Adapter unplugged: %1. The connection resumes when it is plugged in again.")
        .arg(m_linePort);
}

void MainWidget::runFinished()
{
    if (!m_adapterWait) {
        m_autoReconnect = false;
        return;
    }
    ui->siderWidget->showAdapterWait(true);
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    qInfo().noquote() << QStringLiteral("[%1][ERROR] %2").arg(time, adapterText());
    m_adapterTimer->start();
}

void MainWidget::adapterTick()
{
    MachineThread *t = thread();
    if (!m_adapterWait || !t || t->isRunning())
        return;
    if (!SerialPortScanner::portPresent(m_linePort)) {
        m_adapterSeen = 0;
        return;
    }
    if (++m_adapterSeen < 2)
        return;
    // The settings changed meanwhile: the user has chosen another way to connect.
    auto *mode = m_connect->findChild<QComboBox *>(QStringLiteral("cBoxConnectMode"));
    auto *rtu = qobject_cast<ModbusRTUWidget *>(
        m_connect->settingsPage(ConnectTagWidget::ModeModbusRTU));
    const bool same = mode && rtu && rtu->portName() == m_linePort
                      && mode->currentData().toInt() == ConnectTagWidget::ModeModbusRTU;
    endAdapterWait();
    if (!same) {
        emit showStatusMessage(tr("Adapter %1 is back; the connection settings have changed, "
                                  "so it was not connected again.")
                                   .arg(m_linePort),
                               0);
        return;
    }
    m_autoReconnect = true;
    m_connect->connectHandler();
}

void MainWidget::endAdapterWait()
{
    m_adapterWait = false;
    m_adapterSeen = 0;
    m_adapterTimer->stop();
    ui->siderWidget->showAdapterWait(false);
}

void MainWidget::connectRequested()
{
    if (m_adapterWait) {
        // The button reads "Disconnect" while the adapter is awaited.
        endAdapterWait();
        m_autoReconnect = false;
        emit showStatusMessage(tr("Disconnected: no longer waiting for adapter %1.")
                                   .arg(m_linePort),
                               0);
        return;
    }
    m_autoReconnect = false;
    m_connect->connectHandler();
}

int MainWidget::livePeriod() const
{
    return m_limitedPeriod > 0 ? m_limitedPeriod : qMax(m_readCycle, int(TickIntervalMs));
}

void MainWidget::livePollTick()
{
    updateLivePeriod();
    // Skipped while any command is queued or the last poll is still on its way, so
    // at most one live poll is ever queued or in flight and every other command
    // goes first.
    MachineThread *t = thread();
    if (m_chartReading && t && t->mapperState() == FSM::OP && t->isQueueEmpty()
        && !t->isPollPending())
        pollRegisters(RegisterMap::LiveBlockFirst, RegisterMap::LiveBlockCount);
}

// A poll may start only once the previous one has crossed the line and the worker
// has kept its gap after it; when that takes longer than the requested cycle, the
// period stretches (to whole 10 ms, so the figure shown does not flicker) and the
// status bar says why.
void MainWidget::updateLivePeriod()
{
    const int requested = qMax(m_readCycle, int(TickIntervalMs));
    int limited = 0;
    MachineThread *t = thread();
    if (m_chartReading && t && t->mapperState() == FSM::OP) {
        const qint64 wireUs = t->lastPollWireUs();
        if (wireUs >= 0) {
            const int needed = int((wireUs + 999) / 1000) + MachineThread::commandSpacingMs();
            const int rounded = (needed + 9) / 10 * 10;
            if (rounded > requested)
                limited = rounded;
        }
    }
    m_limitedPeriod = limited;
    if (m_liveTimer && m_liveTimer->interval() != livePeriod())
        m_liveTimer->setInterval(livePeriod());
    const QString text = limitText();
    if (text != m_limitText) {
        m_limitText = text;
        emit livePeriodLimited(text);
    }
}

QString MainWidget::limitText() const
{
    if (m_limitedPeriod <= 0)
        return QString();
    if (m_lineBaud > 0)
        return tr("Live reading every %1 ms: limited by the line at %2 baud")
            .arg(m_limitedPeriod)
            .arg(m_lineBaud);
    return tr("Live reading every %1 ms: limited by the device's reply time")
        .arg(m_limitedPeriod);
}

void MainWidget::heartbeatTick()
{
    MachineThread *t = thread();
    if (m_chartReading || !t || t->mapperState() != FSM::OP) {
        m_heartbeatTicks = 0;
        return;
    }
    if (++m_heartbeatTicks < HeartbeatIntervalMs / TickIntervalMs)
        return;
    m_heartbeatTicks = 0;
    if (t->isQueueEmpty() && !t->isPollPending())
        pollRegisters(RegisterMap::StatusBits, 1);
}
