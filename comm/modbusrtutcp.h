#pragma once

#include "corvane_global.h"
#include "modbuslimits.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct sockaddr;
class ModbusRtuTcp;

// Context factories; see the class below.
CORVANE_EXPORT ModbusRtuTcp *modbus_new_rtutcp(const char *ip, int port);
CORVANE_EXPORT ModbusRtuTcp *modbus_new_rtutcp_pi(const char *node, const char *service);

// Protocol context for Modbus RTU units (device id, PDU, CRC-16) carried over a plain
// TCP stream, as some gateways and device modules speak it. The packaged protocol
// library cannot take a new framing, so this context does the whole client cycle
// itself; the free functions below mirror the library's entry points so that a
// transport drives it with the same calls as the library's own contexts.
//
// Failures return -1 and leave the reason in errno, with the library's EMB* codes for
// protocol faults so that modbus_strerror() describes them.
//
// The reply framing and the reply checks are static and free of I/O: they take byte
// vectors, so they can be tested and fuzzed without a socket.
class CORVANE_EXPORT ModbusRtuTcp
{
public:
    static constexpr int MaxUnitLength = 260;
    static constexpr int BroadcastAddress = 0;
    static constexpr int MaxSlave = 247;
    // Addresses no particular device; the value a new context starts with.
    static constexpr int AnySlave = 255;
    static constexpr int MaxReadCount = ModbusLimits::MaxReadCount;
    static constexpr int MaxWriteCount = ModbusLimits::MaxWriteCount;
    static constexpr int MaxWriteAndReadWriteCount = ModbusLimits::MaxWriteAndReadWriteCount;
    static constexpr int MaxWriteAndReadReadCount = ModbusLimits::MaxWriteAndReadReadCount;
    // Longest dotted IPv4 address text.
    static constexpr int MaxAddressLength = 15;
    static constexpr int MaxNodeLength = 1024;
    static constexpr int MaxServiceLength = 31;

    // Reply framing: how many more bytes the unit in unit[0..length) needs before it
    // is complete, read phase by phase (id and function; then the fields whose size the
    // function fixes; then the byte count's data and the CRC). 0 when complete; -1 with
    // EMBBADDATA when the unit would pass MaxUnitLength. length + result never exceeds
    // MaxUnitLength, so a reader that asks for exactly the result cannot overrun.
    static int replyBytesMissing(const uint8_t *unit, int length);

    // The same for a request unit as a server receives it (functions 03, 06, 16, 23);
    // -1 with EMBBADDATA for another function or a unit that would pass the limit.
    static int requestBytesMissing(const uint8_t *unit, int length);

    // Checks a complete reply unit against the request unit it answers: device id,
    // CRC, exception replies, length, function and quantity. On success copies the
    // words read (functions 03 and 23) to dest and returns the number of registers read
    // or written (1 for 06). dest must hold the number of registers the request asks
    // for and is left untouched on failure. With debug set, rejections are described
    // on stderr.
    static int checkReply(const uint8_t *request, int requestLength, const uint8_t *reply,
                          int replyLength, uint16_t *dest, bool debug = false);

    // Takes a reply from a byte stream exactly as the socket reader does (never more
    // than the unit needs) and checks it. A stream that ends before the unit is complete
    // fails with ETIMEDOUT, like a peer that falls silent. *consumed, when given,
    // receives the number of stream bytes taken.
    static int decodeReply(const uint8_t *request, int requestLength, const uint8_t *stream,
                           size_t streamLength, uint16_t *dest, size_t *consumed = nullptr);

    // Contexts are made by modbus_new_rtutcp() / modbus_new_rtutcp_pi() and released by
    // modbus_free().
    ~ModbusRtuTcp();
    ModbusRtuTcp(const ModbusRtuTcp &) = delete;
    ModbusRtuTcp &operator=(const ModbusRtuTcp &) = delete;

    int connect();
    void close();
    // Reads and discards whatever the socket has already received; the number of
    // bytes thrown away.
    int flush();
    int setSlave(int slave);
    int slave() const { return m_slave; }
    int setResponseTimeout(uint32_t sec, uint32_t usec);
    int responseTimeout(uint32_t *sec, uint32_t *usec) const;
    // A zero byte timeout makes every wait use the response timeout.
    int setByteTimeout(uint32_t sec, uint32_t usec);
    int byteTimeout(uint32_t *sec, uint32_t *usec) const;
    void setDebug(bool on) { m_debug = on; }
    int socket() const { return m_socket; }
    void setSocket(int s) { m_socket = s; }

    // The reply bytes of the last request, as far as they arrived; its length.
    int lastReply(const uint8_t **unit) const
    {
        *unit = m_reply;
        return m_replyLength;
    }

    int readRegisters(int addr, int nb, uint16_t *dest);
    int writeRegister(int addr, uint16_t value);
    int writeRegisters(int addr, int nb, const uint16_t *src);
    int writeAndReadRegisters(int writeAddr, int writeNb, const uint16_t *src, int readAddr,
                              int readNb, uint16_t *dest);

    // Server side: a listening socket on the context's address, and the acceptance of
    // one connection on it, which becomes the context's socket.
    int listen(int backlog);
    int accept(int *serverSocket);

private:
    friend ModbusRtuTcp *modbus_new_rtutcp(const char *ip, int port);
    friend ModbusRtuTcp *modbus_new_rtutcp_pi(const char *node, const char *service);

    ModbusRtuTcp() = default;

    int connectIpv4();
    int connectByName();
    int finishConnect(int s, const sockaddr *addr, unsigned addrLength);
    int listenIpv4(int backlog);
    int listenByName(int backlog);
    // One request/reply cycle on the socket.
    int transact(const uint8_t *request, int requestLength, uint16_t *dest);
    int receiveReply(uint8_t *unit);
    // Waits until the socket is readable (or writable); ETIMEDOUT after ms.
    int waitSocket(short events, int64_t ms) const;
    int64_t responseTimeoutMs() const;
    int64_t byteTimeoutMs() const;

    bool m_byName = false;
    std::string m_node; // IPv4 text, or host name for the name-lookup variant
    std::string m_service;
    int m_port = 0;
    int m_slave = AnySlave;
    int m_socket = -1;
    uint32_t m_responseSec = 0;
    uint32_t m_responseUsec = 500000;
    uint32_t m_byteSec = 0;
    uint32_t m_byteUsec = 500000;
    bool m_debug = false;
    uint8_t m_reply[MaxUnitLength] = {};
    int m_replyLength = 0;
};

// The protocol library's entry points for this context type.
CORVANE_EXPORT int modbus_connect(ModbusRtuTcp *ctx);
CORVANE_EXPORT void modbus_close(ModbusRtuTcp *ctx);
CORVANE_EXPORT int modbus_flush(ModbusRtuTcp *ctx);
CORVANE_EXPORT void modbus_free(ModbusRtuTcp *ctx);
CORVANE_EXPORT int modbus_set_slave(ModbusRtuTcp *ctx, int slave);
CORVANE_EXPORT int modbus_get_slave(ModbusRtuTcp *ctx);
CORVANE_EXPORT int modbus_set_response_timeout(ModbusRtuTcp *ctx, uint32_t sec, uint32_t usec);
CORVANE_EXPORT int modbus_get_response_timeout(ModbusRtuTcp *ctx, uint32_t *sec,
                                               uint32_t *usec);
CORVANE_EXPORT int modbus_set_byte_timeout(ModbusRtuTcp *ctx, uint32_t sec, uint32_t usec);
CORVANE_EXPORT int modbus_get_byte_timeout(ModbusRtuTcp *ctx, uint32_t *sec, uint32_t *usec);
CORVANE_EXPORT int modbus_set_debug(ModbusRtuTcp *ctx, int flag);
CORVANE_EXPORT int modbus_get_socket(ModbusRtuTcp *ctx);
CORVANE_EXPORT int modbus_set_socket(ModbusRtuTcp *ctx, int s);
CORVANE_EXPORT int modbus_read_registers(ModbusRtuTcp *ctx, int addr, int nb, uint16_t *dest);
CORVANE_EXPORT int modbus_write_register(ModbusRtuTcp *ctx, int addr, uint16_t value);
CORVANE_EXPORT int modbus_write_registers(ModbusRtuTcp *ctx, int addr, int nb,
                                          const uint16_t *src);
CORVANE_EXPORT int modbus_write_and_read_registers(ModbusRtuTcp *ctx, int writeAddr,
                                                   int writeNb, const uint16_t *src,
                                                   int readAddr, int readNb, uint16_t *dest);
CORVANE_EXPORT int modbus_rtutcp_listen(ModbusRtuTcp *ctx, int nbConnection);
CORVANE_EXPORT int modbus_rtutcp_accept(ModbusRtuTcp *ctx, int *s);
CORVANE_EXPORT int modbus_rtutcp_pi_listen(ModbusRtuTcp *ctx, int nbConnection);
CORVANE_EXPORT int modbus_rtutcp_pi_accept(ModbusRtuTcp *ctx, int *s);
