#pragma once

#include "corvane_global.h"

#include <cstddef>
#include <cstdint>

// The Modbus RTU CRC-16 (polynomial 0xA001 reflected, initial value 0xFFFF). The
// result is sent low byte first, as the serial line specification orders it.
class CORVANE_EXPORT ModbusCrc
{
public:
    static uint16_t compute(const uint8_t *data, size_t len);
    // Appends the CRC of data[0..len) at data[len], data[len + 1]; returns len + 2.
    static size_t append(uint8_t *data, size_t len);
    // Whether the last two bytes of a unit are the CRC of the rest.
    static bool check(const uint8_t *unit, size_t len);
};
