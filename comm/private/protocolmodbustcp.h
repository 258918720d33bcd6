#pragma once

#include "protocolmodbus.h"

// TCP framing: the MBAP header (transaction id, protocol 0, length) before the unit.
class CORVANE_EXPORT ProtocolModbusTCP : public ProtocolModbus
{
public:
    int protocolType() const override;
    int transactionId() const { return m_transaction; }

protected:
    int wrap(const uint8_t *unit, int unitLength, unsigned char *frame) override;

private:
    int m_transaction = 0;
};
