# SPDX-License-Identifier: GPL-3.0-or-later
"""The page as the exercise's driver (tests/fenetres/exercice.py) and the browser tests see it, in any browser of
navigateurs.py: its Qt windows, found in the page's screen element, their controls at the layout's coordinates in
content pixels, clicked, typed into or tapped, and read off the screen."""

import contextlib
import os
import sys
import time

from PIL import Image

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "atspi"))
sys.path.insert(0, os.path.join(ICI, "..", "fenetres"))

from bureau import EchecBureau, attendsQue  # noqa: E402
from exercice import DEMAR, QUITTER, verifie  # noqa: E402
from navigateurs import lance  # noqa: E402
from pilote import EchecPilote  # noqa: E402
from serveur import Serveur  # noqa: E402

DELAI = 60.0
TITRE = "NOMBRILLON"
APPLICATION = "nombrillon"  # the boxes' caption: the program's file name, nombrillon.wasm

# A message box's OK, from its content's bottom-right corner, in CSS pixels.
OK = (-91, -39, 80, 27)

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


# The statement as the page tells a screen reader (commun/plateforme_web_lecteurs.cpp): the one text of the shown
# windows that names the fraction. Qt's glyphs land at fractions of a pixel here, too unevenly to be read off the
# screen.
FRACTION_JS = """
(() => {
  const racine = document.querySelector('#ecran #qt-shadow-container').shadowRoot;
  const enonces = [...racine.querySelectorAll('p')]
    .map((texte) => /la fraction (\\d+) sur (\\d+)$/.exec(texte.textContent)).filter((m) => m);
  return enonces.length === 1 ? [Number(enonces[0][1]), Number(enonces[0][2])] : null;
})()
"""


class Page:
    """The page as the exercise's driver sees it (see tests/fenetres/exercice.py), in the browser navigateur. With
    doigt, the controls are tapped rather than clicked. The screenshots are named with the prefix."""

    application = APPLICATION

    def __init__(self, navigateur, adresse, prefixe="", doigt=False):
        self.n = navigateur
        self.adresse = adresse
        self.prefixe = prefixe
        self.doigt = doigt
        self.zoom = 1.0
        self.mac = False
        # How far the exercise window's content is scrolled across, in CSS pixels: a page narrower than the exercise
        # opens scrolled (see mesureDecalage).
        self.decalage = 0

    def ouvre(self, requete=""):
        self.n.litConsole()
        debut = len(self.n.console)
        self.n.va(self.adresse + "nombrillon.html" + requete)
        self.decalage = 0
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
        return f["x"] + (x + l / 2) * zoom - self._decalage(fenetre), f["y"] + (y + h / 2) * zoom

    def _decalage(self, fenetre):
        return self.decalage if fenetre == TITRE else 0

    def mesureDecalage(self):
        """Reads how far the window is scrolled across, from where « Quitter » ends on the screen: the window opens
        scrolled on a page narrower than the exercise, and scrolls to the field being written in."""
        x, y, largeur, hauteur = QUITTER
        self.decalage = 0
        f = self.client(TITRE)
        ligne = self.image((0, round((y + hauteur / 2) * self.zoom), round(f["largeur"]), 1), 1.0)[0]
        fonce = [i for i, v in enumerate(ligne) if v < 200]
        verifie(fonce, "« Quitter » hors de la fenêtre")
        self.decalage = round((x + largeur - 1) * self.zoom) - fonce[-1]

    def clique(self, controle, zoom=None, fenetre=TITRE):
        point = self._point(fenetre, controle, self.zoom if zoom is None else zoom)
        if self.doigt:
            self.n.effleure(*point)
        else:
            self.n.clique(*point)

    def tape(self, texte):
        self.n.tape(texte)

    def touche(self, *noms):
        for nom in noms:
            # Where the page is told it runs on a Mac (an iPad), Qt takes the Command key for Ctrl, as a Mac's
            # programs do: Command+A selects all there.
            if self.mac and nom.startswith("ctrl+"):
                nom = "super+" + nom.removeprefix("ctrl+")
            self.n.touche(nom)

    def image(self, rect, zoom=None, fenetre=TITRE):
        """The pixels of a rectangle of a window's content, as rows of luminances (0 black, 255 white)."""
        zoom = self.zoom if zoom is None else zoom
        f = self.client(fenetre)
        x, y, l, h = (round(v * zoom) for v in rect)
        image = self.n.image(f["x"] + x - self._decalage(fenetre), f["y"] + y, l, h)
        if image.size != (l, h):
            image = image.resize((l, h), Image.Resampling.BOX)  # device pixels to CSS pixels
        pixels = list(image.getdata())
        return [[sum(pixels[r * image.width + c]) // 3 for c in range(image.width)] for r in range(image.height)]

    def boite(self, quoi):
        """Waits for a message box captioned with the program's name, centred on the page, over the exercise window,
        which it blocks; closes it with Enter, or by a tap on its OK."""
        self.attends(lambda: self.client(self.application), f"la boîte « {quoi} »")
        boite = self.attends(self._boiteImmobile, f"la boîte « {quoi} » à sa place", delai=10)
        x, y, largeur, hauteur = boite["cadre"]
        page = self.n.evalue("[innerWidth, innerHeight]")
        # Qt centres the box's frame, or its content the first time, before the frame is known: a title bar's
        # height apart at most.
        verifie(abs(x + largeur / 2 - page[0] / 2) <= 30 and abs(y + hauteur / 2 - page[1] / 2) <= 30
                and x >= 0 and y >= 0 and x + largeur <= page[0] and y + hauteur <= page[1],
                f"la boîte « {quoi} » n'est pas centrée : {boite['cadre']}")
        verifie(self.client(TITRE)["bloquee"], f"la boîte « {quoi} » ne bloque pas la fenêtre")
        if self.doigt:
            dx, dy, l, h = OK
            self.n.effleure(boite["x"] + boite["largeur"] + dx + l / 2, boite["y"] + boite["hauteur"] + dy + h / 2)
        else:
            self.touche("Return")
        self.attends(lambda: self.client(self.application) is None, f"la boîte « {quoi} » fermée")
        # The window takes clicks again a moment after the box has gone.
        self.attends(lambda: not self.client(TITRE)["bloquee"], f"la fenêtre débloquée après « {quoi} »")

    def _boiteImmobile(self):
        """The box, once it has stayed where it is for a moment: Qt places it again once its frame is known, and a
        tap before that would miss its OK."""
        avant = self.client(self.application)
        time.sleep(0.3)
        apres = self.client(self.application)
        return apres if avant and apres and avant["cadre"] == apres["cadre"] else None

    def capture(self, dossier, nom):
        if dossier:
            os.makedirs(dossier, exist_ok=True)
            self.n.image().save(os.path.join(dossier, self.prefixe + nom))

    def lignesConsole(self, depuis, prefixe="nombrillon :"):
        self.n.litConsole()
        return [t for _, t in self.n.console[depuis:] if t.startswith(prefixe)]

    def exceptions(self, depuis):
        self.n.litConsole()
        return [t for sorte, t in self.n.console[depuis:] if sorte == "exception"]

    def zoomEnregistre(self):
        return self.n.evalue("localStorage.getItem('qt-v0-nombrillon-nombrillon-zoom')")


def largeurDemar(p):
    """The width of « Nouvelle consigne » on the screen: from the first to the last pixel darker than the window's
    ground along its middle row, from the window's left edge (a zoomed window may open scrolled a little)."""
    x, y, largeur, hauteur = DEMAR
    ligne = p.image((0, round((y + hauteur / 2) * p.zoom), round((x + largeur + 16) * p.zoom), 1), 1.0)[0]
    fonce = [i for i, v in enumerate(ligne) if v < 200]
    return fonce[-1] - fonce[0] + 1 if fonce else 0


def aLaTaille(p, quoi):
    """« Nouvelle consigne » whole at the page's zoom, once the window has drawn it (a busy machine draws late)."""
    attendu = round(DEMAR[2] * p.zoom)
    try:
        p.attends(lambda: abs(largeurDemar(p) - attendu) <= 1, quoi, delai=10)
    except EchecPilote:
        verifie(False, f"{quoi} : « Nouvelle consigne » large de {largeurDemar(p)} au lieu de {attendu}")


@contextlib.contextmanager
def pageServie(dossier, moteur="chromium", **reglages):
    """The folder served with reglages (see Serveur) and opened in a new browser of navigateurs.py, at 1366 x 768:
    (server, browser, page), both ended afterwards."""
    n = lance(moteur)
    try:
        serveur = Serveur(dossier, en_tete=getattr(n, "en_tete", None), **reglages)
        try:
            yield serveur, n, Page(n, serveur.adresse)
        finally:
            serveur.fermer()
    finally:
        n.fermer()
