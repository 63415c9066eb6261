# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page as a class reaches it, in Debian's headless Chromium (see navigateur.py): installable (its manifest
and icons), served precompressed, working with no network after a first visit, running a new version at the next
visit once one is served (never a mix of two), starting where a proxy sends the .wasm with another content type, and
started again and again on a busy machine without a page exception.

Usage: /usr/bin/python3 service.py PATH/TO/FOLDER
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "atspi"))
sys.path.insert(0, os.path.join(ICI, "..", "fenetres"))

from chromium import EchecNavigateur  # noqa: E402
from exercice import enonce, exercice, verifie  # noqa: E402
from page import aLaTaille, pageServie  # noqa: E402
from pilote import EchecPilote, joue  # noqa: E402
from serveur import Serveur  # noqa: E402

# How many times the page is started on a busy machine. Qt 6.8.2's accessibility once threw on about one start in
# ten there: thirty starts find such a fault nineteen times in twenty.
DEPARTS_CHARGES = 30

# Whether a service worker controls the page's address, asked without waiting for one that may never come.
SERVICE_ACTIF_JS = """
navigator.serviceWorker.getRegistration().then((r) => r?.active?.state === 'activated')
"""

VERSION_JS = "document.querySelector('script[src^=\"nombrillon.js\"]').getAttribute('src').split('v=')[1]"


def version(dossier):
    with open(os.path.join(dossier, "nombrillon.html"), encoding="utf-8") as f:
        return re.search(r'nombrillon\.js\?v=([0-9a-f]+)"', f.read()).group(1)


def installable(dossier, serveur):
    """The manifest, with its French name, its standalone display and its icons up to 512 pixels, each file beside
    its .gz and .br, and the server sending Brotli to a browser that takes it."""
    with open(os.path.join(dossier, "nombrillon.webmanifest"), encoding="utf-8") as f:
        manifeste = json.load(f)
    verifie(manifeste["name"] == "Nombrillon" and manifeste["lang"] == "fr" and manifeste["display"] == "standalone",
            f"le manifeste : {manifeste}")
    tailles = {i["sizes"] for i in manifeste["icons"]}
    verifie({"192x192", "512x512"} <= tailles, f"les icônes du manifeste : {tailles}")
    for icone in manifeste["icons"]:
        verifie(os.path.isfile(os.path.join(dossier, icone["src"].split("?")[0])), f"l'icône {icone['src']} manque")
    for nom in os.listdir(dossier):
        if not nom.endswith((".gz", ".br")):
            for suffixe in (".gz", ".br"):
                verifie(os.path.isfile(os.path.join(dossier, nom + suffixe)), f"{nom}{suffixe} manque")
    requete = urllib.request.Request(serveur.adresse + f"nombrillon.wasm?v={version(dossier)}",
                                     headers={"Accept-Encoding": "gzip, br"})
    with urllib.request.urlopen(requete, timeout=30) as reponse:
        entetes = {k.lower(): v for k, v in reponse.headers.items()}
    verifie(entetes.get("content-encoding") == "br" and entetes.get("content-type") == "application/wasm"
            and "immutable" in entetes.get("cache-control", ""), f"la réponse du serveur pour le .wasm : {entetes}")


def horsLigne(dossier):
    """A first visit, then the server stopped: the page reloads from what the service worker kept, a whole exercise
    is played, and the page at another address of the same folder opens too."""
    with pageServie(dossier) as (serveur, n, p):
        p.ouvre()
        p.attends(lambda: n.evalue(SERVICE_ACTIF_JS), "le service worker actif")
        serveur.fermer()
        debut = len(n.console)
        n.recharge()
        p.attendsFenetre()
        exercice(p, None)
        verifie(not p.exceptions(debut), f"hors ligne : exceptions dans la page : {p.exceptions(debut)}")
        p.ouvre("?zoom=200")
        p.zoom = 2.0
        aLaTaille(p, "hors ligne, ?zoom=200")


def nouvelleVersion(dossier):
    """A first visit on one version; the same folder then served as a new one: the next visit runs the new one, its
    files all named with it, and the service worker keeps the new version's files alone."""
    with tempfile.TemporaryDirectory(prefix="nombrillon-version-") as travail:
        ancienne, nouvelle = version(dossier), "0123456789ab"
        copie = os.path.join(travail, "page")
        shutil.copytree(dossier, copie)
        with pageServie(copie) as (serveur, n, p):
            p.ouvre()
            p.attends(lambda: n.evalue("caches.keys().then((c) => c.join())") == f"nombrillon-{ancienne}",
                      "les fichiers de la première version gardés")
            # The new version: the same program under another version's names.
            for nom in ("nombrillon.html", "nombrillon-sw.js", "nombrillon.webmanifest"):
                chemin = os.path.join(copie, nom)
                with open(chemin, encoding="utf-8") as f:
                    texte = f.read().replace(ancienne, nouvelle)
                with open(chemin, "w", encoding="utf-8") as f:
                    f.write(texte)
                for suffixe in (".gz", ".br"):
                    if os.path.exists(chemin + suffixe):
                        os.remove(chemin + suffixe)
            n.recus.clear()
            debut = p.ouvre()
            verifie(n.evalue(VERSION_JS) == nouvelle, f"la visite suivante tourne en {n.evalue(VERSION_JS)}")
            anciennes = [a for a in n.recus if f"v={ancienne}" in a]
            verifie(not anciennes, f"la nouvelle version a chargé des fichiers de l'ancienne : {anciennes}")
            for fichier in ("nombrillon.js", "qtloader.js", "nombrillon.wasm"):
                verifie(any(f"/{fichier}?v={nouvelle}" in a for a in n.recus),
                        f"{fichier} n'est pas venu sous le nom de la nouvelle version : "
                        f"{sorted(a for a in n.recus if a.startswith(serveur.adresse))}")
            enonce(p)
            p.attends(lambda: n.evalue("caches.keys().then((c) => c.join())") == f"nombrillon-{nouvelle}",
                      "les fichiers de la nouvelle version seuls gardés")
            verifie(not p.exceptions(debut), f"nouvelle version : {p.exceptions(debut)}")


def typeChange(dossier):
    """Served by a proxy that changes the .wasm's content type: the page still starts (emscripten then reads the
    whole file before compiling it)."""
    with pageServie(dossier, type_wasm="application/octet-stream") as (_, n, p):
        debut = p.ouvre()
        enonce(p)
        verifie(not p.exceptions(debut), f"avec un autre type pour le .wasm : {p.exceptions(debut)}")


def sousCharge(dossier):
    """The page started again and again while every core is kept busy, as on a slow Chromebook: each time the
    statement is read through what the page tells a screen reader, and no exception is thrown."""
    with pageServie(dossier) as (_, n, p):
        occupants = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count() or 2)]
        try:
            for fois in range(1, DEPARTS_CHARGES + 1):
                debut = p.ouvre()
                enonce(p)
                time.sleep(0.3)
                verifie(not p.exceptions(debut), f"départ {fois} sous charge : {p.exceptions(debut)}")
        finally:
            for o in occupants:
                o.kill()
                o.wait()


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("dossier")
    options = arguments.parse_args()
    dossier = options.dossier

    def tout():
        try:
            serveur = Serveur(dossier)
            try:
                installable(dossier, serveur)
            finally:
                serveur.fermer()
            horsLigne(dossier)
            nouvelleVersion(dossier)
            typeChange(dossier)
            sousCharge(dossier)
        except EchecNavigateur as e:
            raise EchecPilote(str(e)) from None
    joue(tout)
    print(f"la page : installable, hors ligne, nouvelle version, autre type de .wasm, {DEPARTS_CHARGES} départs sous "
          "charge")


if __name__ == "__main__":
    main()
