# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's Chromium, headless, driven over its DevTools protocol.

Chromium gets a profile of its own (the page's local storage lives there, so a reload keeps it) and a French
language, as a school's browser has. Input goes through Input.dispatchMouseEvent and Input.dispatchKeyEvent: the
page gets the same events as from a real mouse and keyboard.
"""

import base64
import io
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket
from PIL import Image

CHROMIUM = "/usr/bin/chromium"


class EchecNavigateur(AssertionError):
    pass


# Keys by xdotool's names, as the drivers of the desktop tests write them: (key, code, Windows key code).
TOUCHES = {
    "Tab": ("Tab", "Tab", 9), "Return": ("Enter", "Enter", 13), "BackSpace": ("Backspace", "Backspace", 8),
    "space": (" ", "Space", 32), "plus": ("+", "NumpadAdd", 107), "a": ("a", "KeyA", 65),
}
MODIFICATEURS = {"ctrl": ("Control", "ControlLeft", 17, 2), "shift": ("Shift", "ShiftLeft", 16, 8)}


def _codeCaractere(c):
    """A printable character as a French keyboard's key would send it."""
    if c.isdigit():
        return f"Digit{c}", ord(c)
    if c.isalpha() and c.isascii():
        return f"Key{c.upper()}", ord(c.upper())
    return {",": ("Comma", 188), ".": ("Period", 190), " ": ("Space", 32)}.get(c, ("", 0))


class Chromium:
    """One headless Chromium with one page, of width x height CSS pixels."""

    def __init__(self, largeur=1366, hauteur=768):
        self.profil = tempfile.mkdtemp(prefix="nombrillon-chromium-")
        self.processus = subprocess.Popen(
            [CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--lang=fr-FR", "--no-first-run",
             "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
             f"--user-data-dir={self.profil}", "--remote-debugging-port=0", f"--window-size={largeur},{hauteur}",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env={**os.environ, "LANGUAGE": "fr", "LANG": "fr_FR.UTF-8"})
        port = self._portDevTools()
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
        self.taille(largeur, hauteur)

    def _portDevTools(self):
        lignes = []
        limite = time.monotonic() + 60
        while time.monotonic() < limite:
            ligne = self.processus.stderr.readline().decode(errors="replace")
            if not ligne and self.processus.poll() is not None:
                break
            lignes.append(ligne)
            m = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", ligne)
            if m:
                # The rest of its output is not read again: a thread drains it so that Chromium never blocks.
                threading.Thread(target=self.processus.stderr.read, daemon=True).start()
                return int(m.group(1))
        raise EchecNavigateur("Chromium n'a pas démarré :\n" + "".join(lignes[-20:]))

    def fermer(self):
        try:
            if self.ws is not None:
                self.ws.close()
        finally:
            self.processus.terminate()
            try:
                self.processus.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.processus.kill()
                self.processus.wait()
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

    def va(self, adresse):
        self.commande("Page.navigate", url=adresse)

    def recharge(self):
        self.commande("Page.reload", ignoreCache=False)

    def image(self, x=None, y=None, largeur=None, hauteur=None):
        """A screenshot of the page, or of a rectangle of it in CSS pixels, as a PIL image."""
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

    def _touche(self, cle, code, virtuel, modificateurs=0, texte=None):
        bas = {"type": "keyDown", "key": cle, "code": code,
               "windowsVirtualKeyCode": virtuel, "modifiers": modificateurs}
        if texte is not None and not modificateurs & 2:
            bas["text"] = texte
        self.commande("Input.dispatchKeyEvent", **bas)
        self.commande("Input.dispatchKeyEvent", type="keyUp", key=cle, code=code, windowsVirtualKeyCode=virtuel,
                      modifiers=modificateurs)

    def touche(self, nom):
        """A key by xdotool's name, with its modifiers: "Tab", "ctrl+a", "ctrl+plus"."""
        *mods, principale = nom.split("+") if nom != "+" else ["+"]
        masque = 0
        for m in mods:
            cle, code, virtuel, bit = MODIFICATEURS[m]
            masque |= bit
            self.commande("Input.dispatchKeyEvent", type="rawKeyDown", key=cle, code=code,
                          windowsVirtualKeyCode=virtuel, modifiers=masque)
        cle, code, virtuel = TOUCHES[principale]
        self._touche(cle, code, virtuel, masque, cle if len(cle) == 1 else ("\r" if cle == "Enter" else None))
        for m in reversed(mods):
            cle, code, virtuel, bit = MODIFICATEURS[m]
            masque &= ~bit
            self.commande("Input.dispatchKeyEvent", type="keyUp", key=cle, code=code, windowsVirtualKeyCode=virtuel,
                          modifiers=masque)

    def tape(self, texte):
        for c in texte:
            code, virtuel = _codeCaractere(c)
            self._touche(c, code, virtuel, 0, c)
