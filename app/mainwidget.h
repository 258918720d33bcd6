#pragma once

#include "app/pages/basewidget.h"
#include "comm/failurecause.h"

class AboutTagWidget;
class AdvancedTagWidget;
class ConnectTagWidget;
class ControlTagWidget;
class DeviceListWidget;
class HistoryPage;
class HistoryStore;
class QScrollArea;
class QTimer;
class SettingsTagWidget;
class SiderWidget;

namespace Ui {
class MainWidget;
}

// The central widget: the side panel with the list of the line's devices below it, and
// the five pages. It says in the status bar what
// the device session does (connected, failed, the adapter unplugged or back, live
// reading slowed by the line), and refreshes the serial port lists while no device
// runs. Polling, reconnecting and the wait for an adapter are the session's.
class MainWidget : public BaseWidget
{
    Q_OBJECT

public:
    // The serial port lists are refreshed this often while no device runs.
    static constexpr int StatusPollIntervalMs = 200;

    explicit MainWidget(QWidget *parent = nullptr);
    ~MainWidget() override;

    bool chartReading() const;
    int readCycle() const;
    // The period the live registers are read at: the requested cycle (at least one
    // tick), or longer when the line cannot carry a poll that often.
    int livePeriod() const;
    // The timer of the serial port refresh.
    static QTimer *pollTimer();
    // The timer of the live-register poll; its interval is livePeriod().
    QTimer *liveTimer() const;

    SiderWidget *siderWidget() const;
    DeviceListWidget *deviceList() const { return m_devices; }
    ConnectTagWidget *connectPage() const { return m_connect; }
    // The other pages are built on first use or right after the window is first
    // shown, whichever comes first; these build them when needed.
    ControlTagWidget *controlPage();
    AdvancedTagWidget *advancedPage();
    SettingsTagWidget *settingsPage();
    AboutTagWidget *aboutPage();
    HistoryPage *historyPage();
    // The write history that the History page shows; the window owns it.
    void setHistoryStore(HistoryStore *store);
    void ensurePages();
    // Builds the remaining pages one per turn of the event loop.
    void buildPagesInBackground();

    // The serial adapter of the connection was unplugged; the connection resumes by
    // itself when the same port (by name) is there again, unless the user ends the wait.
    bool isWaitingForAdapter() const;
    QString adapterPort() const;

signals:
    void updateRunCount(int value);
    void chartClearSignal();
    // Whether the window should say that live reading is paused on a live link.
    void liveReadingPaused(bool paused);
    // Why live reading runs slower than requested; empty when it does not.
    void livePeriodLimited(const QString &text);
    // Which device of the line the pages show; empty while the line has one device.
    void shownDeviceChanged(const QString &text);

public slots:
    void onSessionRegistered() override;
    void receiveDeviceState(DeviceSession::Phase state, QVariantHash args) override;
    void stateChanged(DeviceSession::LinkState state) override;
    void errorOccurred(const QString &text);
    void failureOccurred(const FailureCause &cause);
    void noticeOccurred(const QString &text);
    void retranslateUi() override;
    void chartRead(bool flag, int cycle);
    void chartClear();
    // The side panel's Connect (or, while the adapter is awaited, Disconnect) button.
    void connectRequested();

private:
    enum Page {
        ConnectPage,
        ControlPage,
        AdvancedPage,
        SettingsPage,
        AboutPage,
        HistoryTab,
        PageCount
    };

    static constexpr int SiderMinimumHeight = 120;

    bool ensurePage(int index);
    void wrapSiderInScrollArea();
    void fitSiderWidth();
    void buildNextPage();
    void portRefreshTick();
    void deviceAnswered();
    void showLivePeriod();
    QString limitText() const;
    void updatePausedHint();
    QString adapterText() const;
    void adapterWaitChanged(bool waiting);
    void adapterBackWithOtherSettings(const QString &port);

    Ui::MainWidget *ui;
    ConnectTagWidget *m_connect = nullptr;
    ControlTagWidget *m_control = nullptr;
    AdvancedTagWidget *m_advanced = nullptr;
    SettingsTagWidget *m_settings = nullptr;
    AboutTagWidget *m_about = nullptr;
    HistoryPage *m_history = nullptr;
    HistoryStore *m_historyStore = nullptr;
    QWidget *m_hosts[PageCount] = {};
    QScrollArea *m_siderScroll = nullptr;
    DeviceListWidget *m_devices = nullptr;
    QString m_limitText;
    // The last failure, shown in the status bar until the next connect attempt.
    FailureCause m_failure;
    // A transport's notice that came before the device's first answer.
    QString m_notice;
    static constexpr int NoticeShownMs = 8000;
};
