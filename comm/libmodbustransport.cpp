#include "libmodbustransport.h"

#include <modbus.h>

#include <poll.h>

#include <chrono>

LibModbusTransport::~LibModbusTransport()
{
    if (m_ctx)
        contextCloseAndFree();
}

bool LibModbusTransport::adoptContext(_modbus *ctx)
{
    if (m_ctx)
        contextCloseAndFree();
    m_ctx = ctx;
    return m_ctx != nullptr;
}

int LibModbusTransport::contextConnect()
{
    return modbus_connect(m_ctx);
}

void LibModbusTransport::contextCloseAndFree()
{
    modbus_close(m_ctx);
    modbus_free(m_ctx);
    m_ctx = nullptr;
}

int LibModbusTransport::contextSetSlave(int id)
{
    return modbus_set_slave(m_ctx, id);
}

void LibModbusTransport::drainUntilQuiet(int quietMs, int limitMs)
{
    if (!m_ctx)
        return;
    const int fd = modbus_get_socket(m_ctx);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        modbus_flush(m_ctx);
        pollfd p{fd, POLLIN, 0};
        if (fd < 0 || ::poll(&p, 1, quietMs) <= 0 || !(p.revents & POLLIN))
            return;
        if (std::chrono::steady_clock::now() >= deadline) {
            modbus_flush(m_ctx);
            return;
        }
    }
}

int LibModbusTransport::contextSetResponseTimeout(uint32_t sec, uint32_t usec)
{
    return modbus_set_response_timeout(m_ctx, sec, usec);
}

void LibModbusTransport::contextFlush()
{
    if (m_ctx)
        modbus_flush(m_ctx);
}

int LibModbusTransport::contextRead(int addr, int num, uint16_t *dest)
{
    return modbus_read_registers(m_ctx, addr, num, dest);
}

int LibModbusTransport::contextWrite(int addr, uint16_t value)
{
    return modbus_write_register(m_ctx, addr, value);
}

int LibModbusTransport::contextWriteMultiple(int addr, int num, const uint16_t *src)
{
    return modbus_write_registers(m_ctx, addr, num, src);
}

int LibModbusTransport::contextWriteAndRead(int addr, int num, const uint16_t *src,
                                            int readAddr, int readNum, uint16_t *dest)
{
    return modbus_write_and_read_registers(m_ctx, addr, num, src, readAddr, readNum, dest);
}
