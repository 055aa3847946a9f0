#!/usr/bin/env python3
"""A local update server for tests: serves a folder over HTTPS on 127.0.0.1.

    tools/update-server/serve.py FOLDER [--port N] [--workdir DIR] [--log FILE]
                                        [--exit-on-eof] [--lifetime SECONDS]
                                        [--cors-origin ORIGIN]... [--releases-per-page N]

At start it makes a throw-away certificate authority and a certificate for
127.0.0.1 with openssl (in --workdir, a fresh temporary folder by default),
then prints one JSON line and serves until it is stopped:

    {"port": 43117, "origin": "https://127.0.0.1:43117", "ca": "/tmp/.../ca.pem", "cert": "/tmp/.../server.pem"}

A client trusts "ca" to talk to it (or accepts "cert", the server's own).
A request path names a file under FOLDER:
  /v1/update/linux/x86_64/0.1.1   -> FOLDER/v1/update/linux/x86_64/0.1.1, else that + ".json"
  a file NAME.status next to it   -> answers with the status code it holds (e.g. 204, 404, 500)
  nothing found                   -> 404
In files ending in .json the text {{server}} is replaced by the origin, so a
manifest can point at packages in the same folder: "url": "{{server}}/pkg.bin".
The release list /v1/releases/NAME?page=N is made from FOLDER/v1/releases/NAME.json,
a JSON list of releases, newest first: {"items": the Nth slice of
--releases-per-page (default 10), "has_more": whether an older slice exists}.
A request whose Origin header is one of the --cors-origin values gets it back
in Access-Control-Allow-Origin, so a web page of that origin may read it.
Query parameters shape the answer: length=0 drops Content-Length (chunked
transfer), content_length=TEXT sends TEXT as the Content-Length instead and
ends the body by closing the connection, chunk=N sends N bytes at a time,
pause_ms=N waits between chunks, status=N answers that status; for hostile
servers, endless=1 follows the file with blanks that never end and
stall_after=N stops sending after N bytes of the body while keeping the
connection open; hold=PATH (inside FOLDER) keeps the last chunk back
while that file exists, for a test that must act while a download is
under way. --log appends one JSON line per request with its
path and headers. The server only listens on the loopback address and stops
by itself after --lifetime seconds (default 1800), or when its standard input
closes with --exit-on-eof.
"""
import argparse
import http.server
import json
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse


def make_certificates(workdir):
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, cwd=workdir,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    openssl("req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Zelmor test CA",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
            "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(workdir, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n"
                  "basicConstraints=critical,CA:FALSE\nkeyUsage=critical,digitalSignature\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
            "-out", "server.pem", "-days", "2", "-extfile", "server.ext")
    return (os.path.join(workdir, "ca.pem"), os.path.join(workdir, "server.pem"),
            os.path.join(workdir, "server.key"))


def release_page(file, query, per_page):
    """The body of a release list page, or None for a page number that is not one."""
    try:
        page = int(query.get("page", ""))
    except ValueError:
        return None
    if page < 0:
        return None
    with open(file) as f:
        releases = json.load(f)
    start = page * per_page
    return json.dumps({"items": releases[start:start + per_page],
                       "has_more": len(releases) > start + per_page}).encode()


def pieces(body, step, endless):
    """The body in pieces of `step` bytes, followed by blanks forever when endless."""
    for at in range(0, len(body), step):
        yield body[at:at + step]
    filler = b" " * step
    while endless:
        yield filler


def make_handler(folder, origin_box, log_path, log_lock, cors_origins=(), per_page=10):
    root = os.path.realpath(folder)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, fmt, *args):
            pass

        def resolve(self, path):
            base = os.path.realpath(os.path.join(root, urllib.parse.unquote(path).lstrip("/")))
            if base != root and not base.startswith(root + os.sep):
                return None, None
            for candidate in (base, base + ".json"):
                if os.path.isfile(candidate):
                    return candidate, None
            if os.path.isfile(base + ".status"):
                with open(base + ".status") as f:
                    return None, int(f.read().strip())
            return None, None

        def held_file(self, name):
            if not name:
                return None
            path = os.path.realpath(os.path.join(root, name.lstrip("/")))
            return path if path.startswith(root + os.sep) else None

        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            query = dict(urllib.parse.parse_qsl(url.query))
            if log_path:
                entry = {"path": self.path, "headers": {k.lower(): v for k, v in self.headers.items()}}
                with log_lock, open(log_path, "a") as log:
                    log.write(json.dumps(entry) + "\n")
            file, status = self.resolve(url.path)
            body = b""
            if file is not None and url.path.startswith("/v1/releases/") and "page" in query:
                body = release_page(file, query, per_page)
                status = 200 if body is not None else 400
                body = body if body is not None else b"bad page"
            elif file is not None:
                with open(file, "rb") as f:
                    body = f.read()
                if file.endswith(".json"):
                    body = body.replace(b"{{server}}", origin_box[0].encode())
                status = 200
            elif status is None:
                status, body = 404, b"not found"
            status = int(query.get("status", status))
            self.send_response(status)
            if status in (204, 304):
                self.end_headers()
                return
            chunked = query.get("length") == "0"
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            elif "content_length" in query:
                self.send_header("Content-Length", query["content_length"])
                self.send_header("Connection", "close")
                self.close_connection = True
            else:
                self.send_header("Content-Length", str(len(body)))
            self.send_header("Content-Type", "application/json" if file and file.endswith(".json")
                             else "application/octet-stream")
            if self.headers.get("Origin") in cors_origins:
                self.send_header("Access-Control-Allow-Origin", self.headers["Origin"])
                self.send_header("Vary", "Origin")
            self.end_headers()
            try:
                self.send_body(body, query, chunked)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                self.close_connection = True  # the client gave up, as it may

        def send_body(self, body, query, chunked):
            step = max(1, int(query.get("chunk", 65536)))
            pause = int(query.get("pause_ms", 0)) / 1000.0
            stall_after = int(query["stall_after"]) if "stall_after" in query else None
            sent = 0
            hold = self.held_file(query.get("hold"))
            endless = query.get("endless") == "1"
            for piece in pieces(body, step, endless):
                while hold and not endless and sent + len(piece) >= len(body) and os.path.exists(hold):
                    time.sleep(0.01)
                if stall_after is not None and sent + len(piece) > stall_after:
                    piece = piece[:stall_after - sent]
                if piece:
                    if chunked:
                        self.wfile.write(b"%x\r\n" % len(piece) + piece + b"\r\n")
                    else:
                        self.wfile.write(piece)
                    self.wfile.flush()
                    sent += len(piece)
                if stall_after is not None and sent >= stall_after:
                    # Silent, with the connection held, until the client gives up.
                    while self.rfile.read(1):
                        pass
                    return
                if pause and (sent < len(body) or query.get("endless") == "1"):
                    time.sleep(pause)
            if chunked:
                self.wfile.write(b"0\r\n\r\n")
                self.wfile.flush()

    return Handler


def main():
    parser = argparse.ArgumentParser(description="Serve a folder of update manifests and packages over HTTPS.")
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--workdir", help="where the certificates go; a new temporary folder by default")
    parser.add_argument("--log", help="append a JSON line per request to this file")
    parser.add_argument("--exit-on-eof", action="store_true", help="stop when standard input closes")
    parser.add_argument("--lifetime", type=float, default=1800, help="stop after this many seconds")
    parser.add_argument("--cors-origin", action="append", default=[],
                        help="a web page origin allowed to read the answers (repeatable)")
    parser.add_argument("--releases-per-page", type=int, default=10, help="releases per release list page")
    args = parser.parse_args()

    workdir = args.workdir or tempfile.mkdtemp(prefix="zelmor-update-server-")
    os.makedirs(workdir, exist_ok=True)
    ca, cert, key = make_certificates(workdir)

    origin_box = [""]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port),
                                             make_handler(args.folder, origin_box, args.log, threading.Lock(),
                                                          tuple(args.cors_origin), max(1, args.releases_per_page)))
    server.daemon_threads = True
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    port = server.server_address[1]
    origin_box[0] = "https://127.0.0.1:%d" % port
    print(json.dumps({"port": port, "origin": origin_box[0], "ca": ca, "cert": cert}), flush=True)

    def stop_later(wait):
        wait()
        server.shutdown()

    threading.Thread(target=stop_later, args=(lambda: time.sleep(args.lifetime),), daemon=True).start()
    if args.exit_on_eof:
        threading.Thread(target=stop_later, args=(lambda: sys.stdin.read(),), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
