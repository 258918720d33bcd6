#pragma once

#include "comm/rotcpconnectparam.h"
#include "contexttransport.h"
#include "modbusrotcontext.h"
#include "rtucontextops.h"

// Modbus master sending RTU units (CRC included) over a plain TCP connection, for
// gateways that take serial frames on a socket; the response timeout comes from the
// parameters.
class CORVANE_EXPORT ModbusROT : public ContextTransport<RtuContextOps<ModbusRotContext>>
{
public:
    ModbusROT() = default;
    ~ModbusROT() override;

    CommunicationType communicationType() const override { return ModbusROTType; }
    ConnectParam *connectParam() override { return &m_param; }

    using ModbusTransport::write;
    int write(int id, int addr, int num, const unsigned short *src) override;
    QByteArray lastReply() const override;

protected:
    bool createContext(const ConnectParam *param) override;
    int settingsTimeoutMs() const override { return m_param.timeout; }
    QString targetText() const override;
    // Keeps the last request's bytes: a failed request closes the context, and the
    // traffic view asks for them after that.
    void contextCloseAndFree() override;
    int contextStaleDiscarded() const override
    {
        return context() ? context()->lastStaleDiscarded() : 0;
    }

private:
    ROTCPConnectParam m_param;
    QByteArray m_closedReply;
};
