#include "lineemulator.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>

#include <algorithm>
#include <csignal>
#include <sys/types.h>

LineEmulator::~LineEmulator()
{
    stop();
}

bool LineEmulator::start(const QStringList &options)
{
    return launch(options, {masterPath(), devicePath()});
}

bool LineEmulator::startWithTap(const QStringList &options)
{
    return launch(QStringList{QStringLiteral("--tap-link"), tapPath()} + options,
                  {masterPath(), devicePath(), tapPath()});
}

qint64 LineEmulator::tapWritten()
{
    const QJsonObject counts = stats();
    return counts.contains(QStringLiteral("tap_written"))
               ? qint64(counts.value(QStringLiteral("tap_written")).toDouble())
               : -1;
}

bool LineEmulator::launch(const QStringList &arguments, const QStringList &paths)
{
    if (!m_dir.isValid())
        return false;
    m_proc.setReadChannel(QProcess::StandardOutput);
    m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proc.start(QStringLiteral(TARVIK_LINE_PROGRAM),
                 QStringList{QStringLiteral("--master-link"), masterPath(),
                             QStringLiteral("--device-link"), devicePath()}
                     + arguments);
    if (!m_proc.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && m_proc.state() == QProcess::Running) {
        if (m_proc.canReadLine() || m_proc.waitForReadyRead(int(deadline.remainingTime()))) {
            while (m_proc.canReadLine()) {
                if (m_proc.readLine().startsWith("ready "))
                    return std::all_of(paths.begin(), paths.end(), [](const QString &path) {
                        return QFileInfo::exists(path);
                    });
            }
        }
    }
    return false;
}

QJsonObject LineEmulator::nextStats(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        while (m_proc.canReadLine()) {
            const QJsonObject stats = QJsonDocument::fromJson(m_proc.readLine()).object();
            if (stats.contains(QStringLiteral("master_bytes")))
                return stats;
        }
        if (deadline.hasExpired() || m_proc.state() != QProcess::Running)
            break;
        m_proc.waitForReadyRead(int(deadline.remainingTime()));
    }
    // A process that has ended may still hold its last line in our buffer.
    m_proc.waitForReadyRead(0);
    const QList<QByteArray> rest = m_proc.readAll().split('\n');
    for (const QByteArray &line : rest) {
        const QJsonObject stats = QJsonDocument::fromJson(line).object();
        if (stats.contains(QStringLiteral("master_bytes")))
            return stats;
    }
    return {};
}

QJsonObject LineEmulator::stats()
{
    if (m_proc.state() != QProcess::Running)
        return {};
    m_proc.write("stats\n");
    m_proc.waitForBytesWritten(1000);
    return nextStats(3000);
}

QJsonObject LineEmulator::stop()
{
    if (m_proc.state() == QProcess::NotRunning)
        return {};
    ::kill(pid_t(m_proc.processId()), SIGTERM);
    QJsonObject final;
    if (m_proc.waitForFinished(3000)) {
        final = nextStats(0);
    } else {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }
    return final;
}
