#pragma once

#include "libmodbustransport.h"
#include "comm/rtuconnectparam.h"

// Modbus RTU master on a serial line; a fixed response timeout of one second.
class CORVANE_EXPORT ModbusRTU : public LibModbusTransport
{
public:
    static constexpr int ResponseTimeoutMs = 1000;

    ModbusRTU() = default;
    ~ModbusRTU() override;

    CommunicationType communicationType() const override { return ModbusRTUType; }
    ConnectParam *connectParam() override { return &m_param; }

protected:
    bool createContext(const ConnectParam *param) override;
    int settingsTimeoutMs() const override { return ResponseTimeoutMs; }
    QString targetText() const override { return m_param.portName; }
    // A line can still be delivering the end of an earlier session's last reply.
    void contextSettle() override;

private:
    static constexpr int SettleQuietMs = 30;

    RTUConnectParam m_param;
};
