#pragma once

#include "comm/failurecause.h"
#include "comm/icommunication.h"
#include "comm/modbuslimits.h"

#include <QString>

#include <cstdint>

// The behaviour every Modbus transport shares: connect with the transport's own
// parameters, broadcasts to device id 0 with a short timeout, and a transport that
// closes itself on any failed request so that the machine thread can quit cleanly
// (a scan may ask it to stay open after plain silence, where that is safe).
// Pending input is discarded before every request and after every failed one, so a
// reply that comes too late is never taken for the answer to a later request.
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
    FailureCause failureCause() const override { return m_cause; }
    void setResponseTimeoutOverride(int ms) override { m_timeoutOverrideMs = ms; }
    void setKeepOpenAfterSilence(bool on) override { m_keepOpenAfterSilence = on; }
    void sendNextOnce() override { m_nextOnce = true; }

protected:
    bool connect(ConnectParam *param) override;

    // Creates the protocol context from the parameters; false when they are rejected.
    virtual bool createContext(const ConnectParam *param) = 0;
    virtual bool hasContext() const = 0;
    virtual int contextConnect() = 0;
    virtual void contextCloseAndFree() = 0;
    virtual int contextSetSlave(int id) = 0;
    // -1 when the context does not take the timeout.
    virtual int contextSetResponseTimeout(uint32_t sec, uint32_t usec) = 0;
    // Throws away whatever input is already waiting (serial input queue or socket
    // receive buffer).
    virtual void contextFlush() = 0;
    // Right after connecting: throws away what an earlier session left behind. A line
    // may still be delivering such bytes, so a transport can wait for it to fall quiet.
    virtual void contextSettle() { contextFlush(); }
    virtual int contextRead(int addr, int num, uint16_t *dest) = 0;
    virtual int contextWrite(int addr, uint16_t value) = 0;
    virtual int contextWriteMultiple(int addr, int num, const uint16_t *src) = 0;
    virtual int contextWriteAndRead(int addr, int num, const uint16_t *src, int readAddr,
                                    int readNum, uint16_t *dest) = 0;
    // Why the last context call failed, from the errno it left; a context that knows
    // more about what the wire showed says so here.
    virtual FailureCause contextFailure(int err, int timeoutMs) const
    {
        return FailureCause::fromErrno(err, timeoutMs);
    }
    // After the flush that follows a failed request: what that flush found may tell
    // more (a reply that came after the timeout).
    virtual void refineAfterFlush(FailureCause *cause) const { (void)cause; }
    // Whether the adapter's echo was taken off the last request's reply.
    virtual bool contextEchoRemoved() const { return false; }
    // Stale bytes the context passed over in front of the last request's reply.
    virtual int contextStaleDiscarded() const { return 0; }
    // The response timeout of ordinary requests as the settings give it.
    virtual int settingsTimeoutMs() const = 0;
    // The one in force: the override when one is set, else the settings'.
    int responseTimeoutMs() const
    {
        return m_timeoutOverrideMs > 0 ? m_timeoutOverrideMs : settingsTimeoutMs();
    }
    // Whether the line may stay open after plain silence: the input that a late reply
    // leaves is what the flush before the next request takes away, and nothing else of
    // the connection carries over (a serial line; not a socket whose peer may count
    // requests, nor a gateway that answers after its own timeout).
    virtual bool silenceLeavesLineClean() const { return false; }
    // The port or host, as a failure message names it.
    virtual QString targetText() const { return QString(); }

    // Last timeout handed to the context, as whole seconds plus microseconds.
    uint32_t appliedTimeoutSec() const { return m_timeoutSec; }
    uint32_t appliedTimeoutUsec() const { return m_timeoutUsec; }

private:
    enum class Op { Read, Write, WriteAndRead };
    bool applyTimeout(int ms);
    int noContext();
    template <typename Call>
    int request(int id, Op op, int function, int addr, Call call);
    int refuse(int id, Op op, int function, int addr);
    int failRequest(Op op, FailureCause cause);
    int retries();

    uint32_t m_timeoutSec = 0;
    uint32_t m_timeoutUsec = 0;
    int m_timeoutOverrideMs = 0;
    bool m_keepOpenAfterSilence = false;
    bool m_nextOnce = false;
    // The last request met silence and the line stayed open.
    bool m_openAfterSilence = false;
    FailureCause m_cause;
};
