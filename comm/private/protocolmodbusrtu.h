#pragma once

#include "protocolmodbus.h"

// RTU framing: the unit followed by its CRC.
class CORVANE_EXPORT ProtocolModbusRTU : public ProtocolModbus
{
public:
    int protocolType() const override;

protected:
    int wrap(const uint8_t *unit, int unitLength, unsigned char *frame) override;
};
