#pragma once

#include "basewidget.h"

class AboutTagWidget;
class AdvancedTagWidget;
class ConnectTagWidget;
class ControlTagWidget;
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

    explicit MainWidget(QWidget *parent = nullptr);
    ~MainWidget() override;

    bool chartReading() const { return m_chartReading; }
    int readCycle() const { return m_readCycle; }
    static QTimer *pollTimer();

    SiderWidget *siderWidget() const;
    ConnectTagWidget *connectPage() const { return m_connect; }
    ControlTagWidget *controlPage() const { return m_control; }
    AdvancedTagWidget *advancedPage() const { return m_advanced; }
    SettingsTagWidget *settingsPage() const { return m_settings; }
    AboutTagWidget *aboutPage() const { return m_about; }

signals:
    void updateRunCount(int value);
    void chartClearSignal();

public slots:
    void onThreadRegistered() override;
    void receiveDeviceState(FSM::MapperState state, QVariantHash args,
                            QVariantHash *result) override;
    void stateChanged(ICommunication::State state) override;
    void errorOccurred(ICommunication::Error error) override;
    void retranslateUi() override;
    void chartRead(bool flag, int cycle);
    void chartClear();

private:
    void portRefreshTick();
    void livePollTick();

    Ui::MainWidget *ui;
    ConnectTagWidget *m_connect;
    ControlTagWidget *m_control;
    AdvancedTagWidget *m_advanced;
    SettingsTagWidget *m_settings;
    AboutTagWidget *m_about;
    bool m_chartReading = true;
    int m_readCycle = 50;
};
