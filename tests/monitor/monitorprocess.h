#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// tarvikctl monitor as a process: started and waited for until it listens (its
// "listening on" line), its output lines read as they come, ended with Ctrl-C (SIGINT to
// its own PID) and killed by PID if it outlives the test.
class MonitorProcess
{
public:
    MonitorProcess() = default;
    ~MonitorProcess();
    MonitorProcess(const MonitorProcess &) = delete;
    MonitorProcess &operator=(const MonitorProcess &) = delete;

    bool start(const QStringList &args);
    // Takes what it printed so far out of the pipe, so that it never waits on a full
    // one; works without an event loop.
    void drain();
    // The lines printed on stdout so far.
    QStringList lines();
    // The same read as JSON objects (with --json).
    QList<QJsonObject> jsonLines();
    // Ctrl-C, then waits (bounded) for the end; the exit code, -1 if it did not end.
    int interrupt();
    // Waits up to timeoutMs for it to end by itself; -1 if it did not.
    int waitForEnd(int timeoutMs);
    QProcess &process() { return m_proc; }
    QString err() const { return m_err; }
    // The process's CPU time so far (user and system), from /proc; -1 when unknown.
    double cpuSeconds() const;

private:
    QProcess m_proc;
    QString m_out;
    QString m_err;
};
