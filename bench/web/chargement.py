# SPDX-License-Identifier: GPL-3.0-or-later
"""How long the web page takes to show the exercise, and how much a browser downloads for it.

The page is served on 127.0.0.1 and opened in Debian's headless Chromium at 1366 x 768; the time runs from the
navigation to the exercise window's first frame on the screen (« Nouvelle consigne » drawn). A first visit starts
with an empty browser profile; a return visit reloads the page, whose files the browser then has in its cache.
Run by scripts/web mesure; it measures, it does not judge.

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
from navigateur import TITRE, Page  # noqa: E402
from serveur import Serveur  # noqa: E402


def premiereImage(p, debut):
    """Seconds from debut until « Nouvelle consigne » is drawn in the exercise window."""
    def dessine():
        if p.client(TITRE) is None:
            return False
        return min(v for ligne in p.image(DEMAR) for v in ligne) < 100
    p.attends(dessine, "la première image de l'exercice")
    return time.monotonic() - debut


def mesure(serveur, fois):
    premieres, retours = [], []
    for _ in range(fois):
        n = Chromium(1366, 768)
        try:
            p = Page(n, serveur.adresse, None)
            debut = time.monotonic()
            n.va(serveur.adresse + "nombrillon.html")
            premieres.append(premiereImage(p, debut))
            debut = time.monotonic()
            n.recharge()
            retours.append(premiereImage(p, debut))
        finally:
            n.fermer()
    return premieres, retours


def tailles(dossier):
    lignes = []
    for nom in sorted(os.listdir(dossier)):
        with open(os.path.join(dossier, nom), "rb") as f:
            contenu = f.read()
        lignes.append((nom, len(contenu), len(gzip.compress(contenu, 9))))
    return lignes


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--fois", type=int, default=5)
    arguments.add_argument("dossier")
    options = arguments.parse_args()

    print("Fichiers de la page (octets ; gzip -9, comme un serveur qui compresse les envoie) :")
    lignes = tailles(options.dossier)
    for nom, brut, comprime in lignes:
        print(f"  {nom:28} {brut:>11,} {comprime:>11,}".replace(",", " "))
    print(f"  {'total':28} {sum(l[1] for l in lignes):>11,} {sum(l[2] for l in lignes):>11,}".replace(",", " "))

    serveur = Serveur(options.dossier)
    try:
        premieres, retours = mesure(serveur, options.fois)
    finally:
        serveur.fermer()
    for nom, series in (("première visite", premieres), ("visite suivante", retours)):
        print(f"Jusqu'à l'exercice affiché, {nom} : médiane {statistics.median(series):.2f} s "
              f"(de {min(series):.2f} à {max(series):.2f} s, {len(series)} fois)")


if __name__ == "__main__":
    main()
