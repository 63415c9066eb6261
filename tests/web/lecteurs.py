# SPDX-License-Identifier: GPL-3.0-or-later
"""The page as a screen reader reads it: Chromium's accessibility tree, the one it hands to Orca, NVDA, ChromeVox and
VoiceOver alike, read over its DevTools protocol along the desktop's screen-reader road (tests/atspi/ecoute.py),
played with the keyboard alone through real key events.

From the start, with nothing pressed, the tree holds the exercise window's shown controls, once each, with the names
and roles of the desktop, and nothing of Qt's own (its English button, its title bar). After each key: the focused
node is the control that Qt has focused (Tab, Shift+Tab, a box opened or closed); a field's value is what was typed
into it, character by character, and selected whole when Shift+Tab comes back to it, as Qt selects it; rows not yet
reached are absent. Each message box is a dialog named after the program whose first text is its whole message, with
the focus on its OK, and the focus is back where the road expects it once it is closed. A control
that a text labels is named after that text, as a desktop screen reader reads them: the statement then « Chercher le
PGCD », the PGCD line then the PGCD field, a number then the field where it is decomposed. A button that a screen
reader activates (its element's click) is pressed. The zoom menu, opened with the Menu key, is a menu of its entries
with the focus on each entry the arrows reach, and back where it was once the menu is closed; an entry is chosen with
Enter or by a screen reader's click. The calculator's picture button, which takes no focus, is pressed
by Space once a screen reader's browse mode has focused it, and the calculator is read with its field's result, and
its fault box too.

Usage: /usr/bin/python3 lecteurs.py PATH/TO/FOLDER
"""

import argparse
import collections
import os
import re
import sys

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "atspi"))
sys.path.insert(0, os.path.join(ICI, "..", "fenetres"))

from ecoute import DIVISION_PAR_ZERO, NOM_CHAMP_CALCULETTE, REDUCTION_MANQUANTE  # noqa: E402
from exercice import verifie  # noqa: E402
from page import APPLICATION, TITRE, pageServie  # noqa: E402
from parcours import BRAVO, INSTRUCTION, LIGNE_FAUSSE, divisions  # noqa: E402
from pilote import NOMS, EchecPilote, joue  # noqa: E402

# The roles a screen reader announces for the program's controls and windows, as Chromium names them.
BOUTON, CHAMP, TEXTE, BOITE, FENETRE = "button", "textbox", "paragraph", "dialog", "region"
MENU, ENTREE, ENTREE_A_COCHER = "menu", "menuitem", "menuitemcheckbox"
ROLES = {BOUTON, CHAMP, TEXTE, BOITE, FENETRE, MENU, ENTREE, ENTREE_A_COCHER}
ENONCE = re.compile(r"Rendre irréductible la fraction (\d+) sur (\d+)")
CALCULETTE = "Calculette"
RESULTAT = "2,5"  # 10 : 4 in French

# The selection in the page's focused field, which a screen reader reads.
SELECTION_JS = """
(() => {
  const e = document.querySelector('#qt-shadow-container').shadowRoot.activeElement;
  return e && e.tagName === 'INPUT' ? [e.selectionStart, e.selectionEnd] : null;
})()
"""

# Every element that takes the page's focus from now on, by its text, in window.nombrillonFocus.
SUIVI_FOCUS_JS = """
(() => {
  const racine = document.querySelector('#qt-shadow-container').shadowRoot;
  if (!window.nombrillonFocus)
    racine.addEventListener('focusin', (e) => window.nombrillonFocus.push(e.composedPath()[0].textContent));
  window.nombrillonFocus = [];
})()
"""

# One node of the tree as a screen reader presents it: its role, its name (a text's words), a field's value, its
# description, whether it has the focus, and the window or box it is in.
Noeud = collections.namedtuple("Noeud", "role nom valeur description focus fenetre")


def arbre(n):
    """The nodes of the page's accessibility tree that have one of ROLES, in the tree's order; and the names of
    every node that a screen reader can reach."""
    noeuds = {x["nodeId"]: x for x in n.commande("Accessibility.getFullAXTree")["nodes"]}
    racine = next(x for x in noeuds.values() if not x.get("parentId"))
    resultat, noms = [], []

    def champ(x, nom):
        return (x.get(nom) or {}).get("value", "")

    def mots(x):
        if x.get("ignored"):
            return ""
        if champ(x, "role") == "StaticText":
            return champ(x, "name")
        return "".join(mots(noeuds[c]) for c in x.get("childIds", []) if c in noeuds)

    def visite(x, fenetre):
        if not x.get("ignored"):
            role, nom = champ(x, "role"), champ(x, "name")
            noms.append(nom)
            if role in ROLES:
                proprietes = {p["name"]: p["value"].get("value") for p in x.get("properties", [])}
                resultat.append(Noeud(role, nom or (mots(x) if role == TEXTE else ""), champ(x, "value"),
                                      champ(x, "description"), bool(proprietes.get("focused")), fenetre))
                if role in (BOITE, FENETRE):
                    fenetre = nom
        for c in x.get("childIds", []):
            if c in noeuds:
                visite(noeuds[c], fenetre)
    visite(racine, None)
    return resultat, noms


class Lecture:
    """The page and its tree, read again until what a check waits for is there."""

    def __init__(self, page):
        self.p = page
        self.n = page.n
        self.n.commande("Accessibility.enable")
        # The page has the keyboard, as a pupil's browser window has: the focused node is the page's.
        self.n.commande("Emulation.setFocusEmulationEnabled", enabled=True)

    def noeuds(self):
        return arbre(self.n)[0]

    def focus(self):
        return next((x for x in self.noeuds() if x.focus), None)

    def attends(self, condition, quoi):
        try:
            return self.p.attends(lambda: condition(self.noeuds()), quoi, delai=10)
        except EchecPilote as e:
            lus = "; ".join(f"{x.role} {x.nom!r}{' = ' + repr(x.valeur) if x.valeur else ''}{' [focus]' * x.focus}"
                            for x in self.noeuds())
            raise EchecPilote(f"{e}; l'arbre : {lus}") from None

    def attendsFocus(self, role, nom, fenetre=TITRE):
        return self.attends(lambda noeuds: next((x for x in noeuds if x.focus and (x.role, x.nom, x.fenetre)
                                                 == (role, nom, fenetre)), None),
                            f"le focus sur {role} « {nom} » dans « {fenetre} »")

    def atteins(self, touche, role, nom, fenetre=TITRE):
        """Presses a key that moves the focus, and waits until the tree's focus is on that control."""
        self.p.touche(touche)
        return self.attendsFocus(role, nom, fenetre)

    def tape(self, nom, texte, fenetre=TITRE):
        """Types texte into the focused field, key by key: after each, the field's value is what was typed."""
        for i in range(1, len(texte) + 1):
            self.p.tape(texte[i - 1])
            self.attends(lambda noeuds, v=texte[:i]: next((x for x in noeuds if x.focus and x.role == CHAMP
                                                           and x.nom == nom and x.fenetre == fenetre
                                                           and x.valeur == v), None),
                         f"« {texte[:i]} » dans le champ « {nom} »")

    def remplis(self, noms, valeurs):
        """Fills fields one after the other, going on to the next with Tab."""
        for i, (nom, valeur) in enumerate(zip(noms, valeurs)):
            if i:
                self.atteins("Tab", CHAMP, nom)
            self.tape(nom, str(valeur))

    def message(self, touche, texte, retour, fermeture="Return", fenetre=TITRE):
        """A key opens a box: a dialog named after the program whose first text is its whole message, with the focus
        on its OK; closed with fermeture, the focus is back on retour (role, name)."""
        self.n.evalue(SUIVI_FOCUS_JS)
        self.p.touche(touche)
        boite = self.attends(lambda noeuds: next((x for x in noeuds if x.role == BOITE), None),
                             f"la boîte « {texte} »")
        message = next((x.nom for x in self.noeuds() if x.role == TEXTE and x.fenetre == APPLICATION), None)
        verifie((boite.nom, message) == (APPLICATION, texte),
                f"la boîte se présente comme {boite.nom!r} : {message!r}, pas {APPLICATION!r} : {texte!r}")
        self.attendsFocus(BOUTON, NOMS["ok"], APPLICATION)
        # The message has the focus first, then OK: a screen reader reads the message once, as it comes.
        suivi = self.n.evalue("window.nombrillonFocus")
        verifie(suivi[-2:] == [texte, NOMS["ok"]], f"le focus est passé par {suivi}, pas par le message puis OK")
        self.p.touche(fermeture)
        self.attends(lambda noeuds: not any(x.role == BOITE for x in noeuds), f"la boîte « {texte} » fermée")
        self.attendsFocus(*retour, fenetre)

    def active(self, nom, selecteur="button"):
        """Activates a button (or what selecteur picks) as a screen reader does, by its element's default action (a
        click on it)."""
        self._element(nom, selecteur, "click")

    def focalise(self, nom):
        """Focuses a button's element as a screen reader's browse mode does when it reaches the button."""
        self._element(nom, "button", "focus")

    def _element(self, nom, selecteur, action):
        trouve = self.n.evalue(f"""(() => {{
          const racine = document.querySelector('#qt-shadow-container').shadowRoot;
          const b = [...racine.querySelectorAll({selecteur!r})].find((b) => b.textContent === {nom!r});
          b?.{action}();
          return !!b;
        }})()""")
        verifie(trouve, f"aucun « {selecteur} » « {nom} » dans la page")


def nomsLigne(i):
    return [NOMS[cle].format(ligne=i) for cle in ("dividende", "diviseur", "quotient", "reste")]


def etiquete(etiquette, nom):
    """The name of a control that a text labels: the text, then the control's own name."""
    return f"{etiquette} {nom}"


def absent(lecture, nom, quoi):
    verifie(not any(x.nom == nom for x in lecture.noeuds()), f"{quoi} : « {nom} » est lu")


def depart(lecture):
    """Nothing pressed: the window and its shown controls, once each, « Nouvelle consigne » focused, nothing of Qt's
    own, no row yet."""
    lecture.attendsFocus(BOUTON, NOMS["nouvelleConsigne"])
    noeuds, noms = arbre(lecture.n)
    verifie([(x.role, x.nom) for x in noeuds if x.role == FENETRE] == [(FENETRE, TITRE)],
            f"les fenêtres lues : {[x.nom for x in noeuds if x.role == FENETRE]}")
    boutons = [x.nom for x in noeuds if x.role == BOUTON]
    for nom in (NOMS["nouvelleConsigne"], NOMS["quitter"], NOMS["boutonCalculette"]):
        verifie(boutons.count(nom) == 1, f"« {nom} » lu {boutons.count(nom)} fois : {boutons}")
    verifie(not any("Screen Reader" in nom for nom in noms), "le bouton anglais de Qt est lu")
    verifie(not any(x.role == CHAMP for x in noeuds), f"des champs avant la première ligne : {noeuds}")


def menuTaille(lecture):
    """The zoom menu, opened from the keyboard as on the desktop (the Menu key), twice: a menu of its entries, « Réduire »
    unavailable at 100 %, « Ajuster à la fenêtre » a box to tick; the focus on each entry the arrows move to, back on
    « Nouvelle consigne » when Escape closes it. An entry is chosen with Enter, and by a screen reader's click on it."""
    p = lecture.p
    entrees = [("Agrandir", ENTREE), ("Réduire", ENTREE), ("Taille normale", ENTREE),
               ("Ajuster à la fenêtre", ENTREE_A_COCHER)]

    def menu():
        p.touche("Menu")
        lues = lecture.attends(lambda noeuds: [(x.nom, x.role) for x in noeuds if x.role in (ENTREE, ENTREE_A_COCHER)],
                               "le menu de la taille")
        verifie(lues == entrees, f"le menu lu : {lues}")

    def ferme(touche):
        p.touche(touche)
        lecture.attendsFocus(BOUTON, NOMS["nouvelleConsigne"])
        lecture.attends(lambda noeuds: not any(x.role == MENU for x in noeuds), "le menu fermé hors de la lecture")

    for zoom, vues in (("ctrl+0", ["Agrandir"]), ("ctrl+shift+plus", ["Agrandir", "Réduire"])):
        p.touche(zoom)
        menu()
        for nom in vues:
            lecture.atteins("Down", ENTREE, nom, fenetre=None)
        ferme("Escape")
    # At 125 %, « Réduire » chosen with Enter; then « Agrandir » clicked by a screen reader.
    menu()
    lecture.atteins("Down", ENTREE, "Agrandir", fenetre=None)
    lecture.atteins("Down", ENTREE, "Réduire", fenetre=None)
    ferme("Return")
    p.attends(lambda: p.zoomEnregistre() == "100", "le zoom à 100 % par le menu")
    menu()
    lecture.active("Agrandir", "[role=menuitem]")
    lecture.attendsFocus(BOUTON, NOMS["nouvelleConsigne"])
    p.attends(lambda: p.zoomEnregistre() == "125", "le zoom à 125 % par un clic du lecteur d'écran")
    p.touche("ctrl+0")
    p.attends(lambda: p.zoomEnregistre() == "100", "le zoom à 100 %")


def exercice(lecture):
    """The desktop screen-reader road (tests/atspi/ecoute.py), to « Bravo ! », « Nouvelle consigne » activated as a
    screen reader activates a button."""
    lecture.active(NOMS["nouvelleConsigne"])
    enonce = lecture.attends(lambda noeuds: next((x for x in noeuds if x.role == TEXTE and ENONCE.fullmatch(x.nom)),
                                                 None), "l'énoncé")
    n, d = (int(v) for v in ENONCE.fullmatch(enonce.nom).groups())
    print(f"fraction {n}/{d}", flush=True)
    # A control that a text labels is read after it, as on the desktop: the statement, then « Chercher le PGCD ».
    chercher = etiquete(enonce.nom, NOMS["chercherPgcd"])
    lecture.atteins("Tab", BOUTON, chercher)
    lecture.atteins("shift+Tab", BOUTON, NOMS["nouvelleConsigne"])
    lecture.atteins("Tab", BOUTON, chercher)
    absent(lecture, nomsLigne(1)[0], "avant la consigne")

    lecture.message("space", INSTRUCTION, (CHAMP, nomsLigne(1)[0]))
    petit, grand = min(n, d), max(n, d)
    fausse = (petit, grand, 0, petit)
    lecture.remplis(nomsLigne(1), fausse)
    lecture.atteins("Tab", BOUTON, NOMS["suite"].format(ligne=1))
    lecture.message("space", LIGNE_FAUSSE, (BOUTON, NOMS["suite"].format(ligne=1)), fermeture="Escape")
    absent(lecture, nomsLigne(2)[0], "après une ligne fausse")
    # Back over the row: each field holds what was typed, all selected as Qt selects it, which a screen reader reads.
    for nom, valeur in reversed(list(zip(nomsLigne(1), fausse))):
        champ = lecture.atteins("shift+Tab", CHAMP, nom)
        verifie(champ.valeur == str(valeur), f"« {nom} » vaut {champ.valeur!r}, pas {valeur}")
        selection = lecture.p.attends(lambda: lecture.n.evalue(SELECTION_JS) == [0, len(str(valeur))] or None,
                                      f"« {valeur} » sélectionné dans « {nom} »", delai=5)
        verifie(selection, f"la sélection de « {nom} » : {lecture.n.evalue(SELECTION_JS)}")

    lignes = divisions(n, d)
    for i, valeurs in enumerate(lignes, start=1):
        lecture.remplis(nomsLigne(i), valeurs)
        lecture.atteins("Tab", BOUTON, NOMS["suite"].format(ligne=i))
        if i < len(lignes):
            lecture.atteins("space", CHAMP, nomsLigne(i + 1)[0])
            absent(lecture, nomsLigne(i + 2)[0], f"après la ligne {i}")
    # The PGCD line labels the PGCD field, the numerator and the denominator the fields where they are decomposed.
    champPgcd = etiquete(NOMS["lignePgcd"].format(numerateur=n, denominateur=d), NOMS["pgcd"])
    lecture.atteins("space", CHAMP, champPgcd)
    pgcd = lignes[-1][1]
    lecture.tape(champPgcd, str(pgcd))
    for etiquette, cle, valeur in ((n, "numerateurDecompose", f"{n // pgcd}x{pgcd}"),
                                   (d, "denominateurDecompose", f"{pgcd}x{d // pgcd}")):
        lecture.atteins("Tab", CHAMP, etiquete(etiquette, NOMS[cle]))
        lecture.tape(etiquete(etiquette, NOMS[cle]), valeur)
    lecture.atteins("Tab", BOUTON, NOMS["valider"])
    lecture.message("space", REDUCTION_MANQUANTE, (BOUTON, NOMS["valider"]))
    lecture.atteins("Tab", BOUTON, NOMS["quitter"])
    for cle, valeur in (("numerateurIrreductible", n // pgcd), ("denominateurIrreductible", d // pgcd)):
        lecture.atteins("Tab", CHAMP, NOMS[cle])
        lecture.tape(NOMS[cle], str(valeur))
    lecture.atteins("shift+Tab", CHAMP, NOMS["numerateurIrreductible"])
    lecture.atteins("shift+Tab", BOUTON, NOMS["quitter"])
    lecture.atteins("shift+Tab", BOUTON, NOMS["valider"])
    lecture.message("space", BRAVO, (BOUTON, NOMS["valider"]))


def divise(lecture, diviseur):
    """From the calculator's field, which holds the dividend: presses ":", comes back to the field, types the divisor
    and goes on to "=", which it leaves unpressed."""
    lecture.atteins("Tab", BOUTON, NOMS["diviser"], CALCULETTE)
    lecture.p.touche("space")
    lecture.atteins("shift+Tab", CHAMP, NOM_CHAMP_CALCULETTE, CALCULETTE)
    lecture.tape(NOM_CHAMP_CALCULETTE, diviseur, CALCULETTE)
    lecture.atteins("Tab", BOUTON, NOMS["diviser"], CALCULETTE)
    lecture.atteins("Tab", BOUTON, NOMS["egal"], CALCULETTE)


def calculette(lecture):
    """The picture button, which takes no focus, reached in a screen reader's browse mode and pressed with Space: the
    calculator opens with the focus in its field, and the control that has the focus (« Valider ») is not pressed.
    Then the calculator's window, 10 : 4 = 2,5 in its field, then 2,5 : 0 and its fault box."""
    lecture.focalise(NOMS["boutonCalculette"])
    lecture.p.touche("space")
    lecture.attendsFocus(CHAMP, NOM_CHAMP_CALCULETTE, CALCULETTE)
    verifie(not any(x.role == BOITE for x in lecture.noeuds()), "Espace sur la calculette a pressé « Valider »")
    lecture.tape(NOM_CHAMP_CALCULETTE, "10", CALCULETTE)
    divise(lecture, "4")
    lecture.p.touche("space")
    for cle in ("multiplier", "soustraire", "diviser"):
        lecture.atteins("shift+Tab", BOUTON, NOMS[cle], CALCULETTE)
    champ = lecture.atteins("shift+Tab", CHAMP, NOM_CHAMP_CALCULETTE, CALCULETTE)
    verifie(champ.valeur == RESULTAT, f"la calculette lue {champ.valeur!r}, pas {RESULTAT!r}")
    divise(lecture, "0")
    lecture.message("space", DIVISION_PAR_ZERO, (BOUTON, NOMS["egal"]), fenetre=CALCULETTE)


def lecteurs(dossier):
    with pageServie(dossier) as (_, _, p):
        debut = p.ouvre()
        lecture = Lecture(p)
        depart(lecture)
        menuTaille(lecture)
        exercice(lecture)
        calculette(lecture)
        verifie(not p.exceptions(debut), f"des exceptions dans la page : {p.exceptions(debut)}")


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("dossier")
    options = arguments.parse_args()
    joue(lambda: lecteurs(options.dossier))
    print("la page lue comme par un lecteur d'écran, du départ à « Bravo ! » et à la calculette")


if __name__ == "__main__":
    main()
