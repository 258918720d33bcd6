"""Independent Modbus server for the tests: 3072 holding registers at 0..3071.

usage: pymodbus_server.py PORT tcp|rtu UNIT_ID
       pymodbus_server.py DEVICE serial UNIT_ID   (RTU on a serial line; prints "ready")
"""
import asyncio
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartAsyncSerialServer, StartAsyncTcpServer
from pymodbus.transaction import ModbusRtuFramer, ModbusSocketFramer


async def serve_serial(context, device):
    server = await StartAsyncSerialServer(context, port=device, framer=ModbusRtuFramer,
                                          baudrate=115200, defer_start=True)
    await server.start()
    print("ready", flush=True)
    await asyncio.Event().wait()


def main():
    if sys.argv[2] == "serial":
        block = ModbusSequentialDataBlock(0, [0] * 3072)
        slave = ModbusSlaveContext(hr=block, zero_mode=True)
        context = ModbusServerContext(slaves={int(sys.argv[3]): slave}, single=False)
        asyncio.run(serve_serial(context, sys.argv[1]))
        return
    port = int(sys.argv[1])
    framer = ModbusRtuFramer if sys.argv[2] == "rtu" else ModbusSocketFramer
    unit = int(sys.argv[3])
    block = ModbusSequentialDataBlock(0, [0] * 3072)
    slave = ModbusSlaveContext(hr=block, zero_mode=True)
    context = ModbusServerContext(slaves={unit: slave}, single=False)
    asyncio.run(StartAsyncTcpServer(context, address=("127.0.0.1", port), framer=framer))


if __name__ == "__main__":
    main()
