#!/usr/bin/env python3
"""An XML-RPC client of the tests' own on Python's xmlrpc.client, as flrig's clients call it.

Usage: flrig_client.py PORT CALL...
Each CALL is METHOD, or METHOD=TYPE:VALUE with TYPE d (double), i (int) or s (string); every
call's answer is printed on a line of its own: the value's repr, or "FAULT code text".
"gone:METHOD=TYPE:VALUE" sends the call on a connection of its own and closes it at once,
without reading the answer. "wait:SECONDS" sleeps.
"""
import socket
import sys
import time
import xmlrpc.client


def argument(text):
    kind, _, value = text.partition(":")
    return {"d": float, "i": int, "s": str}[kind](value)


def main():
    port = int(sys.argv[1])
    proxy = xmlrpc.client.ServerProxy("http://127.0.0.1:%d/RPC2" % port)
    for call in sys.argv[2:]:
        if call.startswith("wait:"):
            time.sleep(float(call[5:]))
            continue
        gone = call.startswith("gone:")
        if gone:
            call = call[5:]
        method, _, arg = call.partition("=")
        params = (argument(arg),) if arg else ()
        if gone:
            body = xmlrpc.client.dumps(params, method).encode()
            with socket.create_connection(("127.0.0.1", port)) as s:
                s.sendall(b"POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
                          b"Content-Length: %d\r\n\r\n%s" % (len(body), body))
            print("sent")
            continue
        try:
            print(repr(getattr(proxy, method)(*params)))
        except xmlrpc.client.Fault as f:
            print("FAULT %d %s" % (f.faultCode, f.faultString))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
