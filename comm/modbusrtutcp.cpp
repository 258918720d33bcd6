/*
 * Exchanges Modbus RTU units, CRC included, over a TCP socket behind functions shaped like those
 * of libmodbus. A register call checks its arguments, builds the request with ProtocolModbusRTU
 * and gives it to transact, which sends it, collects the reply as replyBytesMissing directs and
 * has checkReply match it against the request. Failing operations return -1, and the two creating
 * functions null, with errno set. A context needs a socket, for instance from connect or accept,
 * before any request. Socket, timeouts and last reply live in the context, and no lock guards them
 * here.
 */
#include "modbusrtutcp.h"

#include "modbuscrc.h"
#include "protocolmodbusrtu.h"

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

// The four functions checkReply can match with a request; the reply framing below knows more codes
// than these.
constexpr uint8_t FnReadHolding = 0x03;
constexpr uint8_t FnWriteSingle = 0x06;
constexpr uint8_t FnWriteMultiple = 0x10;
constexpr uint8_t FnWriteAndRead = 0x17;
constexpr uint8_t ExceptionBit = 0x80;
constexpr int CrcLength = 2;
// Smallest request: id, function, two words, CRC.
constexpr int MinRequestLength = 8;

// Sets errno and yields -1, so a failing path can report its reason in a single return statement.
int fail(int code)
{
    errno = code;
    return -1;
}

// Registers travel high byte first: the bytes 0x12 0x34 give 0x1234.
uint16_t wordAt(const uint8_t *p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

// Size of the fields that follow id and function in a reply, before any byte count
// data: the echo of address and value/count for the writes, the byte count (or the
// exception code) otherwise.
int replyFixedFieldLength(uint8_t function)
{
    switch (function) {
    case 0x05:
    case 0x06:
    case 0x0F:
    case 0x10:
        return 4;
    case 0x16:
        return 6;
    // Functions with the exception bit set land here too: 0x83 gets 2 + 1 bytes and 2 for the CRC,
    // the 5 bytes checkReply expects of an exception.
    default:
        return 1;
    }
}

// Whether the reply's third byte is a byte count with that many data bytes after it.
bool replyHasByteCount(uint8_t function)
{
    return (function >= 0x01 && function <= 0x04) || function == 0x11 || function == 0x17;
}

// Exception codes the protocol defines; the others are reported as a bad exception.
bool isKnownException(uint8_t code)
{
    return code >= MODBUS_EXCEPTION_ILLEGAL_FUNCTION && code < MODBUS_EXCEPTION_MAX
           && code != MODBUS_EXCEPTION_NOT_DEFINED;
}

// For example 500 us give 1499 / 1000 = 1 ms and 1500 us give 2499 / 1000 = 2 ms. Zero stays 0,
// which byteTimeoutMs relies on.
int64_t toMs(uint32_t sec, uint32_t usec)
{
    // Rounded up so that a sub-millisecond timeout still waits.
    return static_cast<int64_t>(sec) * 1000 + (static_cast<int64_t>(usec) + 999) / 1000;
}

// Closing may change errno, so the reason of the earlier failure is saved and put back for the
// caller.
int closeAndFail(int s)
{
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
    // In non-blocking mode connect returns at once, so finishConnect can limit the wait. It also
    // means recv may report EAGAIN, which receiveReply answers by waiting again.
    const int flags = ::fcntl(s, F_GETFL, 0);
    if (flags < 0 || ::fcntl(s, F_SETFL, flags | O_NONBLOCK) < 0)
        return closeAndFail(s);
    return s;
}

// inet_aton takes numeric addresses only, short forms included: the default text "0" becomes
// 0.0.0.0. A host name fails here and needs a context made by modbus_new_rtutcp_pi.
bool parseIpv4(const std::string &text, in_addr *out)
{
    return ::inet_aton(text.c_str(), out) != 0;
}

} // namespace

// ---------------------------------------------------------------------------------
// Framing and checks (no I/O)

int ModbusRtuTcp::replyBytesMissing(const uint8_t *unit, int length)
{
    // The result is how many more bytes are needed as far as the bytes so far can tell; 0 means
    // complete. A reply with two registers asks for 2 bytes, then 1 for the byte count of 4, then
    // 3 + 2 + 4 - 3 = 6. A reader that takes no more than this at a time never runs into the next
    // unit.
    if (length < 0 || length > MaxUnitLength || (length > 0 && !unit))
        return fail(EINVAL);
    if (length < 2)
        return 2 - length;
    const uint8_t function = unit[1];
    const int head = 2 + replyFixedFieldLength(function);
    if (length < head)
        return head - length;
    int total = head + CrcLength;
    if (replyHasByteCount(function))
        total += unit[2];
    // The byte count comes off the wire, so the total is checked before a caller fetches that many
    // bytes into a buffer of MaxUnitLength.
    if (total > MaxUnitLength || length > total)
        return fail(EMBBADDATA);
    return total - length;
}

// Answers the same question for requests. Writing two registers with 0x10 asks for 2 bytes, then 5
// up to the byte count of 4, then 7 + 2 + 4 - 7 = 6, which makes 13 in all. A function outside the
// four known ones fails at the second byte, because its length cannot be told.
int ModbusRtuTcp::requestBytesMissing(const uint8_t *unit, int length)
{
    if (length < 0 || length > MaxUnitLength || (length > 0 && !unit))
        return fail(EINVAL);
    if (length < 2)
        return 2 - length;
    int head = 0;
    switch (unit[1]) {
    case FnReadHolding:
    case FnWriteSingle:
        // Fixed size: nothing in the unit changes its length.
        if (length > MinRequestLength)
            return fail(EMBBADDATA);
        return MinRequestLength - length;
    case FnWriteMultiple:
        head = 7; // id, function, address, count, byte count
        break;
    case FnWriteAndRead:
        head = 11; // id, function, read address/count, write address/count, byte count
        break;
    default:
        return fail(EMBBADDATA);
    }
    if (length < head)
        return head - length;
    int total = head + CrcLength;
    // The byte count is the last byte of the head: unit[6] for 0x10, unit[10] for 0x17.
    if (unit[1] == FnWriteMultiple || unit[1] == FnWriteAndRead)
        total += unit[head - 1];
    if (total > MaxUnitLength || length > total)
        return fail(EMBBADDATA);
    return total - length;
}

// Decides whether a complete reply answers this request and returns the number of registers read
// or written. Slave id, CRC, exception and the function's own fields are checked in that order, so
// nothing after the id is interpreted before the CRC has matched. dest is filled only once all
// checks have passed; a refused reply leaves it untouched.
int ModbusRtuTcp::checkReply(const uint8_t *request, int requestLength, const uint8_t *reply,
                             int replyLength, uint16_t *dest, bool debug)
{
    if (!request || requestLength < MinRequestLength || requestLength > MaxUnitLength)
        return fail(EINVAL);
    if (!reply || replyLength < 1 + 1 + CrcLength || replyLength > MaxUnitLength)
        return fail(EMBBADDATA);

    const uint8_t slave = request[0];
    // A reply that carries the broadcast address is accepted for any slave; every other foreign id
    // is an error.
    if (reply[0] != slave && reply[0] != BroadcastAddress) {
        if (debug)
            std::fprintf(stderr, "Request for slave %d ignored (not %d)\n", reply[0], slave);
        return fail(EMBBADSLAVE);
    }

    const auto dataLength = static_cast<size_t>(replyLength - CrcLength);
    if (!ModbusCrc::check(reply, static_cast<size_t>(replyLength))) {
        if (debug) {
            // Both values in wire order, so they compare byte for byte with a capture.
            uint8_t expected[MaxUnitLength];
            std::memcpy(expected, reply, dataLength);
            ModbusCrc::append(expected, dataLength);
            std::fprintf(stderr, "ERROR CRC received 0x%0X != CRC calculated 0x%0X\n",
                         wordAt(reply + dataLength), wordAt(expected + dataLength));
        }
        return fail(EMBBADCRC);
    }

    const uint8_t function = request[1];
    if (reply[1] & ExceptionBit) {
        // An exception answers with the request's function plus 0x80, so 0x83 belongs to 0x03 and
        // to no other request.
        if (replyLength != 5 || reply[1] - ExceptionBit != function)
            return fail(EMBBADEXC);
        const uint8_t code = reply[2];
        // A known code is added to the library's error base: code 2, an illegal data address,
        // becomes EMBXILADD.
        return fail(isKnownException(code) ? MODBUS_ENOBASE + code : EMBBADEXC);
    }

    // Bytes 2 to 5 of the request hold the address and then the count, or the value for 0x06. For
    // 0x17 they are the read address and read count, which precede the written part.
    const uint16_t a = wordAt(request + 2);
    const uint16_t b = wordAt(request + 4);
    switch (function) {
    case FnReadHolding:
    case FnWriteAndRead: {
        // b is the number of registers read in both requests.
        if (b < 1 || b > MaxReadCount)
            return fail(EMBMDATA);
        const int n = b;
        // Two registers make 5 + 4 = 9 bytes with a byte count of 4. Length and count must both
        // fit the request, so a reply of another size is refused rather than copied in part.
        if (replyLength != 5 + 2 * n || reply[1] != function || reply[2] != 2 * n)
            return fail(EMBBADDATA);
        if (!dest)
            return fail(EINVAL);
        for (int i = 0; i < n; ++i)
            dest[i] = wordAt(reply + 3 + 2 * i);
        return n;
    }
    case FnWriteSingle:
        // A device acknowledges a single write by echoing it; anything else did not
        // write what was asked.
        if (replyLength != 8 || reply[1] != function || wordAt(reply + 2) != a
            || wordAt(reply + 4) != b)
            return fail(EMBBADDATA);
        return 1;
    case FnWriteMultiple:
        if (b < 1 || b > MaxWriteCount)
            return fail(EMBMDATA);
        if (replyLength != 8 || reply[1] != function || wordAt(reply + 2) != a
            || wordAt(reply + 4) != b)
            return fail(EMBBADDATA);
        return b;
    default:
        return fail(EINVAL);
    }
}

// Decodes a reply from bytes already at hand, with the same steps as receiveReply but no socket.
// Bytes after the unit are left alone, and consumed tells how many were taken, even when the call
// fails.
int ModbusRtuTcp::decodeReply(const uint8_t *request, int requestLength, const uint8_t *stream,
                              size_t streamLength, uint16_t *dest, size_t *consumed)
{
    uint8_t unit[MaxUnitLength];
    int length = 0;
    size_t pos = 0;
    if (consumed)
        *consumed = 0;
    if (!stream && streamLength > 0)
        return fail(EINVAL);
    for (;;) {
        const int missing = replyBytesMissing(unit, length);
        if (missing < 0)
            return -1;
        if (missing == 0)
            break;
        // A stream that ends too early gives the same error as a peer that stops sending.
        if (pos >= streamLength)
            return fail(ETIMEDOUT);
        const size_t take = std::min(static_cast<size_t>(missing), streamLength - pos);
        std::memcpy(unit + length, stream + pos, take);
        length += static_cast<int>(take);
        pos += take;
        if (consumed)
            *consumed = pos;
    }
    return checkReply(request, requestLength, unit, length, dest);
}

// ---------------------------------------------------------------------------------
// Context

ModbusRtuTcp *modbus_new_rtutcp(const char *ip, int port)
{
    // A missing address means "any local address", as the library's TCP context has it.
    const char *text = ip ? ip : "0";
    const size_t length = std::strlen(text);
    if (length == 0) {
        std::fprintf(stderr, "The IP string is empty\n");
        errno = EINVAL;
        return nullptr;
    }
    // Nothing is shortened: an over-long address makes the call fail, since a cut one could name
    // another host.
    if (length > static_cast<size_t>(ModbusRtuTcp::MaxAddressLength)) {
        std::fprintf(stderr, "The IP string has been truncated\n");
        errno = EINVAL;
        return nullptr;
    }
    // htons() would quietly wrap an out-of-range port onto another one.
    if (port < 0 || port > 65535) {
        errno = EINVAL;
        return nullptr;
    }
    // Callers learn of errors through null and errno, so a failed allocation must not throw here.
    auto *ctx = new (std::nothrow) ModbusRtuTcp;
    if (!ctx) {
        errno = ENOMEM;
        return nullptr;
    }
    ctx->m_node.assign(text, length);
    ctx->m_port = port;
    return ctx;
}

ModbusRtuTcp *modbus_new_rtutcp_pi(const char *node, const char *service)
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
        if (length > static_cast<size_t>(ModbusRtuTcp::MaxNodeLength)) {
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
    if (svcLength > static_cast<size_t>(ModbusRtuTcp::MaxServiceLength)) {
        std::fprintf(stderr, "The service string has been truncated\n");
        errno = EINVAL;
        return nullptr;
    }
    auto *ctx = new (std::nothrow) ModbusRtuTcp;
    if (!ctx) {
        errno = ENOMEM;
        return nullptr;
    }
    // Makes connect and listen resolve node and service through getaddrinfo, which can yield IPv6
    // as well as IPv4 addresses. Nothing is resolved yet, so an unknown host shows only when one
    // of them is called.
    ctx->m_byName = true;
    // An empty m_node stands for a missing node and later reaches getaddrinfo as null.
    if (node)
        ctx->m_node = node;
    ctx->m_service = svc;
    return ctx;
}

ModbusRtuTcp::~ModbusRtuTcp()
{
    close();
}

int64_t ModbusRtuTcp::responseTimeoutMs() const
{
    return toMs(m_responseSec, m_responseUsec);
}

// A byte timeout of zero is allowed and stands for the response timeout, so receiveReply still
// waits between the pieces of a reply.
int64_t ModbusRtuTcp::byteTimeoutMs() const
{
    const int64_t ms = toMs(m_byteSec, m_byteUsec);
    return ms > 0 ? ms : responseTimeoutMs();
}

int ModbusRtuTcp::setSlave(int slave)
{
    // AnySlave is let through although it lies outside the normal range. A refused id leaves the
    // previous one in force.
    if ((slave < BroadcastAddress || slave > MaxSlave) && slave != AnySlave)
        return fail(EINVAL);
    m_slave = slave;
    return 0;
}

// usec holds only the fraction of a second: 1.5 s is 1 and 500000, while 0 and 1500000 is refused.
// After a refusal the old timeout still applies.
int ModbusRtuTcp::setResponseTimeout(uint32_t sec, uint32_t usec)
{
    // A zero response timeout would make every request fail at once.
    if (usec > 999999 || (sec == 0 && usec == 0))
        return fail(EINVAL);
    m_responseSec = sec;
    m_responseUsec = usec;
    return 0;
}

int ModbusRtuTcp::responseTimeout(uint32_t *sec, uint32_t *usec) const
{
    if (!sec || !usec)
        return fail(EINVAL);
    *sec = m_responseSec;
    *usec = m_responseUsec;
    return 0;
}

int ModbusRtuTcp::setByteTimeout(uint32_t sec, uint32_t usec)
{
    if (usec > 999999)
        return fail(EINVAL);
    m_byteSec = sec;
    m_byteUsec = usec;
    return 0;
}

int ModbusRtuTcp::byteTimeout(uint32_t *sec, uint32_t *usec) const
{
    if (!sec || !usec)
        return fail(EINVAL);
    *sec = m_byteSec;
    *usec = m_byteUsec;
    return 0;
}

// Waits until the socket is ready or ms have passed. The deadline is fixed once on a steady clock,
// so a signal that interrupts poll does not restart the wait: with 500 ms and an interruption
// after 200, the next poll gets 300.
int ModbusRtuTcp::waitSocket(short events, int64_t ms) const
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - Clock::now())
                              .count();
        pollfd p{m_socket, events, 0};
        // Once the deadline has passed the difference can be negative, which poll would take as no
        // limit at all. Clamped to 0, poll looks once and returns. The upper bound keeps the value
        // within an int.
        const int rc = ::poll(&p, 1, static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 30)));
        if (rc > 0)
            return 0; // readable, writable, or an error that the next call reports
        if (rc == 0)
            return fail(ETIMEDOUT);
        if (errno != EINTR)
            return -1;
    }
}

int ModbusRtuTcp::connect()
{
    // Reconnecting drops the old socket first; otherwise its descriptor would be lost when
    // finishConnect stores the new one.
    if (m_socket >= 0)
        close();
    return m_byName ? connectByName() : connectIpv4();
}

// Takes over s: m_socket holds it from the start, so that waitSocket can poll it and close can
// release it. On failure m_socket is -1 again and errno tells why.
int ModbusRtuTcp::finishConnect(int s, const sockaddr *addr, unsigned addrLength)
{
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
        // Becoming writable only says that the attempt has ended; SO_ERROR says how, for example
        // with ECONNREFUSED.
        int error = 0;
        socklen_t length = sizeof error;
        if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) < 0 || error != 0) {
            // If getsockopt itself failed, error is still 0 and errno has the reason. It is saved
            // because close may overwrite it.
            const int saved = error ? error : errno;
            close();
            return fail(saved);
        }
    }
    return 0;
}

int ModbusRtuTcp::connectIpv4()
{
    if (m_debug)
        std::fprintf(stderr, "Connecting to %s:%d\n", m_node.c_str(), m_port);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // modbus_new_rtutcp has limited the port to 0 to 65535, so the cast keeps its value.
    addr.sin_port = htons(static_cast<uint16_t>(m_port));
    if (!parseIpv4(m_node, &addr.sin_addr))
        return fail(EINVAL);
    const int s = makeStreamSocket(AF_INET);
    if (s < 0)
        return -1;
    return finishConnect(s, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
}

// Tries the resolved addresses in order until one connects. Each attempt may use the full response
// timeout, so three silent addresses can hold the caller three times as long; the name lookup
// before them is not limited by it. If all fail, errno comes from the last failure.
int ModbusRtuTcp::connectByName()
{
    if (m_debug)
        std::fprintf(stderr, "Connecting to [%s]:%s\n", m_node.c_str(), m_service.c_str());
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    const int rc = ::getaddrinfo(m_node.empty() ? nullptr : m_node.c_str(), m_service.c_str(),
                                 &hints, &list);
    // getaddrinfo has its own error codes, which are not errno values, so the caller gets
    // ECONNREFUSED and the detail goes to the debug output.
    if (rc != 0) {
        if (m_debug)
            std::fprintf(stderr, "Error returned by getaddrinfo: %s\n", ::gai_strerror(rc));
        return fail(ECONNREFUSED);
    }
    int result = fail(ECONNREFUSED);
    for (addrinfo *ai = list; ai; ai = ai->ai_next) {
        const int s = makeStreamSocket(ai->ai_family);
        if (s < 0)
            continue;
        result = finishConnect(s, ai->ai_addr, ai->ai_addrlen);
        if (result == 0)
            break;
    }
    const int saved = errno;
    ::freeaddrinfo(list);
    errno = saved;
    return result;
}

void ModbusRtuTcp::close()
{
    // Makes a repeated close harmless, such as the destructor's after modbus_close.
    if (m_socket < 0)
        return;
    ::shutdown(m_socket, SHUT_RDWR);
    ::close(m_socket);
    m_socket = -1;
}

// Discards bytes that have arrived but were not read, and returns their number without waiting. A
// late reply to an earlier request would otherwise be read as the start of the next one, as RTU
// units carry no transaction number. transact does not flush by itself; that is up to the caller.
int ModbusRtuTcp::flush()
{
    if (m_socket < 0)
        return fail(EBADF);
    int dropped = 0;
    uint8_t chunk[MaxUnitLength];
    for (;;) {
        // MSG_DONTWAIT matters for a socket from accept, which is not set non-blocking as those of
        // makeStreamSocket are.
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

// Reads one reply into unit, which must hold MaxUnitLength bytes, and returns its length. Each
// pass reads at most what replyBytesMissing asks for, so a reply split over several segments just
// takes more passes.
int ModbusRtuTcp::receiveReply(uint8_t *unit)
{
    int length = 0;
    for (;;) {
        const int missing = replyBytesMissing(unit, length);
        if (missing < 0)
            return -1;
        if (missing == 0)
            return length;
        // Only the first byte may take the response time; once the reply has begun, a
        // pause longer than the byte timeout means it will not be completed.
        if (waitSocket(POLLIN, length == 0 ? responseTimeoutMs() : byteTimeoutMs()) < 0)
            return -1;
        const ssize_t n = ::recv(m_socket, unit + length, static_cast<size_t>(missing), 0);
        // Zero means the peer has closed its side, so the rest of the reply cannot come.
        if (n == 0)
            return fail(ECONNRESET);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return -1;
        }
        if (m_debug) {
            for (ssize_t i = 0; i < n; ++i)
                std::fprintf(stderr, "<%.2X>", unit[length + i]);
        }
        length += static_cast<int>(n);
        // Updated after each piece, so a reply that breaks off still leaves its received bytes on
        // record.
        if (unit == m_reply)
            m_replyLength = length;
    }
}

// Runs one exchange and blocks the caller until there is a checked reply, an error or a timeout.
// It neither retries nor reconnects, and an error leaves the socket open.
int ModbusRtuTcp::transact(const uint8_t *request, int requestLength, uint16_t *dest)
{
    // Cleared before anything can fail, so an unsent request does not leave the previous reply on
    // record as its own.
    m_replyLength = 0;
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
    // A request counts only if it went out whole; after a shorter send there is no point in
    // waiting for a reply.
    if (sent != requestLength)
        return fail(EIO);

    // Received into the context, so the bytes stay there for a traffic view.
    const int length = receiveReply(m_reply);
    if (m_debug)
        std::fprintf(stderr, "\n");
    if (length < 0)
        return -1;
    return checkReply(request, requestLength, m_reply, length, dest, m_debug);
}

// Like the two multi-register methods below, this refuses bad arguments before a byte is sent: too
// large a count gives EMBMDATA, a missing buffer or a count below 1 gives EINVAL. Success returns
// nb.
int ModbusRtuTcp::readRegisters(int addr, int nb, uint16_t *dest)
{
    if (nb > MaxReadCount)
        return fail(EMBMDATA);
    if (!dest || nb < 1)
        return fail(EINVAL);
    uint8_t request[MaxUnitLength];
    ProtocolModbusRTU builder;
    const int length = builder.readRegisters(m_slave, addr, nb, request);
    if (length < 0)
        return fail(EINVAL);
    return transact(request, length, dest);
}

int ModbusRtuTcp::writeRegister(int addr, uint16_t value)
{
    uint8_t request[MaxUnitLength];
    ProtocolModbusRTU builder;
    const int length = builder.writeRegister(m_slave, addr, value, request);
    if (length < 0)
        return fail(EINVAL);
    // No dest is needed: for a write, checkReply compares the echo and stores no values.
    return transact(request, length, nullptr);
}

int ModbusRtuTcp::writeRegisters(int addr, int nb, const uint16_t *src)
{
    if (nb > MaxWriteCount)
        return fail(EMBMDATA);
    if (!src || nb < 1)
        return fail(EINVAL);
    uint8_t request[MaxUnitLength];
    ProtocolModbusRTU builder;
    const int length = builder.writeRegisters(m_slave, addr, nb, src, request);
    if (length < 0)
        return fail(EINVAL);
    return transact(request, length, nullptr);
}

// Writes and reads in one exchange. Success returns the read count, not the written one: writing 3
// registers and reading 2 gives 2.
int ModbusRtuTcp::writeAndReadRegisters(int writeAddr, int writeNb, const uint16_t *src,
                                        int readAddr, int readNb, uint16_t *dest)
{
    if (writeNb > MaxWriteAndReadWriteCount || readNb > MaxWriteAndReadReadCount)
        return fail(EMBMDATA);
    if (!src || !dest || writeNb < 1 || readNb < 1)
        return fail(EINVAL);
    uint8_t request[MaxUnitLength];
    ProtocolModbusRTU builder;
    const int length =
        builder.writeAndReadRegisters(m_slave, writeAddr, writeNb, src, readAddr, readNb, request);
    if (length < 0)
        return fail(EINVAL);
    return transact(request, length, dest);
}

// Returns a new listening socket, which the context does not keep: the caller owns it, passes it
// to accept and closes it.
int ModbusRtuTcp::listen(int backlog)
{
    return m_byName ? listenByName(backlog) : listenIpv4(backlog);
}

int ModbusRtuTcp::listenIpv4(int backlog)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(m_port));
    if (!parseIpv4(m_node, &addr.sin_addr))
        return fail(EINVAL);
    // Left in blocking mode, unlike the sockets for connecting, so that accept waits for a client.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return -1;
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    const int one = 1;
    if (::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0
        || ::bind(s, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) < 0
        || ::listen(s, backlog) < 0)
        return closeAndFail(s);
    return s;
}

int ModbusRtuTcp::listenByName(int backlog)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // With a null node this flag yields the wildcard address, so clients can come in on any
    // interface; without it, as in connectByName, the result is the loopback address.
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
    // The first address that can be bound and listened on is used, and the rest of the list is not
    // tried.
    for (addrinfo *ai = list; ai; ai = ai->ai_next) {
        const int s = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
        if (s < 0)
            continue;
        const int one = 1;
        if (::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0
            || ::bind(s, ai->ai_addr, ai->ai_addrlen) < 0 || ::listen(s, backlog) < 0) {
            // Called for its side effects: it closes s and keeps the errno of the step that
            // failed.
            closeAndFail(s);
            continue;
        }
        result = s;
        break;
    }
    const int saved = errno;
    ::freeaddrinfo(list);
    errno = saved;
    return result;
}

// Waits for a client and makes its socket the one the context works with. The listening socket is
// only read and stays with the caller. Close an earlier connection first, because m_socket is
// simply replaced.
int ModbusRtuTcp::accept(int *serverSocket)
{
    if (!serverSocket || *serverSocket < 0)
        return fail(EINVAL);
    int s;
    do {
        s = ::accept4(*serverSocket, nullptr, nullptr, SOCK_CLOEXEC);
    } while (s < 0 && errno == EINTR);
    if (s < 0)
        return -1;
    if (m_debug)
        std::fprintf(stderr, "The client connection is accepted\n");
    m_socket = s;
    return s;
}

// ---------------------------------------------------------------------------------
// Free-function entry points

#define RTUTCP_REQUIRE_CTX(ctx)                                                             \
    do {                                                                                    \
        if (!(ctx))                                                                         \
            return fail(EINVAL);                                                            \
    } while (0)

// The functions from here on pass their arguments to the methods. A null context gives -1 with
// EINVAL, except in modbus_close and modbus_free, where it does nothing.
int modbus_connect(ModbusRtuTcp *ctx)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->connect();
}

void modbus_close(ModbusRtuTcp *ctx)
{
    if (ctx)
        ctx->close();
}

int modbus_flush(ModbusRtuTcp *ctx)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->flush();
}

// The destructor closes a socket that is still open, so calling modbus_close first is optional.
void modbus_free(ModbusRtuTcp *ctx)
{
    delete ctx;
}

int modbus_set_slave(ModbusRtuTcp *ctx, int slave)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->setSlave(slave);
}

int modbus_get_slave(ModbusRtuTcp *ctx)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->slave();
}

int modbus_set_response_timeout(ModbusRtuTcp *ctx, uint32_t sec, uint32_t usec)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->setResponseTimeout(sec, usec);
}

int modbus_get_response_timeout(ModbusRtuTcp *ctx, uint32_t *sec, uint32_t *usec)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->responseTimeout(sec, usec);
}

int modbus_set_byte_timeout(ModbusRtuTcp *ctx, uint32_t sec, uint32_t usec)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->setByteTimeout(sec, usec);
}

int modbus_get_byte_timeout(ModbusRtuTcp *ctx, uint32_t *sec, uint32_t *usec)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->byteTimeout(sec, usec);
}

// Any nonzero flag turns on the trace on stderr, where sent bytes appear as [..] and received ones
// as <..>.
int modbus_set_debug(ModbusRtuTcp *ctx, int flag)
{
    RTUTCP_REQUIRE_CTX(ctx);
    ctx->setDebug(flag != 0);
    return 0;
}

int modbus_get_socket(ModbusRtuTcp *ctx)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->socket();
}

int modbus_set_socket(ModbusRtuTcp *ctx, int s)
{
    RTUTCP_REQUIRE_CTX(ctx);
    ctx->setSocket(s);
    return 0;
}

int modbus_read_registers(ModbusRtuTcp *ctx, int addr, int nb, uint16_t *dest)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->readRegisters(addr, nb, dest);
}

int modbus_write_register(ModbusRtuTcp *ctx, int addr, uint16_t value)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->writeRegister(addr, value);
}

int modbus_write_registers(ModbusRtuTcp *ctx, int addr, int nb, const uint16_t *src)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->writeRegisters(addr, nb, src);
}

int modbus_write_and_read_registers(ModbusRtuTcp *ctx, int writeAddr, int writeNb,
                                    const uint16_t *src, int readAddr, int readNb,
                                    uint16_t *dest)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->writeAndReadRegisters(writeAddr, writeNb, src, readAddr, readNb, dest);
}

int modbus_rtutcp_listen(ModbusRtuTcp *ctx, int nbConnection)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->listen(nbConnection);
}

// s points to the listening socket; the return value is the client's socket.
int modbus_rtutcp_accept(ModbusRtuTcp *ctx, int *s)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->accept(s);
}

// Does the same as modbus_rtutcp_listen: how the context was created, not which function is
// called, decides between name lookup and a numeric address.
int modbus_rtutcp_pi_listen(ModbusRtuTcp *ctx, int nbConnection)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->listen(nbConnection);
}

int modbus_rtutcp_pi_accept(ModbusRtuTcp *ctx, int *s)
{
    RTUTCP_REQUIRE_CTX(ctx);
    return ctx->accept(s);
}
