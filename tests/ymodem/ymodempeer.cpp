#include "ymodempeer.h"

#include <QDeadlineTimer>
#include <QTest>

YmodemPeer::YmodemPeer() = default;

YmodemPeer::~YmodemPeer()
{
    stop();
}

bool YmodemPeer::start(const QString &program, const QStringList &arguments,
                       const QString &tty, const QString &workingDirectory,
                       const QString &logPath)
{
    // The shell only redirects and then becomes the program, so the pid is the peer's.
    QStringList args{QStringLiteral("-c"),
                     QStringLiteral("tty=$1; log=$2; shift 2; exec \"$@\" <\"$tty\" >\"$tty\" "
                                    "2>\"$log\""),
                     QStringLiteral("sh"), tty, logPath, program};
    args += arguments;
    m_process.setWorkingDirectory(workingDirectory);
    m_process.start(QStringLiteral("/bin/sh"), args);
    return m_process.waitForStarted(5000);
}

bool YmodemPeer::waitForExit(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    return m_process.state() == QProcess::NotRunning;
}

bool YmodemPeer::exitedCleanly() const
{
    return m_process.state() == QProcess::NotRunning
           && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void YmodemPeer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}
