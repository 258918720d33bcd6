/*
 * Runs a program as a child process for as long as a test needs it. start() launches it and
 * collects the lines that begin with "listening ", port() later searches those lines, and stop()
 * ends the process by signal. The destructor calls stop(), so a test that fails half way leaves no
 * process behind.
 */
#include "simprocess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>

SimProcess::SimProcess(QString program) : m_program(std::move(program)) {}

SimProcess::~SimProcess()
{
    stop();
}

bool SimProcess::start(const QStringList &args)
{
    m_listening.clear();
    m_proc.setProgram(m_program);
    m_proc.setArguments(args);
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proc.start();
    if (!m_proc.waitForStarted(5000))
        return false;
    // One line per transport opened; the program prints them all at once.
    QDeadlineTimer deadline(10000);
    while (m_listening.isEmpty() && m_proc.state() == QProcess::Running
           && !deadline.hasExpired()) {
        if (!m_proc.canReadLine())
            m_proc.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        while (m_proc.canReadLine()) {
            const QString line = QString::fromUtf8(m_proc.readLine()).trimmed();
            if (line.startsWith(QLatin1String("listening ")))
                m_listening << line;
        }
    }
    return !m_listening.isEmpty();
}

int SimProcess::stop(int sig)
{
    // Without a running process the PID is 0, and kill(0) would signal the caller's whole process
    // group.
    if (m_proc.state() == QProcess::NotRunning)
        return m_proc.exitCode();
    ::kill(pid_t(m_proc.processId()), sig);
    if (!m_proc.waitForFinished(10000)) {
        ::kill(pid_t(m_proc.processId()), SIGKILL);
        m_proc.waitForFinished(3000);
        return -1;
    }
    return m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
}

int SimProcess::port(const QString &transport) const
{
    const QRegularExpression re(QStringLiteral("^listening %1 [0-9.]+:(\\d+)$").arg(transport));
    for (const QString &l : m_listening) {
        const QRegularExpressionMatch m = re.match(l);
        if (m.hasMatch())
            return m.captured(1).toInt();
    }
    return 0;
}
