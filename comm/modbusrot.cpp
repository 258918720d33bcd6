/*
 * Carries register operations over RTU units on a TCP socket by passing each one to the modbus_
 * functions with a context that this object owns. createContext stores the parameters and
 * allocates the context without opening a socket; contextConnect opens it, and contextCloseAndFree
 * ends both. The context calls pass the functions' results back unchanged.
 */
#include "modbusrot.h"

#include "modbusrtutcp.h"

#include <cstdio>

ModbusROT::~ModbusROT()
{
    if (m_ctx)
        contextCloseAndFree();
}

bool ModbusROT::createContext(const ConnectParam *param)
{
    const auto *p = dynamic_cast<const ROTCPConnectParam *>(param);
    if (!p)
        return false;
    // The caller may pass the object's own parameters, as connectParam hands them out; then there
    // is nothing to copy.
    if (p != &m_param)
        m_param = *p;
    if (m_ctx)
        contextCloseAndFree();
    // The context refuses an empty or over-long address (and says so on stderr).
    const QByteArray ip = p->ip.toLatin1();
    m_ctx = modbus_new_rtutcp(ip.constData(), p->port);
    return m_ctx != nullptr;
}

int ModbusROT::write(int id, int addr, int num, const unsigned short *src)
{
    if (!m_ctx)
        std::fprintf(stderr, "Write error, no libmodbus context\n");
    return ModbusTransport::write(id, addr, num, src);
}

int ModbusROT::contextConnect()
{
    return modbus_connect(m_ctx);
}

void ModbusROT::contextCloseAndFree()
{
    modbus_close(m_ctx);
    modbus_free(m_ctx);
    // Null marks the context as gone; hasContext, lastReply and the destructor all test for it.
    m_ctx = nullptr;
}

int ModbusROT::contextSetSlave(int id)
{
    return modbus_set_slave(m_ctx, id);
}

int ModbusROT::contextSetResponseTimeout(uint32_t sec, uint32_t usec)
{
    return modbus_set_response_timeout(m_ctx, sec, usec);
}

void ModbusROT::contextFlush()
{
    if (m_ctx)
        modbus_flush(m_ctx);
}

QString ModbusROT::targetText() const
{
    return QStringLiteral("%1:%2").arg(m_param.ip).arg(m_param.port);
}

int ModbusROT::contextRead(int addr, int num, uint16_t *dest)
{
    return modbus_read_registers(m_ctx, addr, num, dest);
}

int ModbusROT::contextWrite(int addr, uint16_t value)
{
    return modbus_write_register(m_ctx, addr, value);
}

int ModbusROT::contextWriteMultiple(int addr, int num, const uint16_t *src)
{
    return modbus_write_registers(m_ctx, addr, num, src);
}

int ModbusROT::contextWriteAndRead(int addr, int num, const uint16_t *src, int readAddr,
                                   int readNum, uint16_t *dest)
{
    return modbus_write_and_read_registers(m_ctx, addr, num, src, readAddr, readNum, dest);
}

QByteArray ModbusROT::lastReply() const
{
    if (!m_ctx)
        return QByteArray();
    const uint8_t *unit = nullptr;
    const int length = m_ctx->lastReply(&unit);
    // QByteArray copies the bytes, so the result no longer depends on the context.
    return QByteArray(reinterpret_cast<const char *>(unit), length);
}
