#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of an lrzsz program (rb or sb) with a pty as its standard input and output,
// started in a given folder; its diagnostics go to a log file beside the pty.
class YmodemPeer
{
public:
    YmodemPeer();
    ~YmodemPeer();
    YmodemPeer(const YmodemPeer &) = delete;
    YmodemPeer &operator=(const YmodemPeer &) = delete;

    bool start(const QString &program, const QStringList &arguments, const QString &tty,
               const QString &workingDirectory, const QString &logPath);
    // Waits (bounded, running the event loop) for the program to end.
    bool waitForExit(int timeoutMs);
    bool exitedCleanly() const;
    int exitCode() const { return m_process.exitCode(); }
    qint64 pid() const { return m_process.processId(); }
    void stop();

private:
    QProcess m_process;
};
