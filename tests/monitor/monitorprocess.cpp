#include "monitorprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>

#include <csignal>
#include <unistd.h>

MonitorProcess::~MonitorProcess()
{
    if (m_proc.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_proc.processId()), SIGKILL);
        m_proc.waitForFinished(3000);
    }
}

bool MonitorProcess::start(const QStringList &args)
{
    m_proc.start(QStringLiteral(TARVIKCTL_EXE), args);
    if (!m_proc.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && !m_err.contains(QLatin1String("listening on"))) {
        m_proc.waitForReadyRead(100);
        m_err += QString::fromUtf8(m_proc.readAllStandardError());
        if (m_proc.state() == QProcess::NotRunning)
            return false;
    }
    return m_err.contains(QLatin1String("listening on"));
}

void MonitorProcess::drain()
{
    while (m_proc.state() == QProcess::Running && m_proc.waitForReadyRead(0)) {
    }
    m_out += QString::fromUtf8(m_proc.readAllStandardOutput());
}

QStringList MonitorProcess::lines()
{
    drain();
    return m_out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QList<QJsonObject> MonitorProcess::jsonLines()
{
    QList<QJsonObject> out;
    for (const QString &l : lines())
        out << QJsonDocument::fromJson(l.toUtf8()).object();
    return out;
}

int MonitorProcess::interrupt()
{
    if (m_proc.state() == QProcess::NotRunning)
        return -1;
    ::kill(pid_t(m_proc.processId()), SIGINT);
    return waitForEnd(10000);
}

int MonitorProcess::waitForEnd(int timeoutMs)
{
    if (!m_proc.waitForFinished(timeoutMs))
        return -1;
    m_out += QString::fromUtf8(m_proc.readAllStandardOutput());
    m_err += QString::fromUtf8(m_proc.readAllStandardError());
    return m_proc.exitStatus() == QProcess::NormalExit ? m_proc.exitCode() : -1;
}

double MonitorProcess::cpuSeconds() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_proc.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // Fields 14 and 15 (utime, stime) follow the command name in parentheses.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}
