/*
 * Copies the unit into frame first and then appends the CRC, which is computed over the bytes
 * already there.
 */
#include "protocolmodbusrtu.h"

#include "comm/imodbus.h"
#include "comm/modbuscrc.h"

#include <cstring>

int ProtocolModbusRTU::protocolType() const
{
    return IModbus::RTUProtocol;
}

int ProtocolModbusRTU::wrap(const uint8_t *unit, int unitLength, unsigned char *frame)
{
    std::memcpy(frame, unit, static_cast<size_t>(unitLength));
    return static_cast<int>(ModbusCrc::append(frame, static_cast<size_t>(unitLength)));
}
