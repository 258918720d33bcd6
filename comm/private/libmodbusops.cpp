#include "libmodbusops.h"

#include <modbus.h>

int LibModbusOps::connect(Context *ctx)
{
    return modbus_connect(ctx);
}

void LibModbusOps::close(Context *ctx)
{
    modbus_close(ctx);
}

void LibModbusOps::release(Context *ctx)
{
    modbus_free(ctx);
}

int LibModbusOps::setSlave(Context *ctx, int id)
{
    return modbus_set_slave(ctx, id);
}

int LibModbusOps::setResponseTimeout(Context *ctx, uint32_t sec, uint32_t usec)
{
    return modbus_set_response_timeout(ctx, sec, usec);
}

int LibModbusOps::flush(Context *ctx)
{
    return modbus_flush(ctx);
}

int LibModbusOps::socket(Context *ctx)
{
    return modbus_get_socket(ctx);
}

int LibModbusOps::read(Context *ctx, int addr, int num, uint16_t *dest)
{
    return modbus_read_registers(ctx, addr, num, dest);
}

int LibModbusOps::write(Context *ctx, int addr, uint16_t value)
{
    return modbus_write_register(ctx, addr, value);
}

int LibModbusOps::writeMultiple(Context *ctx, int addr, int num, const uint16_t *src)
{
    return modbus_write_registers(ctx, addr, num, src);
}

int LibModbusOps::writeAndRead(Context *ctx, int addr, int num, const uint16_t *src,
                               int readAddr, int readNum, uint16_t *dest)
{
    return modbus_write_and_read_registers(ctx, addr, num, src, readAddr, readNum, dest);
}
