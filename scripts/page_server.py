#!/usr/bin/env python3
"""Serves the browser build (build-web/) on the loopback address: a static server with the
media types the page needs, the gzip files that the build made beside each file (sent as the
file with Content-Encoding: gzip to a browser that takes it), and caching headers that let a
second visit load from the browser's cache: a file asked for with the build's version in its
query (page.js?v=...) never changes under that address and is kept for a year; any other file,
index.html first, is asked again each visit and answered 304 Not Modified while its ETag holds.
As a module it also serves the tests, which can swap the bytes of a file and count requests.

    python3 scripts/page_server.py DIRECTORY [--port PORT]
"""

import argparse
import email.utils
import functools
import hashlib
import http.server
import os
import threading
import urllib.parse

MEDIA_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}

# A versioned address names one build's bytes for good.
VERSIONED_CACHING = "public, max-age=31536000, immutable"
# Kept, but asked again (a conditional request) before each use.
REVALIDATED_CACHING = "no-cache"


class RequestLog:
    """What the server was asked and what it sent: one (path, status, body bytes) per request."""

    def __init__(self):
        self._lock = threading.Lock()
        self._entries = []

    def add(self, path, status, body_bytes):
        with self._lock:
            self._entries.append((path, status, body_bytes))

    def entries(self):
        with self._lock:
            return list(self._entries)

    def clear(self):
        with self._lock:
            self._entries.clear()


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def __init__(self, *args, directory, replaced=None, missing=(), media_types=None, log=None,
                 quiet=False, **kwargs):
        self._directory = os.path.realpath(directory)
        self._replaced = replaced if replaced is not None else {}
        self._missing = missing
        self._media_types = dict(MEDIA_TYPES, **(media_types or {}))
        self._log = log
        self._quiet = quiet
        super().__init__(*args, **kwargs)

    def do_HEAD(self):
        self._answer(send_body=False)

    def do_GET(self):
        self._answer(send_body=True)

    def _answer(self, send_body):
        url = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(url.path)
        if path.endswith("/"):
            path += "index.html"
        found = self._find(path)
        if found is None:
            self._send_plain(404, "Not Found", send_body, path)
            return
        body, encoding, modified = found
        etag = '"%s"' % hashlib.sha256(body).hexdigest()[:32]
        versioned = "v" in urllib.parse.parse_qs(url.query)
        headers = {
            "Content-Type": self._media_type(path),
            "Cache-Control": VERSIONED_CACHING if versioned else REVALIDATED_CACHING,
            "ETag": etag,
            "Vary": "Accept-Encoding",
        }
        if modified is not None:
            headers["Last-Modified"] = email.utils.formatdate(modified, usegmt=True)
        if encoding:
            headers["Content-Encoding"] = encoding
        if etag in [tag.strip() for tag in self.headers.get("If-None-Match", "").split(",")]:
            self._send(304, headers, b"", send_body, path)
            return
        headers["Content-Length"] = str(len(body))
        self._send(200, headers, body, send_body, path)

    def _find(self, path):
        """The bytes to send for path, their content encoding and the file's time; None when
        there is no such file below the directory."""
        if path in self._missing:
            return None
        if path in self._replaced:
            return self._replaced[path], None, None
        local = os.path.realpath(os.path.join(self._directory, path.lstrip("/")))
        if not local.startswith(self._directory + os.sep) or not os.path.isfile(local):
            return None
        accepted = [part.split(";")[0].strip() for part in
                    self.headers.get("Accept-Encoding", "").split(",")]
        if "gzip" in accepted and os.path.isfile(local + ".gz"):
            local, encoding = local + ".gz", "gzip"
        else:
            encoding = None
        with open(local, "rb") as file:
            return file.read(), encoding, os.path.getmtime(local)

    def _media_type(self, path):
        return self._media_types.get(os.path.splitext(path)[1], "application/octet-stream")

    def _send_plain(self, status, text, send_body, path):
        body = (text + "\n").encode()
        headers = {"Content-Type": "text/plain; charset=utf-8", "Content-Length": str(len(body)),
                   "Cache-Control": "no-store"}
        self._send(status, headers, body, send_body, path)

    def _send(self, status, headers, body, send_body, path):
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.end_headers()
        sent = 0
        if send_body and body:
            self.wfile.write(body)
            sent = len(body)
        if self._log is not None:
            self._log.add(path, status, sent)

    def log_message(self, format, *args):
        if not self._quiet:
            super().log_message(format, *args)


class PageServer:
    """A server on 127.0.0.1 in a thread of its own; port 0 takes a free one. replaced maps a
    path ("/rollwisp.data") to the bytes served in place of the file's; a path in missing is
    answered 404; media_types maps a file name's ending (".wasm") to another media type, as a
    server set up otherwise would send. log records every request."""

    def __init__(self, directory, port=0, replaced=None, missing=(), media_types=None,
                 quiet=True):
        self.log = RequestLog()
        handler = functools.partial(
            PageHandler, directory=os.fspath(directory), replaced=replaced, missing=missing,
            media_types=media_types, log=self.log, quiet=quiet
        )
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self._server.daemon_threads = True
        self.port = self._server.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exception):
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--port", type=int, default=8080)
    arguments = parser.parse_args()
    with PageServer(arguments.directory, arguments.port, quiet=False) as server:
        print(f"Rollwisp is served on {server.url} (Ctrl+C stops the server)", flush=True)
        try:
            threading.Event().wait()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
