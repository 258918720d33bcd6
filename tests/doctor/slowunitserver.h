#pragma once

#include <QList>
#include <QProcess>
#include <QString>

// Devices on a serial line behind one pymodbus RTU server (tests/doctor/
// slow_unit_server.py), one of which answers only after a delay; meanwhile the server
// holds every other request back. Stopped by its own PID.
class SlowUnitServer
{
public:
    SlowUnitServer() = default;
    ~SlowUnitServer();
    SlowUnitServer(const SlowUnitServer &) = delete;
    SlowUnitServer &operator=(const SlowUnitServer &) = delete;

    // Serves the ids at 8N1 on the terminal and waits (bounded) until it has it open.
    bool start(const QString &device, int baud, const QList<int> &ids, int slowId,
               int delayMs);

private:
    QProcess m_proc;
};
