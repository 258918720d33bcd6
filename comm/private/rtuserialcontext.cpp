#include "rtuserialcontext.h"

#include "comm/serialspeed.h"

#include <modbus.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>

namespace {

using Clock = std::chrono::steady_clock;

int fail(int code)
{
    errno = code;
    return -1;
}

// The errno a failed verdict leaves, so that callers reading only errno still tell
// silence from damage.
int errnoOf(FailureCause::Kind kind, int code)
{
    switch (kind) {
    case FailureCause::Timeout:
    case FailureCause::LateReply:
        return ETIMEDOUT;
    case FailureCause::BadCrc:
        return EMBBADCRC;
    case FailureCause::WrongDevice:
        return EMBBADSLAVE;
    case FailureCause::Exception:
        return MODBUS_ENOBASE + code;
    default:
        return EMBBADDATA;
    }
}

// Waits for input until the deadline; false when none came.
bool waitReadable(int fd, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - Clock::now() + std::chrono::microseconds(999))
                              .count();
        pollfd p{fd, POLLIN, 0};
        const int rc = ::poll(&p, 1, static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 30)));
        if (rc > 0)
            return true;
        if (rc == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

std::unique_ptr<RtuSerialContext> RtuSerialContext::create(const char *device, int baud,
                                                           char parity, int dataBits,
                                                           int stopBits)
{
    if (!device || !*device || SerialSpeed::ofBaud(baud) == B0
        || (parity != 'N' && parity != 'E' && parity != 'O') || (dataBits != 7 && dataBits != 8)
        || (stopBits != 1 && stopBits != 2)) {
        errno = EINVAL;
        return nullptr;
    }
    std::unique_ptr<RtuSerialContext> ctx(new (std::nothrow) RtuSerialContext);
    if (!ctx) {
        errno = ENOMEM;
        return nullptr;
    }
    ctx->m_device = device;
    ctx->m_baud = baud;
    ctx->m_parity = parity;
    ctx->m_dataBits = dataBits;
    ctx->m_stopBits = stopBits;
    return ctx;
}

int64_t RtuSerialContext::charTimeUs(int baud, char parity, int dataBits, int stopBits)
{
    if (baud <= 0)
        return 0;
    const int bits = 1 + dataBits + (parity == 'N' ? 0 : 1) + stopBits;
    return (static_cast<int64_t>(bits) * 1000000 + baud - 1) / baud;
}

int64_t RtuSerialContext::frameGapUs(int baud, char parity, int dataBits, int stopBits)
{
    // 3.5 characters; above 19200 baud the line's standard fixes it at 1750 us.
    const int64_t gap = baud > 19200 ? 1750
                                     : charTimeUs(baud, parity, dataBits, stopBits) * 7 / 2;
    return std::max(gap, MinFrameGapUs);
}

RtuSerialContext::~RtuSerialContext()
{
    close();
}

int RtuSerialContext::connect()
{
    close();
    const int fd = ::open(m_device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios tio{};
    if (::tcgetattr(fd, &tio) < 0) {
        const int saved = errno;
        ::close(fd);
        return fail(saved);
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    tio.c_cflag |= m_dataBits == 7 ? CS7 : CS8;
    if (m_parity != 'N')
        tio.c_cflag |= PARENB | (m_parity == 'O' ? PARODD : 0);
    if (m_stopBits == 2)
        tio.c_cflag |= CSTOPB;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    if (m_parity != 'N')
        tio.c_iflag |= INPCK; // a character with a parity error arrives as a NUL
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SerialSpeed::ofBaud(m_baud);
    if (::cfsetispeed(&tio, speed) < 0 || ::cfsetospeed(&tio, speed) < 0
        || ::tcsetattr(fd, TCSANOW, &tio) < 0) {
        const int saved = errno;
        ::close(fd);
        return fail(saved);
    }
    m_fd = fd;
    // Auto learns the line again: the adapter may be another one since last time.
    m_known = RtuReplyReader::EchoUnknown;
    return 0;
}

void RtuSerialContext::close()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
}

int RtuSerialContext::flush()
{
    m_discarded = 0;
    if (m_fd < 0)
        return fail(EBADF);
    uint8_t chunk[256];
    for (;;) {
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n > 0) {
            m_discarded += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    ::tcflush(m_fd, TCIFLUSH);
    return m_discarded;
}

bool RtuSerialContext::takeEchoNotice()
{
    const bool pending = m_echoNoticePending;
    m_echoNoticePending = false;
    return pending;
}

int RtuSerialContext::sendAll(const uint8_t *data, int length)
{
    // A request is at most 260 bytes; the wait for room is bounded by the time the
    // line needs for them, with room to spare.
    const auto deadline = Clock::now() + std::chrono::microseconds(
                              charTimeUs(m_baud, m_parity, m_dataBits, m_stopBits) * length * 2)
                          + std::chrono::milliseconds(500);
    int sent = 0;
    while (sent < length) {
        const ssize_t n = ::write(m_fd, data + sent, static_cast<size_t>(length - sent));
        if (n > 0) {
            sent += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return -1;
        pollfd p{m_fd, POLLOUT, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - Clock::now())
                              .count();
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0)
            return fail(EIO);
    }
    return sent;
}

int RtuSerialContext::transact(const uint8_t *request, int requestLength, uint16_t *dest)
{
    m_replyLength = 0;
    m_lastKind = FailureCause::NoCause;
    m_lastCode = 0;
    m_echoRemoved = false;
    m_staleDiscarded = 0;
    if (m_fd < 0)
        return fail(EBADF);
    if (sendAll(request, requestLength) < 0) {
        m_lastKind = FailureCause::SystemError;
        m_lastCode = errno;
        return -1;
    }
    // The write returns once the system has the bytes; the device hears the end of the
    // request only after they have crossed the wire, and the response time starts then.
    const int64_t charUs = charTimeUs(m_baud, m_parity, m_dataBits, m_stopBits);
    const auto sendEnd = Clock::now() + std::chrono::microseconds(charUs * requestLength);
    const auto replyDeadline = sendEnd + std::chrono::microseconds(responseTimeoutUs());
    const auto gap = std::chrono::microseconds(
        frameGapUs(m_baud, m_parity, m_dataBits, m_stopBits));

    RtuReplyReader reader(request, requestLength, m_echo, m_known);
    RtuReplyReader::Verdict verdict = RtuReplyReader::Reading;
    uint8_t chunk[RtuReplyReader::MaxBytes];
    // A reply of known length may pause inside for up to the response time.
    auto lastByte = Clock::now();
    while (verdict == RtuReplyReader::Reading) {
        const RtuReplyReader::Wait wait = reader.wait();
        const auto deadline =
            wait == RtuReplyReader::WaitReply  ? replyDeadline
            : wait == RtuReplyReader::WaitRest ? lastByte + std::chrono::microseconds(
                                                                responseTimeoutUs())
                                               : lastByte + gap;
        if (!waitReadable(m_fd, deadline)) {
            verdict = wait == RtuReplyReader::WaitGap ? reader.quiet() : reader.timedOut();
            continue;
        }
        const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0) {
            // The port went away (a USB adapter pulled out).
            const int saved = n == 0 ? EIO : errno;
            m_lastKind = FailureCause::SystemError;
            m_lastCode = saved;
            m_replyLength = reader.length();
            std::memcpy(m_reply, reader.bytes(), static_cast<size_t>(m_replyLength));
            return fail(saved);
        }
        lastByte = Clock::now();
        verdict = reader.feed(chunk, static_cast<int>(n));
    }
    m_replyLength = reader.length();
    std::memcpy(m_reply, reader.bytes(), static_cast<size_t>(m_replyLength));
    m_known = reader.echoKnowledge();
    m_echoRemoved = reader.echoRemoved();
    m_staleDiscarded = verdict == RtuReplyReader::Done ? reader.staleDiscarded() : 0;
    if (reader.echoRemoved() && m_echo == RTUConnectParam::EchoAuto && !m_echoNoticeGiven) {
        m_echoNoticeGiven = true;
        m_echoNoticePending = true;
    }
    if (verdict == RtuReplyReader::Failed) {
        m_lastKind = reader.failureKind();
        m_lastCode = reader.failureCode();
        if (m_lastKind == FailureCause::Timeout)
            takeLateReply(gap);
        return fail(errnoOf(m_lastKind, m_lastCode));
    }
    if (dest && (request[1] == 0x03 || request[1] == 0x17))
        std::copy(reader.words(), reader.words() + reader.result(), dest);
    return reader.result();
}

// A device that answers just after the response time: its reply is taken off the line
// here, shown, and reported as late, rather than left for the next request's flush to
// discard unseen. Waits only after silence, and no longer than LateWindowMs.
void RtuSerialContext::takeLateReply(std::chrono::microseconds gap)
{
    // Nobody answers a broadcast; a short timeout is a scan's probe of many silent ids,
    // which must stay quick.
    if (slave() == 0 || responseTimeoutUs() < int64_t(LateWatchMinTimeoutMs) * 1000)
        return;
    const auto window = std::max<std::chrono::microseconds>(
        gap, std::chrono::milliseconds(LateWindowMs));
    if (!waitReadable(m_fd, Clock::now() + window))
        return;
    int late = 0;
    while (m_replyLength < RtuReplyReader::MaxBytes) {
        const ssize_t n = ::read(m_fd, m_reply + m_replyLength,
                                 static_cast<size_t>(RtuReplyReader::MaxBytes - m_replyLength));
        if (n > 0) {
            m_replyLength += static_cast<int>(n);
            late += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Drained: more may follow within a frame gap, else the late reply has ended.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)
            && waitReadable(m_fd, Clock::now() + gap))
            continue;
        break;
    }
    if (late > 0) {
        m_lastKind = FailureCause::LateReply;
        m_lastCode = late;
    }
}
