# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page in a real browser: the folder that scripts/web makes, served on 127.0.0.1 and opened in Debian's
Chromium (headless, 1366 x 768, in French), played with real mouse and key events at the layout's coordinates.

The page loads with its title and the exercise window filling it; while a message box is open, clicks and keys on
the window change nothing; a whole exercise is played to « Bravo ! », a wrong row on the way; the calculator opens
and computes 7 : 2 = 3,5; a letter typed in it gives the fault box; ?niveau=facile&fractions=4459/2793,84/120 in the
address gives a whole exercise on 4459/2793, then 84/120, then a fraction drawn at the easy level, and a refused
fraction there gives one line in the browser's console and drawn fractions; Ctrl++ zooms and a reload keeps the zoom
(the browser's local storage); ?zoom=200 in the address opens at 200 %, and a refused value there gives one line in
the browser's console and the normal size; Quitter ends the program and the page says so. Last, on a tablet's screen
(800 x 1280 at a pixel ratio of 2, as a mobile browser), the window fills the page and the exercise starts.

Usage: /usr/bin/python3 navigateur.py [--captures DOSSIER] PATH/TO/FOLDER
With --captures: fenetre-100.png (« Bravo ! » shown), calculette.png, page-200.png, fin.png (the page after Quitter)
and tablette.png.
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "atspi"))
sys.path.insert(0, os.path.join(ICI, "..", "fenetres"))

from bureau import EchecBureau, attendsQue  # noqa: E402
from chromium import Chromium, EchecNavigateur  # noqa: E402
from exercice import (DEMAR, DENOM, IMAGE, LANCER, NUMER, QUITTER, SEUIL, champ, dessinNet, exercice,  # noqa: E402
                      verifie)
from pilote import EchecPilote, joue  # noqa: E402
from serveur import Serveur  # noqa: E402

DELAI = 60.0
TITRE = "NOMBRILLON"
APPLICATION = "nombrillon"  # the boxes' caption: the program's file name, nombrillon.wasm

# The calculator, in its content pixels at 100 %: its field and its four buttons.
CHAMP_CALCULETTE = (8, 8, 193, 26)
BOUTONS_CALCULETTE = {s: (x, 48, 33, 33) for s, x in zip(":-x=", (16, 64, 112, 160))}

# The Qt windows of the page: Qt puts them in an open shadow root under the page's screen element.
FENETRES_JS = """
(() => {
  const ecran = document.querySelector('#ecran #qt-shadow-container');
  if (!ecran || !ecran.shadowRoot) return [];
  return [...ecran.shadowRoot.querySelectorAll('.qt-window')].map((w) => {
    const contenu = w.querySelector('.qt-window-canvas-container') || w.querySelector('canvas');
    const r = contenu.getBoundingClientRect();
    const nom = w.querySelector('.window-name');
    const c = w.getBoundingClientRect();
    return {id: w.id, titre: nom ? nom.textContent : '', x: r.x, y: r.y, largeur: r.width, hauteur: r.height,
            cadre: [c.x, c.y, c.width, c.height],
            visible: w.style.display !== 'none' && getComputedStyle(w).visibility !== 'hidden' && r.width > 0,
            bloquee: w.classList.contains('blocked')};
  });
})()
"""


# The statement as Qt tells a screen reader in the page, once its accessibility is on (the hidden button that Qt
# offers a screen reader); Qt's glyphs land at fractions of a pixel here, too unevenly to be read off the screen.
# Qt 6.8 makes a new element for a text it shows again and leaves the old one behind: the last one is the statement.
FRACTION_JS = """
(() => {
  const racine = document.querySelector('#ecran #qt-shadow-container').shadowRoot;
  racine.querySelector('button.hidden-visually-read-by-screen-reader')?.click();
  const enonces = [...racine.querySelectorAll('textarea')]
    .map((texte) => /la fraction (\\d+) sur (\\d+)$/.exec(texte.value)).filter((m) => m);
  const m = enonces.at(-1);
  return m ? [Number(m[1]), Number(m[2])] : null;
})()
"""


class Page:
    """The page as the exercise's driver sees it (see tests/fenetres/exercice.py)."""

    application = APPLICATION

    def __init__(self, navigateur, adresse, dossier):
        self.n = navigateur
        self.adresse = adresse
        self.dossier = dossier
        self.zoom = 1.0

    def ouvre(self, requete=""):
        debut = len(self.n.console)
        self.n.va(self.adresse + "nombrillon.html" + requete)
        self.attendsFenetre()
        return debut

    def attendsFenetre(self):
        self.attends(lambda: self.client(TITRE), "la fenêtre NOMBRILLON")
        time.sleep(0.5)  # the first frame drawn

    def fraction(self):
        """The statement's (numerator, denominator)."""
        return tuple(self.attends(lambda: self.n.evalue(FRACTION_JS), "l'énoncé dit au lecteur d'écran", delai=10))

    def fenetres(self):
        return self.n.evalue(FENETRES_JS) or []

    def client(self, titre):
        for f in self.fenetres():
            if f["titre"] == titre and f["visible"]:
                return f
        return None

    def attends(self, condition, quoi, delai=DELAI):
        try:
            return attendsQue(condition, delai, quoi, pas=0.05)
        except EchecBureau as e:
            raise EchecPilote(str(e)) from None

    def _point(self, fenetre, rect, zoom):
        f = self.client(fenetre)
        verifie(f is not None, f"la fenêtre {fenetre} n'est pas là")
        x, y, l, h = rect
        return f["x"] + (x + l / 2) * zoom, f["y"] + (y + h / 2) * zoom

    def clique(self, controle, zoom=None, fenetre=TITRE):
        self.n.clique(*self._point(fenetre, controle, self.zoom if zoom is None else zoom))

    def tape(self, texte):
        self.n.tape(texte)

    def touche(self, *noms):
        for nom in noms:
            self.n.touche(nom)

    def image(self, rect, zoom=None, fenetre=TITRE):
        """The pixels of a rectangle of a window's content, as rows of luminances (0 black, 255 white)."""
        zoom = self.zoom if zoom is None else zoom
        f = self.client(fenetre)
        x, y, l, h = (round(v * zoom) for v in rect)
        image = self.n.image(f["x"] + x, f["y"] + y, l, h)
        pixels = list(image.getdata())
        return [[sum(pixels[r * image.width + c]) // 3 for c in range(image.width)] for r in range(image.height)]

    def boite(self, quoi):
        """Waits for a message box captioned with the program's name, centred on the page, over the exercise window,
        which it blocks; closes it with Enter."""
        boite = self.attends(lambda: self.client(self.application), f"la boîte « {quoi} »")
        x, y, largeur, hauteur = boite["cadre"]
        page = self.n.evalue("[innerWidth, innerHeight]")
        # Qt centres the box's frame, or its content the first time, before the frame is known: a title bar's
        # height apart at most.
        verifie(abs(x + largeur / 2 - page[0] / 2) <= 30 and abs(y + hauteur / 2 - page[1] / 2) <= 30
                and x >= 0 and y >= 0 and x + largeur <= page[0] and y + hauteur <= page[1],
                f"la boîte « {quoi} » n'est pas centrée : {boite['cadre']}")
        verifie(self.client(TITRE)["bloquee"], f"la boîte « {quoi} » ne bloque pas la fenêtre")
        self.touche("Return")
        self.attends(lambda: self.client(self.application) is None, f"la boîte « {quoi} » fermée")
        # The window takes clicks again a moment after the box has gone.
        self.attends(lambda: not self.client(TITRE)["bloquee"], f"la fenêtre débloquée après « {quoi} »")

    def capture(self, dossier, nom):
        if dossier:
            os.makedirs(dossier, exist_ok=True)
            self.n.image().save(os.path.join(dossier, nom))

    def lignesConsole(self, depuis, prefixe="nombrillon :"):
        return [t for _, t in self.n.console[depuis:] if t.startswith(prefixe)]

    def zoomEnregistre(self):
        return self.n.evalue("localStorage.getItem('qt-v0-nombrillon-nombrillon-zoom')")


# -- the checks ----------------------------------------------------------------------------------------------------

def chargement(p):
    debut = p.ouvre()
    verifie(p.n.evalue("document.title") == TITRE, f"le titre de la page : {p.n.evalue('document.title')}")
    verifie(p.n.evalue("document.documentElement.lang") == "fr", "la langue de la page")
    # Maximised: the window, with the frame and title bar that Qt draws in the page, is the page.
    f = p.client(TITRE)
    verifie(f["cadre"] == [0, 0, 1366, 768], f"la fenêtre ne remplit pas la page : {f}")
    erreurs = [t for s, t in p.n.console[debut:] if s in ("error", "exception") or t.startswith("nombrillon :")]
    verifie(not erreurs, f"la console au chargement : {erreurs}")
    # « Nouvelle consigne » has the keyboard: Space draws a fraction (on « Quitter » it would end the program).
    enonce = (NUMER[0], NUMER[1], NUMER[2], DENOM[1] + DENOM[3] - NUMER[1])
    verifie(min(v for ligne in p.image(enonce) for v in ligne) > SEUIL, "un énoncé avant « Nouvelle consigne »")
    p.touche("space")
    p.attends(lambda: min(v for ligne in p.image(enonce) for v in ligne) < SEUIL,
              "l'énoncé après Espace sur « Nouvelle consigne »", delai=10)


def modale(p):
    """While the instruction box is open, a click on « Nouvelle consigne », clicks in a field and keys change
    nothing in the window, and the keyboard stays in the box; once it is closed, the statement is the same and the
    first row's fields are empty."""
    p.clique(DEMAR)
    time.sleep(0.3)
    enonce = (NUMER[0], NUMER[1], NUMER[2], DENOM[1] + DENOM[3] - NUMER[1])
    avant = p.image(enonce)
    p.clique(LANCER)
    p.attends(lambda: p.client(p.application), "la boîte de la consigne")
    # The statement and the first rows' fields, which the centred box leaves uncovered.
    x0, y0 = champ(1, 0)[0], NUMER[1]
    zone = (x0, y0, NUMER[0] + NUMER[2] - x0, champ(2, 0)[1] + champ(2, 0)[3] - y0)
    sous = p.image(zone)
    p.clique(champ(1, 0))
    p.tape("57")
    p.touche("Tab")
    p.tape("3")
    p.clique(DEMAR)
    p.clique(champ(1, 1))
    time.sleep(0.5)
    verifie(p.image(zone) == sous, "la fenêtre a changé sous la boîte ouverte")
    p.boite("Ecrivez la première division euclidienne…")
    verifie(p.image(enonce) == avant, "l'énoncé a changé pendant la boîte")
    for colonne in (0, 1):
        x, y, largeur, hauteur = champ(1, colonne)
        encre = min(v for ligne in p.image((x + 4, y + 4, largeur - 8, hauteur - 8)) for v in ligne)
        verifie(encre > SEUIL, f"la case {colonne + 1} de la première ligne a reçu ce qui était tapé sous la boîte")


def calculette(p, dossier):
    """7 : 2 = 3,5 in the calculator, in French: its field shows what « 3,5 » typed into it shows. Then a letter
    typed gives the fault box, which blocks the calculator."""
    p.clique(IMAGE)
    p.attends(lambda: p.client("Calculette"), "la calculette")
    time.sleep(0.3)
    champ_ = dict(fenetre="Calculette")
    # What « 3,5 » looks like in the field, the keyboard elsewhere (no text cursor in it).
    p.clique(CHAMP_CALCULETTE, **champ_)
    p.tape("3,5")
    p.touche("Tab")
    time.sleep(0.3)
    attendu = p.image(CHAMP_CALCULETTE, **champ_)
    p.clique(CHAMP_CALCULETTE, **champ_)
    p.touche("ctrl+a")
    p.tape("7")
    p.clique(BOUTONS_CALCULETTE[":"], **champ_)
    p.clique(CHAMP_CALCULETTE, **champ_)
    p.touche("ctrl+a")
    p.tape("2")
    time.sleep(0.3)
    verifie(p.image(CHAMP_CALCULETTE, **champ_) != attendu, "le champ montre « 3,5 » avant le calcul")
    p.clique(BOUTONS_CALCULETTE["="], **champ_)
    time.sleep(0.3)
    verifie(p.image(CHAMP_CALCULETTE, **champ_) == attendu, "7 : 2 = ne montre pas « 3,5 »")
    p.capture(dossier, "calculette.png")
    p.clique(CHAMP_CALCULETTE, **champ_)
    p.touche("ctrl+a")
    p.tape("a")
    p.attends(lambda: p.client(p.application), "la boîte de la faute")
    verifie(p.client("Calculette")["bloquee"], "la boîte de la faute ne bloque pas la calculette")
    p.touche("Return")
    p.attends(lambda: p.client(p.application) is None, "la boîte de la faute fermée")


def choix(p):
    """The teacher's link: the chosen fractions in turn, the first played to « Bravo ! », then the level's draws; a
    refused fraction gives its one line in the console, and the statements are drawn."""
    debut = p.ouvre("?niveau=facile&fractions=4459/2793,84/120")
    exercice(p, None, attendue=(4459, 2793))
    p.clique(DEMAR)
    p.attends(lambda: p.fraction() == (84, 120), "84/120 à la deuxième « Nouvelle consigne »", delai=10)
    p.clique(DEMAR)
    tiree = p.attends(lambda: (f := p.fraction()) != (84, 120) and f, "une fraction tirée", delai=10)
    verifie(max(tiree) <= 81, f"{tiree} tirée au niveau facile")
    verifie(not p.lignesConsole(debut), f"la console pour des choix justes : {p.lignesConsole(debut)}")

    debut = p.ouvre("?fractions=84/120,12/36")
    lignes = p.lignesConsole(debut)
    verifie(len(lignes) == 1 and "« 12/36 » ne convient pas" in lignes[0] and "tirées au hasard" in lignes[0],
            f"la console pour ?fractions=84/120,12/36 : {lignes}")
    p.clique(DEMAR)
    tiree = p.fraction()
    verifie(tiree != (84, 120), "la fraction 84/120 donnée malgré le refus de la liste")


def zoom(p, dossier):
    """Ctrl++ zooms and is kept in the browser; a reload opens at that size. ?zoom=200 opens at 200 %; a value
    that is not a size is refused there as on the command line, in one line in the console: the page opens at
    100 %, and the pupil's size stays kept."""
    p.clique(DEMAR)
    p.touche("ctrl+plus")
    p.attends(lambda: p.zoomEnregistre() == "125", "zoom=125 dans le stockage local", delai=10)
    p.n.recharge()
    p.attendsFenetre()
    p.zoom = 1.25
    aLaTaille(p, "après rechargement")
    dessinNet(p, 1.25)

    p.ouvre("?zoom=200")
    p.zoom = 2.0
    aLaTaille(p, "?zoom=200")
    p.capture(dossier, "page-200.png")

    debut = p.ouvre("?zoom=deux%20cents")
    p.zoom = 1.0
    lignes = p.lignesConsole(debut)
    verifie(len(lignes) == 1 and "--zoom deux cents" in lignes[0] and "100 %" in lignes[0],
            f"la console pour ?zoom=deux cents : {lignes}")
    aLaTaille(p, "après un zoom refusé")
    verifie(p.zoomEnregistre() == "125", f"le zoom gardé après un zoom refusé : {p.zoomEnregistre()}")


def largeurDemar(p):
    """The width of « Nouvelle consigne » on the screen: from the first to the last pixel darker than the window's
    ground along its middle row, from the window's left edge (a zoomed window may open scrolled a little)."""
    x, y, largeur, hauteur = DEMAR
    ligne = p.image((0, round((y + hauteur / 2) * p.zoom), round((x + largeur + 16) * p.zoom), 1), 1.0)[0]
    fonce = [i for i, v in enumerate(ligne) if v < 200]
    return fonce[-1] - fonce[0] + 1 if fonce else 0


def aLaTaille(p, quoi):
    verifie(abs(largeurDemar(p) - round(DEMAR[2] * p.zoom)) <= 1,
            f"{quoi} : « Nouvelle consigne » large de {largeurDemar(p)} au lieu de {round(DEMAR[2] * p.zoom)}")


def quitter(p, dossier):
    p.clique(QUITTER)
    p.attends(lambda: p.n.evalue("!document.getElementById('etat').hidden"), "la page de fin")
    texte = p.n.evalue("document.getElementById('etat').innerText")
    verifie("NOMBRILLON est fermé" in texte and "Recommencer" in texte, f"la page de fin : {texte!r}")
    p.capture(dossier, "fin.png")


def tablette(serveur, dossier):
    n = Chromium(800, 1280)
    try:
        n.taille(800, 1280, echelle=2, mobile=True)
        p = Page(n, serveur.adresse, dossier)
        p.ouvre()
        f = p.client(TITRE)
        verifie(f["cadre"] == [0, 0, 800, 1280], f"sur la tablette, la fenêtre ne remplit pas la page : {f}")
        p.clique(DEMAR)
        time.sleep(0.5)
        p.capture(dossier, "tablette.png")
    finally:
        n.fermer()


def page(dossier_page, dossier):
    verifie(os.path.isfile(os.path.join(dossier_page, "nombrillon.html")),
            f"{dossier_page}/nombrillon.html manque : scripts/web le fait")
    serveur = Serveur(dossier_page)
    n = Chromium(1366, 768)
    try:
        p = Page(n, serveur.adresse, dossier)
        etapes = (chargement, modale, lambda p: exercice(p, dossier), lambda p: calculette(p, dossier), choix,
                  lambda p: zoom(p, dossier), lambda p: quitter(p, dossier))
        for numero, etape in enumerate(etapes, start=1):
            debut = len(n.console)
            etape(p)
            time.sleep(0.5)  # what the step left running
            n.evalue("0")  # reads the console's last messages
            erreurs = [t for sorte, t in n.console[debut:] if sorte == "exception"]
            verifie(not erreurs, f"étape {numero} : exceptions dans la page : {erreurs}")
    except EchecNavigateur as e:
        raise EchecPilote(str(e)) from None
    finally:
        n.fermer()
    try:
        tablette(serveur, dossier)
    finally:
        serveur.fermer()


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--captures")
    arguments.add_argument("dossier")
    options = arguments.parse_args()
    joue(lambda: page(options.dossier, options.captures))
    print("la page dans Chromium : chargement, boîte modale, exercice, calculette, ?niveau= et ?fractions=, "
          "zoom gardé, ?zoom=, Quitter, tablette")


if __name__ == "__main__":
    main()
