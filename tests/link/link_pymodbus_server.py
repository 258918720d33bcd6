"""Independent Modbus device for the link tests (python3-pymodbus).

usage: link_pymodbus_server.py tcp|rot|rtu PORT_OR_DEVICE [options]
  --late ADDR:MS   a read starting at ADDR is answered MS ms late (the whole server
                   stalls meanwhile, as a slow device on a line does); "late-sent" is
                   printed once that reply has been handed to the system
  --late-once      only the first such read is late
  --twice ADDR     a read starting at ADDR is answered twice in a row
  --bad-crc ADDR   a read starting at ADDR is answered with a damaged CRC
Register i (0..3071) holds 0x1000 + i; unit id 1. "ready" is printed once serving.
"""
import argparse
import asyncio
import sys
import time

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server import StartAsyncSerialServer, StartAsyncTcpServer
from pymodbus.transaction import ModbusRtuFramer, ModbusSocketFramer


class Block(ModbusSequentialDataBlock):
    """Remembers where the last read began, for the reply hook below."""

    last_read = -1

    def getValues(self, address, count=1):
        Block.last_read = address
        return super().getValues(address, count)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["tcp", "rot", "rtu"])
    parser.add_argument("target")
    parser.add_argument("--late")
    parser.add_argument("--late-once", action="store_true")
    parser.add_argument("--twice", type=lambda s: int(s, 0))
    parser.add_argument("--bad-crc", type=lambda s: int(s, 0))
    args = parser.parse_args()

    late_addr, late_ms = -1, 0
    if args.late:
        a, ms = args.late.split(":")
        late_addr, late_ms = int(a, 0), int(ms)
    framer = ModbusSocketFramer if args.mode == "tcp" else ModbusRtuFramer
    # pymodbus reads getValues at address + 1 with zero_mode off; zero_mode keeps
    # protocol addresses as they are.
    block = Block(0, [(0x1000 + i) & 0xFFFF for i in range(3072)])
    slave = ModbusSlaveContext(hr=block, zero_mode=True)
    context = ModbusServerContext(slaves={1: slave}, single=False)
    state = {"late_done": False}

    def said(text):
        print(text, flush=True)

    def manipulate(response):
        addr = Block.last_read
        Block.last_read = -1
        if addr < 0 or not hasattr(response, "registers"):
            return response, False
        if addr == late_addr and not (args.late_once and state["late_done"]):
            state["late_done"] = True
            time.sleep(late_ms / 1000.0)
            # Runs after this reply has been written.
            asyncio.get_event_loop().call_soon(said, "late-sent")
        if addr == args.twice:
            packet = framer_instance.buildPacket(response)
            return packet + packet, True
        if addr == args.bad_crc:
            packet = bytearray(framer_instance.buildPacket(response))
            packet[-1] ^= 0xFF
            return bytes(packet), True
        return response, False

    from pymodbus.factory import ServerDecoder
    framer_instance = framer(ServerDecoder(), client=None)

    async def run():
        if args.mode == "rtu":
            server = await StartAsyncSerialServer(
                context, port=args.target, framer=ModbusRtuFramer, baudrate=115200,
                response_manipulator=manipulate, defer_start=True)
            await server.start()
            said("ready")
            await asyncio.Event().wait()
        else:
            asyncio.get_event_loop().call_later(0.3, said, "ready")
            await StartAsyncTcpServer(
                context, address=("127.0.0.1", int(args.target)), framer=framer,
                response_manipulator=manipulate)

    asyncio.run(run())


if __name__ == "__main__":
    sys.exit(main())
