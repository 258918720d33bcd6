#include "mainwidget.h"

#include "app/diag/historypage.h"
#include "app/pages/devicelistwidget.h"
#include "app/pages/siderwidget.h"
#include "app/tabs/abouttagwidget.h"
#include "app/tabs/advancedtagwidget.h"
#include "app/tabs/connecttagwidget.h"
#include "app/tabs/controltagwidget.h"
#include "app/tabs/settingstagwidget.h"
#include "ui_mainwidget.h"

#include <QDebug>
#include <QScrollArea>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Process-wide, like the timer they count for.
QTimer *s_pollTimer = nullptr;
} // namespace

MainWidget::MainWidget(QWidget *parent)
    : BaseWidget(parent), ui(new Ui::MainWidget)
{
    ui->setupUi(this);
    ui->splitter->setStretchFactor(1, 1);
    wrapSiderInScrollArea();
    // Below the side panel, as wide as it; shown only while the line has several devices.
    m_devices = new DeviceListWidget(ui->containerLeft);
    ui->verticalLayout_3->addWidget(m_devices);
    connect(m_devices, &DeviceListWidget::shownDeviceChanged, this,
            &MainWidget::shownDeviceChanged);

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
    connect(m_connect, &ConnectTagWidget::connectAvailableChanged, ui->siderWidget,
            &SiderWidget::setConnectAvailable);
    ui->siderWidget->setConnectAvailable(m_connect->isConnectAvailable());
    ui->tabWidgetMain->setCurrentWidget(m_hosts[ConnectPage]);

    QTimer *timer = pollTimer();
    // Every wake-up of the program costs a round of its event loop: the port lists need
    // no more than this.
    timer->setInterval(StatusPollIntervalMs);
    connect(timer, &QTimer::timeout, this, &MainWidget::portRefreshTick);
    timer->start();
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

HistoryPage *MainWidget::historyPage()
{
    ensurePage(HistoryTab);
    return m_history;
}

void MainWidget::setHistoryStore(HistoryStore *store)
{
    m_historyStore = store;
    if (m_history)
        m_history->setStore(store);
}

void MainWidget::ensurePages()
{
    for (int index = ControlPage; index < PageCount; ++index)
        ensurePage(index);
}

// Builds the page of this tab if it is not built yet; returns whether it built one.
bool MainWidget::ensurePage(int index)
{
    if (index == HistoryTab) {
        // Reads the history store only: no part in the device session.
        if (m_history)
            return false;
        m_history = new HistoryPage;
        m_history->setStore(m_historyStore);
        m_hosts[index]->layout()->addWidget(m_history);
        return true;
    }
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

    // The session was made before this page existed: join it now, and let the page see
    // the phase the device is already in.
    if (DeviceSession *s = session()) {
        QList<BaseWidget *> widgets = page->findChildren<BaseWidget *>();
        widgets.prepend(page);
        for (BaseWidget *w : widgets) {
            w->adoptSession(s);
            if (s->isOperational())
                w->refreshDeviceStateWidget(DeviceSession::Operational, QVariantHash());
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

void MainWidget::onSessionRegistered()
{
    DeviceSession *s = session();
    connect(s, &DeviceSession::phaseChanged, this, &MainWidget::receiveDeviceState);
    connect(s, &DeviceSession::linkStateChanged, this, &MainWidget::stateChanged);
    connect(s, &DeviceSession::errorOccurred, this, &MainWidget::errorOccurred);
    connect(s, &DeviceSession::failureOccurred, this, &MainWidget::failureOccurred);
    connect(s, &DeviceSession::answered, this, &MainWidget::deviceAnswered);
    connect(s, &DeviceSession::noticeOccurred, this, &MainWidget::noticeOccurred);
    connect(s, &DeviceSession::livePeriodChanged, this, &MainWidget::showLivePeriod);
    connect(s, &DeviceSession::liveReadingChanged, this, &MainWidget::updatePausedHint);
    connect(s, &DeviceSession::adapterWaitChanged, this, &MainWidget::adapterWaitChanged);
    connect(s, &DeviceSession::adapterBackWithOtherSettings, this,
            &MainWidget::adapterBackWithOtherSettings);
    // When an unplugged adapter returns, the session asks what the user has chosen since.
    s->setSettingsSource([this] { return m_connect->currentSettings(); });
}

void MainWidget::receiveDeviceState(DeviceSession::Phase state, QVariantHash args)
{
    if (state == DeviceSession::Starting) {
        // A new attempt: the last failure has been seen.
        m_failure = FailureCause();
        m_notice.clear();
        emit showStatusMessage(session()->isReconnecting()
                                   ? tr("Adapter %1 is back: connecting again...")
                                         .arg(session()->adapterPort())
                                   : QString(),
                               0);
    }
    refreshDeviceStateWidget(state, args);
    updatePausedHint();
}

void MainWidget::stateChanged(DeviceSession::LinkState state)
{
    // A failure stays in view; the transport closing after it is no news.
    if (state == DeviceSession::Unconnected && m_failure.isNull())
        emit showStatusMessage(tr("The device has been disconnected.", "Disconnect"), 1000);
}

// "Connected" once the device has answered, not when the line or socket opened.
void MainWidget::deviceAnswered()
{
    const bool resumed = session()->isResumed();
    const QString connected =
        resumed ? tr("Adapter %1 is back: the device is connected again.")
                      .arg(session()->adapterPort())
                : tr("The device is connected.", "Connected");
    if (m_notice.isEmpty()) {
        emit showStatusMessage(connected, resumed ? NoticeShownMs : 1000);
        return;
    }
    emit showStatusMessage(connected + QLatin1Char(' ') + m_notice, NoticeShownMs);
    m_notice.clear();
}

// A notice found by the first request waits for "connected" so that both are seen.
void MainWidget::noticeOccurred(const QString &text)
{
    if (session()->isOperational() && !session()->hasAnswered())
        m_notice = text;
    else
        emit showStatusMessage(text, NoticeShownMs);
}

void MainWidget::errorOccurred(const QString &text)
{
    // Transports describe their failures in failureOccurred, just before this.
    if (m_failure.isNull())
        emit showStatusMessage(text, 0);
}

void MainWidget::failureOccurred(const FailureCause &cause)
{
    m_failure = cause;
    // A lost adapter is no fault of the device or the line: say what happened (not the
    // read error it caused).
    const QString text = session()->isWaitingForAdapter() ? adapterText() : cause.text();
    emit showStatusMessage(text, 0);
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    qInfo().noquote() << QStringLiteral("[%1][ERROR] %2").arg(time, text);
}

void MainWidget::updatePausedHint()
{
    DeviceSession *s = session();
    emit liveReadingPaused(s && !s->liveReading() && s->isOperational());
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
    ui->tabWidgetMain->setTabText(5, tr("History"));
    if (isWaitingForAdapter())
        emit showStatusMessage(adapterText(), 0);
    else if (!m_failure.isNull())
        emit showStatusMessage(m_failure.text(), 0);
    m_limitText.clear();
    showLivePeriod();
}

void MainWidget::chartRead(bool flag, int cycle)
{
    if (DeviceSession *s = session())
        s->setLiveReading(flag, cycle);
}

void MainWidget::chartClear()
{
    emit chartClearSignal();
}

void MainWidget::portRefreshTick()
{
    const bool running = session() && session()->isOperational();
    if (!running && m_connect->isVisible())
        m_connect->periodicRefresh();
    // The update panel also follows a running connection, whose port it then uses.
    if (m_settings && m_settings->isVisible())
        m_settings->periodicRefresh();
}

QString MainWidget::adapterText() const
{
    return tr("Adapter unplugged: %1. The connection resumes when it is plugged in again.")
        .arg(adapterPort());
}

void MainWidget::adapterWaitChanged(bool waiting)
{
    ui->siderWidget->showAdapterWait(waiting);
    if (!waiting)
        return;
    const QString time = QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    qInfo().noquote() << QStringLiteral("[%1][ERROR] %2").arg(time, adapterText());
}

void MainWidget::adapterBackWithOtherSettings(const QString &port)
{
    emit showStatusMessage(tr("Adapter %1 is back; the connection settings have changed, "
                              "so it was not connected again.")
                               .arg(port),
                           0);
}

void MainWidget::connectRequested()
{
    DeviceSession *s = session();
    if (s && s->isWaitingForAdapter()) {
        // The button reads "Disconnect" while the adapter is awaited.
        const QString port = s->adapterPort();
        s->disconnectDevice();
        emit showStatusMessage(tr("Disconnected: no longer waiting for adapter %1.").arg(port),
                               0);
        return;
    }
    m_connect->connectHandler();
}

bool MainWidget::chartReading() const
{
    return !session() || session()->liveReading();
}

int MainWidget::readCycle() const
{
    return session() ? session()->readCycle() : DeviceSession::TickIntervalMs;
}

int MainWidget::livePeriod() const
{
    return session() ? session()->livePeriod() : DeviceSession::TickIntervalMs;
}

QTimer *MainWidget::liveTimer() const
{
    return session() ? session()->liveTimer() : nullptr;
}

bool MainWidget::isWaitingForAdapter() const
{
    return session() && session()->isWaitingForAdapter();
}

QString MainWidget::adapterPort() const
{
    return session() ? session()->adapterPort() : QString();
}

void MainWidget::showLivePeriod()
{
    const QString text = limitText();
    if (text != m_limitText) {
        m_limitText = text;
        emit livePeriodLimited(text);
    }
}

QString MainWidget::limitText() const
{
    DeviceSession *s = session();
    if (!s || s->limitedPeriod() <= 0)
        return QString();
    if (s->lineBaud() > 0)
        return tr("Live reading every %1 ms: limited by the line at %2 baud")
            .arg(s->limitedPeriod())
            .arg(s->lineBaud());
    return tr("Live reading every %1 ms: limited by the device's reply time")
        .arg(s->limitedPeriod());
}
