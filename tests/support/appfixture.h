#pragma once

#include "comm/fsm.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class MachineThread;
class MainWindow;
class TarvikSimulator;
struct SimConfig;

// The real program window, offscreen, in a fresh working directory, connected over
// Modbus TCP through the connect page to an in-process simulated gripper.
class AppFixture
{
public:
    AppFixture();
    ~AppFixture();
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    // Starts the simulator and builds the window; false when either failed.
    bool start(const SimConfig &config);
    bool start();
    // Chooses Modbus TCP with the simulator's address and clicks Connect, then waits
    // (bounded) until the full register image has been read.
    bool connectTcp(int deviceId = 1, int deviceNum = 1);
    // Clicks Disconnect and waits until the machine thread finished.
    bool disconnect();

    MainWindow *window() const { return m_window.get(); }
    TarvikSimulator *sim() const { return m_sim.get(); }
    MachineThread *thread() const;
    QString workingDirectory() const { return m_dir.path(); }

    template <typename T>
    T findPage(const QString &objectName) const
    {
        return reinterpret_cast<QWidget *>(m_window.get())->findChild<T>(objectName);
    }

    // Requests the simulator received since the last clear, oldest first.
    QList<QJsonObject> requests() const;
    void clearRequests();
    // Waits (bounded) until the command queue is empty and the last command ran.
    bool waitIdle(int timeoutMs = 5000);

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    std::unique_ptr<TarvikSimulator> m_sim;
    std::unique_ptr<MainWindow> m_window;
};
