/*
 * Puts a six-byte header before the unit, numbering frames from 1 and going on with 0 after 65535.
 */
#include "protocolmodbustcp.h"

#include "comm/imodbus.h"

#include <cstring>

int ProtocolModbusTCP::protocolType() const
{
    return IModbus::TCPProtocol;
}

int ProtocolModbusTCP::wrap(const uint8_t *unit, int unitLength, unsigned char *frame)
{
    m_transaction = m_transaction < 0xFFFF ? m_transaction + 1 : 0;
    frame[0] = static_cast<uint8_t>(m_transaction >> 8);
    frame[1] = static_cast<uint8_t>(m_transaction & 0xFF);
    frame[2] = 0;
    frame[3] = 0;
    // The length covers the unit only, not these six header bytes.
    frame[4] = static_cast<uint8_t>(unitLength >> 8);
    frame[5] = static_cast<uint8_t>(unitLength & 0xFF);
    std::memcpy(frame + 6, unit, static_cast<size_t>(unitLength));
    return 6 + unitLength;
}
