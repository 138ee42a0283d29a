#!/usr/bin/env python3
"""Serves the browser build (build-web/) on the loopback address: a static server with the
media types the page needs (application/wasm lets the browser compile the module while it
downloads). As a module it also serves the tests, which can swap the bytes of a file.

    python3 scripts/page_server.py DIRECTORY [--port PORT]
"""

import argparse
import functools
import http.server
import os
import threading

MEDIA_TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".png": "image/png",
}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **MEDIA_TYPES)

    def __init__(self, *args, replaced=None, quiet=False, **kwargs):
        self._replaced = replaced if replaced is not None else {}
        self._quiet = quiet
        super().__init__(*args, **kwargs)

    def end_headers(self):
        # Each load of the page gets the files as they are now.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path in self._replaced:
            body = self._replaced[path]
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def log_message(self, format, *args):
        if not self._quiet:
            super().log_message(format, *args)


class PageServer:
    """A server on 127.0.0.1 in a thread of its own; port 0 takes a free one. replaced maps a
    path ("/rollwisp.data") to the bytes served in place of the file's."""

    def __init__(self, directory, port=0, replaced=None, quiet=True):
        handler = functools.partial(
            PageHandler, directory=os.fspath(directory), replaced=replaced, quiet=quiet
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
