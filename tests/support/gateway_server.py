#!/usr/bin/python3
"""A Modbus TCP gateway for the tests. With nothing behind it, every request, whatever its
unit id and function, is answered with one exception code (0x0B "gateway target device
failed to respond" unless told otherwise). Given "HOST:PORT IDS" (IDS such as 1,2,3) after
the code, requests for those unit ids are passed on to the Modbus TCP server there and its
replies back, as a gateway does for the devices behind it; the other ids get the code.
Prints "listening PORT" once it accepts connections on 127.0.0.1; ends when stdin
closes."""
import socket
import struct
import sys
import threading


def recv_exactly(sock, n):
    data = b""
    while len(data) < n:
        part = sock.recv(n - len(data))
        if not part:
            raise OSError("upstream closed")
        data += part
    return data


def forward(upstream, frame):
    """The reply of the server behind the gateway, or None when it gave none in time."""
    try:
        upstream.sendall(frame)
        head = recv_exactly(upstream, 6)
        length = struct.unpack(">H", head[4:6])[0]
        return head + recv_exactly(upstream, length)
    except OSError:
        return None


def serve(conn, code, behind, ids):
    buf = b""
    upstream = None
    if behind:
        upstream = socket.create_connection(behind, timeout=1.0)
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
                frame = buf[:6 + length]
                buf = buf[6 + length:]
                if upstream is not None and unit in ids:
                    reply = forward(upstream, frame)
                    if reply is not None:
                        conn.sendall(reply)
                        continue
                pdu = bytes([function | 0x80, code])
                conn.sendall(struct.pack(">HHHB", tid, proto, len(pdu) + 1, unit) + pdu)


def main():
    code = int(sys.argv[1], 0) if len(sys.argv) > 1 else 0x0B
    behind = None
    ids = set()
    if len(sys.argv) > 3:
        host, port = sys.argv[2].rsplit(":", 1)
        behind = (host, int(port))
        ids = {int(i) for i in sys.argv[3].split(",")}
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    def accept():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=serve, args=(conn, code, behind, ids), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    print("listening %d" % listener.getsockname()[1], flush=True)
    sys.stdin.read()  # the test closes stdin (or ends) to stop us


if __name__ == "__main__":
    main()
