# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's WebKitGTK, the engine of Safari and of every iPad browser, driven over W3C WebDriver (WebKitWebDriver, its
MiniBrowser) under a virtual screen of its own (see navigateurs.py for what every driver gives).

WebKit takes its language from the locale: the machine may have no French one, so one is made for it
(localedef, into a folder of the test's). Its pixel ratio is GTK's scale. Its driver has no console and no touch:
the console is read through espion.js, which the test server puts first in the page (en_tete), and the fingers are
not played (Impossible).
"""

import base64
import io
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

from PIL import Image

from navigateurs import EchecNavigateur, PageEcrasee, arrete
from webdriver import PiloteW3C

PILOTE = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
ICI = os.path.dirname(os.path.abspath(__file__))


def _localeFrancaise(dossier):
    subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8", os.path.join(dossier, "fr_FR.UTF-8")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def _portLibre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebKit(PiloteW3C):
    """One MiniBrowser window whose page is largeur x hauteur CSS pixels at a pixel ratio of echelle."""

    nom = "WebKit"

    def __init__(self, largeur=1366, hauteur=768, echelle=1, tactile=False):
        del tactile  # its driver has no touch: the fingers raise Impossible
        with open(os.path.join(ICI, "espion.js"), encoding="utf-8") as f:
            self.en_tete = f"<script>{f.read()}</script>"
        self.echelle = echelle
        self.console = []
        self.session = None
        self.dossier = tempfile.mkdtemp(prefix="nombrillon-webkit-")
        self.ecran = self.pilote = None
        try:
            _localeFrancaise(self.dossier)
            lu, ecrit = os.pipe()
            self.ecran = subprocess.Popen(
                ["Xvfb", "-displayfd", str(ecrit), "-screen", "0",
                 f"{largeur * echelle + 200}x{hauteur * echelle + 300}x24", "-nolisten", "tcp"],
                pass_fds=(ecrit,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.close(ecrit)
            with os.fdopen(lu) as f:
                affichage = f.readline().strip()
            self.port = _portLibre()
            # The driver's output and MiniBrowser's, which it starts: what they said is told if the page crashes.
            self.journal = os.path.join(self.dossier, "webkit.log")
            with open(self.journal, "wb") as sortie:
                self.pilote = subprocess.Popen(
                    [PILOTE, f"--port={self.port}"], stdout=sortie, stderr=subprocess.STDOUT,
                    env={**os.environ, "DISPLAY": f":{affichage}", "LANG": "fr_FR.UTF-8", "LC_ALL": "fr_FR.UTF-8",
                         "LOCPATH": self.dossier, "GDK_SCALE": str(echelle), "HOME": self.dossier})
            limite = time.monotonic() + 30
            while True:
                try:
                    reponse = self._requete("POST", "/session", {"capabilities": {"alwaysMatch": {
                        "webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}}}})
                    break
                except (ConnectionError, urllib.error.URLError):
                    if time.monotonic() > limite:
                        raise EchecNavigateur("WebKitWebDriver ne répond pas") from None
                    time.sleep(0.2)
            self.session = reponse["sessionId"]
            self.nom = f"WebKit {reponse['capabilities']['browserVersion']}"
            self._taille(largeur, hauteur)
        except BaseException:
            self.fermer()
            raise

    def _taille(self, largeur, hauteur):
        """The window made as large as the page must be, MiniBrowser's toolbar above it, once it is drawn."""
        self.commande("POST", "/window/rect", {"width": largeur, "height": hauteur})
        for _ in range(3):
            l, h = self._pageImmobile()
            if (l, h) == (largeur, hauteur):
                return
            rect = self.commande("GET", "/window/rect")
            self.commande("POST", "/window/rect",
                          {"width": rect["width"] + largeur - l, "height": rect["height"] + hauteur - h})
        raise EchecNavigateur(f"WebKit : une page de {largeur} x {hauteur} demandée, {l} x {h} obtenue")

    def _pageImmobile(self):
        """The page's size once it has stayed the same for a moment: the window takes its new size, and the toolbar
        its place, a little after the driver has answered."""
        avant = None
        limite = time.monotonic() + 5
        while True:
            taille = tuple(self.evalue("[innerWidth, innerHeight]"))
            if taille == avant or time.monotonic() > limite:
                return taille
            avant = taille
            time.sleep(0.2)

    def fermer(self):
        try:
            if self.session is not None:
                try:
                    self.commande("DELETE", "")
                except (EchecNavigateur, OSError):
                    pass
        finally:
            for processus in (self.pilote, self.ecran):
                if processus is not None:
                    arrete(processus)
            shutil.rmtree(self.dossier, ignore_errors=True)

    # -- the protocol --------------------------------------------------------------------------------------------

    def _requete(self, methode, chemin, corps=None):
        donnees = None if corps is None else json.dumps(corps).encode()
        requete = urllib.request.Request(f"http://127.0.0.1:{self.port}{chemin}", data=donnees, method=methode,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(requete, timeout=120) as r:
                return json.load(r)["value"]
        except urllib.error.HTTPError as e:
            valeur = json.load(e).get("value")
            if "crash" in str(valeur):
                raise PageEcrasee(f"{methode} {chemin} : {valeur}{self._finDuJournal()}") from None
            raise EchecNavigateur(f"{methode} {chemin} : {valeur}") from None

    def _finDuJournal(self, lignes=20):
        """The last lines of the driver's and MiniBrowser's output."""
        with open(self.journal, encoding="utf-8", errors="replace") as f:
            fin = f.read().splitlines()[-lignes:]
        return "\nce que WebKitWebDriver et MiniBrowser ont dit en dernier :\n" + "\n".join(fin)

    def commande(self, methode, chemin, corps=None):
        return self._requete(methode, f"/session/{self.session}{chemin}", corps)

    def litConsole(self):
        self.console += [tuple(e) for e in self.evalue("window.nombrillonConsole?.splice(0) ?? []")]

    def evalue(self, expression):
        # A script, as the other drivers take it: its value is its last statement's.
        return self.commande("POST", "/execute/sync", {"script": "return eval(arguments[0]);", "args": [expression]})

    def va(self, adresse):
        self.litConsole()
        self.commande("POST", "/url", {"url": adresse})

    def recharge(self):
        self.litConsole()
        self.commande("POST", "/refresh", {})

    def image(self, x=None, y=None, largeur=None, hauteur=None):
        # The screenshot may show an older frame than the page's: two frames drawn first.
        self.commande("POST", "/execute/async", {"script": "const fin = arguments[0]; "
                                                 "requestAnimationFrame(() => requestAnimationFrame(fin));",
                                                 "args": []})
        image = Image.open(io.BytesIO(base64.b64decode(self.commande("GET", "/screenshot")))).convert("RGB")
        if x is None:
            return image
        e = self.echelle
        return image.crop((round(x * e), round(y * e), round((x + largeur) * e), round((y + hauteur) * e)))

    def _actions(self, sources):
        self.commande("POST", "/actions", {"actions": sources})
        self.commande("DELETE", "/actions")
