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

from parcours import (BRAVO, INSTRUCTION, LOCALE, champsConclusion, divisions,  # noqa: E402
                      dixSurQuatre, ecritDivisions, lisFraction, remplis, titreAttendu, verifie,
                      verifieMessage)
from pilote import BOUTON, MESSAGE, NOMS, EchecPilote, Pilote  # noqa: E402

# One session a screen: (Xvfb screen, Qt scale factor or None, {picture: file in docs/}).
SEANCES = (
    ("1366x768x24", None, {"message": "message.png", "exercice": "exercice.png",
                           "calculette": "calculette.png"}),
    ("1920x1080x24", None, {"exercice": "exercice-1920.png"}),
    ("2732x1536x24", "2", {"exercice": "exercice-x2.png"}),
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


def _importe(bureau, identifiant, chemin):
    # Read from the screen, with what lies over the window (a message box); no date chunks: a
    # picture that did not change gives the same file.
    subprocess.run(["import", "-screen", "-window", identifiant, "-strip",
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


def photographie(p, titre, chemin, devant=None):
    """Saves the window captioned titre, with its frame, once it is painted (and the window
    captioned devant, shown over it) and two pictures in a row agree."""
    if devant:
        attendsPeinture(p, devant)
    identifiant = attendsPeinture(p, titre)
    dossier = tempfile.mkdtemp(prefix="capture-")
    try:
        precedente = None
        for essai in range(20):
            image = os.path.join(dossier, f"{essai}.png")
            _importe(p.bureau, identifiant, image)
            if precedente and filecmp.cmp(precedente, image, shallow=False):
                break
            precedente = image
        shutil.move(image, chemin)
    finally:
        shutil.rmtree(dossier, ignore_errors=True)
    print(f"  {chemin}", flush=True)


def boiteOuverte(p):
    return next((w for w in p.application if w is not None and w.getRoleName() == MESSAGE), None)


def seance(executable, ecran, echelle, photos, docs):
    """One exercise up to "Bravo !" and 10 : 4 at the calculator, with the pictures asked for."""
    titreBoites = titreAttendu(executable)

    def prends(p, quoi, titre, devant=None):
        if quoi in photos:
            photographie(p, titre, os.path.join(docs, photos[quoi]), devant)

    environnement = {"QT_SCALE_FACTOR": echelle} if echelle else {}
    with Pilote(executable, LOCALE, ecran=ecran, fenetres=True,
                environnement=environnement) as p:
        fenetre = p.fenetre(NOMS["fenetre"])
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]))
        n, d = lisFraction(p, fenetre)
        print(f"{ecran}{' ×' + echelle if echelle else ''} : fraction {n}/{d}", flush=True)

        # Windows that open are clicked for, as the pupil does: the window manager raises a new
        # window only when it follows the user's latest input, which the "Press" action is not.
        p.clique(p.trouve(fenetre, BOUTON, NOMS["chercherPgcd"]))
        if "message" in photos:
            p.attends(lambda: (b := boiteOuverte(p)) and p.texteMessage(b), "le message",
                      messageAttendu=True)
            prends(p, "message", NOMS["fenetre"], devant=titreBoites)
        verifieMessage(p, titreBoites, INSTRUCTION)

        lignes = divisions(n, d)
        ecritDivisions(p, fenetre, lignes)

        pgcd = lignes[-1][1]
        conclusion = champsConclusion(p, fenetre)
        remplis(p, conclusion, (pgcd, f"{n // pgcd}x{pgcd}", f"{pgcd}x{d // pgcd}", n // pgcd,
                                d // pgcd))
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["valider"]))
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
    ecran, echelle, photos = SEANCES[int(sys.argv[3])]
    try:
        seance(executable, ecran, echelle, photos, docs)
    except EchecPilote as e:
        print(f"ÉCHEC : {e}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
