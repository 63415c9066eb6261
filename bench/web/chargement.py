# SPDX-License-Identifier: GPL-3.0-or-later
"""What a browser downloads for the web page, and how long the page takes to show the exercise: on a first visit
over a school's link, on a return visit, and with no network at all.

The page's folder is served on 127.0.0.1 as a school's server set up with the README's lines serves it (each file's
precompressed copy, gzip or Brotli, to a browser that accepts it) and opened in Debian's headless Chromium at
1366 x 768, the network held to a school's link by Chromium's own emulation (20 Mbit/s, 20 ms). A first visit starts
with an empty browser profile; a return visit reloads the page, whose files the browser and the page's service worker
then have; an offline visit reloads it with the server stopped. Each time is from the navigation to the loading text
on the screen (the page's first contentful paint) and to the exercise window's first frame (« Nouvelle consigne »
drawn); the bytes are those that crossed the network, as Chromium counts them. Run by scripts/web mesure; it
measures, it does not judge.

Usage: /usr/bin/python3 chargement.py [--fois N] PATH/TO/FOLDER
"""

import argparse
import gzip
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True
ICI = os.path.dirname(os.path.abspath(__file__))
for dossier in ("web", "atspi", "fenetres"):
    sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", dossier))

from chromium import Chromium  # noqa: E402
from exercice import DEMAR  # noqa: E402
from page import TITRE, Page  # noqa: E402
from serveur import Serveur  # noqa: E402

# A school's link shared by nobody: 20 Mbit/s each way, 20 ms away.
DEBIT = 20_000_000 // 8
LATENCE = 20


def premiereImage(p, debut):
    """Seconds from debut until « Nouvelle consigne » is drawn in the exercise window."""
    def dessine():
        if p.client(TITRE) is None:
            return False
        return min(v for ligne in p.image(DEMAR) for v in ligne) < 100
    p.attends(dessine, "la première image de l'exercice")
    return time.monotonic() - debut


def texteDeChargement(n):
    """Seconds from the navigation to the page's first contentful paint: its loading text."""
    return n.evalue("performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? -1") / 1000


def visites(dossier, compression):
    """One first visit, one return visit and one offline visit in a new browser: (seconds to the loading text,
    seconds to the exercise, bytes received) for each."""
    serveur = Serveur(dossier, compressions=(compression,))
    n = Chromium(1366, 768)
    try:
        n.reseau(DEBIT, LATENCE)
        p = Page(n, serveur.adresse)
        mesures = []
        for sorte in ("première", "retour", "hors ligne"):
            if sorte == "hors ligne":
                serveur.fermer()
            n.recus.clear()
            debut = time.monotonic()
            if sorte == "première":
                n.va(serveur.adresse + "nombrillon.html")
            else:
                n.recharge()
            exercice = premiereImage(p, debut)
            mesures.append((texteDeChargement(n), exercice, sum(n.recus.values())))
            if sorte == "première":
                # The service worker keeps this version's files once the page has loaded.
                p.attends(lambda: n.evalue("navigator.serviceWorker.getRegistration().then((r) => !!r?.active)"),
                          "le service worker")
        return mesures
    finally:
        n.fermer()
        serveur.fermer()


def tailles(dossier):
    lignes = []
    for nom in sorted(os.listdir(dossier)):
        if nom.endswith((".gz", ".br")):
            continue
        chemin = os.path.join(dossier, nom)
        copies = []
        for suffixe, compresse in ((".gz", lambda c: gzip.compress(c, 9)), (".br", None)):
            if os.path.isfile(chemin + suffixe):
                copies.append(os.path.getsize(chemin + suffixe))
            else:
                with open(chemin, "rb") as f:
                    copies.append(len(compresse(f.read())) if compresse else 0)
        lignes.append((nom, os.path.getsize(chemin), *copies))
    return lignes


def nombre(n):
    return f"{n:,}".replace(",", " ")


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--fois", type=int, default=3)
    arguments.add_argument("dossier")
    options = arguments.parse_args()

    print("Fichiers de la page (octets : tels quels, leur copie .gz, leur copie .br) :")
    lignes = tailles(options.dossier)
    for nom, *mesures in lignes:
        print(f"  {nom:28}" + "".join(f" {nombre(m):>12}" for m in mesures))
    print(f"  {'total':28}" + "".join(f" {nombre(sum(l[i] for l in lignes)):>12}" for i in (1, 2, 3)))
    programme = [l for l in lignes if l[0] in ("nombrillon.wasm", "nombrillon.js")]
    print(f"  nombrillon.wasm + nombrillon.js : {nombre(sum(l[2] for l in programme))} en gzip, "
          f"{nombre(sum(l[3] for l in programme))} en Brotli")

    print(f"Chromium sans en-tête, réseau limité à {DEBIT * 8 / 1e6:g} Mbit/s et {LATENCE} ms ; médianes de "
          f"{options.fois} navigateurs neufs :")
    for compression in ("gzip", "br"):
        series = [visites(options.dossier, compression) for _ in range(options.fois)]
        for i, sorte in enumerate(("première visite", "visite suivante", "visite hors ligne")):
            texte, exercice, octets = (statistics.median(s[i][k] for s in series) for k in range(3))
            print(f"  {compression:4} {sorte:17} : texte de chargement {texte:.2f} s, exercice {exercice:.2f} s, "
                  f"{nombre(round(octets))} octets reçus")


if __name__ == "__main__":
    main()
