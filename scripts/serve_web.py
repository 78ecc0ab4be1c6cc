#!/usr/bin/env python3
"""Serves the browser build's site on 127.0.0.1 with the headers a host should send: the
build's hashed files (name.0123456789ab.ext) kept for a year, every other file checked at each
load, and the build's gzip copies to browsers that take them."""
import functools
import http.server
import os
import re
import sys

HASHED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
TYPES = {".html": "text/html; charset=utf-8", ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
         ".js": "text/javascript"}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)  # within the site: the handler refuses ".."
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's name with a "/"
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        compressed = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(path + ".gz")
        body = open(path + ".gz" if compressed else path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable"
                         if HASHED.search(path) else "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        return body


def main():
    port, site = int(sys.argv[1]), sys.argv[2]
    handler = functools.partial(SiteHandler, directory=site)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        server.serve_forever()


if __name__ == "__main__":
    main()
