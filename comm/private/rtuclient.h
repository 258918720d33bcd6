#pragma once

#include "rtuframing.h"

#include <cerrno>
#include <cstdint>

// The four register requests of a client that speaks RTU units, written once for every
// context that carries them (a serial line, a TCP stream). Each builds its unit with
// RtuFraming, which checks counts and fields without touching the line, and hands it
// to the context's transact(unit, length, dest), which sends it and judges the reply.
//
// Context derives from RtuClient<Context> and provides slave() and transact(); it may
// keep transact() private and befriend RtuClient<Context>.
template <typename Context>
class RtuClient
{
public:
    int readRegisters(int addr, int count, uint16_t *dest)
    {
        uint8_t unit[RtuFraming::MaxUnitLength];
        const int length = RtuFraming::readRequest(self()->slave(), addr, count, unit);
        return send(unit, length, dest, dest != nullptr);
    }

    int writeRegister(int addr, uint16_t value)
    {
        uint8_t unit[RtuFraming::MaxUnitLength];
        const int length = RtuFraming::writeRequest(self()->slave(), addr, value, unit);
        return send(unit, length, nullptr, true);
    }

    int writeRegisters(int addr, int count, const uint16_t *values)
    {
        uint8_t unit[RtuFraming::MaxUnitLength];
        const int length =
            RtuFraming::writeMultipleRequest(self()->slave(), addr, count, values, unit);
        return send(unit, length, nullptr, true);
    }

    int writeAndReadRegisters(int writeAddr, int writeCount, const uint16_t *values,
                              int readAddr, int readCount, uint16_t *dest)
    {
        uint8_t unit[RtuFraming::MaxUnitLength];
        const int length = RtuFraming::writeAndReadRequest(
            self()->slave(), writeAddr, writeCount, values, readAddr, readCount, unit);
        return send(unit, length, dest, dest != nullptr);
    }

private:
    // A request whose unit could not be built, or that has nowhere to put the words it
    // reads, never reaches the line; errno says why (the builder's, or EINVAL).
    int send(const uint8_t *unit, int length, uint16_t *dest, bool haveDest)
    {
        if (length < 0)
            return -1;
        if (!haveDest) {
            errno = EINVAL;
            return -1;
        }
        return self()->transact(unit, length, dest);
    }

    Context *self() { return static_cast<Context *>(this); }
};
