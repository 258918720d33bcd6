#pragma once

#include "libmodbustransport.h"
#include "comm/tcpconnectparam.h"

// Modbus TCP master; the response timeout comes from the parameters.
class CORVANE_EXPORT ModbusTCP : public LibModbusTransport
{
public:
    ModbusTCP() = default;
    ~ModbusTCP() override;

    CommunicationType communicationType() const override { return ModbusTCPType; }
    ConnectParam *connectParam() override { return &m_param; }

    // The longest dotted IPv4 address the protocol layer takes.
    static constexpr int MaxAddressLength = 15;

protected:
    bool createContext(const ConnectParam *param) override;
    int settingsTimeoutMs() const override { return m_param.timeout; }
    QString targetText() const override;

private:
    TCPConnectParam m_param;
};
