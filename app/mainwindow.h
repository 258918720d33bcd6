#pragma once

#include "velura/framelesswindow.h"
#include "velura/velura.h"

#include <QString>

class BusMonitorView;
class CustomDockWidget;
class CustomLabel;
class CustomStatusBar;
class CustomTextEdit;
class DeviceSession;
class CustomToolBar;
class HistoryStore;
class MainWidget;
class QAction;
class QCloseEvent;
class QTabWidget;
class QTimer;
class TrafficView;

// The program's only top-level window: the main widget in the centre, toolbar,
// monitor and console docks, status bar. It registers the one machine thread and
// owns the administrator and theme switches through Global.
class MainWindow : public FramelessWindow
{
    Q_OBJECT

public:
    static constexpr const char *VersionText = "1.0.0.8 Beta";

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    static MainWindow *instance() { return s_instance; }
    // The engine's name of the window's device session.
    QString uuid() const;
    DeviceSession *session() const { return m_session; }
    // The write history of the window (the station's file, and the plant's database
    // when "History/Database" in Settings.ini names one); opened at construction.
    HistoryStore *history() const { return m_history; }
    MainWidget *mainWidget() const { return m_mainWidget; }
    CustomTextEdit *console() const { return m_console; }

    void applyTheme(int theme);
    // Builds what the window leaves for after it first shows: the monitor's charts
    // and the pages other than the connect page. Called on its own right after the
    // first show; whoever needs everything at once may call it earlier.
    void finishBuilding();

public slots:
    void showLoginDialog();
    void retranslateUi();
    void adminChanged(bool flag);
    void themeChanged(Velura::CommonStyleTheme theme);
    void changelogTriggered();
    void themeChangeTriggered();
    void showMessage(QString text, int timeout);
    // The session's role and refusal after a sign-in, a sign-out or a change of
    // "Changes need sign-in".
    void applyWritePolicy();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int MonitorMinimumHeight = 100;
    static constexpr double MonitorFirstShare = 0.3;
    static constexpr int SaveDockDelayMs = 400;

    void buildForm();
    QSize firstSize() const;
    void ensureMonitor();
    void placeMonitorDock();
    void appendConsoleLine(const QString &text);
    void showHistoryPending(int count);

    static MainWindow *s_instance;
    DeviceSession *m_session = nullptr;
    MainWidget *m_mainWidget = nullptr;
    CustomStatusBar *m_statusBar = nullptr;
    CustomLabel *m_versionLabel = nullptr;
    CustomLabel *m_pausedLabel = nullptr;
    CustomLabel *m_limitLabel = nullptr;
    CustomLabel *m_historyLabel = nullptr;
    CustomLabel *m_refusedLabel = nullptr;
    HistoryStore *m_history = nullptr;
    CustomDockWidget *m_monitorDock = nullptr;
    bool m_monitorBuilt = false;
    bool m_firstPaintSeen = false;
    bool m_dockPlaced = false;
    QTimer *m_saveDockTimer = nullptr;
    CustomDockWidget *m_consoleDock = nullptr;
    CustomTextEdit *m_console = nullptr;
    QTabWidget *m_consoleTabs = nullptr;
    TrafficView *m_trafficView = nullptr;
    BusMonitorView *m_busMonitorView = nullptr;
    CustomToolBar *m_toolBar = nullptr;
    QAction *m_monitorAction = nullptr;
    QAction *m_consoleAction = nullptr;
    QAction *m_changelogAction = nullptr;
    QAction *m_themeAction = nullptr;
    QAction *m_userAction = nullptr;
};
