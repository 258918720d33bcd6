#pragma once

#include <cstdint>

// Entry points of our own RTU contexts (serial line, RTU over TCP), as ContextTransport
// calls them. Both contexts offer the same member functions, so one template serves.
template <typename Ctx>
struct RtuContextOps
{
    using Context = Ctx;
    static int connect(Context *ctx) { return ctx->connect(); }
    static void close(Context *ctx) { ctx->close(); }
    static void release(Context *ctx) { delete ctx; }
    static int setSlave(Context *ctx, int id) { return ctx->setSlave(id); }
    static int setResponseTimeout(Context *ctx, uint32_t sec, uint32_t usec)
    {
        return ctx->setResponseTimeout(sec, usec);
    }
    static int flush(Context *ctx) { return ctx->flush(); }
    static int socket(Context *ctx) { return ctx->socket(); }
    static int read(Context *ctx, int addr, int num, uint16_t *dest)
    {
        return ctx->readRegisters(addr, num, dest);
    }
    static int write(Context *ctx, int addr, uint16_t value)
    {
        return ctx->writeRegister(addr, value);
    }
    static int writeMultiple(Context *ctx, int addr, int num, const uint16_t *src)
    {
        return ctx->writeRegisters(addr, num, src);
    }
    static int writeAndRead(Context *ctx, int addr, int num, const uint16_t *src, int readAddr,
                            int readNum, uint16_t *dest)
    {
        return ctx->writeAndReadRegisters(addr, num, src, readAddr, readNum, dest);
    }
};
