#include "serialline.h"

#include "comm/serialspeed.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

SerialLine::SerialLine(QObject *parent) : QObject(parent) {}

SerialLine::~SerialLine()
{
    close();
}

bool SerialLine::open(const QString &path, int baudRate, char parity, int dataBits,
                      int stopBits, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = QString("%1: %2").arg(path, why);
        close();
        return false;
    };
    const speed_t speed = SerialSpeed::ofBaud(baudRate);
    if (speed == B0)
        return fail(QString("unsupported baud rate %1").arg(baudRate));
    if (parity != 'N' && parity != 'E' && parity != 'O')
        return fail("parity must be N, E or O");
    if (dataBits < 5 || dataBits > 8 || (stopBits != 1 && stopBits != 2))
        return fail("bad data or stop bits");

    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    cfmakeraw(&tio);
    cfsetispeed(&tio, speed);
    cfsetospeed(&tio, speed);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= dataBits == 5 ? CS5 : dataBits == 6 ? CS6 : dataBits == 7 ? CS7 : CS8;
    if (parity != 'N')
        tio.c_cflag |= PARENB | (parity == 'O' ? PARODD : 0);
    if (stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    m_speed = speed;
    m_stopFlag = tio.c_cflag & CSTOPB;
    tcflush(m_fd, TCIOFLUSH);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SerialLine::readAvailable);
    return true;
}

void SerialLine::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_peerFd >= 0)
        ::close(m_peerFd);
    m_peerFd = -1;
}

bool SerialLine::watchPeer(const QString &path, QString *error)
{
    if (m_peerFd >= 0)
        ::close(m_peerFd);
    m_peerFd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK
                                                         | O_CLOEXEC);
    if (m_peerFd < 0 && error)
        *error = QString("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return m_peerFd >= 0;
}

bool SerialLine::peerMatches() const
{
    if (m_peerFd < 0)
        return true;
    termios tio{};
    if (tcgetattr(m_peerFd, &tio) != 0)
        return false;
    return cfgetospeed(&tio) == m_speed && (tio.c_cflag & CSTOPB) == m_stopFlag;
}

void SerialLine::readAvailable()
{
    char buf[512];
    QByteArray bytes;
    for (int guard = 0; guard < 64; ++guard) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            bytes.append(buf, int(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    if (!bytes.isEmpty()) {
        // What a device hears at the wrong rate or format is noise, not a request.
        if (peerMatches())
            emit received(bytes);
        return;
    }
    // Readable without data: the other end of a pty hung up. Stop polling the dead line
    // instead of spinning on it.
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) && m_notifier)
        m_notifier->setEnabled(false);
}

bool SerialLine::write(const QByteArray &bytes)
{
    if (m_fd < 0)
        return false;
    qsizetype done = 0;
    for (int guard = 0; done < bytes.size() && guard < 100; ++guard) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, 10);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return false;
    }
    return done == bytes.size();
}
