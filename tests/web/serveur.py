# SPDX-License-Identifier: GPL-3.0-or-later
"""A web server for the page's folder on 127.0.0.1, as the tests, the benchmark and `scripts/web lance` use it, and as
a school's server set up with the README's lines serves it: the .wasm as application/wasm, which browsers want in
order to compile it while it downloads, each file's precompressed .br or .gz copy to a browser that accepts it, and
the files named with their version (?v=) as kept for good, the page and its service worker as asked again each time.

Usage: /usr/bin/python3 serveur.py [--ouvre] FOLDER [PORT]    (--ouvre opens the page in Chromium)
"""

import argparse
import functools
import http.server
import io
import os
import shutil
import subprocess
import sys
import threading
import urllib.parse

# What each precompressed copy is sent as, in the order of preference.
COMPRESSIONS = (("br", ".br"), ("gzip", ".gz"))


class _Gestionnaire(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".webmanifest": "application/manifest+json"}

    def __init__(self, *args, reglages, **kwargs):
        self.reglages = reglages
        super().__init__(*args, **kwargs)

    def guess_type(self, path):
        if path.endswith(".wasm"):
            return self.reglages["type_wasm"]
        return super().guess_type(path)

    def send_head(self):
        chemin = self.translate_path(self.path)
        page_html = urllib.parse.urlsplit(self.path).path.endswith(".html") and os.path.isfile(chemin)
        if self.reglages["en_tete"] and page_html:
            with open(chemin, "rb") as f:
                page = f.read().replace(b"<head>", b"<head>" + self.reglages["en_tete"].encode(), 1)
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            return io.BytesIO(page)
        acceptees = {e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")}
        for codage, suffixe in COMPRESSIONS:
            if codage not in self.reglages["compressions"] or codage not in acceptees:
                continue
            if os.path.isfile(chemin) and os.path.isfile(chemin + suffixe):
                fichier = open(chemin + suffixe, "rb")  # pylint: disable=consider-using-with  # the caller closes it
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(chemin))
                self.send_header("Content-Encoding", codage)
                self.send_header("Content-Length", str(os.fstat(fichier.fileno()).st_size))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return fichier
        return super().send_head()

    def end_headers(self):
        adresse = urllib.parse.urlsplit(self.path)
        if "v=" in adresse.query:
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        elif adresse.path.endswith(("/", ".html", "-sw.js")):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


class _ServeurHttp(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that leaves a page, or a stopped server, cuts its downloads short: not the page's fault.
        if not isinstance(sys.exc_info()[1], (BrokenPipeError, ConnectionResetError)):
            super().handle_error(request, client_address)


class Serveur:
    """Serves a folder on 127.0.0.1 from a thread, on the given port or a free one. compressions: the precompressed
    copies it may send ("br", "gzip"); type_wasm: the content type of the .wasm, which a school's proxy may change;
    en_tete: what a test puts first in the pages' head (see webkit.py)."""

    def __init__(self, dossier, port=0, compressions=("br", "gzip"), type_wasm="application/wasm", en_tete=None):
        self.reglages = {"compressions": set(compressions), "type_wasm": type_wasm, "en_tete": en_tete}
        gestionnaire = functools.partial(_Gestionnaire, directory=dossier, reglages=self.reglages)
        self.serveur = _ServeurHttp(("127.0.0.1", port), gestionnaire)
        self.adresse = f"http://127.0.0.1:{self.serveur.server_address[1]}/"
        threading.Thread(target=self.serveur.serve_forever, daemon=True).start()

    def fermer(self):
        self.serveur.shutdown()
        self.serveur.server_close()


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--ouvre", action="store_true")
    arguments.add_argument("dossier")
    arguments.add_argument("port", type=int, nargs="?", default=8080)
    options = arguments.parse_args()
    serveur = Serveur(options.dossier, options.port)
    adresse = serveur.adresse + "nombrillon.html"
    print(f"La page : {adresse} (Ctrl+C pour arrêter)")
    try:
        if options.ouvre and shutil.which("chromium"):
            subprocess.run(["chromium", adresse], check=False)
        threading.Event().wait()
    except KeyboardInterrupt:
        pass
    finally:
        serveur.fermer()


if __name__ == "__main__":
    main()
