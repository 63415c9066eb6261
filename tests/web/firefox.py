# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's Firefox ESR, headless, driven over WebDriver BiDi (see navigateurs.py for what every driver gives).

Firefox gets a profile of its own, in French. On a touch screen, the profile makes the page see one (maxTouchPoints,
touch events, a coarse pointer) and the fingers are W3C pointer actions of the "touch" kind. The console comes from
the log.entryAdded events, page exceptions included.
"""

import base64
import io
import json
import os
import shutil
import subprocess
import tempfile

import websocket
from PIL import Image

from navigateurs import EchecNavigateur, arrete, attendsLigne
from webdriver import PiloteW3C

FIREFOX = "/usr/bin/firefox-esr"

PREFERENCES = {"intl.accept_languages": "fr-FR, fr", "browser.shell.checkDefaultBrowser": False}
# What makes a headless Firefox a touch screen to the page.
PREFERENCES_TACTILES = {"dom.w3c_touch_events.legacy_apis.enabled": True, "dom.maxtouchpoints.testing.value": 5,
                        "ui.primaryPointerCapabilities": 1}


def profil(preferences):
    """A new profile folder with these preferences, which the caller removes."""
    dossier = tempfile.mkdtemp(prefix="nombrillon-firefox-")
    with open(os.path.join(dossier, "user.js"), "w", encoding="utf-8") as f:
        for nom, valeur in preferences.items():
            f.write(f"user_pref({json.dumps(nom)}, {json.dumps(valeur)});\n")
    return dossier


def _valeur(distante):
    """A WebDriver BiDi remote value as Python's."""
    sorte = distante.get("type")
    if sorte in ("undefined", "null"):
        return None
    if sorte == "array":
        return [_valeur(v) for v in distante["value"]]
    if sorte == "object":
        return {k if isinstance(k, str) else _valeur(k): _valeur(v) for k, v in distante["value"]}
    if sorte == "number" and isinstance(distante["value"], str):
        return float(distante["value"].replace("Infinity", "inf"))  # NaN, -0, ±Infinity
    return distante.get("value")


class Firefox(PiloteW3C):
    """One headless Firefox with one tab, of largeur x hauteur CSS pixels at a pixel ratio of echelle."""

    nom = "Firefox"

    def __init__(self, largeur=1366, hauteur=768, echelle=1, tactile=False):
        self.echelle = echelle
        self.tactile = tactile
        self.console = []
        self.numero = 0
        self.profil = profil({**PREFERENCES, **(PREFERENCES_TACTILES if tactile else {})})
        self.processus = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profil, "--remote-debugging-port=0"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env={**os.environ, "LANG": "fr_FR.UTF-8"})
        self.ws = None
        adresse = attendsLigne(self.processus, self.processus.stdout, r"WebDriver BiDi listening on (ws://\S+)",
                               "Firefox").group(1)
        self.ws = websocket.create_connection(adresse + "/session", timeout=60, suppress_origin=True)
        version = self.commande("session.new", capabilities={})["capabilities"]["browserVersion"]
        self.nom = f"Firefox {version}"
        self.commande("session.subscribe", events=["log.entryAdded"])
        self.contexte = self.commande("browsingContext.getTree")["contexts"][0]["context"]
        self.commande("browsingContext.setViewport", context=self.contexte,
                      viewport={"width": largeur, "height": hauteur}, devicePixelRatio=echelle)

    def fermer(self):
        try:
            if self.ws is not None:
                try:
                    self.commande("session.end")
                except (EchecNavigateur, OSError, websocket.WebSocketException):
                    pass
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
                if message.get("type") == "error":
                    raise EchecNavigateur(f"{methode} : {message.get('error')} {message.get('message', '')}")
                return message.get("result", {})
            if message.get("method") == "log.entryAdded":
                entree = message["params"]
                if entree.get("type") == "javascript":
                    self.console.append(("exception", entree.get("text", "")))
                else:
                    sorte = entree.get("method", entree.get("level"))
                    self.console.append(({"warn": "warning"}.get(sorte, sorte), entree.get("text", "")))

    def litConsole(self):
        self.evalue("0")  # the events that came before its answer

    def evalue(self, expression):
        r = self.commande("script.evaluate", expression=expression, target={"context": self.contexte},
                          awaitPromise=True, resultOwnership="none")
        if r.get("type") == "exception":
            raise EchecNavigateur(f"{expression[:60]}… : {r['exceptionDetails'].get('text')}")
        return _valeur(r["result"])

    def va(self, adresse):
        self.commande("browsingContext.navigate", context=self.contexte, url=adresse, wait="interactive")

    def recharge(self):
        self.commande("browsingContext.reload", context=self.contexte, wait="interactive")

    def image(self, x=None, y=None, largeur=None, hauteur=None):
        parametres = {"context": self.contexte, "origin": "viewport"}
        if x is not None:
            parametres["clip"] = {"type": "box", "x": x, "y": y, "width": largeur, "height": hauteur}
        donnees = self.commande("browsingContext.captureScreenshot", **parametres)["data"]
        return Image.open(io.BytesIO(base64.b64decode(donnees))).convert("RGB")

    def _actions(self, sources):
        self.commande("input.performActions", context=self.contexte, actions=sources)
        self.commande("input.releaseActions", context=self.contexte)
