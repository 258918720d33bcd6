#include "mainwindow.h"

#include "app/diag/busmonitorview.h"
#include "app/diag/recorderstatus.h"
#include "app/diag/trafficview.h"
#include "app/pages/monitorwidget.h"
#include "app/pages/passwordprompt.h"
#include "app/pages/rangehint.h"
#include "global.h"
#include "mainwidget.h"
#include "shell/apptranslator.h"
#include "shell/historystore.h"
#include "shell/logsink.h"
#include "shell/messagehandler.h"
#include "shell/settingsstore.h"
#include "velura/commonstylemanager.h"
#include "velura/customdockwidget.h"
#include "velura/customlabel.h"
#include "velura/customstatusbar.h"
#include "velura/customtextedit.h"
#include "velura/customtoolbar.h"
#include "velura/framelessbar.h"
#include "velura/framelessmessagebox.h"
#include "velura/framelessprogressdialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

MainWindow *MainWindow::s_instance = nullptr;

namespace {

constexpr int ConfirmedResult = 0x4000;

// The docks' sizes as the user left them, in the settings file.
const QString kDockStateKey = QStringLiteral("AppWindow/DockState");
constexpr int DockStateVersion = 1;

// Texts of the window's form keep the form's own translation context.
QString formText(const char *text)
{
    return QCoreApplication::translate("MainWindowPrivate", text);
}

QFont dockTitleFont()
{
    QFont font; // the application's, whose fallback finds the CJK glyphs
    font.setPointSize(12);
    return font;
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : FramelessWindow(parent)
{
    s_instance = this;
    // The style sheet goes on before the widgets exist: each is then polished once as
    // it is shown instead of every one of them again when the sheet changes.
    applyTheme(SettingsStore::instance()->theme() != 0 ? 1 : 0);
    // Every write is recorded here; the plant's server, when set, is tried once now and
    // again while records wait for it.
    m_history = new HistoryStore(
        HistoryStore::defaultLocalPath(),
        SettingsStore::instance()->settings()->value(QStringLiteral("History/Database"))
            .toString(),
        this);
    if (!m_history->open(false))
        qWarning("%s", qPrintable(m_history->lastError()));
    m_history->forwardInBackground();
    buildForm();

    // The one device session of the window; every page inside it takes part.
    m_session = new DeviceSession(this);
    m_session->setJournal(m_history);
    emit Global::instance()->sessionRegistered(m_session);
    connect(Global::instance(), &Global::writePolicyChanged, this,
            &MainWindow::applyWritePolicy);

    connect(m_mainWidget, &BaseWidget::showStatusMessage, this, &MainWindow::showMessage);
    connect(AppTranslator::instance(), &AppTranslator::languageChanged, this,
            &MainWindow::retranslateUi);
    connect(Global::instance(), &Global::adminChanged, this, &MainWindow::adminChanged);
    connect(Global::instance(), &Global::themeChanged, this, &MainWindow::themeChanged);

    // Every number field of the program shows its range (a single filter for all).
    qApp->installEventFilter(new RangeHint(this));

    qInstallMessageHandler(messageHandler);
    connect(LogSink::instance(), &LogSink::informationLine, this,
            &MainWindow::appendConsoleLine);

    Global::setTheme(SettingsStore::instance()->theme());

    setWindowTitle(QStringLiteral("%1").arg(QStringLiteral("TarvikController")));
    // With several devices on the line the title names the one the pages show.
    connect(m_mainWidget, &MainWidget::shownDeviceChanged, this, [this](const QString &text) {
        const QString program = QStringLiteral("TarvikController");
        setWindowTitle(text.isEmpty() ? program : program + QStringLiteral(" - ") + text);
    });
    setWindowIcon(QIcon(QStringLiteral(":/image/Resource/image/logo.ico")));
    Global::setAdmin(false);
    resize(firstSize());
}

// 1280 x 720, or less on a smaller screen: the whole window, status bar included,
// is on screen at the first start, and a 1366 x 768 laptop screen is used in full
// height.
QSize MainWindow::firstSize() const
{
    const QSize wanted(1280, 720);
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        return wanted;
    return wanted.boundedTo(shown->availableGeometry().size());
}

MainWindow::~MainWindow()
{
    disconnect(LogSink::instance(), nullptr, this, nullptr);
    if (s_instance == this)
        s_instance = nullptr;
}

void MainWindow::ensureMonitor()
{
    if (m_monitorBuilt)
        return;
    m_monitorBuilt = true;
    auto *monitor = new MonitorWidget;
    m_monitorDock->widget()->layout()->addWidget(monitor);
    m_monitorDock->widget()->layout()->addWidget(new RecorderStatus);
    connect(m_mainWidget, &MainWidget::chartClearSignal, monitor, &MonitorWidget::chartClear);
    if (m_session) {
        QList<BaseWidget *> widgets = monitor->findChildren<BaseWidget *>();
        widgets.prepend(monitor);
        for (BaseWidget *w : widgets)
            w->adoptSession(m_session);
    }
}

void MainWindow::finishBuilding()
{
    ensureMonitor();
    placeMonitorDock();
    m_mainWidget->ensurePages();
}

// The pages get most of the height at the first start; the monitor dock only keeps
// the size the user gave it, from when it was first resized.
void MainWindow::placeMonitorDock()
{
    if (m_dockPlaced)
        return;
    m_dockPlaced = true;
    const QByteArray state = SettingsStore::instance()->settings()->value(kDockStateKey)
                                 .toByteArray();
    if (state.isEmpty() || !restoreState(state, DockStateVersion)) {
        // The window's layout takes dock sizes only once it has been laid out.
        QTimer::singleShot(0, this, [this] {
            const int share = qRound(height() * MonitorFirstShare);
            resizeDocks({m_monitorDock}, {qMax(MonitorMinimumHeight, share)}, Qt::Vertical);
        });
    }
    // Resizes come in bursts while the separator is dragged: the state is saved once
    // they have settled.
    m_saveDockTimer = new QTimer(this);
    m_saveDockTimer->setSingleShot(true);
    m_saveDockTimer->setInterval(SaveDockDelayMs);
    connect(m_saveDockTimer, &QTimer::timeout, this, [this] {
        QSettings *settings = SettingsStore::instance()->settings();
        settings->setValue(kDockStateKey, saveState(DockStateVersion));
        settings->sync();
    });
    m_monitorDock->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a change of height is the user's choice; the width follows the window.
    if (watched == m_monitorDock && event->type() == QEvent::Resize && m_saveDockTimer) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->oldSize().height() != resize->size().height() && isVisible()
            && resize->oldSize().isValid())
            m_saveDockTimer->start();
    }
    return FramelessWindow::eventFilter(watched, event);
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    FramelessWindow::paintEvent(event);
    if (m_firstPaintSeen)
        return;
    // The rest is built once the first picture of the window is complete: the queued
    // call runs after this paint pass, one part per turn of the event loop.
    m_firstPaintSeen = true;
    QTimer::singleShot(0, this, [this] {
        ensureMonitor();
        placeMonitorDock();
        m_mainWidget->buildPagesInBackground();
    });
}

void MainWindow::buildForm()
{
    m_mainWidget = new MainWidget(this);
    setCentralWidget(m_mainWidget);
    framelessBar()->setObjectName(QStringLiteral("menuBar"));

    m_statusBar = new CustomStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_statusBar->setSizeGripEnabled(false);
    // Says for as long as it holds that the live values are not being read.
    m_pausedLabel = new CustomLabel(m_statusBar);
    m_pausedLabel->setObjectName(QStringLiteral("labelLiveReadingPaused"));
    m_pausedLabel->setFrameStyle(0);
    m_pausedLabel->hide();
    m_statusBar->addPermanentWidget(m_pausedLabel);
    connect(m_mainWidget, &MainWidget::liveReadingPaused, m_pausedLabel,
            &QWidget::setVisible);
    // Says for as long as it holds that the line keeps live reading below the
    // requested cycle; passing messages do not cover it.
    m_limitLabel = new CustomLabel(m_statusBar);
    m_limitLabel->setObjectName(QStringLiteral("labelLivePeriodLimited"));
    m_limitLabel->setFrameStyle(0);
    m_limitLabel->hide();
    m_statusBar->addPermanentWidget(m_limitLabel);
    connect(m_mainWidget, &MainWidget::livePeriodLimited, m_limitLabel,
            [this](const QString &text) {
                m_limitLabel->setText(text);
                m_limitLabel->setVisible(!text.isEmpty());
            });
    // How many records wait for the plant's database; shown only while some do.
    m_historyLabel = new CustomLabel(m_statusBar);
    m_historyLabel->setObjectName(QStringLiteral("labelHistoryPending"));
    m_historyLabel->setFrameStyle(0);
    m_historyLabel->hide();
    m_statusBar->addPermanentWidget(m_historyLabel);
    connect(m_history, &HistoryStore::pendingChanged, this, &MainWindow::showHistoryPending);
    showHistoryPending(m_history->pendingCount());
    m_mainWidget->setHistoryStore(m_history);
    // Why every change is refused, for as long as it is (until someone signs in).
    m_refusedLabel = new CustomLabel(m_statusBar);
    m_refusedLabel->setObjectName(QStringLiteral("labelWritesRefused"));
    m_refusedLabel->setFrameStyle(0);
    m_refusedLabel->hide();
    m_statusBar->addPermanentWidget(m_refusedLabel);
    m_versionLabel = new CustomLabel(m_statusBar);
    m_versionLabel->setFrameStyle(0);
    m_statusBar->addPermanentWidget(m_versionLabel);
    setStatusBar(m_statusBar);

    // The charts are the costliest part of the window; they move in right after the
    // window first shows (ensureMonitor), into this host of the same size.
    auto *monitorHost = new QWidget;
    // Small enough to leave the pages room on a laptop screen; the dock can be
    // dragged larger.
    monitorHost->setMinimumHeight(MonitorMinimumHeight);
    auto *monitorLayout = new QHBoxLayout(monitorHost);
    monitorLayout->setContentsMargins(0, 0, 0, 0);
    m_monitorDock = new CustomDockWidget(this);
    m_monitorDock->setObjectName(QStringLiteral("monitorDockWidget"));
    m_monitorDock->setWindowTitleFont(dockTitleFont());
    m_monitorDock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_monitorDock->setWidget(monitorHost);

    auto *consoleHost = new QWidget;
    auto *consoleLayout = new QHBoxLayout(consoleHost);
    m_console = new CustomTextEdit(consoleHost);
    m_console->setObjectName(QStringLiteral("consoleTextEdit"));
    m_console->setMinimumSize(200, 80);
    m_console->setReadOnly(true);
    m_console->document()->setMaximumBlockCount(100);
    // The sent-frame lines and, beside them, the table of every request and its
    // outcome; the table watches the bus only while its tab is shown.
    m_consoleTabs = new QTabWidget(consoleHost);
    m_consoleTabs->setObjectName(QStringLiteral("consoleTabs"));
    m_consoleTabs->setDocumentMode(true);
    m_consoleTabs->addTab(m_console, QString());
    m_trafficView = new TrafficView;
    m_consoleTabs->addTab(m_trafficView, QString());
    // Another master's traffic, heard on a second port; it needs no connection.
    m_busMonitorView = new BusMonitorView;
    m_consoleTabs->addTab(m_busMonitorView, QString());
    consoleLayout->setContentsMargins(0, 0, 0, 0);
    consoleLayout->addWidget(m_consoleTabs);
    m_consoleDock = new CustomDockWidget(this);
    m_consoleDock->setObjectName(QStringLiteral("consoleDockWidget"));
    m_consoleDock->setWindowTitleFont(dockTitleFont());
    m_consoleDock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_consoleDock->setWidget(consoleHost);

    addDockWidget(Qt::BottomDockWidgetArea, m_monitorDock);
    addDockWidget(Qt::BottomDockWidgetArea, m_consoleDock);
    tabifyDockWidget(m_monitorDock, m_consoleDock);
    m_monitorDock->raise();

    m_toolBar = new CustomToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setFloatable(false);
    m_toolBar->setMovable(false);
    m_toolBar->setUseThemeColor(true);
    m_toolBar->setIconSize(QSize(28, 28));
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    m_monitorAction = m_monitorDock->toggleViewAction();
    m_monitorAction->setObjectName(QStringLiteral("clampChartAction"));
    m_monitorAction->setIcon(QIcon(QStringLiteral(":/image/Resource/image/monitor.png")));
    m_consoleAction = m_consoleDock->toggleViewAction();
    m_consoleAction->setObjectName(QStringLiteral("consoleAction"));
    m_consoleAction->setIcon(QIcon(QStringLiteral(":/image/Resource/image/console.png")));
    m_toolBar->addAction(m_monitorAction);
    m_toolBar->addAction(m_consoleAction);

    auto *spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);

    m_changelogAction = new QAction(this);
    m_changelogAction->setObjectName(QStringLiteral("changelogAction"));
    m_changelogAction->setMenuRole(QAction::NoRole);
    m_changelogAction->setIcon(QIcon(QStringLiteral(":/image/Resource/image/changelog.png")));
    m_themeAction = new QAction(this);
    m_themeAction->setObjectName(QStringLiteral("themeAction"));
    m_themeAction->setIcon(QIcon(QStringLiteral(":/image/Resource/image/darkness.png")));
    m_userAction = new QAction(this);
    m_userAction->setObjectName(QStringLiteral("userAction"));
    m_userAction->setIcon(QIcon(QStringLiteral(":/image/Resource/image/user.png")));
    m_toolBar->addAction(m_changelogAction);
    m_toolBar->addAction(m_themeAction);
    m_toolBar->addAction(m_userAction);
    connect(m_changelogAction, &QAction::triggered, this, &MainWindow::changelogTriggered);
    connect(m_themeAction, &QAction::triggered, this, &MainWindow::themeChangeTriggered);
    connect(m_userAction, &QAction::triggered, this, &MainWindow::showLoginDialog);

    retranslateUi();
}

void MainWindow::retranslateUi()
{
    m_toolBar->setWindowTitle(formText(QT_TRANSLATE_NOOP("MainWindowPrivate", "ToolBar")));
    m_monitorAction->setText(formText(QT_TRANSLATE_NOOP("MainWindowPrivate", "Monitor")));
    m_consoleAction->setText(formText(QT_TRANSLATE_NOOP("MainWindowPrivate", "Console")));
    m_changelogAction->setText(formText(QT_TRANSLATE_NOOP("MainWindowPrivate", "Change Log")));
    m_themeAction->setText(formText(QT_TRANSLATE_NOOP("MainWindowPrivate", "Theme")));
    m_userAction->setText(formText(QT_TRANSLATE_NOOP("MainWindowPrivate", "Login")));
    m_monitorDock->setWindowTitle(formText(QT_TRANSLATE_NOOP("MainWindowPrivate", "Monitor")));
    m_consoleDock->setWindowTitle(formText(QT_TRANSLATE_NOOP("MainWindowPrivate", "Console")));
    m_consoleTabs->setTabText(0, tr("Sent frames"));
    m_consoleTabs->setTabText(1, tr("Traffic"));
    m_consoleTabs->setTabText(2, tr("Bus monitor"));
    m_versionLabel->setText(tr("Version: %1 ").arg(QLatin1String(VersionText)));
    if (m_pausedLabel)
        m_pausedLabel->setText(tr("Live reading is paused; only the status word is read."));
    showHistoryPending(m_historyLabel->property("pending").toInt());
    applyWritePolicy();
}

void MainWindow::applyWritePolicy()
{
    const QString refused = Global::writesRefused();
    if (m_session) {
        m_session->setRole(Global::isAdmin() ? QStringLiteral("administrator") : QString());
        m_session->refuseWrites(refused);
    }
    if (m_refusedLabel) {
        m_refusedLabel->setText(refused);
        m_refusedLabel->setVisible(!refused.isEmpty());
    }
}

void MainWindow::appendConsoleLine(const QString &text)
{
    if (m_console)
        m_console->append(text);
}

void MainWindow::showHistoryPending(int count)
{
    m_historyLabel->setProperty("pending", count);
    m_historyLabel->setText(
        tr("%n history record(s) waiting for the plant database", nullptr, count));
    m_historyLabel->setToolTip(m_history->remoteDisplay());
    m_historyLabel->setVisible(count > 0);
}

void MainWindow::showMessage(QString text, int timeout)
{
    m_statusBar->showMessage(text, timeout);
}

void MainWindow::adminChanged(bool flag)
{
    m_userAction->setIcon(QIcon(flag ? QStringLiteral(":/image/Resource/image/user_active.png")
                                     : QStringLiteral(":/image/Resource/image/user.png")));
}

void MainWindow::themeChanged(Velura::CommonStyleTheme theme)
{
    applyTheme(theme != 0 ? 1 : 0);
    m_themeAction->setIcon(QIcon(theme != 0 ? QStringLiteral(":/image/Resource/image/darkness.png")
                                            : QStringLiteral(":/image/Resource/image/white.png")));
    SettingsStore::instance()->setTheme(theme);
}

void MainWindow::themeChangeTriggered()
{
    Global::setTheme(Global::theme() == 0 ? 1 : 0);
}

void MainWindow::changelogTriggered()
{
    qDebug() << "show changelog";
}

void MainWindow::applyTheme(int theme)
{
    QString sheet;
    QFile base(QStringLiteral(":/qss/Resource/qss/main.qss"));
    if (base.open(QIODevice::ReadOnly))
        sheet = QString::fromUtf8(base.readAll());
    sheet += CommonStyleManager::getStyleSheet(theme);
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void MainWindow::showLoginDialog()
{
    if (Global::isAdmin()) {
        FramelessMessageBox box(this);
        box.setIcon(2);
        box.setWindowTitle(tr("Sign Out"));
        box.setInformativeText(tr("Are you sure you want to sign out?"));
        if (box.exec() == ConfirmedResult)
            Global::setAdmin(false);
        return;
    }
    PasswordPrompt::Texts texts;
    texts.icon = FramelessMessageBox::Information;
    texts.title = tr("Sign In");
    texts.informative = tr("Please enter the password.");
    texts.failedTitle = tr("Sign In Failed");
    if (PasswordPrompt::ask(this, texts))
        Global::setAdmin(true);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (DeviceSession::anyEngine()) {
        FramelessProgressDialog dialog(this);
        dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowCloseButtonHint);
        dialog.setWindowTitle(tr("Program Exit"));
        dialog.setCancelButton(nullptr);
        dialog.setLabelText(
            tr("Progressing using %1 thread(s)...").arg(QThread::idealThreadCount()));
        QPointer<FramelessProgressDialog> shown(&dialog);
        auto progress = [shown](int value) {
            QMetaObject::invokeMethod(
                shown, [shown, value] { shown->setValue(value); }, Qt::QueuedConnection);
        };
        QFuture<void> release = QtConcurrent::run(QThreadPool::globalInstance(), [progress] {
            DeviceSession::releaseEngines(progress);
        });
        dialog.exec();
        release.waitForFinished();
    }
    event->accept();
}

QString MainWindow::uuid() const
{
    return m_session ? m_session->uuid() : QString();
}
