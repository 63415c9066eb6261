# SPDX-License-Identifier: GPL-3.0-or-later
"""A web server for the page's folder on 127.0.0.1, as the tests and `scripts/web lance` use it: the .wasm is sent
as application/wasm, which browsers want in order to compile it while it downloads.

Usage: /usr/bin/python3 serveur.py [--ouvre] FOLDER [PORT]    (--ouvre opens the page in Chromium)
"""

import argparse
import functools
import http.server
import shutil
import subprocess
import threading


class _Gestionnaire(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class Serveur:
    """Serves a folder on 127.0.0.1 from a thread, on the given port or a free one."""

    def __init__(self, dossier, port=0):
        gestionnaire = functools.partial(_Gestionnaire, directory=dossier)
        self.serveur = http.server.ThreadingHTTPServer(("127.0.0.1", port), gestionnaire)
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
