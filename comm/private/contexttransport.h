#pragma once

#include "modbustransport.h"

#include <poll.h>

#include <chrono>

// The context calls every transport makes, written once for any protocol context type.
// Ops names the context type and its entry points (connect, close, release, setSlave,
// setResponseTimeout, flush, socket, read, write, writeMultiple, writeAndRead); the
// protocol library's own RTU/TCP contexts and the RTU-over-TCP context differ only there.
template <typename Ops>
class ContextTransport : public ModbusTransport
{
public:
    using Context = typename Ops::Context;

    ContextTransport() = default;
    ContextTransport(const ContextTransport &) = delete;
    ContextTransport &operator=(const ContextTransport &) = delete;
    ~ContextTransport() override
    {
        if (m_ctx)
            closeAndRelease();
    }

protected:
    bool hasContext() const override { return m_ctx != nullptr; }
    int contextConnect() override { return Ops::connect(m_ctx); }
    void contextCloseAndFree() override { closeAndRelease(); }
    int contextSetSlave(int id) override { return Ops::setSlave(m_ctx, id); }
    int contextSetResponseTimeout(uint32_t sec, uint32_t usec) override
    {
        return Ops::setResponseTimeout(m_ctx, sec, usec);
    }
    void contextFlush() override
    {
        if (m_ctx)
            Ops::flush(m_ctx);
    }
    int contextRead(int addr, int num, uint16_t *dest) override
    {
        return Ops::read(m_ctx, addr, num, dest);
    }
    int contextWrite(int addr, uint16_t value) override
    {
        return Ops::write(m_ctx, addr, value);
    }
    int contextWriteMultiple(int addr, int num, const uint16_t *src) override
    {
        return Ops::writeMultiple(m_ctx, addr, num, src);
    }
    int contextWriteAndRead(int addr, int num, const uint16_t *src, int readAddr, int readNum,
                            uint16_t *dest) override
    {
        return Ops::writeAndRead(m_ctx, addr, num, src, readAddr, readNum, dest);
    }

    // The context, or null; for what a transport reads from it beyond the calls above.
    Context *context() const { return m_ctx; }

    // Takes ownership of a freshly created context; null means "rejected".
    bool adoptContext(Context *ctx)
    {
        if (m_ctx)
            closeAndRelease();
        m_ctx = ctx;
        return m_ctx != nullptr;
    }

    // Discards input until none has arrived for quietMs, for at most limitMs: a line may
    // still be delivering what an earlier session left behind.
    void drainUntilQuiet(int quietMs, int limitMs)
    {
        if (!m_ctx)
            return;
        const int fd = Ops::socket(m_ctx);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        for (;;) {
            Ops::flush(m_ctx);
            pollfd p{fd, POLLIN, 0};
            if (fd < 0 || ::poll(&p, 1, quietMs) <= 0 || !(p.revents & POLLIN))
                return;
            if (std::chrono::steady_clock::now() >= deadline) {
                Ops::flush(m_ctx);
                return;
            }
        }
    }

private:
    void closeAndRelease()
    {
        Ops::close(m_ctx);
        Ops::release(m_ctx);
        m_ctx = nullptr;
    }

    Context *m_ctx = nullptr;
};
