#pragma once

#include "simconfig.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QThread;
class SimBus;
class SimRequestLog;
class SimServer;

// A simulated gripper bus running in its own thread: the in-process form of
// tarvik-sim for tests and for the program. By default it serves Modbus TCP on
// 127.0.0.1 at a free port and answers device id 1.
class TarvikSimulator
{
public:
    explicit TarvikSimulator(const SimConfig &config = SimConfig());
    ~TarvikSimulator();
    TarvikSimulator(const TarvikSimulator &) = delete;
    TarvikSimulator &operator=(const TarvikSimulator &) = delete;

    // Loads the profile and snapshot, opens the transports and starts the clock.
    bool start(QString *error = nullptr);
    void stop();
    bool isRunning() const { return m_server != nullptr; }

    quint16 tcpPort() const;
    quint16 rotPort() const;
    QStringList listening() const;

    void setFaults(const SimFaultList &faults);
    void addFault(const SimFault &fault);
    void clearFaults();

    // What sets device `id` apart from the profile when SimConfig::distinct is on,
    // address -> word: the product ID's fourth word holds the id, point 1's speed is
    // 50 + id mod 50, the over-speed threshold is the profile's plus 10 per id; and
    // by id mod 3 its state: 1 as the profile leaves it, 2 an over-current alarm
    // (latched until reset), 0 the drive enabled.
    static QMap<int, quint16> distinctWords(int id, const QVector<quint16> &profile);

    QVector<quint16> registers(int id, int addr, int count) const;
    // Stores words without acting on them; id 0 for every device.
    void setRegisters(int id, int addr, const QVector<quint16> &values);
    void setObjectPosition(std::optional<int> userPosition);

    // The requests received so far, oldest first (see SimRequestLog).
    QList<QJsonObject> requests() const;
    void clearRequests();

private:
    // Runs work in the server's thread and waits for it.
    void runInServerThread(const std::function<void()> &work);

    SimConfig m_config;
    std::unique_ptr<SimRequestLog> m_log;
    std::unique_ptr<SimBus> m_bus;
    std::unique_ptr<QThread> m_thread;
    SimServer *m_server = nullptr;
};
