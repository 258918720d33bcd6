/*
 * Computes the Modbus RTU checksum one byte at a time through a 256-entry table that is built at
 * compile time; appending and checking both rest on that one computation.
 */
#include "modbuscrc.h"

#include <array>

namespace {

constexpr std::array<uint16_t, 256> makeTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : (crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = makeTable();

} // namespace

uint16_t ModbusCrc::compute(const uint8_t *data, size_t len)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < len; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFF]);
    return crc;
}

// The caller's buffer must have room for two bytes beyond len.
size_t ModbusCrc::append(uint8_t *data, size_t len)
{
    const uint16_t crc = compute(data, len);
    data[len] = static_cast<uint8_t>(crc & 0xFF);
    data[len + 1] = static_cast<uint8_t>(crc >> 8);
    return len + 2;
}

bool ModbusCrc::check(const uint8_t *unit, size_t len)
{
    // A unit needs at least one byte before its CRC; refusing shorter input also keeps len - 2
    // from wrapping around.
    if (len < 3)
        return false;
    const uint16_t crc = compute(unit, len - 2);
    return unit[len - 2] == (crc & 0xFF) && unit[len - 1] == (crc >> 8);
}
