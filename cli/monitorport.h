#pragma once

#include "linksettings.h"

#include <QByteArray>
#include <QString>

// A serial line opened for listening only: the terminal is opened read-only, so that no
// call of this program can put a byte on the wire, and set to the line's speed and
// format with termios. Never a transport of the communication library, which writes.
class MonitorPort
{
public:
    MonitorPort() = default;
    ~MonitorPort();
    MonitorPort(const MonitorPort &) = delete;
    MonitorPort &operator=(const MonitorPort &) = delete;

    // False with the reason in *error (no such device, no permission, a speed the
    // line cannot take).
    bool open(const LinkSettings &link, QString *error);
    void close();

    // Waits up to timeoutMs for bytes and returns those that came (empty on a quiet
    // line or an interrupted wait). *closed is set once the line is gone (an adapter
    // unplugged, the other end of a pseudo terminal closed), with the reason in *error.
    QByteArray read(int timeoutMs, bool *closed, QString *error);

private:
    int m_fd = -1;
};
