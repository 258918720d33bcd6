#pragma once

#include "comm/corvane_global.h"

#include <cstdint>

struct _modbus;

// Entry points of the protocol library's own contexts (RTU and TCP), as ContextTransport
// calls them. Defined out of line so that users of the transports need not see the
// library's header.
struct CORVANE_EXPORT LibModbusOps
{
    using Context = _modbus;
    static int connect(Context *ctx);
    static void close(Context *ctx);
    static void release(Context *ctx);
    static int setSlave(Context *ctx, int id);
    static int setResponseTimeout(Context *ctx, uint32_t sec, uint32_t usec);
    static int flush(Context *ctx);
    static int socket(Context *ctx);
    static int read(Context *ctx, int addr, int num, uint16_t *dest);
    static int write(Context *ctx, int addr, uint16_t value);
    static int writeMultiple(Context *ctx, int addr, int num, const uint16_t *src);
    static int writeAndRead(Context *ctx, int addr, int num, const uint16_t *src, int readAddr,
                            int readNum, uint16_t *dest);
};
