# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's accessibility tree in Firefox, as Orca and every Linux screen reader get it over AT-SPI: Firefox ESR
shown on the private desktop of the desktop tests (tests/atspi/bureau.py, with a window manager), played with real
keys along the first steps of the desktop's screen-reader road (tests/atspi/ecoute.py). Chromium's tree is read along
the whole road by lecteurs.py and by Orca in orca.py; this reads Firefox's once.

From the start, nothing pressed, the window's shown controls, once each, with the desktop's names, « Nouvelle consigne »
focused, and nothing of Qt's own. Then after each key: the focused node is the control that Qt has focused, the
statement labels « Chercher le PGCD », the instruction's box is a dialog named after the program that holds its whole
message, and a field's text is what was typed into it.

Usage: /usr/bin/python3 arbre_firefox.py PATH/TO/FOLDER
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "atspi"))

from bureau import Bureau, EchecBureau, attendsQue  # noqa: E402
from ecoute import Echec, verifie  # noqa: E402
from ecoute import ENONCE as ENONCE_SEUL  # noqa: E402
from firefox import FIREFOX, PREFERENCES, profil  # noqa: E402
from lecteur import XDOTOOL  # noqa: E402
from page import APPLICATION  # noqa: E402
from parcours import INSTRUCTION  # noqa: E402
from pilote import NOMS  # noqa: E402
from serveur import Serveur  # noqa: E402

# « Chercher le PGCD », named after the statement that labels it.
ENONCE = re.compile(ENONCE_SEUL.pattern + " " + re.escape(NOMS["chercherPgcd"]))
DELAI = 20  # seconds
pyatspi = None  # imported once the private desktop's variables are set


class Arbre:
    """Firefox's tree of the page, read afresh at each look."""

    def __init__(self, bureau):
        self.bureau = bureau

    def document(self):
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "Firefox":
                application.clearCache()
                document = pyatspi.findDescendant(application, lambda x: x is not None and x.getRole()
                                                  == pyatspi.ROLE_DOCUMENT_WEB and x.name == NOMS["fenetre"])
                if document is not None:
                    return document
        return None

    def noeuds(self):
        """(role, name, focused, node) of every node of the page that a screen reader presents as a control, a text
        or a window, in the tree's order."""
        document = self.document()
        resultat = []

        def visite(x):
            for enfant in x:
                if enfant is None:
                    continue
                role = enfant.getRole()
                if role in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PARAGRAPH,
                            pyatspi.ROLE_LANDMARK, pyatspi.ROLE_DIALOG):
                    resultat.append((role, enfant.name, enfant.getState().contains(pyatspi.STATE_FOCUSED),
                                     enfant))
                visite(enfant)
        if document is not None:
            visite(document)
        return resultat

    def attends(self, condition, quoi):
        try:
            return attendsQue(lambda: condition(self.noeuds()), DELAI, quoi, pas=0.2)
        except EchecBureau as e:
            lus = "; ".join(f"{x.getRoleName()} {n!r}{' [focus]' * f}" for _, n, f, x in self.noeuds())
            raise Echec(f"{e}; l'arbre : {lus}") from None

    def attendsFocus(self, role, nom):
        """Waits until the focused node has that role and a name that nom matches (a text, or a compiled pattern)."""
        def convient(n):
            return nom.fullmatch(n) if isinstance(nom, re.Pattern) else n == nom
        return self.attends(lambda noeuds: next((x for x in noeuds if x[2] and x[0] == role and convient(x[1])),
                                                None), f"le focus sur « {getattr(nom, 'pattern', nom)} »")

    def touche(self, *noms):
        for nom in noms:
            subprocess.run([XDOTOOL, "key", nom], env=self.bureau.environnement(), check=True, timeout=10)


def arbreFirefox(dossier):
    global pyatspi  # pylint: disable=global-statement
    serveur = Serveur(dossier)
    # Nothing asked at the first start.
    repertoire = profil({**PREFERENCES, "datareporting.policy.dataSubmissionEnabled": False,
                         "browser.aboutwelcome.enabled": False})
    try:
        with open(os.devnull, "w", encoding="utf-8") as nulle, Bureau(accessibilite=True, fenetres=True) as bureau:
            os.environ.update(bureau.env)
            import pyatspi as module  # pylint: disable=import-outside-toplevel
            pyatspi = module
            bureau.lance([FIREFOX, "--no-remote", "--profile", repertoire, "--width", "1366", "--height", "768",
                          serveur.adresse + "nombrillon.html"], "firefox", erreurs=nulle, LANG="fr_FR.UTF-8",
                         GNOME_ACCESSIBILITY="1")
            arbre = Arbre(bureau)
            arbre.attendsFocus(pyatspi.ROLE_PUSH_BUTTON, NOMS["nouvelleConsigne"])
            noeuds = arbre.noeuds()
            fenetres = [n for r, n, _, _ in noeuds if r == pyatspi.ROLE_LANDMARK]
            verifie(fenetres == [NOMS["fenetre"]], f"les fenêtres lues : {fenetres}")
            boutons = [n for r, n, _, _ in noeuds if r == pyatspi.ROLE_PUSH_BUTTON]
            for nom in (NOMS["nouvelleConsigne"], NOMS["quitter"], NOMS["boutonCalculette"]):
                verifie(boutons.count(nom) == 1, f"« {nom} » lu {boutons.count(nom)} fois : {boutons}")
            verifie(not any("Screen Reader" in (n or "") for _, n, _, _ in noeuds), "le bouton anglais de Qt est lu")
            verifie(not any(r == pyatspi.ROLE_ENTRY for r, _, _, _ in noeuds), "des champs avant la première ligne")

            arbre.touche("space", "Tab")
            chercher = arbre.attendsFocus(pyatspi.ROLE_PUSH_BUTTON, ENONCE)
            print(f"fraction {'/'.join(ENONCE.fullmatch(chercher[1]).groups())}", flush=True)
            arbre.touche("space")
            boite = arbre.attends(lambda noeuds: next((x for x in noeuds if x[0] == pyatspi.ROLE_DIALOG), None),
                                  "la boîte de la consigne")
            verifie(boite[1] == APPLICATION, f"la boîte s'appelle {boite[1]!r}")
            textes = [n for r, n, _, _ in arbre.noeuds() if r == pyatspi.ROLE_PARAGRAPH and n == INSTRUCTION]
            verifie(textes, "la boîte ne dit pas la consigne")
            arbre.attendsFocus(pyatspi.ROLE_PUSH_BUTTON, NOMS["ok"])
            arbre.touche("Return")
            dividende = NOMS["dividende"].format(ligne=1)
            arbre.attendsFocus(pyatspi.ROLE_ENTRY, dividende)
            arbre.touche("1", "2")
            arbre.attends(lambda noeuds: next((x for x in noeuds if x[2] and x[1] == dividende
                                               and x[3].queryText().getText(0, -1) == "12"), None),
                          f"« 12 » dans « {dividende} »")
            arbre.touche("Tab")
            arbre.attendsFocus(pyatspi.ROLE_ENTRY, NOMS["diviseur"].format(ligne=1))
    finally:
        serveur.fermer()
        shutil.rmtree(repertoire, ignore_errors=True)


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("dossier")
    options = arguments.parse_args()
    try:
        arbreFirefox(options.dossier)
    except (Echec, EchecBureau) as e:
        print(f"ÉCHEC : {e}", file=sys.stderr)
        sys.exit(1)
    print("l'arbre de la page dans Firefox, lu comme par Orca : départ, énoncé, boîte, focus, champs")


if __name__ == "__main__":
    main()
