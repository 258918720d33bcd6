#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// One finished run of tarvikctl: exit code, both output streams and, for --json runs,
// the object printed on stdout.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QJsonObject json;

    // Runs the program to its end (bounded; killed by PID past the limit).
    static CliRun exec(const QStringList &args, int timeoutMs = 120000);
};

// The tarvik-sim program, started with arguments and stopped by its own PID.
class SimProcess
{
public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts it and waits (bounded) for its "listening" lines.
    bool start(const QStringList &args);
    void stop();
    // The port of the "listening tcp" or "listening rot" line.
    int port(const QString &transport) const;

private:
    QProcess m_proc;
    QStringList m_listening;
};
