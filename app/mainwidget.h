#pragma once

#include "app/pages/basewidget.h"
#include "comm/failurecause.h"

class AboutTagWidget;
class AdvancedTagWidget;
class ConnectTagWidget;
class ControlTagWidget;
class QScrollArea;
class QTimer;
class SettingsTagWidget;
class SiderWidget;

namespace Ui {
class MainWidget;
}

// The central widget: the side panel and the five pages. It owns the program's one
// periodic activity, a 50 ms timer that polls the live registers while a device
// runs and refreshes the serial port lists while none does.
class MainWidget : public BaseWidget
{
    Q_OBJECT

public:
    static constexpr int StatusPollIntervalMs = 200;
    static constexpr int TickIntervalMs = 50;
    // While live reading is off, the status word is still read this often, so that a
    // device that went away is noticed.
    static constexpr int HeartbeatIntervalMs = 1000;

    explicit MainWidget(QWidget *parent = nullptr);
    ~MainWidget() override;

    bool chartReading() const { return m_chartReading; }
    int readCycle() const { return m_readCycle; }
    // The period the live registers are read at: the requested cycle (at least one
    // tick), or longer when the line cannot carry a poll that often.
    int livePeriod() const;
    // The timer of the serial port refresh and the heartbeat.
    static QTimer *pollTimer();
    // The timer of the live-register poll; its interval is livePeriod().
    QTimer *liveTimer() const { return m_liveTimer; }

    SiderWidget *siderWidget() const;
    ConnectTagWidget *connectPage() const { return m_connect; }
    // The other pages are built on first use or right after the window is first
    // shown, whichever comes first; these build them when needed.
    ControlTagWidget *controlPage();
    AdvancedTagWidget *advancedPage();
    SettingsTagWidget *settingsPage();
    AboutTagWidget *aboutPage();
    void ensurePages();
    // Builds the remaining pages one per turn of the event loop.
    void buildPagesInBackground();

    // The serial adapter of the connection was unplugged; the connection resumes by
    // itself when the same port (by name) is there again, unless the user ends the wait.
    bool isWaitingForAdapter() const { return m_adapterWait; }
    QString adapterPort() const { return m_linePort; }
    static constexpr int AdapterPollMs = 250;

signals:
    void updateRunCount(int value);
    void chartClearSignal();
    // Whether the window should say that live reading is paused on a live link.
    void liveReadingPaused(bool paused);
    // Why live reading runs slower than requested; empty when it does not.
    void livePeriodLimited(const QString &text);

public slots:
    void onThreadRegistered() override;
    void receiveDeviceState(FSM::MapperState state, QVariantHash args,
                            QVariantHash *result) override;
    void stateChanged(ICommunication::State state) override;
    void errorOccurred(ICommunication::Error error) override;
    void failureOccurred(const FailureCause &cause);
    void noticeOccurred(const QString &text);
    void readResult(int id, int addr, int num) override;
    void retranslateUi() override;
    void chartRead(bool flag, int cycle);
    void chartClear();
    // The side panel's Connect (or, while the adapter is awaited, Disconnect) button.
    void connectRequested();

private:
    enum Page { ConnectPage, ControlPage, AdvancedPage, SettingsPage, AboutPage, PageCount };

    static constexpr int SiderMinimumHeight = 120;

    bool ensurePage(int index);
    void wrapSiderInScrollArea();
    void fitSiderWidth();
    void buildNextPage();
    void portRefreshTick();
    void livePollTick();
    void updateLivePeriod();
    QString limitText() const;
    void updatePausedHint();
    void heartbeatTick();
    bool adapterGone(const FailureCause &cause) const;
    QString adapterText() const;
    void runFinished();
    void adapterTick();
    void endAdapterWait();

    Ui::MainWidget *ui;
    ConnectTagWidget *m_connect = nullptr;
    ControlTagWidget *m_control = nullptr;
    AdvancedTagWidget *m_advanced = nullptr;
    SettingsTagWidget *m_settings = nullptr;
    AboutTagWidget *m_about = nullptr;
    QWidget *m_hosts[PageCount] = {};
    QScrollArea *m_siderScroll = nullptr;
    bool m_chartReading = true;
    int m_readCycle = 50;
    int m_heartbeatTicks = 0;
    QTimer *m_liveTimer = nullptr;
    // The live period is longer than requested because of the line (0: it is not).
    int m_limitedPeriod = 0;
    QString m_limitText;
    // The serial line's baud rate in this connection; 0 on other links.
    int m_lineBaud = 0;
    // The device has not answered since OP was reached.
    bool m_awaitingAnswer = false;
    // The last failure, shown in the status bar until the next connect attempt.
    FailureCause m_failure;
    // A transport's notice that came before the device's first answer.
    QString m_notice;
    static constexpr int NoticeShownMs = 8000;
    // The serial port (as the user named it) of the connection that last reached OP.
    QString m_linePort;
    // This run reached OP, or was started by the adapter's return.
    bool m_lineUp = false;
    bool m_autoReconnect = false;
    // This connection was made again by the adapter's return.
    bool m_resumed = false;
    bool m_adapterWait = false;
    // Polls in a row that found the port; one more is waited for before connecting, so
    // the system has set the new device up.
    int m_adapterSeen = 0;
    QTimer *m_adapterTimer = nullptr;
};
