#include "cliprocess.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QRegularExpression>

#include <csignal>

CliRun CliRun::exec(const QStringList &args, int timeoutMs)
{
    CliRun r;
    QProcess p;
    p.start(QStringLiteral(TARVIKCTL_EXE), args);
    if (!p.waitForStarted(5000))
        return r;
    if (!p.waitForFinished(timeoutMs)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(3000);
        r.err = QStringLiteral("tarvikctl did not finish in time");
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    const QByteArray out = p.readAllStandardOutput();
    r.out = QString::fromUtf8(out);
    r.err = QString::fromUtf8(p.readAllStandardError());
    if (args.contains(QStringLiteral("--json")))
        r.json = QJsonDocument::fromJson(out).object();
    return r;
}

SimProcess::~SimProcess()
{
    stop();
}

bool SimProcess::start(const QStringList &args)
{
    m_proc.setProgram(QStringLiteral(TARVIK_SIM_EXE));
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

void SimProcess::stop()
{
    if (m_proc.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(m_proc.processId()), SIGTERM);
    if (!m_proc.waitForFinished(5000)) {
        ::kill(pid_t(m_proc.processId()), SIGKILL);
        m_proc.waitForFinished(3000);
    }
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
