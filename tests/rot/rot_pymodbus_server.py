#!/usr/bin/python3
"""Modbus server speaking RTU units over TCP, for the transport tests.

Serves device 1 with 3072 holding registers at protocol addresses 0..3071 on
127.0.0.1. The port is chosen by the system; the line "PORT <n>" on stdout tells
it once the server accepts connections. Other device ids are not answered. The
server stops when its standard input closes or after a bounded lifetime.
"""
import asyncio
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server.async_io import ModbusTcpServer
from pymodbus.transaction import ModbusRtuFramer

REGISTERS = 3072
LIFETIME_S = 600


async def main():
    block = ModbusSequentialDataBlock(0, [0] * REGISTERS)
    # zero_mode: register n of a request is element n of the block (no shift by one).
    device = ModbusSlaveContext(hr=block, zero_mode=True)
    context = ModbusServerContext(slaves={1: device}, single=False)
    server = ModbusTcpServer(context, framer=ModbusRtuFramer,
                             address=("127.0.0.1", 0), allow_reuse_address=True)
    task = asyncio.ensure_future(server.serve_forever())
    await asyncio.wait_for(server.serving, timeout=10)
    port = server.server.sockets[0].getsockname()[1]
    print(f"PORT {port}", flush=True)

    loop = asyncio.get_running_loop()
    stdin_closed = loop.run_in_executor(None, sys.stdin.read)
    try:
        await asyncio.wait_for(stdin_closed, timeout=LIFETIME_S)
    except asyncio.TimeoutError:
        pass
    await server.shutdown()
    task.cancel()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
    sys.exit(0)
