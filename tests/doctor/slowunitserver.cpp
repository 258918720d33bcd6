#include "slowunitserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

SlowUnitServer::~SlowUnitServer()
{
    if (m_proc.state() == QProcess::NotRunning)
        return;
    m_proc.terminate();
    if (!m_proc.waitForFinished(3000)) {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }
}

bool SlowUnitServer::start(const QString &device, int baud, const QList<int> &ids,
                           int slowId, int delayMs)
{
    const QString terminal = QFileInfo(device).canonicalFilePath();
    if (terminal.isEmpty())
        return false;
    QStringList units;
    for (int id : ids)
        units << QString::number(id);
    m_proc.setProcessChannelMode(QProcess::ForwardedChannels);
    m_proc.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(SLOW_UNIT_SERVER_SCRIPT), device, QString::number(baud),
                  units.join(QLatin1Char(',')), QString::number(slowId),
                  QString::number(delayMs)});
    if (!m_proc.waitForStarted(5000))
        return false;
    // It serves once one of its open files is the terminal.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(m_proc.processId()));
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_proc.state() == QProcess::Running) {
        for (const QString &entry : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
            if (QFileInfo(fds.filePath(entry)).symLinkTarget() == terminal)
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}
