/*
 * Declares the transport that exchanges RTU units over TCP. The protected overrides act on one
 * context pointer, which stays null until createContext succeeds, and on a stored copy of the
 * connection parameters.
 */
#pragma once

#include "modbustransport.h"
#include "rotcpconnectparam.h"

class ModbusRtuTcp;

// Modbus master sending RTU units (CRC included) over a plain TCP connection, for
// gateways that take serial frames on a socket; the response timeout comes from the
// parameters.
class CORVANE_EXPORT ModbusROT : public ModbusTransport
{
public:
    ModbusROT() = default;
    // A copy would share m_ctx, and both destructors would free it.
    ModbusROT(const ModbusROT &) = delete;
    ModbusROT &operator=(const ModbusROT &) = delete;
    ~ModbusROT() override;

    CommunicationType communicationType() const override { return ModbusROTType; }
    ConnectParam *connectParam() override { return &m_param; }

    using ModbusTransport::write;
    // This override alone would hide the base class's other write overloads, hence the using
    // declaration before it.
    int write(int id, int addr, int num, const unsigned short *src) override;
    QByteArray lastReply() const override;

protected:
    bool createContext(const ConnectParam *param) override;
    bool hasContext() const override { return m_ctx != nullptr; }
    int contextConnect() override;
    void contextCloseAndFree() override;
    int contextSetSlave(int id) override;
    int contextSetResponseTimeout(uint32_t sec, uint32_t usec) override;
    void contextFlush() override;
    int contextRead(int addr, int num, uint16_t *dest) override;
    int contextWrite(int addr, uint16_t value) override;
    int contextWriteMultiple(int addr, int num, const uint16_t *src) override;
    int contextWriteAndRead(int addr, int num, const uint16_t *src, int readAddr, int readNum,
                            uint16_t *dest) override;
    // Read from the parameters at each call, so a change made through connectParam shows in the
    // next one.
    int responseTimeoutMs() const override { return m_param.timeout; }
    QString targetText() const override;

private:
    ROTCPConnectParam m_param;
    // Owned: created by createContext, released by contextCloseAndFree.
    ModbusRtuTcp *m_ctx = nullptr;
};
