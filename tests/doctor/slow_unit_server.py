"""A serial line with several devices behind one pymodbus RTU server (8N1), one of them
slow: it answers only after DELAY_MS, longer than a scan's probe waits. The server handles
one request at a time, so a request that arrives meanwhile is answered right after.

usage: slow_unit_server.py DEVICE BAUD UNITS SLOW_UNIT DELAY_MS
       UNITS: comma-separated ids, each with 3072 holding registers at 0..3071
"""
import asyncio
import sys
import time

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartAsyncSerialServer
from pymodbus.transaction import ModbusRtuFramer


class SlowContext(ModbusSlaveContext):
    """Holds the whole server up before it answers, as a slow device's reaction would."""

    def __init__(self, delay_s, **kwargs):
        super().__init__(**kwargs)
        self.delay_s = delay_s

    def getValues(self, fc_as_hex, address, count=1):
        time.sleep(self.delay_s)
        return super().getValues(fc_as_hex, address, count)


def main():
    device, baud = sys.argv[1], int(sys.argv[2])
    units = [int(u) for u in sys.argv[3].split(",")]
    slow, delay_s = int(sys.argv[4]), int(sys.argv[5]) / 1000.0
    slaves = {}
    for unit in units:
        block = ModbusSequentialDataBlock(0, [0] * 3072)
        if unit == slow:
            slaves[unit] = SlowContext(delay_s, hr=block, zero_mode=True)
        else:
            slaves[unit] = ModbusSlaveContext(hr=block, zero_mode=True)
    context = ModbusServerContext(slaves=slaves, single=False)
    asyncio.run(StartAsyncSerialServer(context, framer=ModbusRtuFramer, port=device,
                                       baudrate=baud, bytesize=8, parity="N", stopbits=1))


if __name__ == "__main__":
    main()
