# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's Chromium, headless, driven over its DevTools protocol (see navigateurs.py for what every driver gives).

Chromium gets a profile of its own (the page's local storage lives there, so a reload keeps it) and a French
language, as a school's browser has. Input goes through Input.dispatchMouseEvent, Input.dispatchKeyEvent and, on a
touch screen, Input.dispatchTouchEvent: the page gets the same events as from a real mouse, keyboard or finger.
"""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket
from PIL import Image

from navigateurs import EchecNavigateur, arrete, attendsLigne
from touches import MODIFICATEURS, caractere, decompose

CHROMIUM = "/usr/bin/chromium"

# What an iPad's Safari tells a page: a Mac's user agent and platform, and a touch screen.
AGENT_IPAD = ("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
              "Version/18.5 Safari/605.1.15")


class Chromium:
    """One headless Chromium with one page, of largeur x hauteur CSS pixels at a pixel ratio of echelle."""

    nom = "Chromium"

    def __init__(self, largeur=1366, hauteur=768, echelle=1, tactile=False):
        self.profil = tempfile.mkdtemp(prefix="nombrillon-chromium-")
        self.processus = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--lang=fr-FR", "--no-first-run",
             "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
             f"--user-data-dir={self.profil}", "--remote-debugging-port=0", f"--window-size={largeur},{hauteur}",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            env={**os.environ, "LANGUAGE": "fr", "LANG": "fr_FR.UTF-8"})
        port = int(attendsLigne(self.processus, self.processus.stderr,
                                r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", "Chromium").group(1))
        self.ws = None
        self.console = []
        self._adresses = {}
        # What the page has received from the network, in bytes as they crossed it (compressed), by address.
        self.recus = {}
        self.numero = 0
        limite = time.monotonic() + 30
        while self.ws is None:
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=10) as r:
                pages = [c for c in json.load(r) if c.get("type") == "page"]
            if pages:
                self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60,
                                                      suppress_origin=True)
            elif time.monotonic() > limite:
                raise EchecNavigateur("Chromium n'a pas ouvert de page")
            else:
                time.sleep(0.1)
        self.commande("Runtime.enable")
        self.commande("Page.enable")
        self.commande("Network.enable")
        # Headless, Chromium takes its language from here, not from --lang: navigator.languages, which gives the
        # program its locale.
        agent = self.evalue("navigator.userAgent")
        self.commande("Emulation.setUserAgentOverride", userAgent=agent, acceptLanguage="fr-FR,fr")
        self.commande("Emulation.setLocaleOverride", locale="fr-FR")
        self.echelle = echelle
        self.tactile = tactile
        self.taille(largeur, hauteur, echelle, mobile=tactile)
        if tactile:
            self.commande("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def fermer(self):
        try:
            if self.ws is not None:
                self.ws.close()
        finally:
            arrete(self.processus)
            shutil.rmtree(self.profil, ignore_errors=True)

    # -- the protocol --------------------------------------------------------------------------------------------

    def commande(self, methode, **parametres):
        self.numero += 1
        numero = self.numero
        self.ws.send(json.dumps({"id": numero, "method": methode, "params": parametres}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == numero:
                if "error" in message:
                    raise EchecNavigateur(f"{methode} : {message['error']}")
                return message.get("result", {})
            self._evenement(message)

    def _evenement(self, message):
        methode = message.get("method")
        if methode == "Runtime.consoleAPICalled":
            p = message["params"]
            texte = " ".join(str(a.get("value", a.get("description", ""))) for a in p.get("args", []))
            self.console.append((p.get("type"), texte))
        elif methode == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append(("exception", details.get("exception", {}).get("description", details.get("text"))))
        elif methode == "Network.requestWillBeSent":
            self._adresses[message["params"]["requestId"]] = message["params"]["request"]["url"]
        elif methode == "Network.loadingFinished":
            p = message["params"]
            adresse = self._adresses.pop(p["requestId"], "?")
            self.recus[adresse] = self.recus.get(adresse, 0) + int(p.get("encodedDataLength", 0))

    def litConsole(self):
        self.evalue("0")  # the events that came before its answer

    def evalue(self, expression):
        """The value of a JavaScript expression in the page (awaited when it is a promise)."""
        r = self.commande("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise EchecNavigateur(f"{expression[:60]}… : {r['exceptionDetails']}")
        return r["result"].get("value")

    def reseau(self, octets_par_seconde=-1, latence=0, hors_ligne=False):
        """The network as the page sees it: its download and upload rate (-1: not limited), its latency in ms."""
        self.commande("Network.emulateNetworkConditions", offline=hors_ligne, latency=latence,
                      downloadThroughput=octets_par_seconde, uploadThroughput=octets_par_seconde)

    def taille(self, largeur, hauteur, echelle=1, mobile=False):
        self.commande("Emulation.setDeviceMetricsOverride", width=largeur, height=hauteur,
                      deviceScaleFactor=echelle, mobile=mobile)

    def imiteIpad(self):
        """Tells the page what an iPad's Safari tells it: a Mac, with a touch screen."""
        self.commande("Emulation.setUserAgentOverride", userAgent=AGENT_IPAD, acceptLanguage="fr-FR,fr",
                      platform="MacIntel")

    def va(self, adresse):
        self.commande("Page.navigate", url=adresse)

    def recharge(self):
        self.commande("Page.reload", ignoreCache=False)

    def image(self, x=None, y=None, largeur=None, hauteur=None):
        """A screenshot of the page, or of a rectangle of it in CSS pixels, as a PIL image in device pixels."""
        parametres = {"format": "png"}
        if x is not None:
            parametres["clip"] = {"x": x, "y": y, "width": largeur, "height": hauteur, "scale": 1}
        donnees = self.commande("Page.captureScreenshot", **parametres)["data"]
        return Image.open(io.BytesIO(base64.b64decode(donnees))).convert("RGB")

    # -- the mouse and the keyboard ------------------------------------------------------------------------------

    def clique(self, x, y, bouton="left"):
        self.commande("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for sorte in ("mousePressed", "mouseReleased"):
            self.commande("Input.dispatchMouseEvent", type=sorte, x=x, y=y, button=bouton, clickCount=1)

    def _touche(self, touche, modificateurs=0, texte=None):
        champs = {"key": touche.cle, "code": touche.code, "windowsVirtualKeyCode": touche.virtuel,
                  "modifiers": modificateurs, "location": 3 if touche.pave else 0}
        bas = dict(champs, type="keyDown")
        if texte is not None and not modificateurs & (2 | 4):
            bas["text"] = texte
        self.commande("Input.dispatchKeyEvent", **bas)
        self.commande("Input.dispatchKeyEvent", type="keyUp", **champs)

    def touche(self, nom):
        """A key by name, with its modifiers: "Tab", "ctrl+a", "ctrl+shift+plus" (see touches.py)."""
        mods, principale = decompose(nom)
        masque = 0
        for m in mods:
            cle, code, virtuel, bit, _ = MODIFICATEURS[m]
            masque |= bit
            self.commande("Input.dispatchKeyEvent", type="rawKeyDown", key=cle, code=code,
                          windowsVirtualKeyCode=virtuel, modifiers=masque)
        texte = principale.cle if len(principale.cle) == 1 else ("\r" if principale.cle == "Enter" else None)
        self._touche(principale, masque, texte)
        for m in reversed(mods):
            cle, code, virtuel, bit, _ = MODIFICATEURS[m]
            masque &= ~bit
            self.commande("Input.dispatchKeyEvent", type="keyUp", key=cle, code=code, windowsVirtualKeyCode=virtuel,
                          modifiers=masque)

    def tape(self, texte):
        for c in texte:
            self._touche(caractere(c), 0, c)

    # -- fingers on a touch screen -------------------------------------------------------------------------------

    def effleure(self, x, y):
        for sorte, points in (("touchStart", [{"x": x, "y": y, "radiusX": 5, "radiusY": 5}]), ("touchEnd", [])):
            self.commande("Input.dispatchTouchEvent", type=sorte, touchPoints=points)

    # The long press and the pinch go through the browser's own reading of gestures, as a finger's would: what it
    # does with them (a menu, the page zoomed) is what a tablet's browser does.
    def appuieLongtemps(self, x, y, duree=1.0):
        self.commande("Input.synthesizeTapGesture", x=x, y=y, duration=round(duree * 1000), tapCount=1,
                      gestureSourceType="touch")

    def pince(self, x, y, debut, fin):
        self.commande("Input.synthesizePinchGesture", x=x, y=y, scaleFactor=fin / debut, gestureSourceType="touch")
