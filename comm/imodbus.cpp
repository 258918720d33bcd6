#include "imodbus.h"

#include "comm/private/protocolmodbusrtu.h"
#include "comm/private/protocolmodbustcp.h"

IModbus::IModbus() = default;
IModbus::~IModbus() = default;

bool IModbus::setProtocol(int type)
{
    switch (type) {
    case RTUProtocol:
        m_protocol = std::make_unique<ProtocolModbusRTU>();
        return true;
    case TCPProtocol:
        m_protocol = std::make_unique<ProtocolModbusTCP>();
        return true;
    default:
        return false;
    }
}

IModbus::ProtocolType IModbus::protocolType() const
{
    return m_protocol ? static_cast<ProtocolType>(m_protocol->protocolType()) : NoProtocol;
}

int IModbus::modbus_read_registers(int id, int addr, int num, unsigned char *frame)
{
    return m_protocol ? m_protocol->readRegisters(id, addr, num, frame) : -1;
}

int IModbus::modbus_write_register(int id, int addr, unsigned short value, unsigned char *frame)
{
    return m_protocol ? m_protocol->writeRegister(id, addr, value, frame) : -1;
}

int IModbus::modbus_write_registers(int id, int addr, int num, const unsigned short *values,
                                    unsigned char *frame)
{
    return m_protocol ? m_protocol->writeRegisters(id, addr, num, values, frame) : -1;
}

int IModbus::modbus_write_and_read_registers(int id, int addr, int num,
                                             const unsigned short *values, int readAddr,
                                             int readNum, unsigned char *frame)
{
    return m_protocol
               ? m_protocol->writeAndReadRegisters(id, addr, num, values, readAddr, readNum, frame)
               : -1;
}
