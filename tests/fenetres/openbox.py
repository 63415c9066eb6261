# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a pupil's desktop: Xvfb (1366 x 768) with a window manager (openbox by
default; mutter, KWin or xfwm4; or mutter's XWayland, as in a GNOME Wayland session), read
through what the X server and the window manager report. The windows open where they belong,
frame included; the program has one task-bar entry; every message and fault box belongs to the
window it came from, is centred on the screen, shows its whole caption and its OK button and fits
in half the screen's width, whatever its text; long pasted texts are read whole up to the fields'
limit, and a paste beyond it leaves the window busy no longer than one within it. And with no
display at all the program says so in French.

With --zoom, the program starts at that zoom: the boxes stay centred and within the screen, and
the calculator, as many times larger, stays where it belongs unless that would leave the screen.
Under openbox, the zoom keys and the Menu key are pressed as the X server delivers them.

Usage: /usr/bin/python3 openbox.py [--wm openbox|mutter|kwin|xfwm4|mutter-xwayland] [--zoom N]
                                   PATH/TO/nombrillon
A window manager that cannot start here ends the test with code 77 (skipped), saying why.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))

from bureau import GESTIONNAIRES, XWAYLAND  # noqa: E402
from ecranx import AJOUTE, ENLEVE, MAXIMISE, EcranX  # noqa: E402
from parcours import LOCALE, exerciceJusquAuBravo, titreAttendu, verifie  # noqa: E402
import pilote  # noqa: E402
from pilote import BOUTON, CHAMP, NOMS, EchecPilote, Pilote, cadre, joue  # noqa: E402
from sansecran import sansEcran  # noqa: E402

FENETRE = (211, 109, 710, 538)  # the exercise window's restored outer frame
CALCULETTE = (694, 457, 215, 144)  # the calculator's outer frame at 100 %
ECRAN = (1366, 768)
NIVEAUX = (100, 125, 150, 175, 200, 250, 300, 400)  # the zoom levels, in percent
CONVERSION = "' is not a valid floating point value."
# How each window manager closes the calculator, whose title bar asks for no close command (Motif
# functions: move and resize): openbox disregards that and closes it on Alt+F4; mutter and xfwm4
# keep it from their keys but close it when a task bar asks ("demande"); KWin refuses both (None).
FERMETURE = {"openbox": "Alt+F4", "mutter": "demande", "xfwm4": "demande", "kwin": None, XWAYLAND: "demande"}
COUPURE = "\u200b"  # where a box may break a line inside a word: shows nothing


class SousOpenbox:
    """The program under openbox, with its X windows."""

    def __init__(self, p):
        self.p = p
        self.x = EcranX(p.bureau.env["DISPLAY"])
        self.pid = p.programme.pid
        self.encreReference = {}

    def attends(self, condition, quoi, **options):
        return self.p.attends(condition, quoi, messageAttendu=True, **options)

    def fenetreX(self, titre):
        """The program's X window captioned titre, once the window manager shows it."""
        return self.attends(lambda: self.x.client(self.pid, titre), f"la fenêtre {titre!r} sous {self.p.bureau.gestionnaire}")

    def cadreVaut(self, fenetre, attendu, quoi):
        """Waits until the outer frame of fenetre is attendu."""
        try:
            self.attends(lambda: self.x.cadre(fenetre) == attendu, f"le cadre {attendu} de {quoi}",
                         delai=10)
        except EchecPilote:
            raise EchecPilote(f"{quoi} : cadre {self.x.cadre(fenetre)} au lieu de {attendu}") from None

    def encreStable(self, fenetre):
        """The title bar's drawn columns, once two readings a tenth of a second apart agree."""
        lectures = [self.x.encreTitre(fenetre)]

        def stable():
            time.sleep(0.1)
            lectures.append(self.x.encreTitre(fenetre))
            return lectures[-1] == lectures[-2] and lectures[-1]
        return self.attends(stable, "le dessin de la barre de titre", delai=5)

    def uneEntree(self, quand):
        entrees = self.x.entreesTaches(self.pid)
        verifie(len(entrees) == 1, f"{len(entrees)} entrées dans la barre des tâches {quand}: "
                                   f"{[self.x.titre(w) for w in entrees]}")

    def boite(self, parent, texte, quoi):
        """Checks the box that is open, then closes it: returns its text as the pupil reads it."""
        boite = self.attends(lambda: self.x.client(self.pid, genre="DIALOG"), f"la boîte {quoi}")
        verifie(self.x.parent(boite) == parent,
                f"la boîte {quoi} appartient à {self.x.parent(boite)}, pas à sa fenêtre {parent}")
        self.uneEntree(f"avec la boîte {quoi} ouverte")
        self.attends(lambda: self.x.extents(boite) and self.x.active() == boite,
                     f"le cadre de la boîte {quoi}")

        largeur, hauteur = self.x.taille
        def centree():
            x, y, l, h = self.x.cadre(boite)
            return abs(2 * x + l - largeur) <= 2 and abs(2 * y + h - hauteur) <= 2
        try:
            self.attends(centree, f"la boîte {quoi} centrée", delai=5)
        except EchecPilote:
            raise EchecPilote(f"la boîte {quoi} n'est pas centrée : {self.x.cadre(boite)}") from None
        x, y, l, h = self.x.cadre(boite)
        verifie(l <= largeur // 2, f"la boîte {quoi} a {l} pixels de large, plus qu'un demi-écran")
        verifie(x >= 0 and y >= 0 and x + l <= largeur and y + h <= hauteur,
                f"la boîte {quoi} dépasse de l'écran : {(x, y, l, h)}")

        # The caption is whole when the title bar holds as much as that of a wide window with
        # the same caption and buttons: a cut caption is drawn shorter ("nom..." or "...").
        legende = self.x.titre(boite)
        if legende not in self.encreReference:
            large = self.x.copie(boite, 700, 100)
            try:
                self.attends(lambda: self.x.extents(large), "le cadre de la fenêtre de référence")
                self.x.demandeActive(large)
                self.attends(lambda: self.x.extents(large) and self.x.active() == large,
                             "la fenêtre de référence")
                self.encreReference[legende] = self.encreStable(large)
            finally:
                self.x.detruis(large)
        # A compositing window manager draws a title bar a moment after it maps or activates it.
        reference = self.encreReference[legende]
        try:
            self.attends(lambda: self.x.active() == boite and self.x.encreTitre(boite) >= reference - 3,
                         f"la légende entière de la boîte {quoi}", delai=5)
        except EchecPilote:
            raise EchecPilote(f"la boîte {quoi} coupe sa légende {legende!r} ({self.x.encreTitre(boite)} "
                              f"colonnes dessinées au lieu de {reference})") from None

        legendeLue, lu = self.p.message()
        lu = lu.replace(COUPURE, "")
        verifie(legendeLue == legende, f"légende {legendeLue!r} sur le bus, {legende!r} à l'écran")
        if texte is not None:
            verifie(lu == texte, f"la boîte {quoi} dit {lu!r} au lieu de {texte!r}")
        return lu


def colle(b, champ, texte):
    """Puts texte on the clipboard and pastes it into champ with Ctrl+V, as a pupil does. Returns
    the time of the paste."""
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", delete=False, dir=b.p.bureau.dossier) as f:
        f.write(texte)
    # xclip serves the clipboard until the desktop ends.
    b.p.bureau.lance(["xclip", "-selection", "clipboard", "-i", f.name], "xclip")
    b.p.clique(champ)
    b.p.attends(lambda: champ.getState().contains(pilote.pyatspi.STATE_FOCUSED),
                "le focus dans le champ")
    debut = time.monotonic()
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a", "ctrl+v"],
                   env=b.p.bureau.environnement(), check=True, timeout=30)
    return debut


def colleUnFaux(b, fenetre, champ, texte, quoi):
    """Pastes a text that is no number: the fault box must come at once, for a window that froze
    would show it late, and fit the screen. Returns what the box says."""
    debut = colle(b, champ, texte)
    b.attends(lambda: b.x.client(b.pid, genre="DIALOG"), f"la boîte {quoi}", delai=30)
    duree = time.monotonic() - debut
    verifie(duree <= 2, f"la boîte {quoi} vient {duree:.1f} s après le collage")
    return b.boite(fenetre, None, quoi)


def calculetteA(zoom):
    """The calculator's outer frame at that zoom: its place, unless it would leave the screen."""
    x, y, largeur, hauteur = CALCULETTE
    largeur, hauteur = round(largeur * zoom / 100), round(hauteur * zoom / 100)
    return (min(x, ECRAN[0] - largeur), min(y, ECRAN[1] - hauteur), largeur, hauteur)


def touches(p, *noms):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *noms], env=p.bureau.environnement(), check=True,
                   timeout=30)


def clavierDuZoom(p, b, fenetre, principale, zoom):
    """Ctrl++ and Ctrl+0 from the keyboard, and the Menu key on a button, which opens the menu of
    the window's background."""
    demar = p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"])
    p.clique(demar)
    b.attends(lambda: b.x.active() == principale, "la fenêtre de l'exercice active")
    suivant = NIVEAUX[min(NIVEAUX.index(zoom) + 1, len(NIVEAUX) - 1)]
    touches(p, "ctrl+plus")
    b.attends(lambda: abs(cadre(demar).width - 145 * suivant / 100) <= 1,
              f"« Nouvelle consigne » à {suivant} % après Ctrl++")
    touches(p, "ctrl+0")
    b.attends(lambda: cadre(demar).width == 145, "« Nouvelle consigne » à 100 % après Ctrl+0")
    # The pointer away from the button, whose tooltip is another pop-up window.
    subprocess.run(["xdotool", "mousemove", str(ECRAN[0] - 10), str(ECRAN[1] - 10)], env=p.bureau.environnement(),
                   check=True, timeout=30)
    touches(p, "Menu")
    # Four entries and a separator: far higher than a tooltip's one line.
    b.attends(lambda: [m for m in b.x.menus(b.pid) if b.x.fenetre(m).get_geometry().height >= 80],
              "le menu de la taille sur la touche Menu")
    touches(p, "Escape")
    b.attends(lambda: not b.x.menus(b.pid), "le menu refermé par Échap")


def fenetres(executable, gestionnaire, zoom=100):
    titre = titreAttendu(executable)
    probleme = sansEcran(executable)
    verifie(probleme is None, probleme)
    calculetteAttendue = calculetteA(zoom)
    with Pilote(executable, LOCALE, fenetres=gestionnaire, arguments=["--zoom", str(zoom)]) as p:
        b = SousOpenbox(p)
        fenetre = p.fenetre(NOMS["fenetre"])
        principale = b.fenetreX(NOMS["fenetre"])
        b.attends(lambda: set(MAXIMISE) <= b.x.etats(principale), "la fenêtre agrandie")
        b.uneEntree("au démarrage")

        # Restored, the window takes its own bounds, frame included.
        b.x.demandeEtat(principale, ENLEVE, *MAXIMISE)
        b.cadreVaut(principale, FENETRE, "la fenêtre restaurée")
        b.x.demandeEtat(principale, AJOUTE, *MAXIMISE)
        b.attends(lambda: set(MAXIMISE) <= b.x.etats(principale), "la fenêtre agrandie de nouveau")

        exerciceJusquAuBravo(p, fenetre, lambda texte, quoi: b.boite(principale, texte, quoi))

        # Zoomed once more before the calculator was ever shown, which it follows; at 250 % it
        # would leave the screen at its own place.
        if zoom != 100:
            zoom = NIVEAUX[NIVEAUX.index(zoom) + 1]
            touches(p, "ctrl+plus")
            bouton = p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"])
            b.attends(lambda: abs(cadre(bouton).width - 145 * zoom / 100) <= 1, f"l'exercice à {zoom} %")
            calculetteAttendue = calculetteA(zoom)

        # The calculator: a secondary window of the exercise window, in its own place, brought
        # to the top and active.
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["boutonCalculette"]))
        calculette = b.fenetreX(NOMS["fenetreCalculette"])
        b.cadreVaut(calculette, calculetteAttendue, "la calculette")
        verifie(b.x.parent(calculette) == principale, "la calculette n'appartient pas à l'exercice")
        b.attends(lambda: b.x.active() == calculette, "la calculette active")
        pile = b.x.pile(b.pid)
        verifie(pile.index(calculette) > pile.index(principale), "la calculette est sous l'exercice")
        b.uneEntree("avec la calculette")
        # A title bar with no buttons and no window menu: only moving and resizing are offered.
        verifie(b.x.valeurs(calculette, "_MOTIF_WM_HINTS")[:2] == [1, 2 | 4],
                f"indications Motif de la calculette : {b.x.valeurs(calculette, '_MOTIF_WM_HINTS')}")

        # The system's close command hides it; the picture button brings it back where it was.
        fermeture = FERMETURE[gestionnaire]
        if fermeture == "Alt+F4":
            subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], env=p.bureau.environnement(),
                           check=True, timeout=30)
        else:
            b.x.demandeFermeture(calculette)
        if fermeture is None:
            time.sleep(1)
            verifie(b.x.montree(calculette), f"{gestionnaire} a fermé la calculette, qui ne l'offre pas")
        else:
            b.attends(lambda: not b.x.montree(calculette), f"la calculette cachée par {fermeture}")
        verifie(p.programme.poll() is None, "la fermeture de la calculette a fini le programme")
        if fermeture is not None:
            p.appuie(p.trouve(fenetre, BOUTON, NOMS["boutonCalculette"]))
            # Qt makes a new X window for a window that was closed.
            calculette = b.fenetreX(NOMS["fenetreCalculette"])
            b.cadreVaut(calculette, calculetteAttendue, "la calculette de retour")
            verifie(b.x.parent(calculette) == principale, "la calculette revenue n'appartient plus à l'exercice")

        # Fault boxes of the calculator: a short one, then long pasted texts.
        calc = p.fenetre(NOMS["fenetreCalculette"])
        p.appuie(p.trouve(calc, BOUTON, NOMS["diviser"]))
        p.appuie(p.trouve(calc, BOUTON, NOMS["egal"]))
        b.boite(calculette, "Invalid floating point operation.", "de la division de 0 par 0")

        champ = p.attends(lambda: next(iter(p.tous(calc, lambda x: x.getRoleName() == CHAMP,
                                                   affichesSeulement=True)), None),
                          "le champ de la calculette")
        hasard = random.Random(1)
        chiffres = "".join(hasard.choice("0123456789") for _ in range(120)) + "x"
        colle(b, champ, chiffres)
        b.boite(calculette, "'" + chiffres + CONVERSION, "d'un texte de 121 caractères sans blanc")
        verifie(p.texte(champ) == chiffres, "le champ ne montre pas le texte collé")

        mots = " ".join("".join(hasard.choice("0123456789") for _ in range(hasard.randint(1, 12)))
                        for _ in range(7000))[:40000]
        # Beyond Qt's usual 32,767 characters: the text is taken whole, and shortened only in
        # the box.
        colle(b, champ, mots)
        lu = b.boite(calculette, None, "d'un texte de 40000 caractères")
        verifie(len(p.texte(champ)) == len(mots),
                f"le champ garde {len(p.texte(champ))} caractères sur {len(mots)}")
        verifie(lu.startswith("'" + mots[:40]) and lu.endswith(mots[-40:] + CONVERSION) and "…" in lu,
                f"la boîte d'un long texte dit {lu[:80]!r}…{lu[-80:]!r}")

        # Beyond the fields' limit: the paste keeps its first million characters, all nines, a
        # number too large to read.
        neufs = "9" * 1000001 + "x"
        lu = colleUnFaux(b, calculette, champ, neufs, "d'un texte de 1000002 caractères")
        verifie(p.texte(champ) == neufs[:1000000],
                f"le champ garde {len(p.texte(champ))} caractères au lieu du premier million")
        verifie(lu.startswith("'" + "9" * 40) and lu.endswith("9" * 40 + CONVERSION) and "…" in lu,
                f"la boîte d'un texte trop long dit {lu[:80]!r}…{lu[-80:]!r}")

        # Tabs, laid out at the label's tab stops.
        tabulations = "1" + "\t" * 1000 + "x"
        lu = colleUnFaux(b, calculette, champ, tabulations, "d'un texte de 1000 tabulations")
        verifie(lu.startswith("'1\t") and lu.endswith("\tx" + CONVERSION) and "…" in lu,
                f"la boîte d'un texte de tabulations dit {lu[:40]!r}…{lu[-60:]!r}")

        if gestionnaire == "openbox":
            clavierDuZoom(p, b, fenetre, principale, zoom)

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["quitter"]))
        code = p.finDuProgramme()
        verifie(code == 0, f"le programme finit avec le code {code}")
        b.x.fermer()


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--wm", default="openbox", choices=sorted(GESTIONNAIRES) + [XWAYLAND])
    arguments.add_argument("--zoom", type=int, default=100, choices=NIVEAUX)
    arguments.add_argument("executable")
    options = arguments.parse_args()
    joue(lambda: fenetres(options.executable, options.wm, options.zoom))
    print(f"fenêtres et boîtes en place sous {options.wm} à {options.zoom} %")


if __name__ == "__main__":
    main()
