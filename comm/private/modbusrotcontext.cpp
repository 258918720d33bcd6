#include "modbusrotcontext.h"

#include "rtuframing.h"

#include <modbus.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

int fail(int code)
{
    errno = code;
    return -1;
}

// For 1 s and 1 µs this gives 1000 + (1 + 999) / 1000 = 1001 ms, while the default 500000 µs gives
// exactly 500. Widening before the multiplication keeps large second counts from wrapping.
int64_t toMs(uint32_t sec, uint32_t usec)
{
    // Rounded up so that a sub-millisecond timeout still waits.
    return static_cast<int64_t>(sec) * 1000 + (static_cast<int64_t>(usec) + 999) / 1000;
}

int closeAndFail(int s)
{
    // close() may overwrite errno, and the caller should see why the earlier call failed.
    const int saved = errno;
    ::close(s);
    errno = saved;
    return -1;
}

int makeStreamSocket(int family)
{
    const int s = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    // A request goes out in one write and must not wait for the previous reply's ACK.
    const int one = 1;
    if (::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) < 0)
        return closeAndFail(s);
    const int flags = ::fcntl(s, F_GETFL, 0);
    if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0)
        return closeAndFail(s);
    return s;
}

bool parseIpv4(const std::string &text, in_addr *out)
{
    // inet_aton also takes short forms, so the "0" that create() uses for a null address parses as
    // 0.0.0.0.
    return ::inet_aton(text.c_str(), out) != 0;
}

} // namespace

std::unique_ptr<ModbusRotContext> ModbusRotContext::create(const char *ip, int port)
{
    // A missing address means "any local address", as the library's TCP context has it.
    const char *text = ip ? ip : "0";
    const size_t length = std::strlen(text);
    if (length == 0) {
        std::fprintf(stderr, "The IP string is empty\n");
        errno = EINVAL;
        return nullptr;
    }
    if (length > static_cast<size_t>(ModbusRotContext::MaxAddressLength)) {
        std::fprintf(stderr, "The IP string has been truncated\n");
        errno = EINVAL;
        return nullptr;
    }
    // htons() would quietly wrap an out-of-range port onto another one.
    if (port < 0 || port > 65535) {
        errno = EINVAL;
        return nullptr;
    }
    // The nothrow form turns exhausted memory into ENOMEM and a null result, like the other
    // failures.
    std::unique_ptr<ModbusRotContext> ctx(new (std::nothrow) ModbusRotContext);
    if (!ctx) {
        errno = ENOMEM;
        return nullptr;
    }
    ctx->m_node.assign(text, length);
    ctx->m_port = port;
    return ctx;
}

std::unique_ptr<ModbusRotContext> ModbusRotContext::createByName(const char *node,
                                                                 const char *service)
{
    // A missing node listens on (or connects to) any local address; a missing service
    // is the standard Modbus port.
    if (node) {
        const size_t length = std::strlen(node);
        if (length == 0) {
            std::fprintf(stderr, "The node string is empty\n");
            errno = EINVAL;
            return nullptr;
        }
        if (length > static_cast<size_t>(ModbusRotContext::MaxNodeLength)) {
            std::fprintf(stderr, "The node string has been truncated\n");
            errno = EINVAL;
            return nullptr;
        }
    }
    const char *svc = service ? service : "502";
    const size_t svcLength = std::strlen(svc);
    if (svcLength == 0) {
        std::fprintf(stderr, "The service string is empty\n");
        errno = EINVAL;
        return nullptr;
    }
    if (svcLength > static_cast<size_t>(ModbusRotContext::MaxServiceLength)) {
        std::fprintf(stderr, "The service string has been truncated\n");
        errno = EINVAL;
        return nullptr;
    }
    std::unique_ptr<ModbusRotContext> ctx(new (std::nothrow) ModbusRotContext);
    if (!ctx) {
        errno = ENOMEM;
        return nullptr;
    }
    ctx->m_byName = true;
    if (node)
        ctx->m_node = node;
    ctx->m_service = svc;
    return ctx;
}

ModbusRotContext::~ModbusRotContext()
{
    close();
}

int64_t ModbusRotContext::responseTimeoutMs() const
{
    // Rounded up so that a sub-millisecond timeout still waits, as toMs does.
    return (responseTimeoutUs() + 999) / 1000;
}

int64_t ModbusRotContext::byteTimeoutMs() const
{
    const int64_t ms = toMs(m_byteSec, m_byteUsec);
    return ms > 0 ? ms : responseTimeoutMs();
}

int ModbusRotContext::setByteTimeout(uint32_t sec, uint32_t usec)
{
    if (usec > 999999)
        return fail(EINVAL);
    m_byteSec = sec;
    m_byteUsec = usec;
    return 0;
}

int ModbusRotContext::byteTimeout(uint32_t *sec, uint32_t *usec) const
{
    if (!sec || !usec)
        return fail(EINVAL);
    *sec = m_byteSec;
    *usec = m_byteUsec;
    return 0;
}

int ModbusRotContext::waitSocket(short events, int64_t ms) const
{
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so a signal does not restart the wait: 500 ms interrupted after
    // 200 continues with about 300.
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - Clock::now())
                              .count();
        pollfd p{m_socket, events, 0};
        // A passed deadline must become 0, which polls once without waiting, because a negative
        // timeout would make poll wait forever. The upper bound keeps the cast within int.
        const int rc = ::poll(&p, 1, static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 30)));
        if (rc > 0)
            return 0; // readable, writable, or an error that the next call reports
        if (rc == 0)
            return fail(ETIMEDOUT);
        if (errno != EINTR)
            return -1;
    }
}

int ModbusRotContext::connect()
{
    // Reconnecting drops the old connection first, as finishConnect() overwrites m_socket and the
    // old descriptor would be lost.
    if (m_socket >= 0)
        close();
    return m_byName ? connectByName() : connectIpv4();
}

int ModbusRotContext::finishConnect(int s, const sockaddr *addr, unsigned addrLength)
{
    // Stored before the outcome is known because waitSocket() and close() both work on m_socket.
    // Each failure path below closes it again and so returns it to -1.
    m_socket = s;
    if (::connect(s, addr, static_cast<socklen_t>(addrLength)) < 0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            const int saved = errno;
            close();
            return fail(saved);
        }
        // The connect runs in the background; wait for it no longer than a request
        // would wait for its reply.
        if (waitSocket(POLLOUT, responseTimeoutMs()) < 0) {
            const int saved = errno;
            close();
            return fail(saved);
        }
        // A failed connect also ends the wait, so the real outcome has to be fetched from
        // SO_ERROR. A nonzero value there is the connect's own error; otherwise errno tells why
        // getsockopt failed.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) < 0 || error != 0) {
            const int saved = error ? error : errno;
            close();
            return fail(saved);
        }
    }
    return 0;
}

int ModbusRotContext::connectIpv4()
{
    if (m_debug)
        std::fprintf(stderr, "Connecting to %s:%d\n", m_node.c_str(), m_port);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(m_port));
    // Parsed before the socket is opened, so a bad address leaves nothing to close.
    if (!parseIpv4(m_node, &addr.sin_addr))
        return fail(EINVAL);
    const int s = makeStreamSocket(AF_INET);
    if (s < 0)
        return -1;
    return finishConnect(s, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
}

int ModbusRotContext::connectByName()
{
    if (m_debug)
        std::fprintf(stderr, "Connecting to [%s]:%s\n", m_node.c_str(), m_service.c_str());
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    // An empty m_node stands for a null node. Both address families are requested, so the list may
    // mix IPv4 and IPv6 entries.
    const int rc = ::getaddrinfo(m_node.empty() ? nullptr : m_node.c_str(), m_service.c_str(),
                                 &hints, &list);
    if (rc != 0) {
        if (m_debug)
            std::fprintf(stderr, "Error returned by getaddrinfo: %s\n", ::gai_strerror(rc));
        return fail(ECONNREFUSED);
    }
    // Gives -1 and an errno even if no entry gets as far as a connect attempt.
    int result = fail(ECONNREFUSED);
    // Addresses are tried in the resolver's order until one connects. Each attempt has the full
    // response timeout, so three silent addresses at the default 500 ms take about 1.5 s.
    for (addrinfo *ai = list; ai; ai = ai->ai_next) {
        const int s = makeStreamSocket(ai->ai_family);
        if (s < 0)
            continue;
        result = finishConnect(s, ai->ai_addr, ai->ai_addrlen);
        if (result == 0)
            break;
    }
    // When all attempts fail, errno describes the last one and must survive freeaddrinfo().
    const int saved = errno;
    ::freeaddrinfo(list);
    errno = saved;
    return result;
}

void ModbusRotContext::close()
{
    if (m_socket < 0)
        return;
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    // Marks the context as closed, so a second close(), or the destructor after it, does not close
    // a descriptor number that may have been reused.
    m_socket = -1;
}

int ModbusRotContext::flush()
{
    if (m_socket < 0)
        return fail(EBADF);
    int dropped = 0;
    uint8_t chunk[RtuFraming::MaxUnitLength];
    for (;;) {
        // MSG_DONTWAIT is needed because a socket taken from accept() is blocking, and an empty
        // one would otherwise hold the call up.
        const ssize_t n = ::recv(m_socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            dropped += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        return dropped; // empty (EAGAIN), closed by the peer, or an error to meet later
    }
}

// The length of the unit at m_reply[offset..length) by its own fields; -1 when they give
// no unit within what has been received.
int ModbusRotContext::unitLengthAt(int offset, int length) const
{
    int unit = 0;
    for (;;) {
        const int missing = RtuFraming::replyBytesMissing(m_reply + offset, unit);
        if (missing < 0 || unit + missing > length - offset)
            return -1;
        if (missing == 0)
            return unit;
        unit += missing;
    }
}

// Receives until the reply to the request is in m_reply, after whatever came in front
// of it (the tail of an earlier reply, a gateway's late answer to an earlier request),
// and tells where its unit lies. Reads no more than the unit it waits for still lacks.
int ModbusRotContext::receiveReply(const uint8_t *request, int requestLength, int *offset,
                                   int *unitLength)
{
    constexpr int Capacity = static_cast<int>(sizeof m_reply);
    int length = 0;
    for (;;) {
        const RtuFraming::ReplyScan scan =
            RtuFraming::findReply(request, requestLength, m_reply, length);
        // Bytes already received behind a unit that is not the reply may hold it.
        uint8_t probe = 0;
        const bool more = length < Capacity
                          && ::recv(m_socket, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
        if (scan.state == RtuFraming::ReplyScan::Valid
            && (m_reply[scan.offset] == request[0] || !more)) {
            *offset = scan.offset;
            *unitLength = scan.length;
            return 0;
        }
        // Whole units that answer something else, and nothing after them: the reply is
        // still due. Should none come, the first of them is what the check judges.
        const int whole = RtuFraming::wholeUnitsLength(m_reply, length);
        const bool othersOnly = whole > 0 && whole == length;
        int missing = 0;
        if (scan.state == RtuFraming::ReplyScan::Partial) {
            missing = scan.length > 0 ? scan.offset + scan.length - length
                                      : RtuFraming::replyBytesMissing(
                                            m_reply + scan.offset, length - scan.offset);
        } else {
            // Taken as the unit its own fields describe, as a reply that fits nothing;
            // judged once it is complete and nothing more has come behind it.
            missing = RtuFraming::replyBytesMissing(m_reply + whole, length - whole);
            if (missing <= 0 && more) {
                missing = 1;
            } else if (missing <= 0) {
                *offset = whole;
                *unitLength = unitLengthAt(whole, length);
                return *unitLength < 0 ? fail(EMBBADDATA) : 0;
            }
        }
        if (scan.state == RtuFraming::ReplyScan::Valid)
            missing = 1;
        if (missing <= 0 || length + missing > Capacity)
            return fail(EMBBADDATA);
        // Only the first byte may take the response time; once the reply has begun, a
        // pause longer than the byte timeout means it will not be completed.
        if (waitSocket(POLLIN, length == 0 ? responseTimeoutMs() : byteTimeoutMs()) < 0) {
            if (errno != ETIMEDOUT || !othersOnly)
                return -1;
            *offset = 0;
            *unitLength = unitLengthAt(0, length);
            return 0;
        }
        const ssize_t n = ::recv(m_socket, m_reply + length, static_cast<size_t>(missing), 0);
        if (n == 0)
            return fail(ECONNRESET);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return -1;
        }
        if (m_debug) {
            for (ssize_t i = 0; i < n; ++i)
                std::fprintf(stderr, "<%.2X>", m_reply[length + i]);
        }
        length += static_cast<int>(n);
        m_replyLength = length;
    }
}

int ModbusRotContext::transact(const uint8_t *request, int requestLength, uint16_t *dest)
{
    m_replyLength = 0;
    m_staleDiscarded = 0;
    if (requestLength < 0)
        return fail(EINVAL);
    if (m_socket < 0)
        return fail(EBADF);
    if (m_debug) {
        for (int i = 0; i < requestLength; ++i)
            std::fprintf(stderr, "[%.2X]", request[i]);
        std::fprintf(stderr, "\nWaiting for a confirmation...\n");
    }
    // MSG_NOSIGNAL: a peer that has gone away is an error to report, not a reason for
    // SIGPIPE to end the process.
    const ssize_t sent = ::send(m_socket, request, static_cast<size_t>(requestLength),
                                MSG_NOSIGNAL);
    if (sent < 0)
        return -1;
    if (sent != requestLength)
        return fail(EIO);

    // Received into the context, so the bytes stay there for a traffic view.
    int offset = 0;
    int unitLength = 0;
    const int rc = receiveReply(request, requestLength, &offset, &unitLength);
    if (m_debug)
        std::fprintf(stderr, "\n");
    if (rc < 0)
        return -1;
    const int result = RtuFraming::checkReply(request, requestLength, m_reply + offset,
                                              unitLength, dest, m_debug);
    if (result >= 0)
        m_staleDiscarded = offset;
    return result;
}

int ModbusRotContext::listen(int backlog)
{
    return m_byName ? listenByName(backlog) : listenIpv4(backlog);
}

int ModbusRotContext::listenIpv4(int backlog)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(m_port));
    if (!parseIpv4(m_node, &addr.sin_addr))
        return fail(EINVAL);
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    // Lets the port be bound again while connections of an earlier server linger in TIME_WAIT.
    const int one = 1;
    if (::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0
        || ::bind(s, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) < 0
        || ::listen(s, backlog) < 0)
        return closeAndFail(s);
    // The listening socket is not kept in the context; the caller owns it and passes it to
    // accept().
    return s;
}

int ModbusRotContext::listenByName(int backlog)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With a null node, AI_PASSIVE yields the wildcard address instead of loopback.
    hints.ai_flags = AI_PASSIVE;
    addrinfo *list = nullptr;
    const int rc = ::getaddrinfo(m_node.empty() ? nullptr : m_node.c_str(), m_service.c_str(),
                                 &hints, &list);
    if (rc != 0) {
        if (m_debug)
            std::fprintf(stderr, "Error returned by getaddrinfo: %s\n", ::gai_strerror(rc));
        return fail(ECONNREFUSED);
    }
    int result = fail(ECONNREFUSED);
    for (addrinfo *ai = list; ai; ai = ai->ai_next) {
        const int s = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (s < 0)
            continue;
        const int one = 1;
        if (::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0
            || ::bind(s, ai->ai_addr, ai->ai_addrlen) < 0 || ::listen(s, backlog) < 0) {
            // The return value can be dropped, since result is already -1; errno keeps the reason
            // for this entry.
            closeAndFail(s);
            continue;
        }
        result = s;
        // The first address that can be bound wins, so the server listens on one entry of the
        // list.
        break;
    }
    const int saved = errno;
    ::freeaddrinfo(list);
    errno = saved;
    return result;
}

int ModbusRotContext::accept(int *serverSocket)
{
    if (!serverSocket || *serverSocket < 0)
        return fail(EINVAL);
    int s;
    do {
        // Waits without a timeout for a client; a signal just restarts the wait.
        s = ::accept4(*serverSocket, nullptr, nullptr, SOCK_CLOEXEC);
    } while (s < 0 && errno == EINTR);
    if (s < 0)
        return -1;
    if (m_debug)
        std::fprintf(stderr, "The client connection is accepted\n");
    // The context now owns the connection and closes it, while the listening socket stays open
    // with the caller. The returned number is the same descriptor, not a second one.
    m_socket = s;
    return s;
}
