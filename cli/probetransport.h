#pragma once

#include <cerrno>
#include <cstdint>

// A transport of the communication library with a response timeout the caller sets
// per request (a scan probes with a much shorter one than a read), and the reason of
// the last failed request as the protocol layer left it in errno, so that a device's
// exception reply can be told from silence.
template <class Base>
class ProbeTransport : public Base
{
public:
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // errno of the last failed request; 0 after a success.
    int lastErrno() const { return m_errno; }

protected:
    int responseTimeoutMs() const override { return m_timeoutMs; }

    int contextConnect() override { return record(Base::contextConnect()); }
    int contextRead(int addr, int num, uint16_t *dest) override
    {
        errno = 0;
        return record(Base::contextRead(addr, num, dest));
    }
    int contextWrite(int addr, uint16_t value) override
    {
        errno = 0;
        return record(Base::contextWrite(addr, value));
    }
    int contextWriteMultiple(int addr, int num, const uint16_t *src) override
    {
        errno = 0;
        return record(Base::contextWriteMultiple(addr, num, src));
    }
    int contextWriteAndRead(int addr, int num, const uint16_t *src, int readAddr,
                            int readNum, uint16_t *dest) override
    {
        errno = 0;
        return record(Base::contextWriteAndRead(addr, num, src, readAddr, readNum, dest));
    }

private:
    int record(int result)
    {
        m_errno = result == -1 ? errno : 0;
        return result;
    }

    int m_timeoutMs = 1000;
    int m_errno = 0;
};
