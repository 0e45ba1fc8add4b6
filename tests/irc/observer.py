#!/usr/bin/env python3
"""A tiny IRC client for the end-to-end test: joins a channel and records
the raw bytes of every message sent there in a file, one line "MSG <text>"
each.

observer.py PORT CHANNEL LOG

LOG also gets "JOIN <nick>" when the observer itself or another user joins,
so the test can wait for both, and "PART <nick>" / "QUIT <nick>" when a user
leaves.
"""
import socket
import sys


def main():
    port, channel, log_path = int(sys.argv[1]), sys.argv[2].encode(), sys.argv[3]
    sock = socket.create_connection(("127.0.0.1", port), timeout=60)
    sock.settimeout(None)
    log = open(log_path, "ab", buffering=0)

    def send(line):
        sock.sendall(line + b"\r\n")

    send(b"NICK observer")
    send(b"USER observer 0 * :observer")
    pending = b""
    while True:
        data = sock.recv(65536)
        if not data:
            return
        pending += data
        while b"\r\n" in pending:
            line, pending = pending.split(b"\r\n", 1)
            prefix = b""
            if line.startswith(b":"):
                prefix, _, line = line.partition(b" ")
            nick = prefix[1:].split(b"!", 1)[0]
            command, _, rest = line.partition(b" ")
            if command == b"PING":
                send(b"PONG " + rest)
            elif command == b"001":
                send(b"JOIN " + channel)
            elif command in (b"JOIN", b"PART", b"QUIT"):
                log.write(command + b" " + nick + b"\n")
            elif command == b"PRIVMSG":
                target, _, text = rest.partition(b" ")
                if target == channel:
                    log.write(b"MSG " + (text[1:] if text.startswith(b":") else text) + b"\n")


if __name__ == "__main__":
    main()
