#!/usr/bin/env python3
"""A small HTTP server on the loopback interface for the network tests.

It plays the outside services the program talks to (the analytics collect
endpoint and a fake cloud API, see ``cloud.py``) and lets a test watch and
steer it:

* Service paths: one handler per path, listed in ``Handler.ROUTES`` (and
  ``Handler.PREFIX_ROUTES`` for path families such as ``/files/``). Add a
  service by adding a path and a ``handle_*`` method.
* Every request to a service path is recorded (method, path, query, headers,
  body, the decoded form fields, how many requests to that path were in
  flight when it arrived, the status answered). ``GET /_control/requests``
  returns the records as JSON, oldest first; ``?path=/collect`` keeps the
  records of one path.
* ``POST /_control/fail`` with ``{"path": ..., "count": n, "status": s}``
  makes the next n requests to that path answer with status s (500 by
  default) instead of their handler.
* ``POST /_control/stall`` with ``{"path": ..., "count": n, "delayMs": ms}``
  makes the next n requests to that path wait ms before they are answered.
* ``POST /_control/script`` with ``{"path": ..., "count": n, "status": s,
  "headers": {name: value}, "body": text or "bodyBase64": b64, "delayMs": ms,
  "size": n, "chunked": bool, "trickleMs": ms, "action": "reset"}`` scripts
  the next n answers of that path: after the delay, the status with exactly
  these headers and raw bytes, or (action "reset") a connection closed with a
  reset and no answer. With "size" the body is the given bytes repeated to
  exactly that many bytes, made while they are sent (so it may be larger
  than memory); "chunked" sends it in chunked transfer coding without a
  Content-Length; "trickleMs" sends it one byte at a time with that pause
  between bytes. The record of a scripted answer gets "sentBytes": the body
  bytes handed to the connection before the body ended or the client left.
* ``POST /_control/seed`` adds cloud state (accounts, shared items, versions,
  files; see ``cloud.py``); ``GET /_control/state`` returns it.
* ``POST /_control/reset`` forgets the records, every pending behaviour and
  the cloud state.

Start: ``server.py [--port N]`` (0, the default, picks a free port). When it
listens it prints ``LISTENING <port>`` on a line of its own. It stops when its
standard input closes (the test helper closes it, or the test process ended)
or on SIGTERM. Only the standard library is used.
"""

import argparse
import base64
import json
import socket
import struct
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import cloud


class ServerState:
    """Records and pending behaviours, shared by the handler threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.generation = 0
        self.reset()

    def reset(self):
        with self.lock:
            self.records = []
            self.behaviours = {}  # path -> list of {"status": s, "delayMs": ms}
            # Requests being served, per path. A request still stalled from
            # before a reset keeps counting in its own generation only.
            self.in_flight = {}
            self.generation += 1
        cloud.CLOUD.reset()

    def add_behaviour(self, path, count, behaviour):
        with self.lock:
            self.behaviours.setdefault(path, []).extend(dict(behaviour) for _ in range(count))

    def begin(self, record):
        """Stores a new record and returns the behaviour it gets."""
        path = record["path"]
        with self.lock:
            record["generation"] = self.generation
            self.in_flight[path] = self.in_flight.get(path, 0) + 1
            record["seq"] = len(self.records) + 1
            record["inFlight"] = self.in_flight[path]
            record["receivedAt"] = time.monotonic()
            record["status"] = 0  # not answered yet
            self.records.append(record)
            pending = self.behaviours.get(path)
            return pending.pop(0) if pending else {}

    def note(self, record, key, value):
        with self.lock:
            record[key] = value

    def end(self, record, status):
        with self.lock:
            record["status"] = status
            record["answeredAt"] = time.monotonic()
            if record["generation"] == self.generation:
                self.in_flight[record["path"]] -= 1

    def snapshot(self, path=None):
        with self.lock:
            return [dict(r) for r in self.records if path is None or r["path"] == path]


STATE = ServerState()


def body_pieces(pattern, total, piece_size):
    """The pattern repeated to total bytes, in pieces of at most piece_size."""
    pattern = pattern or b"x"
    block = pattern * (piece_size // len(pattern) + 2)
    offset = 0
    while offset < total:
        count = min(piece_size, total - offset)
        start = offset % len(pattern)
        yield block[start:start + count]
        offset += count


class Handler(cloud.CloudHandlers, BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "TesselLoopback/1.0"

    # Service paths and their handlers.
    ROUTES = dict({"/collect": "handle_collect"}, **cloud.CloudHandlers.CLOUD_ROUTES)
    PREFIX_ROUTES = cloud.CloudHandlers.CLOUD_PREFIX_ROUTES
    CONTROL_ROUTES = {
        "/_control/requests": "control_requests",
        "/_control/reset": "control_reset",
        "/_control/fail": "control_fail",
        "/_control/stall": "control_stall",
        "/_control/script": "control_script",
        "/_control/seed": "control_seed",
        "/_control/state": "control_state",
    }

    # --- plumbing ---------------------------------------------------------

    def do_GET(self):
        self.dispatch()

    def do_POST(self):
        self.dispatch()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass  # keep the test output clean

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def send_bytes(self, status, body=b"", content_type="application/octet-stream", headers=None):
        try:
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            for name, value in (headers or {}).items():
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(body)
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True  # the client gave up meanwhile

    def send_json(self, status, value, headers=None):
        self.send_bytes(status, json.dumps(value, ensure_ascii=False).encode("utf-8"),
                        "application/json; charset=utf-8", headers)

    def send_scripted(self, behaviour, record):
        """Exactly the scripted status, headers and bytes."""
        body = behaviour.get("body", b"")
        size = behaviour.get("size")
        total = len(body) if size is None else size
        chunked = behaviour.get("chunked", False)
        pause = behaviour.get("trickleMs", 0) / 1000.0
        sent = 0
        try:
            self.send_response(behaviour["status"])
            headers = behaviour.get("headers", {})
            for name, value in headers.items():
                self.send_header(name, value)
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            elif not any(name.lower() == "content-length" for name in headers):
                self.send_header("Content-Length", str(total))
            self.end_headers()
            self.wfile.flush()
            for piece in body_pieces(body, total, 1 if pause else 65536):
                if pause and sent:
                    time.sleep(pause)
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece) if chunked else piece)
                sent += len(piece)
            if chunked:
                self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True
        finally:
            STATE.note(record, "sentBytes", sent)

    def reset_connection(self):
        """Closes the connection with a reset and without an answer."""
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.close_connection = True
        try:
            self.connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.connection.close()

    def route_of(self, path):
        handler = self.ROUTES.get(path)
        if handler:
            return handler
        for prefix, name in self.PREFIX_ROUTES.items():
            if path.startswith(prefix):
                return name
        return None

    def dispatch(self):
        url = urllib.parse.urlsplit(self.path)
        body = self.read_body()
        control = self.CONTROL_ROUTES.get(url.path)
        if control:
            getattr(self, control)(url, body)
            return

        record = {
            "method": self.command,
            "path": url.path,
            "query": url.query,
            "headers": {name: value for name, value in self.headers.items()},
            "body": body.decode("utf-8", errors="replace"),
            "bodyBase64": base64.b64encode(body).decode("ascii"),
            "form": self.form_fields(body),
            "parts": cloud.multipart_parts(self.headers.get("Content-Type", ""), body),
        }
        behaviour = STATE.begin(record)
        status = 0
        try:
            delay = behaviour.get("delayMs", 0)
            if delay:
                time.sleep(delay / 1000.0)
            if behaviour.get("action") == "reset":
                self.reset_connection()
                return
            if behaviour.get("scripted"):
                status = behaviour["status"]
                self.send_scripted(behaviour, record)
                return
            if "status" in behaviour:
                status = behaviour["status"]
                self.send_json(status, {"error": "failure requested by the test"})
                return
            handler = self.route_of(url.path)
            if handler is None:
                status = 404
                self.send_json(status, {"error": "no such path"})
                return
            status = getattr(self, handler)(record, body, url)
        finally:
            STATE.end(record, status)

    def form_fields(self, body):
        content_type = self.headers.get("Content-Type", "")
        if not content_type.startswith("application/x-www-form-urlencoded"):
            return []
        text = body.decode("ascii", errors="replace")
        return [[k, v] for k, v in urllib.parse.parse_qsl(text, keep_blank_values=True,
                                                            encoding="utf-8", errors="replace")]

    # --- services ----------------------------------------------------------

    def handle_collect(self, record, body, url):
        """The analytics collect endpoint: accepts every hit."""
        self.send_bytes(200, b"", "image/gif")
        return 200

    # --- control -----------------------------------------------------------

    @staticmethod
    def control_arguments(body):
        try:
            value = json.loads(body.decode("utf-8") or "{}")
        except ValueError:
            return None
        return value if isinstance(value, dict) and "path" in value else None

    def control_requests(self, url, body):
        path = urllib.parse.parse_qs(url.query).get("path", [None])[0]
        self.send_json(200, STATE.snapshot(path))

    def control_reset(self, url, body):
        STATE.reset()
        self.send_json(200, {"ok": True})

    def control_fail(self, url, body):
        args = self.control_arguments(body)
        if args is None:
            self.send_json(400, {"error": "expected {\"path\": ...}"})
            return
        STATE.add_behaviour(args["path"], int(args.get("count", 1)),
                            {"status": int(args.get("status", 500))})
        self.send_json(200, {"ok": True})

    def control_stall(self, url, body):
        args = self.control_arguments(body)
        if args is None:
            self.send_json(400, {"error": "expected {\"path\": ...}"})
            return
        STATE.add_behaviour(args["path"], int(args.get("count", 1)),
                            {"delayMs": int(args.get("delayMs", 1000))})
        self.send_json(200, {"ok": True})


    def control_script(self, url, body):
        args = self.control_arguments(body)
        if args is None:
            self.send_json(400, {"error": "expected {\"path\": ...}"})
            return
        behaviour = {"delayMs": int(args.get("delayMs", 0))}
        if args.get("action") == "reset":
            behaviour["action"] = "reset"
        else:
            raw = base64.b64decode(args["bodyBase64"]) if "bodyBase64" in args \
                else str(args.get("body", "")).encode("utf-8")
            behaviour.update({"scripted": True, "status": int(args.get("status", 200)),
                              "headers": dict(args.get("headers", {})), "body": raw,
                              "chunked": bool(args.get("chunked", False)),
                              "trickleMs": int(args.get("trickleMs", 0))})
            if args.get("size") is not None:
                behaviour["size"] = int(args["size"])
        STATE.add_behaviour(args["path"], int(args.get("count", 1)), behaviour)
        self.send_json(200, {"ok": True})

    def control_seed(self, url, body):
        try:
            value = json.loads(body.decode("utf-8") or "{}")
            cloud.CLOUD.seed(value)
        except (ValueError, KeyError, TypeError) as error:
            self.send_json(400, {"error": str(error)})
            return
        self.send_json(200, {"ok": True})

    def control_state(self, url, body):
        self.send_json(200, cloud.CLOUD.snapshot())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True

    def stop_when_stdin_closes():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        finally:
            server.shutdown()

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    print(f"LISTENING {server.server_address[1]}", flush=True)
    try:
        server.serve_forever(poll_interval=0.1)
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
