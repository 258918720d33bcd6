#pragma once

#include "comm/rtuconnectparam.h"
#include "contexttransport.h"
#include "rtucontextops.h"
#include "rtuserialcontext.h"

// Modbus RTU master on a serial line; a fixed response timeout of one second. Frames
// go through the library's own serial context, so every byte in and out is visible
// and a failure says what the wire showed.
class CORVANE_EXPORT ModbusRTU : public ContextTransport<RtuContextOps<RtuSerialContext>>
{
public:
    static constexpr int ResponseTimeoutMs = 1000;

    ModbusRTU() = default;
    ~ModbusRTU() override;

    CommunicationType communicationType() const override { return ModbusRTUType; }
    ConnectParam *connectParam() override { return &m_param; }
    QByteArray lastReply() const override;
    int takeNotices() override;
    // The line's own silence between two frames (3.5 characters, 1750 us above 19200
    // baud); opening the port has already waited for a quiet line.
    int requestGapUs() const override;
    int settleAfterConnectMs() const override { return 0; }

protected:
    bool createContext(const ConnectParam *param) override;
    int settingsTimeoutMs() const override { return ResponseTimeoutMs; }
    QString targetText() const override { return m_param.portName; }
    // A line can still be delivering the end of an earlier session's last reply.
    void contextSettle() override;
    FailureCause contextFailure(int err, int timeoutMs) const override;
    void refineAfterFlush(FailureCause *cause) const override;
    // A late reply stays in the serial input queue, where the next request's flush finds
    // it; a reconnect would only add a wait for a quiet line.
    bool silenceLeavesLineClean() const override { return true; }
    bool contextEchoRemoved() const override
    {
        return context() && context()->lastEchoRemoved();
    }
    int contextStaleDiscarded() const override
    {
        return context() ? context()->lastStaleDiscarded() : 0;
    }
    // Keeps the last request's bytes: a failed request closes the context, and the
    // traffic view asks for them after that.
    void contextCloseAndFree() override;

private:
    static constexpr int SettleQuietMs = 30;

    RTUConnectParam m_param;
    // The echo notice is given once per transport, however often the line reopens.
    bool m_echoTold = false;
    QByteArray m_closedReply;
};
