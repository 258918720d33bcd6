#pragma once

#include "rtuframing.h"

#include <cerrno>
#include <cstdint>

// What a client that speaks RTU units does alike on every context that carries them (a
// serial line, a TCP stream): the device it addresses, how long it waits for a reply,
// and the four register requests. Each request builds its unit with RtuFraming, which
// checks counts and fields without touching the line, and hands it to the context's
// transact(unit, length, dest), which sends it and judges the reply.
//
// Context derives from RtuClient<Context> and provides transact(); it may keep it
// private and befriend RtuClient<Context>. Failures return -1 with the reason in errno.
template <typename Context>
class RtuClient
{
public:
    static constexpr int MaxSlave = 247;
    // Addresses no particular device; the id a new context starts with.
    static constexpr int AnySlave = 255;

    // 0 (broadcast), 1..MaxSlave or AnySlave; anything else is EINVAL and keeps the id.
    int setSlave(int slave)
    {
        if ((slave < RtuFraming::BroadcastAddress || slave > MaxSlave) && slave != AnySlave)
            return invalid();
        m_slave = slave;
        return 0;
    }
    int slave() const { return m_slave; }

    // How long a request waits for the start of its reply; 0.5 s until set. A zero
    // timeout would make every request fail at once, so it is EINVAL, as is usec above
    // 999999.
    int setResponseTimeout(uint32_t sec, uint32_t usec)
    {
        if (usec > 999999 || (sec == 0 && usec == 0))
            return invalid();
        m_responseSec = sec;
        m_responseUsec = usec;
        return 0;
    }
    int responseTimeout(uint32_t *sec, uint32_t *usec) const
    {
        if (!sec || !usec)
            return invalid();
        *sec = m_responseSec;
        *usec = m_responseUsec;
        return 0;
    }

    int readRegisters(int addr, int count, uint16_t *dest)
    {
        uint8_t unit[RtuFraming::MaxUnitLength];
        const int length = RtuFraming::readRequest(m_slave, addr, count, unit);
        return send(unit, length, dest, dest != nullptr);
    }

    int writeRegister(int addr, uint16_t value)
    {
        uint8_t unit[RtuFraming::MaxUnitLength];
        const int length = RtuFraming::writeRequest(m_slave, addr, value, unit);
        return send(unit, length, nullptr, true);
    }

    int writeRegisters(int addr, int count, const uint16_t *values)
    {
        uint8_t unit[RtuFraming::MaxUnitLength];
        const int length = RtuFraming::writeMultipleRequest(m_slave, addr, count, values, unit);
        return send(unit, length, nullptr, true);
    }

    int writeAndReadRegisters(int writeAddr, int writeCount, const uint16_t *values,
                              int readAddr, int readCount, uint16_t *dest)
    {
        uint8_t unit[RtuFraming::MaxUnitLength];
        const int length = RtuFraming::writeAndReadRequest(
            m_slave, writeAddr, writeCount, values, readAddr, readCount, unit);
        return send(unit, length, dest, dest != nullptr);
    }

protected:
    RtuClient() = default;
    ~RtuClient() = default;

    int64_t responseTimeoutUs() const
    {
        return static_cast<int64_t>(m_responseSec) * 1000000 + m_responseUsec;
    }

private:
    // Not named fail(): the contexts' own helpers of that name must stay visible to them.
    static int invalid()
    {
        errno = EINVAL;
        return -1;
    }

    // A request whose unit could not be built, or that has nowhere to put the words it
    // reads, never reaches the line; errno says why (the builder's, or EINVAL).
    int send(const uint8_t *unit, int length, uint16_t *dest, bool haveDest)
    {
        if (length < 0)
            return -1;
        if (!haveDest)
            return invalid();
        return self()->transact(unit, length, dest);
    }

    Context *self() { return static_cast<Context *>(this); }

    int m_slave = AnySlave;
    uint32_t m_responseSec = 0;
    uint32_t m_responseUsec = 500000;
};
