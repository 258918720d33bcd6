#include "pymodbusserver.h"

#include "freeport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTcpSocket>
#include <QThread>

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3");
}

PyModbusServer::~PyModbusServer()
{
    stop();
}

bool PyModbusServer::available()
{
    if (!QFileInfo::exists(kPython))
        return false;
    QProcess probe;
    probe.start(kPython, {QStringLiteral("-c"), QStringLiteral("import pymodbus")});
    return probe.waitForFinished(10000) && probe.exitCode() == 0;
}

bool PyModbusServer::start(Framing framing, int unitId)
{
    m_port = freeTcpPort();
    if (m_port <= 0)
        return false;
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(kPython, {QStringLiteral(PYMODBUS_SERVER_SCRIPT), QString::number(m_port),
                              framing == Tcp ? QStringLiteral("tcp") : QStringLiteral("rtu"),
                              QString::number(unitId)});
    if (!m_process.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
        if (probe.waitForConnected(200)) {
            probe.disconnectFromHost();
            return true;
        }
        QThread::msleep(100);
    }
    return false;
}

bool PyModbusServer::startSerial(const QString &device, int unitId)
{
    m_port = -1;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setReadChannel(QProcess::StandardOutput);
    m_process.start(kPython, {QStringLiteral(PYMODBUS_SERVER_SCRIPT), device,
                              QStringLiteral("serial"), QString::number(unitId)});
    if (!m_process.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(15000);
    QByteArray out;
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        if (out.contains("ready"))
            return true;
    }
    return false;
}

void PyModbusServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}
