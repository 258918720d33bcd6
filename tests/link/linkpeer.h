#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The independent device of the link tests: python3-pymodbus serving registers whose
// value is 0x1000 + address, over Modbus TCP, RTU frames over TCP, or a serial line,
// with replies that can be made late, doubled or damaged (see link_pymodbus_server.py).
class LinkPeer
{
public:
    LinkPeer() = default;
    ~LinkPeer();
    LinkPeer(const LinkPeer &) = delete;
    LinkPeer &operator=(const LinkPeer &) = delete;

    static bool available();
    // mode "tcp", "rot" or "rtu"; target a TCP port or the device's end of a pty.
    bool start(const QString &mode, const QString &target, const QStringList &options = {});
    void stop();
    // Waits (bounded) until the server has printed this line.
    bool waitForLine(const QString &line, int timeoutMs = 10000);

private:
    QProcess m_process;
    QStringList m_lines;
};
