"""Independent Modbus server for the tests: 3072 holding registers at 0..3071.

usage: pymodbus_server.py PORT tcp|rtu UNIT_ID
       pymodbus_server.py DEVICE serial UNIT_ID BAUD [ADDR=V,V,...]
                                                       (RTU on a serial line, 8N1)
The optional last argument gives words the registers hold from the start.
"""
import asyncio
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartAsyncSerialServer, StartAsyncTcpServer
from pymodbus.transaction import ModbusRtuFramer, ModbusSocketFramer


def main():
    framer = ModbusRtuFramer if sys.argv[2] == "rtu" else ModbusSocketFramer
    unit = int(sys.argv[3])
    words = [0] * 3072
    if sys.argv[2] == "serial" and len(sys.argv) > 5:
        first, values = sys.argv[5].split("=")
        for i, v in enumerate(values.split(",")):
            words[int(first) + i] = int(v)
    block = ModbusSequentialDataBlock(0, words)
    slave = ModbusSlaveContext(hr=block, zero_mode=True)
    context = ModbusServerContext(slaves={unit: slave}, single=False)
    if sys.argv[2] == "serial":
        asyncio.run(StartAsyncSerialServer(context, framer=ModbusRtuFramer, port=sys.argv[1],
                                           baudrate=int(sys.argv[4]), bytesize=8, parity="N",
                                           stopbits=1))
        return
    port = int(sys.argv[1])
    asyncio.run(StartAsyncTcpServer(context, address=("127.0.0.1", port), framer=framer))


if __name__ == "__main__":
    main()
