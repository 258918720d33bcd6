/*
 * Runs the Python Modbus server as a child process and follows it through the lines it prints. A
 * start succeeds once "ready" has arrived and, except in "rtu" mode, the TCP port accepts a
 * connection. Lines read while waiting for another one are kept for later waits.
 */
#include "linkpeer.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTcpSocket>
#include <QThread>

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3");
}

LinkPeer::~LinkPeer()
{
    stop();
}

bool LinkPeer::available()
{
    if (!QFileInfo::exists(kPython))
        return false;
    QProcess probe;
    probe.start(kPython,
                {QStringLiteral("-c"), QStringLiteral("import pymodbus, serial_asyncio")});
    return probe.waitForFinished(10000) && probe.exitCode() == 0;
}

bool LinkPeer::start(const QString &mode, const QString &target, const QStringList &options)
{
    // Only stdout is left to read here; the server's stderr goes straight to the test's own.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(kPython, QStringList{QStringLiteral(LINK_SERVER_SCRIPT), mode, target}
                                 + options);
    if (!m_process.waitForStarted(5000) || !waitForLine(QStringLiteral("ready"), 15000))
        return false;
    if (mode == QLatin1String("rtu"))
        return true;
    // Being "ready" is not taken as proof of listening, so connect until it works, the server
    // exits or 10 s pass.
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(target.toInt()));
        if (probe.waitForConnected(200)) {
            probe.disconnectFromHost();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

void LinkPeer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool LinkPeer::waitForLine(const QString &line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Drain before looking at the process state, so a line printed just before exit still
        // counts.
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        const int at = int(m_lines.indexOf(line));
        if (at >= 0) {
            // Each match is used up: a second wait for "late-sent" needs a second print.
            m_lines.removeAt(at);
            return true;
        }
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return false;
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}
