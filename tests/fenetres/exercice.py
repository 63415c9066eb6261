# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole exercise played on the exercise window as a pupil plays it, by real clicks and keys at the layout's
coordinates, whatever drives the window: Wine's windows through X (tests/windows), or a browser's page
(tests/web). The numbers of the statement are read off the screen (fractionLue: the digits typed into an entry
field, in the same font, are the models they are matched against), or where the driver can, from what the window
tells a screen reader.

The driver w gives: fraction() (the statement's numbers), clique(rect, zoom), tape(text), touche(*keys, in
xdotool's names), image(rect, zoom) (the content's pixels as rows of luminances), attends(condition, what),
client(caption), application (the boxes' caption), boite(what) (waits for a message box and closes it with Enter)
and capture(folder, name).
"""

import time

from pilote import EchecPilote

# The controls, in content pixels at 100 % (x, y, width, height).
DEMAR = (32, 24, 145, 33)
LANCER = (32, 104, 145, 33)
QUITTER = (632, 16, 97, 25)
IMAGE = (704, 456, 73, 73)
FIN = (696, 376, 73, 25)
NUMER = (496, 43, 60, 21)  # the numbers' labels, as high as their digits, above the fraction bar
DENOM = (496, 77, 60, 21)
CONCLUSION = [(816, 139, 49, 31), (694, 232, 75, 31), (694, 272, 75, 31), (792, 232, 33, 31), (792, 272, 33, 31)]
CALCULETTE = (694, 457, 215, 144)  # the calculator's outer frame on the screen, at 100 %


def champ(ligne, colonne):
    """The entry field of a division row: 0 dividend, 1 divisor, 2 quotient, 3 remainder."""
    return ((181, 264, 344, 424)[colonne], 104 + 40 * ligne, 60, 31)


def suite(ligne):
    return (496, 108 + 40 * ligne, 45, 25)


def verifie(condition, explication):
    if not condition:
        raise EchecPilote(explication)


# -- reading the numbers off the screen ---------------------------------------------------------------------------

SEUIL = 190  # darker than this is ink: the text, even its grey edges; never the button face or a field's white


def glyphes(pixels):
    """The ink of a picture of one line of text, cut into glyphs at the blank columns: a list of column lists,
    each column the set of its inked rows."""
    colonnes = [frozenset(r for r, ligne in enumerate(pixels) if ligne[c] < SEUIL) for c in range(len(pixels[0]))]
    resultat, courant = [], []
    for colonne in colonnes + [frozenset()]:
        if colonne:
            courant.append(colonne)
        elif courant:
            resultat.append(courant)
            courant = []
    # The rows are taken from the top of the tallest glyph: digits all stand on one line, as high as each other.
    haut = min((min(c) for g in resultat for c in g), default=0)
    return [[frozenset(r - haut for r in c) for c in g] for g in resultat]


def ecart(glyphe, modele):
    """How many pixels differ between a glyph and a model, at the best of the shifts by a pixel either way: a label
    and a field may place the same text a fraction of a pixel apart."""
    vide = frozenset()
    meilleur = None
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            decale = [vide] * max(dx, 0) + [frozenset(r + dy for r in c) for c in modele[max(-dx, 0):]]
            largeur = max(len(glyphe), len(decale))
            n = sum(len((glyphe[i] if i < len(glyphe) else vide) ^ (decale[i] if i < len(decale) else vide))
                    for i in range(largeur))
            meilleur = n if meilleur is None else min(meilleur, n)
    return meilleur


def lisNombre(pixels, modeles):
    """The digits of a picture of a number, each glyph matched to the closest model."""
    chiffres = ""
    for glyphe in glyphes(pixels):
        ecarts = sorted((ecart(glyphe, m), c) for c, m in modeles.items())
        verifie(ecarts[0][0] <= 4, f"un glyphe ne ressemble à aucun chiffre (écarts {ecarts[:2]})")
        chiffres += ecarts[0][1]
    verifie(chiffres != "", "aucun chiffre lu")
    return int(chiffres)


def modelesDesChiffres(w):
    """Types the ten digits into the first row's fields, reads each field's glyphs as the models, then empties
    the fields again."""
    groupes = ("012", "345", "678", "9")
    w.clique(champ(1, 0))
    for groupe in groupes:
        w.tape(groupe)
        w.touche("Tab")
    time.sleep(0.3)
    modeles = {}
    for i, groupe in enumerate(groupes):
        x, y, l, h = champ(1, i)
        vus = glyphes(w.image((x + 4, y + 4, l - 8, h - 8)))
        verifie(len(vus) == len(groupe), f"{len(vus)} glyphes lus pour « {groupe} » tapé")
        modeles.update(zip(groupe, vus))
    w.clique(champ(1, 0))
    for _ in groupes:
        w.touche("ctrl+a", "BackSpace", "Tab")
    return modeles


# -- the test ------------------------------------------------------------------------------------------------------

def fractionLue(w):
    """The statement's numerator and denominator, read off the screen."""
    modeles = modelesDesChiffres(w)
    return lisNombre(w.image(NUMER), modeles), lisNombre(w.image(DENOM), modeles)


def euclide(a, b):
    """The division rows (dividend, divisor, quotient, remainder), the larger number first."""
    a, b = max(a, b), min(a, b)
    lignes = []
    while True:
        lignes.append((a, b, a // b, a % b))
        if a % b == 0:
            return lignes
        a, b = b, a % b


def enonce(w):
    """« Nouvelle consigne », then « Chercher le PGCD » and its box closed: returns the statement's numerator and
    denominator, the first row open."""
    w.clique(DEMAR)
    time.sleep(0.3)
    w.clique(LANCER)
    w.boite("Ecrivez la première division euclidienne…")
    return w.fraction()


def exercice(w, dossier, attendue=None):
    """A whole exercise from « Nouvelle consigne » to « Bravo ! », on the fraction attendue (N, D) when given."""
    n, d = enonce(w)
    lignes = euclide(n, d)
    print(f"fraction lue : {n}/{d}, {len(lignes)} divisions")
    verifie(attendue is None or (n, d) == attendue, f"l'énoncé {n}/{d} au lieu de {attendue}")
    # A wrong row first: its message, then the right one.
    for ligne, valeurs in enumerate(lignes, start=1):
        faux = ligne == 1
        w.clique(champ(ligne, 0))
        for i, v in enumerate(valeurs):
            w.tape(str(v + 1 if faux and i == 3 else v))
            w.touche("Tab")
        w.clique(suite(ligne))
        if faux:
            w.boite("Le remplissage n'est pas correct.Recommencez.")
            w.clique(champ(ligne, 3))
            w.touche("ctrl+a", "BackSpace")
            w.tape(str(valeurs[3]))
            w.clique(suite(ligne))
    g = lignes[-1][1]
    verifie(n % g == 0 and d % g == 0, f"PGCD {g} de {n}/{d}")
    for rect, texte in zip(CONCLUSION, (g, f"{n // g}x{g}", f"{d // g}x{g}", n // g, d // g)):
        w.clique(rect)
        w.tape(str(texte))
    w.clique(FIN)
    w.attends(lambda: w.client(w.application), "la boîte « Bravo ! »")
    w.capture(dossier, "fenetre-100.png")
    w.boite("Bravo !")


def dessinNet(w, echelle):
    """The calculator drawing on its button is black only, as crisp as its 80-pixel original, at a zoom or a screen
    scale: no grey between its black and the button's face (white, or a light gradient in some styles)."""
    x, y, largeur, hauteur = IMAGE
    teintes = {v for ligne in w.image((x + 4, y + 4, largeur - 8, hauteur - 8), echelle) for v in ligne}
    verifie(0 in teintes and all(v == 0 or v >= 230 for v in teintes),
            f"le dessin de la calculette à {round(echelle * 100)} % a les teintes {sorted(teintes)}")
