#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>

// The tarvik-sim program, started with arguments and stopped by its own PID.
class SimProcess
{
public:
    explicit SimProcess(QString program);
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts it and waits (bounded) for its "listening" lines.
    bool start(const QStringList &args);
    // Asks the program to end with a signal; its exit code, or -1 if it did not end
    // by itself (it is then killed) or ended by a signal.
    int stop(int sig = SIGTERM);
    // The port of the "listening tcp" or "listening rot" line; 0 without one.
    int port(const QString &transport) const;
    QStringList listening() const { return m_listening; }

private:
    QString m_program;
    QProcess m_proc;
    QStringList m_listening;
};
