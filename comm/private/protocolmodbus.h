#pragma once

#include "comm/corvane_global.h"

#include <cstdint>

// Builds request frames without sending them. The protocol data unit (function code
// and data) is the same for every framing; subclasses wrap it in their own envelope.
class CORVANE_EXPORT ProtocolModbus
{
public:
    // A frame never needs more than this many bytes.
    static constexpr int MaxFrameLength = 260;

    virtual ~ProtocolModbus();

    virtual int protocolType() const = 0;

    int readRegisters(int id, int addr, int num, unsigned char *frame);
    int writeRegister(int id, int addr, unsigned short value, unsigned char *frame);
    int writeRegisters(int id, int addr, int num, const unsigned short *values,
                       unsigned char *frame);
    int writeAndReadRegisters(int id, int addr, int num, const unsigned short *values,
                              int readAddr, int readNum, unsigned char *frame);

protected:
    // Wraps the unit (device id followed by the PDU) into frame; returns its length.
    virtual int wrap(const uint8_t *unit, int unitLength, unsigned char *frame) = 0;

private:
    int build(int id, uint8_t function, int a, int b, const uint8_t *tail, int tailLength,
              unsigned char *frame);
};
