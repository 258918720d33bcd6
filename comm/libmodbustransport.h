#pragma once

#include "modbustransport.h"

struct _modbus;

// A transport whose protocol context is one of the protocol library's own (RTU or TCP).
class CORVANE_EXPORT LibModbusTransport : public ModbusTransport
{
public:
    LibModbusTransport() = default;
    LibModbusTransport(const LibModbusTransport &) = delete;
    LibModbusTransport &operator=(const LibModbusTransport &) = delete;
    ~LibModbusTransport() override;

protected:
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

    // Takes ownership of a freshly created context; null means "rejected".
    bool adoptContext(_modbus *ctx);
    // Discards input until none has arrived for quietMs, for at most limitMs.
    void drainUntilQuiet(int quietMs, int limitMs);

private:
    _modbus *m_ctx = nullptr;
};
