// Median round trip of single-register reads: ModbusROT against a server of RTU units
// over TCP, and the protocol library's own TCP client against a Modbus TCP server, in
// one run so that both see the same machine load.
//
//   bench_rot [--rot HOST:PORT] [--tcp HOST:PORT] [--count N]
//
// Without a server address the bench starts its own on 127.0.0.1, one per protocol,
// each answering in a thread with equally little work per request. Prints
// "name: value" lines, the last one rot.latency_ratio (ROT median / TCP median).
#include "comm/modbuscrc.h"
#include "comm/private/modbusrot.h"
#include "comm/private/modbusrotcontext.h"
#include "comm/private/rtuframing.h"

#include <modbus.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Limits how long a server thread waits for its client. Without it, stop() would wait forever in
// join when no client ever connects.
constexpr int ServerWaitMs = 10000;
// Round trips made before sampling begins. With the default count of 500, each client sends 550
// requests.
constexpr int Warmup = 50;
// 0x0400 is 1024, which must stay below the 3072 registers the TCP server maps.
constexpr uint16_t Register = 0x0400;
constexpr uint16_t Value = 42;

// Port 0 means that no address was given, and main then starts its own server.
struct Endpoint {
    std::string host;
    int port = 0;
};

// Splits at the last colon, so a host may contain colons itself: "::1:502" gives host "::1" and
// port 502. An empty host, a missing colon or a port outside 1 to 65535 is refused; a port that is
// not a number reads as 0 and is refused too. On failure out may already be changed.
bool parseEndpoint(const char *text, Endpoint *out)
{
    const char *colon = std::strrchr(text, ':');
    if (!colon || colon == text)
        return false;
    out->host.assign(text, static_cast<size_t>(colon - text));
    out->port = std::atoi(colon + 1);
    return out->port > 0 && out->port < 65536;
}

// Both servers bind to port 0, so the number the system chose has to be read back from the socket.
int boundPort(int s)
{
    sockaddr_in addr{};
    socklen_t length = sizeof addr;
    if (::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &length) < 0)
        return -1;
    return ntohs(addr.sin_port);
}

// On a listening socket, readable means that a client is waiting to be accepted. A timeout and an
// error both give false.
bool waitReadable(int s, int ms)
{
    pollfd p{s, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0;
}

// Modbus TCP server: the protocol library's own receive and reply.
class TcpServer
{
public:
    bool start()
    {
        m_ctx = modbus_new_tcp("127.0.0.1", 0);
        // Only holding registers exist, 3072 of them from address 0; the other three tables are
        // empty.
        m_map = modbus_mapping_new_start_address(0, 0, 0, 0, 0, 3072, 0, 0);
        if (!m_ctx || !m_map)
            return false;
        m_map->tab_registers[Register] = Value;
        // Listening begins before the thread starts, so a client may connect as soon as start()
        // returns, even if accept has not been reached.
        m_listen = modbus_tcp_listen(m_ctx, 1);
        if (m_listen < 0)
            return false;
        port = boundPort(m_listen);
        m_thread = std::thread([this] { serve(); });
        return true;
    }
    // The client must have disconnected first, or the join waits on a thread still receiving.
    // Joining comes before freeing because serve() uses the context and the map. On a server never
    // started, each step is skipped.
    void stop()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
        if (m_ctx) {
            modbus_close(m_ctx);
            modbus_free(m_ctx);
        }
        if (m_map)
            modbus_mapping_free(m_map);
    }
    int port = 0;

private:
    void serve()
    {
        if (!waitReadable(m_listen, ServerWaitMs) || modbus_tcp_accept(m_ctx, &m_listen) < 0)
            return;
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        for (;;) {
            // A result of 0 needs no reply and does not end the connection, so the loop just
            // receives again.
            const int rc = modbus_receive(m_ctx, query);
            if (rc > 0)
                modbus_reply(m_ctx, query, rc, m_map);
            else if (rc < 0)
                break; // the client closed the connection
        }
    }
    modbus_t *m_ctx = nullptr;
    modbus_mapping_t *m_map = nullptr;
    int m_listen = -1;
    std::thread m_thread;
};

// Server of RTU units over TCP: frames each request and answers every read with one
// fixed reply, so it costs no more per request than the TCP server.
class RotServer
{
public:
    bool start()
    {
        m_ctx = ModbusRotContext::create("127.0.0.1", 0);
        if (!m_ctx)
            return false;
        m_listen = m_ctx->listen(1);
        if (m_listen < 0)
            return false;
        port = boundPort(m_listen);
        // Unit 1, function 3, two data bytes and the value: 01 03 02 00 2A, followed by the CRC.
        // The reply is complete before the thread starts, so serve() can read it without a lock.
        const uint8_t head[] = {1, 0x03, 2, uint8_t(Value >> 8), uint8_t(Value & 0xFF)};
        std::memcpy(m_reply, head, sizeof head);
        m_replyLength = static_cast<int>(ModbusCrc::append(m_reply, sizeof head));
        m_thread = std::thread([this] { serve(); });
        return true;
    }
    // As in the TCP server, the join comes first, because serve() still uses the context that is
    // released here.
    void stop()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            ::close(m_listen);
        m_ctx.reset();
    }
    int port = 0;

private:
    void serve()
    {
        if (!waitReadable(m_listen, ServerWaitMs) || m_ctx->accept(&m_listen) < 0)
            return;
        const int s = m_ctx->socket();
        uint8_t unit[RtuFraming::MaxUnitLength];
        for (;;) {
            int length = 0;
            int missing = 0;
            // TCP may deliver a request in pieces. Each pass asks for no more than the bytes still
            // missing, so nothing of a following request is consumed. Zero means a complete unit,
            // a negative number one that cannot be framed.
            while ((missing = RtuFraming::requestBytesMissing(unit, length)) > 0) {
                const ssize_t n = ::recv(s, unit + length, static_cast<size_t>(missing), 0);
                if (n <= 0)
                    return; // the client closed the connection
                length += static_cast<int>(n);
            }
            // There is no search for the next unit after a bad one; serving simply ends.
            if (missing < 0 || !ModbusCrc::check(unit, static_cast<size_t>(length)))
                return;
            // MSG_NOSIGNAL turns a send to a departed client into an error, where SIGPIPE would
            // end the whole program.
            if (::send(s, m_reply, static_cast<size_t>(m_replyLength), MSG_NOSIGNAL)
                != m_replyLength)
                return;
        }
    }
    std::unique_ptr<ModbusRotContext> m_ctx;
    int m_listen = -1;
    uint8_t m_reply[16] = {};
    int m_replyLength = 0;
    std::thread m_thread;
};

// Runs the warm-up and then count timed reads, one after another. The first failed read, warm-up
// included, clears ok and returns 0. ok is never set to true here, so the caller must do that, and
// count must be at least 1.
template <typename ReadOnce>
double medianUs(int count, ReadOnce readOnce, bool *ok)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(count));
    for (int i = 0; i < Warmup + count; ++i) {
        const auto t0 = Clock::now();
        if (!readOnce()) {
            *ok = false;
            return 0;
        }
        const auto t1 = Clock::now();
        if (i >= Warmup)
            samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    // Only the middle element has to be in its sorted place, so a full sort is not needed. For 500
    // samples that is index 250, the upper of the two middle ones.
    std::nth_element(samples.begin(), samples.begin() + count / 2, samples.end());
    return samples[static_cast<size_t>(count / 2)];
}

} // namespace

int main(int argc, char **argv)
{
    Endpoint rot{"127.0.0.1", 0};
    Endpoint tcp{"127.0.0.1", 0};
    int count = 500;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // A value that does not parse falls through to the usage message, like an unknown option.
        if (arg == "--rot" && hasValue && parseEndpoint(argv[i + 1], &rot)) {
            ++i;
        } else if (arg == "--tcp" && hasValue && parseEndpoint(argv[i + 1], &tcp)) {
            ++i;
        } else if (arg == "--count" && hasValue && std::atoi(argv[i + 1]) > 0) {
            // The pre-increment consumes the value. The cap bounds the sample storage and keeps
            // the warm-up sum within int: 5000000 becomes 1000000.
            count = std::min(std::atoi(argv[++i]), 1000000);
        } else {
            std::fprintf(stderr, "usage: %s [--rot HOST:PORT] [--tcp HOST:PORT] [--count N]\n",
                         argv[0]);
            return 2;
        }
    }

    RotServer rotServer;
    TcpServer tcpServer;
    if (rot.port == 0) {
        if (!rotServer.start()) {
            std::fprintf(stderr, "cannot start the RTU-over-TCP server\n");
            return 1;
        }
        rot.port = rotServer.port;
    }
    if (tcp.port == 0) {
        if (!tcpServer.start()) {
            std::fprintf(stderr, "cannot start the Modbus TCP server\n");
            return 1;
        }
        tcp.port = tcpServer.port;
    }

    bool ok = true;
    double rotMedian = 0;
    {
        // The inner block ends this transport before the TCP measurement begins. Its settings are
        // written through the parameter pointer, so they must be in place before connectDevice().
        ModbusROT transport;
        auto *param = static_cast<ROTCPConnectParam *>(transport.connectParam());
        param->ip = QString::fromStdString(rot.host);
        param->port = rot.port;
        param->timeout = 1000;
        if (!transport.connectDevice()) {
            std::fprintf(stderr, "cannot connect to %s:%d (RTU over TCP)\n", rot.host.c_str(),
                         rot.port);
            ok = false;
        } else {
            rotMedian = medianUs(
                count,
                [&] {
                    unsigned short word = 0;
                    return transport.read(1, Register, 1, &word) == 1;
                },
                &ok);
            if (!ok)
                std::fprintf(stderr, "RTU-over-TCP read failed (error %d)\n", transport.error());
            // Closing the connection makes recv in the server thread return, which lets the later
            // join finish.
            transport.disconnectDevice();
        }
    }

    double tcpMedian = 0;
    // A ratio needs both medians, so the TCP half is skipped after a failure.
    if (ok) {
        modbus_t *ctx = modbus_new_tcp(tcp.host.c_str(), tcp.port);
        if (!ctx || modbus_connect(ctx) != 0) {
            std::fprintf(stderr, "cannot connect to %s:%d (Modbus TCP)\n", tcp.host.c_str(),
                         tcp.port);
            ok = false;
        } else {
            modbus_set_slave(ctx, 1);
            modbus_set_response_timeout(ctx, 1, 0);
            tcpMedian = medianUs(
                count,
                [&] {
                    uint16_t word = 0;
                    return modbus_read_registers(ctx, Register, 1, &word) == 1;
                },
                &ok);
            if (!ok)
                std::fprintf(stderr, "Modbus TCP read failed: %s\n", modbus_strerror(errno));
            // Ends modbus_receive in the server thread, which stop() then joins.
            modbus_close(ctx);
        }
        modbus_free(ctx);
    }

    // Comes after both clients have disconnected. It does nothing for a server that was not
    // started because an address was given.
    rotServer.stop();
    tcpServer.stop();
    if (!ok || tcpMedian <= 0)
        return 1;
    std::printf("rot.requests: %d\n", count);
    std::printf("rot.median_us: %.1f\n", rotMedian);
    std::printf("tcp.median_us: %.1f\n", tcpMedian);
    // Above 1 the RTU-over-TCP path is slower: 60 us against 50 us gives 1.200.
    std::printf("rot.latency_ratio: %.3f\n", rotMedian / tcpMedian);
    return 0;
}
