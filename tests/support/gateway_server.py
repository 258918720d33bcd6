#!/usr/bin/python3
"""A Modbus TCP gateway with nothing behind it, for the tests: every request, whatever
its unit id and function, is answered with one exception code (0x0B "gateway target
device failed to respond" unless told otherwise). Prints "listening PORT" once it
accepts connections on 127.0.0.1; ends when stdin closes."""
import socket
import struct
import sys
import threading


def serve(conn, code):
    buf = b""
    with conn:
        while True:
            data = conn.recv(4096)
            if not data:
                return
            buf += data
            while len(buf) >= 8:
                tid, proto, length, unit = struct.unpack(">HHHB", buf[:7])
                if len(buf) < 6 + length:
                    break
                function = buf[7]
                buf = buf[6 + length:]
                pdu = bytes([function | 0x80, code])
                conn.sendall(struct.pack(">HHHB", tid, proto, len(pdu) + 1, unit) + pdu)


def main():
    code = int(sys.argv[1], 0) if len(sys.argv) > 1 else 0x0B
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    def accept():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=serve, args=(conn, code), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    print("listening %d" % listener.getsockname()[1], flush=True)
    sys.stdin.read()  # the test closes stdin (or ends) to stop us


if __name__ == "__main__":
    main()
