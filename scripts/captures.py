# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a few steps of an exercise on the real program and photographs its windows for docs/:
on a private X server with a window manager (so that the exercise window really opens
maximised), once per screen size, driven through the accessibility bus like the AT-SPI test.

Usage: /usr/bin/python3 captures.py PATH/TO/nombrillon DOCS_FOLDER [SESSION]
Needs xvfb, dbus, at-spi2-core, python3-pyatspi, openbox, x11-utils and imagemagick.
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "atspi"))

from bureau import attendsQue  # noqa: E402
from parcours import (BRAVO, INSTRUCTION, LOCALE, champsConclusion, champsLigne,  # noqa: E402
                      divisions, dixSurQuatre, ecritDivisions, lisFraction, remplis, titreAttendu,
                      verifie, verifieMessage)
from pilote import (BOUTON, ETIQUETTE, MESSAGE, NOMS, EchecPilote, Pilote, cadre,  # noqa: E402
                    roleDe)

# Blank pixels kept around the controls of a partial picture: enough for a message box's title bar.
MARGE = 24

# One session a screen: (Xvfb screen, zoom, {picture: file in docs/}).
SEANCES = (
    ("1366x768x24", "100", {"consigne": "consigne.png", "ligne": "ligne.png", "bravo": "bravo.png",
                            "calculette": "calculette.png"}),
    ("1920x1080x24", "100", {"exercice": "exercice-1920.png"}),
    ("1920x1080x24", "ajuster", {"exercice": "exercice-ajuste-1920.png"}),
    ("1366x768x24", "200", {"exercice": "exercice-200-1366.png", "calculette": "calculette-200.png"}),
)


def cadreX(bureau, titre):
    """The X id of the window manager's frame around the shown window captioned titre."""
    arbre = subprocess.run(["xwininfo", "-root", "-tree"], env=bureau.environnement(),
                           capture_output=True, text=True, timeout=30, check=True).stdout
    # The root's children are indented by five blanks; the frames hold the program's windows.
    cadre = None
    for ligne in arbre.splitlines():
        retrait = len(ligne) - len(ligne.lstrip(" "))
        if retrait == 5 and ligne.strip().startswith("0x"):
            cadre = ligne.split()[0]
        elif retrait > 5 and cadre and f' "{titre}": (' in ligne and _visible(bureau, cadre):
            return cadre
    return None


def _visible(bureau, identifiant):
    sortie = subprocess.run(["xwininfo", "-id", identifiant], env=bureau.environnement(),
                            capture_output=True, text=True, timeout=30, check=False).stdout
    return "IsViewable" in sortie


def _importe(bureau, identifiant, chemin, zone=None):
    # Read from the screen, with what lies over the window (a message box); no date chunks: a
    # picture that did not change gives the same file.
    recadrage = ["-crop", zone, "+repage"] if zone else []
    subprocess.run(["import", "-screen", "-window", identifiant, *recadrage, "-strip",
                    "-define", "png:exclude-chunks=date,time", chemin],
                   env=bureau.environnement(), capture_output=True, timeout=30, check=True)


def _couleurs(chemin):
    return int(subprocess.run(["identify", "-format", "%k", chemin], capture_output=True, text=True,
                              timeout=30, check=True).stdout)


def attendsPeinture(p, titre):
    """Waits until the window captioned titre and its frame are painted: a window that has just
    appeared is one black rectangle for a moment."""
    identifiant = p.attends(lambda: cadreX(p.bureau, titre), f"la fenêtre X {titre!r}",
                            messageAttendu=True)
    dossier = tempfile.mkdtemp(prefix="capture-")
    image = os.path.join(dossier, "essai.png")
    try:
        def peinte():
            _importe(p.bureau, identifiant, image)
            return _couleurs(image) > 2
        p.attends(peinte, f"la peinture de {titre!r}", messageAttendu=True)
    finally:
        shutil.rmtree(dossier, ignore_errors=True)
    return identifiant


def _stable(prends, chemin):
    """Takes pictures with prends(file) until two in a row agree, and keeps the last as chemin."""
    dossier = tempfile.mkdtemp(prefix="capture-")
    try:
        precedente = None
        for essai in range(20):
            image = os.path.join(dossier, f"{essai}.png")
            prends(image)
            if precedente and filecmp.cmp(precedente, image, shallow=False):
                break
            precedente = image
        shutil.move(image, chemin)
    finally:
        shutil.rmtree(dossier, ignore_errors=True)
    print(f"  {chemin}", flush=True)


def photographie(p, titre, chemin, devant=None):
    """Saves the window captioned titre, with its frame, once it is painted (and the window
    captioned devant, shown over it) and two pictures in a row agree."""
    if devant:
        attendsPeinture(p, devant)
    identifiant = attendsPeinture(p, titre)
    _stable(lambda image: _importe(p.bureau, identifiant, image), chemin)


def photographieZone(p, titre, noeuds, chemin, devant=None):
    """Saves the part of the screen that holds the given controls, with a margin, once the window
    captioned titre (and the window captioned devant, shown over it) is painted."""
    if devant:
        attendsPeinture(p, devant)
    attendsPeinture(p, titre)
    cadres = [cadre(n) for n in noeuds]
    gauche = max(0, min(c.x for c in cadres) - MARGE)
    haut = max(0, min(c.y for c in cadres) - MARGE)
    droite = max(c.x + c.width for c in cadres) + MARGE
    bas = max(c.y + c.height for c in cadres) + MARGE
    zone = f"{droite - gauche}x{bas - haut}+{gauche}+{haut}"
    _stable(lambda image: _importe(p.bureau, "root", image, zone), chemin)


def boiteOuverte(p):
    return next((w for w in p.application if w is not None and roleDe(w) == MESSAGE), None)


def seance(executable, ecran, zoom, photos, docs):
    """One exercise up to "Bravo !" and 10 : 4 at the calculator, with the pictures asked for."""
    titreBoites = titreAttendu(executable)

    def prends(p, quoi, titre, devant=None):
        if quoi in photos:
            photographie(p, titre, os.path.join(docs, photos[quoi]), devant)

    def prendsZone(p, quoi, noeuds, devant=None):
        """A part of the exercise window; noeuds() gives the controls to show."""
        if quoi in photos:
            photographieZone(p, NOMS["fenetre"], noeuds(), os.path.join(docs, photos[quoi]), devant)

    with Pilote(executable, LOCALE, ecran=ecran, fenetres=True, arguments=["--zoom", zoom]) as p:
        fenetre = p.fenetre(NOMS["fenetre"])
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]))
        n, d = lisFraction(p, fenetre)
        print(f"{ecran} à {zoom} : fraction {n}/{d}", flush=True)

        def enonce():
            # The fraction bar, a label of underscores, is longer than the numbers.
            barre = p.tous(fenetre, lambda x: roleDe(x) == ETIQUETTE
                           and set(x.name or "") == {"_"}, affichesSeulement=True)
            return [p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]), chercher, *barre,
                    p.trouve(fenetre, ETIQUETTE, str(n)), p.trouve(fenetre, ETIQUETTE, str(d))]
        chercher = p.trouve(fenetre, BOUTON, NOMS["chercherPgcd"])
        prendsZone(p, "consigne", enonce)

        # Windows that open are clicked for, as the pupil does: the window manager raises a new
        # window only when it follows the user's latest input, which the "Press" action is not.
        p.clique(chercher)
        verifieMessage(p, titreBoites, INSTRUCTION)

        lignes = divisions(n, d)

        def premiereLigne(i):
            if i == 1:
                suite = p.trouve(fenetre, BOUTON, NOMS["suite"].format(ligne=2))
                prendsZone(p, "ligne", lambda: [*champsLigne(p, fenetre, 1),
                                                *champsLigne(p, fenetre, 2), suite])
        ecritDivisions(p, fenetre, lignes, premiereLigne)

        pgcd = lignes[-1][1]
        conclusion = champsConclusion(p, fenetre)
        remplis(p, conclusion, (pgcd, f"{n // pgcd}x{pgcd}", f"{pgcd}x{d // pgcd}", n // pgcd,
                                d // pgcd))
        valider = p.trouve(fenetre, BOUTON, NOMS["valider"])
        p.clique(valider)
        p.attends(lambda: (b := boiteOuverte(p)) and p.texteMessage(b), "le message",
                  messageAttendu=True)
        prendsZone(p, "bravo", lambda: [*champsLigne(p, fenetre, 1), *conclusion, valider,
                                        boiteOuverte(p)], devant=titreBoites)
        verifieMessage(p, titreBoites, BRAVO)
        prends(p, "exercice", NOMS["fenetre"])

        p.clique(p.trouve(fenetre, BOUTON, NOMS["boutonCalculette"]))
        calculette = dixSurQuatre(p)
        # Every operator is back once the result is shown.
        p.trouve(calculette, BOUTON, NOMS["multiplier"])
        prends(p, "calculette", NOMS["fenetreCalculette"])

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["quitter"]))
        verifie(p.finDuProgramme() == 0, "le programme ne finit pas normalement")


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    executable, docs = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    if len(sys.argv) == 3:
        # pyatspi stays bound to the first desktop it met: one process a session.
        os.makedirs(docs, exist_ok=True)
        print(f"locale {LOCALE}", flush=True)
        for i in range(len(SEANCES)):
            if subprocess.run([sys.executable, os.path.abspath(__file__), executable, docs, str(i)],
                              check=False).returncode != 0:
                sys.exit(1)
        return
    ecran, zoom, photos = SEANCES[int(sys.argv[3])]
    try:
        seance(executable, ecran, zoom, photos, docs)
    except EchecPilote as e:
        print(f"ÉCHEC : {e}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
