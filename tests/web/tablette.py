# SPDX-License-Identifier: GPL-3.0-or-later
"""The page on tablets, played by touch: in Chromium (its touch emulation) and in Firefox (touch pointer actions), on a
tablet held upright (768 x 1024) and across (1024 x 768), at a pixel ratio of 2, in French (see navigateurs.py).

On each: the window fills the page and opens with « Nouvelle consigne » whole; the taps start an exercise on a fraction
of eight divisions (?fractions=110/68) and the instruction box's OK answers a tap; a tap in a field gives the page's
text input the focus, asking for a number keyboard (inputmode numeric); seven rows are played by touch, then a tap in
the eighth row's field, low in the exercise, and a tablet's on-screen keyboard comes up: the visual viewport loses the
keyboard's height, as a tablet's browser does it, and what is typed shows in what remains of the page, where the field
is brought; the keyboard gone, the window has the whole page again. The eighth row ends the divisions: the products'
fields ask for a text keyboard, the others for numbers. A long press and a two-finger pinch on the exercise do no harm:
the page is not zoomed, nothing is selected, no window opens, no exception, and a tap still answers. The calculator
asks for a decimal keyboard, stays in the page, and its buttons answer taps: 7 : 2 = 3,5. Upright, Chromium tells the
page what an iPad's Safari tells it: a Mac, with maxTouchPoints 5.

Usage: /usr/bin/python3 tablette.py [--moteurs chromium,firefox] [--captures DOSSIER] PATH/TO/FOLDER
With --captures: ENGINE-SIZE-clavier.png (the keyboard up) and ENGINE-SIZE-calculette.png for each.
"""

import argparse
import os
import sys
import time

from PIL import ImageChops

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "atspi"))
sys.path.insert(0, os.path.join(ICI, "..", "fenetres"))

from exercice import CONCLUSION, DEMAR, LANCER, champ, euclide, suite, verifie  # noqa: E402
from navigateur import calculette  # noqa: E402
from navigateurs import EchecNavigateur, lance  # noqa: E402
from page import CHAMP_CALCULETTE, TITRE, Page, aLaTaille  # noqa: E402
from pilote import EchecPilote, joue  # noqa: E402
from serveur import Serveur  # noqa: E402

FRACTION = (110, 68)  # eight divisions: the last rows are low in the exercise

# (width, height, the on-screen keyboard's height): what tablets' keyboards take, in CSS pixels.
TABLETTES = ((768, 1024, 400), (1024, 768, 400))

# The on-screen keyboard, as the page sees it come up on a tablet: the visual viewport loses its height and says so.
# None takes it away.
CLAVIER_JS = """
((hauteur) => {
  if (hauteur === null)
    delete visualViewport.height;
  else
    Object.defineProperty(visualViewport, 'height', {configurable: true, get: () => innerHeight - hauteur});
  visualViewport.dispatchEvent(new Event('resize'));
})(%s)
"""

# What the page's focused text input asks the on-screen keyboard for (the field's element for screen readers, inside
# the windows' shadow root).
SAISIE_JS = """
(() => {
  let a = document.activeElement;
  while (a && a.shadowRoot && a.shadowRoot.activeElement) a = a.shadowRoot.activeElement;
  return a && a.tagName === 'INPUT' ? a.inputMode || 'text' : null;
})()
"""

INOFFENSIF_JS = "[visualViewport.scale, getSelection().toString(), devicePixelRatio]"


def clavierDemande(p, quoi, attendu):
    """Waits for the page's text input to ask for the keyboard attendu, once the tap has reached the program."""
    try:
        p.attends(lambda: p.n.evalue(SAISIE_JS) == attendu, f"le clavier {attendu} pour {quoi}", delai=5)
    except EchecPilote:
        verifie(False, f"{quoi} demande le clavier {p.n.evalue(SAISIE_JS)} au lieu de {attendu}")


def changement(avant, apres):
    """The box around what differs between two screenshots, or None."""
    return ImageChops.difference(avant, apres).getbbox()


def ouverture(p):
    p.ouvre("?fractions=%d/%d" % FRACTION)
    largeur, hauteur = p.n.evalue("[innerWidth, innerHeight]")
    f = p.client(TITRE)
    verifie(f["cadre"] == [0, 0, largeur, hauteur], f"la fenêtre ne remplit pas la page : {f}")
    aLaTaille(p, "à l'ouverture")
    p.mesureDecalage()


def consigne(p):
    """A statement and its instruction box, closed by a tap on OK; a tap in a field asks for a number keyboard."""
    p.clique(DEMAR)
    verifie(p.fraction() == FRACTION, f"l'énoncé {p.fraction()} au lieu de {FRACTION}")
    p.clique(LANCER)
    p.boite("Ecrivez la première division euclidienne…")
    p.clique(champ(1, 0))
    clavierDemande(p, "le dividende", "numeric")


def lignes(p, dernieres):
    """The rows but the last few played by touch, each field tapped and typed in, « suite » tapped."""
    rangs = euclide(*FRACTION)
    for ligne, valeurs in enumerate(rangs[:-dernieres], start=1):
        for colonne, v in enumerate(valeurs):
            p.clique(champ(ligne, colonne))
            p.tape(str(v))
        p.clique(suite(ligne))
        time.sleep(0.2)
    return len(rangs) - dernieres + 1, rangs[-dernieres]


def clavier(p, hauteur_clavier, dossier):
    """The last row's dividend tapped, then the on-screen keyboard up: what is typed shows above it, the field
    brought into what remains; the keyboard gone, the window is the whole page again."""
    ligne, valeurs = lignes(p, 1)
    largeur, hauteur = p.n.evalue("[innerWidth, innerHeight]")
    p.clique(champ(ligne, 0))
    clavierDemande(p, f"le dividende de la ligne {ligne}", "numeric")
    p.n.evalue(CLAVIER_JS % hauteur_clavier)
    reste = hauteur - hauteur_clavier
    p.attends(lambda: p.client(TITRE)["cadre"][3] == reste, f"la fenêtre haute de {reste} au-dessus du clavier",
              delai=10)
    # Typed in, a digit shows above the keyboard, with the field's lower part and a margin below it.
    avant = p.n.image(0, 0, largeur, reste)
    p.tape(str(valeurs[0]))
    time.sleep(0.3)
    vu = changement(avant, p.n.image(0, 0, largeur, reste))
    verifie(vu is not None, f"ce qui est tapé à la ligne {ligne} ne se voit pas au-dessus du clavier")
    verifie(vu[3] <= (reste - 12) * p.n.echelle,
            f"à la ligne {ligne}, ce qui est tapé touche le clavier : {[v / p.n.echelle for v in vu]}, "
            f"clavier à {reste}")
    p.capture(dossier, "clavier.png")
    p.n.evalue(CLAVIER_JS % "null")
    p.attends(lambda: p.client(TITRE)["cadre"][3] == hauteur, "la fenêtre de nouveau haute comme la page", delai=10)
    for colonne, v in enumerate(valeurs[1:], start=1):
        p.clique(champ(ligne, colonne))
        p.tape(str(v))
    p.clique(suite(ligne))


def conclusion(p):
    """The PGCD and the irreducible fraction's fields ask for numbers, the products' (91x49) for text: those that the
    page shows, a tablet held upright being narrower than the exercise."""
    largeur = p.n.evalue("innerWidth")
    for rect, attendu in zip(CONCLUSION, ("numeric", "text", "text", "numeric", "numeric")):
        p.mesureDecalage()  # the window scrolls to the field that has the keyboard
        if p.client(TITRE)["x"] + rect[0] + rect[2] - p.decalage > largeur:
            continue
        p.clique(rect)
        clavierDemande(p, f"la case de la conclusion en {rect}", attendu)


def gestes(p):
    """A long press and a pinch on the window's ground do no harm, and a tap still answers: it is made after the
    conclusion's fields, the last of which asked for digits."""
    avant = p.fraction()
    f = p.client(TITRE)
    x, y = f["x"] + 300, f["y"] + 420  # the ground below the rows' signs, left of the calculator's button
    p.n.appuieLongtemps(x, y, 1.2)
    p.n.pince(x, y, 80, 300)
    time.sleep(0.5)
    verifie(p.n.evalue(INOFFENSIF_JS) == [1, "", 2], f"après les gestes : {p.n.evalue(INOFFENSIF_JS)}")
    verifie([g["titre"] for g in p.fenetres() if g["visible"]] == [TITRE], f"après les gestes : {p.fenetres()}")
    verifie(p.fraction() == avant, "les gestes ont changé l'exercice")
    # The last field tapped asked for digits: the numerator's product, tapped now, takes the keyboard for text.
    p.mesureDecalage()
    p.clique(CONCLUSION[1])
    clavierDemande(p, "le numérateur décomposé effleuré après les gestes", "text")


def calculetteAuDoigt(p, dossier):
    calculette(p, dossier)
    c = p.client("Calculette")
    largeur, hauteur = p.n.evalue("[innerWidth, innerHeight]")
    x, y, l, h = c["cadre"]
    verifie(x >= 0 and y >= 0 and x + l <= largeur and y + h <= hauteur, f"la calculette hors de la page : {c}")
    p.clique(CHAMP_CALCULETTE, fenetre="Calculette")
    clavierDemande(p, "la calculette", "decimal")


def tablette(moteur, dossier_page, largeur, hauteur, hauteur_clavier, dossier):
    n = lance(moteur, largeur, hauteur, echelle=2, tactile=True)
    serveur = Serveur(dossier_page)
    try:
        if moteur == "chromium" and largeur < hauteur:
            n.imiteIpad()
        p = Page(n, serveur.adresse, f"{moteur}-{largeur}x{hauteur}-", doigt=True)
        p.mac = n.evalue("navigator.platform").startswith("Mac")
        for etape in (ouverture, consigne, lambda p: clavier(p, hauteur_clavier, dossier), conclusion, gestes,
                      lambda p: calculetteAuDoigt(p, dossier)):
            n.litConsole()
            debut = len(n.console)
            etape(p)
            verifie(not p.exceptions(debut), f"exceptions dans la page : {p.exceptions(debut)}")
        agent = n.evalue("[navigator.platform, navigator.maxTouchPoints]")
    except EchecNavigateur as e:
        raise EchecPilote(f"{n.nom}, {largeur} x {hauteur} : {e}") from None
    finally:
        n.fermer()
        serveur.fermer()
    print(f"la page dans {n.nom} sur une tablette de {largeur} x {hauteur} ({agent[0]}, {agent[1]} points), au "
          "doigt : ouverture, boîte, clavier numérique, champ au-dessus du clavier, conclusion, gestes, calculette")


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--moteurs", default="chromium,firefox")
    arguments.add_argument("--captures")
    arguments.add_argument("dossier")
    options = arguments.parse_args()
    for moteur in options.moteurs.split(","):
        for largeur, hauteur, hauteur_clavier in TABLETTES:
            debut = time.monotonic()
            joue(lambda: tablette(moteur, options.dossier, largeur, hauteur, hauteur_clavier,  # noqa: B023
                                  options.captures))
            print(f"({moteur}, {largeur} x {hauteur} : {time.monotonic() - debut:.0f} s)")


if __name__ == "__main__":
    main()
