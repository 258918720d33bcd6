#pragma once

#include "icommunication.h"
#include "modbuslimits.h"

#include <cstdint>

// The behaviour every Modbus transport shares: connect with the transport's own
// parameters, broadcasts to device id 0 with a short timeout, and a transport that
// closes itself on any failed request so that the machine thread can quit cleanly.
// Subclasses supply the protocol context through the hooks below.
class CORVANE_EXPORT ModbusTransport : public ICommunication
{
public:
    // Protocol limits per request.
    static constexpr int MaxReadCount = ModbusLimits::MaxReadCount;
    static constexpr int MaxWriteCount = ModbusLimits::MaxWriteCount;
    static constexpr int MaxWriteAndReadWriteCount = ModbusLimits::MaxWriteAndReadWriteCount;
    static constexpr int BroadcastTimeoutMs = 100;

    ModbusTransport() = default;
    ~ModbusTransport() override;

    bool connectDevice() override;
    void disconnectDevice() override;
    int read(int id, int addr, int num, unsigned short *dest) override;
    int write(int id, int addr, int num, const unsigned short *src) override;
    int write(int id, int addr, int value) override;
    int writeAndRead(int id, int addr, int num, const unsigned short *src, int readAddr,
                     int readNum, unsigned short *dest) override;

protected:
    bool connect(ConnectParam *param) override;

    // Creates the protocol context from the parameters; false when they are rejected.
    virtual bool createContext(const ConnectParam *param) = 0;
    virtual bool hasContext() const = 0;
    virtual int contextConnect() = 0;
    virtual void contextCloseAndFree() = 0;
    virtual int contextSetSlave(int id) = 0;
    virtual void contextSetResponseTimeout(uint32_t sec, uint32_t usec) = 0;
    virtual int contextRead(int addr, int num, uint16_t *dest) = 0;
    virtual int contextWrite(int addr, uint16_t value) = 0;
    virtual int contextWriteMultiple(int addr, int num, const uint16_t *src) = 0;
    virtual int contextWriteAndRead(int addr, int num, const uint16_t *src, int readAddr,
                                    int readNum, uint16_t *dest) = 0;
    // The response timeout of ordinary requests.
    virtual int responseTimeoutMs() const = 0;

    // Last timeout handed to the context, as whole seconds plus microseconds.
    uint32_t appliedTimeoutSec() const { return m_timeoutSec; }
    uint32_t appliedTimeoutUsec() const { return m_timeoutUsec; }

private:
    enum class Op { Read, Write, WriteAndRead };
    void applyTimeout(int ms);
    int noContext();
    // Sets the slave and the timeout of one request; false when the context refuses.
    bool prepareRequest(int id);
    int finishRequest(int id, int result, Op op);
    int failRequest(Op op);

    uint32_t m_timeoutSec = 0;
    uint32_t m_timeoutUsec = 0;
};
