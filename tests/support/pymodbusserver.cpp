/*
 * Runs a Python Modbus server script as a child process and reports success only once the server
 * can be used. Over TCP that is shown by a trial connection, on a serial line by the terminal
 * appearing among the process's open files. When a start fails after the launch, the process is
 * left to stop() or the destructor.
 */
#include "pymodbusserver.h"

#include "freeport.h"

#include <QDeadlineTimer>
#include <QDir>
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
    // A failed import makes Python exit with a non-zero code, so this tests the module as well as
    // the interpreter.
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
    // A server that exits early ends the wait at once instead of using up the 15 seconds.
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

bool PyModbusServer::startSerial(const QString &device, int baud, int unitId,
                                 const QString &preset)
{
    // The links under /proc name the real terminal, while device may itself be a link, so it is
    // resolved before comparing. The result is empty when the path does not exist.
    const QString terminal = QFileInfo(device).canonicalFilePath();
    if (terminal.isEmpty())
        return false;
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList args{QStringLiteral(PYMODBUS_SERVER_SCRIPT), device, QStringLiteral("serial"),
                     QString::number(unitId), QString::number(baud)};
    if (!preset.isEmpty())
        args << preset;
    m_process.start(kPython, args);
    if (!m_process.waitForStarted(5000))
        return false;
    // It serves once one of its open files is the terminal.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(m_process.processId()));
    QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        // QDir::System is needed to list entries that point to devices, such as the terminal. The
        // list is read anew each round because the server opens its files while we wait.
        const QStringList entries = fds.entryList(QDir::System | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            if (QFileInfo(fds.filePath(entry)).symLinkTarget() == terminal)
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

void PyModbusServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        // terminate() lets the server end by itself; kill() follows only if it is still running
        // after 3 seconds.
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}
