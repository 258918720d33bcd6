#include "monitorport.h"

#include "comm/serialspeed.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

MonitorPort::~MonitorPort()
{
    close();
}

bool MonitorPort::open(const LinkSettings &link, QString *error)
{
    close();
    const speed_t speed = SerialSpeed::ofBaud(link.baudRate);
    if (speed == B0) {
        *error = QStringLiteral("%1 baud is not a rate the line can be set to")
                     .arg(link.baudRate);
        return false;
    }
    // Read-only: the descriptor cannot write, whatever happens later in the program.
    const int fd = ::open(link.device.toLocal8Bit().constData(),
                          O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError(qPrintable(link.device));
        return false;
    }
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        *error = systemError(qPrintable(link.device));
        ::close(fd);
        return false;
    }
    cfmakeraw(&tio);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= link.dataBits == 7 ? CS7 : CS8;
    if (link.parity == 'E' || link.parity == 'O') {
        tio.c_cflag |= PARENB;
        if (link.parity == 'O')
            tio.c_cflag |= PARODD;
    }
    if (link.stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        *error = systemError(qPrintable(link.device));
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void MonitorPort::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QByteArray MonitorPort::read(int timeoutMs, bool *closed, QString *error)
{
    *closed = false;
    if (m_fd < 0) {
        *closed = true;
        return QByteArray();
    }
    pollfd p{m_fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, timeoutMs);
    if (ready <= 0)
        return QByteArray(); // quiet, or a signal (Ctrl-C) cut the wait short
    QByteArray out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, int(n));
            if (size_t(n) < sizeof buffer)
                break;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            break;
        // End of file or an error such as EIO: the line is gone.
        if (out.isEmpty()) {
            *closed = true;
            *error = n == 0 ? QStringLiteral("the line closed")
                            : systemError("the line failed");
        }
        break;
    }
    if (out.isEmpty() && !*closed && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) {
        *closed = true;
        *error = QStringLiteral("the line closed");
    }
    return out;
}
