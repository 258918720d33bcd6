#include "gatewayserver.h"

#include <QDeadlineTimer>

GatewayServer::~GatewayServer()
{
    if (m_proc.state() == QProcess::NotRunning)
        return;
    m_proc.closeWriteChannel(); // it ends when its stdin does
    if (!m_proc.waitForFinished(3000)) {
        m_proc.kill();
        m_proc.waitForFinished(3000);
    }
}

bool GatewayServer::start(int exceptionCode)
{
    return start(exceptionCode, QString(), 0, {});
}

bool GatewayServer::start(int exceptionCode, const QString &host, int port,
                          const QList<int> &ids)
{
    QStringList args{QStringLiteral(GATEWAY_SERVER_SCRIPT), QString::number(exceptionCode)};
    if (!ids.isEmpty()) {
        QStringList idTexts;
        for (int id : ids)
            idTexts << QString::number(id);
        args << QStringLiteral("%1:%2").arg(host).arg(port) << idTexts.join(QLatin1Char(','));
    }
    m_proc.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_proc.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(10000);
    QByteArray line;
    while (!deadline.hasExpired() && !line.endsWith('\n')) {
        if (m_proc.waitForReadyRead(int(deadline.remainingTime())))
            line += m_proc.readLine();
        if (m_proc.state() == QProcess::NotRunning)
            return false;
    }
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 2 || parts[0] != "listening")
        return false;
    m_port = parts[1].toInt();
    return m_port > 0;
}
