#pragma once

#include "comm/corvane_global.h"
#include "rtuclient.h"
#include "rtuframing.h"

#include <cstdint>
#include <memory>
#include <string>

struct sockaddr;

// Client (and, for test servers, listening) context for Modbus RTU units (device id, PDU,
// CRC-16) carried over a plain TCP stream, as some gateways and device modules speak it.
// The packaged protocol library cannot take a new framing, so this context does the whole
// client cycle itself, with the unit framing and checks of RtuFraming.
//
// Failures return -1 and leave the reason in errno, with the protocol library's EMB* codes
// for protocol faults so that modbus_strerror() describes them; the transport reports them
// exactly as it reports the library's own contexts' failures.
class CORVANE_EXPORT ModbusRotContext : public RtuClient<ModbusRotContext>
{
public:
    // Longest dotted IPv4 address text.
    static constexpr int MaxAddressLength = 15;
    static constexpr int MaxNodeLength = 1024;
    static constexpr int MaxServiceLength = 31;

    // A context for a dotted IPv4 address (null: any local address) and port; null with
    // errno EINVAL for an empty or over-long address or a port outside 0..65535.
    static std::unique_ptr<ModbusRotContext> create(const char *ip, int port);
    // The same for a host name or address of either family (null: any local address)
    // and a service name or port number (null: the standard Modbus port).
    static std::unique_ptr<ModbusRotContext> createByName(const char *node, const char *service);

    ~ModbusRotContext();
    ModbusRotContext(const ModbusRotContext &) = delete;
    ModbusRotContext &operator=(const ModbusRotContext &) = delete;

    int connect();
    void close();
    // Reads and discards whatever the socket has already received; the number of
    // bytes thrown away.
    int flush();
    // A zero byte timeout makes every wait use the response timeout.
    int setByteTimeout(uint32_t sec, uint32_t usec);
    int byteTimeout(uint32_t *sec, uint32_t *usec) const;
    void setDebug(bool on) { m_debug = on; }
    int socket() const { return m_socket; }
    void setSocket(int s) { m_socket = s; }

    // The reply bytes of the last request as far as they arrived, with any stale bytes
    // in front of the reply; its length.
    int lastReply(const uint8_t **unit) const
    {
        *unit = m_reply;
        return m_replyLength;
    }

    // The device addressed, the response timeout and the register requests
    // (readRegisters, writeRegister, ...) come from RtuClient.

    // Stale bytes passed over in front of the last request's reply.
    int lastStaleDiscarded() const { return m_staleDiscarded; }

    // Server side: a listening socket on the context's address, and the acceptance of
    // one connection on it, which becomes the context's socket.
    int listen(int backlog);
    int accept(int *serverSocket);

private:
    friend class RtuClient<ModbusRotContext>;

    ModbusRotContext() = default;

    int connectIpv4();
    int connectByName();
    int finishConnect(int s, const sockaddr *addr, unsigned addrLength);
    int listenIpv4(int backlog);
    int listenByName(int backlog);
    // One request/reply cycle on the socket.
    int transact(const uint8_t *request, int requestLength, uint16_t *dest);
    int receiveReply(const uint8_t *request, int requestLength, int *offset, int *unitLength);
    int unitLengthAt(int offset, int length) const;
    // Waits until the socket is readable (or writable); ETIMEDOUT after ms.
    int waitSocket(short events, int64_t ms) const;
    int64_t responseTimeoutMs() const;
    int64_t byteTimeoutMs() const;

    bool m_byName = false;
    std::string m_node; // IPv4 text, or host name for the name-lookup variant
    std::string m_service;
    int m_port = 0;
    int m_socket = -1;
    uint32_t m_byteSec = 0;
    uint32_t m_byteUsec = 500000;
    bool m_debug = false;
    uint8_t m_reply[3 * RtuFraming::MaxUnitLength] = {};
    int m_replyLength = 0;
    int m_staleDiscarded = 0;
};
