# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca reading the page in Chromium, as tests/atspi/ecoute.py hears the installed program: the same road played with
the keyboard alone, and the same checks of what Orca says and shows on the braille line (the statement with
« Chercher le PGCD », each field's name and content, each row read again, each box's text once, up to « Bravo ! »,
then the calculator's result and its fault box), on the private desktop of the desktop tests (tests/atspi/bureau.py,
with a window manager), Chromium shown there with its accessibility on.

Where a web page is read otherwise than the program (see EleveDeLaPage): "where am I" in a field, and the way to the
calculator's picture button. The system's close command, which ends the desktop's road, is not the page's.

Usage: /usr/bin/python3 orca.py [--transcription FICHIER] PATH/TO/FOLDER
With --transcription, FICHIER receives every utterance of the run, one a line, then every braille line.
"""

import argparse
import json
import os
import re
import shutil
import signal
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "atspi"))

import ecoute  # noqa: E402
from bureau import Bureau, attendsQue  # noqa: E402
from chromium import CHROMIUM  # noqa: E402
from lecteur import EchecLecteur, Lecteur  # noqa: E402
from pilote import NOMS  # noqa: E402
from serveur import Serveur  # noqa: E402

DELAI_TOTAL = 240  # seconds
pyatspi = None  # imported once the private desktop's variables are set


class EleveDeLaPage(ecoute.Eleve):
    """The pupil of the desktop's road, in the page: Orca in Chromium says a control's description (the statement of
    « Chercher le PGCD », a tooltip) in an utterance of its own after its name, which is heard out before going on."""

    separateur = ","  # the page's, from the browser's French

    def atteins(self, touche, nom):
        depuis = self.lecteur.marque()
        self.lecteur.touche(touche)
        self.presente("focus", depuis, nom=nom)
        self.lecteur.attendsCalme(calme=0.4)
        return self.lecteur.ditApres(depuis)

    def ouvreCalculette(self):
        """The picture button takes no focus. Orca's review click would press it with a mouse click that Chromium
        takes only once Orca has let go of the key, by which time Orca has pressed the button by its action too and
        the calculator covers it: the late click lands in the calculator. In the page the pupil reaches the button
        with Orca's browse mode instead, the "previous button" key from « Valider », and presses it with Space."""
        self.lecteur.touche("shift+b", NOMS["boutonCalculette"])
        self.lecteur.touche("space", ecoute.NOM_CHAMP_CALCULETTE)

    def ouSuisJe(self, nom, contenu):
        """Orca 43's "where am I" in a web page's field reached by Tab says what it holds without its name, in any
        page (a plain form of two fields does the same): its web script takes the field for its place twice, on the
        caret that the browser moves into it and on its focus, and leaves out the name as said before. The name has
        been said as the focus reached the field; "where am I" says the content, and shows both on the braille line."""
        depuis = self.lecteur.marque()
        self.lecteur.touche("KP_Enter")
        mot = re.compile(rf"(^|\s){re.escape(str(contenu))}(\s|$)")
        self.lecteur.attends(lambda p: mot.search(p.replace("sélectionné", " ")), f"{contenu!r} dans {nom!r}", depuis)
        self.presente("contenu", depuis, nom=nom, contenu=contenu)


def attendsLaPage(bureau, delai=90):
    """Waits until Chromium's tree on the desktop's accessibility bus holds the page's « Nouvelle consigne »."""
    global pyatspi  # pylint: disable=global-statement
    if pyatspi is None:
        os.environ.update(bureau.env)
        import pyatspi as module  # pylint: disable=import-outside-toplevel
        pyatspi = module

    def demar():
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "Chromium":
                # Read afresh each time: a copy kept from before the page would never hold it.
                application.clearCache()
                if pyatspi.findDescendant(application, lambda x: x is not None and x.name == NOMS["nouvelleConsigne"]
                                          and x.getRole() == pyatspi.ROLE_PUSH_BUTTON):
                    return True
        return False
    attendsQue(demar, delai, "la page dans l'arbre de Chromium", pas=0.5)


def profilChromium():
    """A profile of its own, in French, that offers no translation of the page (its bubble would take Tab)."""
    profil = tempfile.mkdtemp(prefix="nombrillon-chromium-")
    os.makedirs(os.path.join(profil, "Default"))
    with open(os.path.join(profil, "Default", "Preferences"), "w", encoding="utf-8") as f:
        json.dump({"translate": {"enabled": False}, "intl": {"accept_languages": "fr-FR,fr"}}, f)
    return profil


def orca(dossier, transcription=None):
    def trop(*_):
        raise ecoute.Echec(f"le parcours dépasse {DELAI_TOTAL} s")
    signal.signal(signal.SIGALRM, trop)
    signal.alarm(DELAI_TOTAL)
    serveur = Serveur(dossier)
    profil = profilChromium()
    try:
        with open(os.devnull, "w", encoding="utf-8") as nulle, \
                Bureau(accessibilite=True, fenetres=True) as bureau:
            depart = time.monotonic()
            # Shown, with its accessibility on as when a screen reader runs; the page alone in its window, without
            # the warning bar that --no-sandbox (which root needs) brings, which Orca's review would read.
            bureau.lance([CHROMIUM, "--no-sandbox", "--test-type", "--force-renderer-accessibility", "--no-first-run",
                          "--no-default-browser-check", "--disable-extensions", "--disable-gpu", "--lang=fr-FR",
                          "--password-store=basic", f"--user-data-dir={profil}", "--window-position=0,0",
                          "--window-size=1366,768", f"--app={serveur.adresse}nombrillon.html"], "chromium",
                         erreurs=nulle, ACCESSIBILITY_ENABLED="1", LANGUAGE="fr")
            # Orca comes once the page is shown, as for a pupil who starts it with the browser open: Orca 43 keeps
            # the tree of Chromium's window as it first read it, without the page, and its review of the screen (the
            # row read again) would find nothing of any page opened after it.
            attendsLaPage(bureau)
            lecteur = Lecteur(bureau, ecoute.LOCALE)
            debut = lecteur.marque()
            # The keyboard is on « Nouvelle consigne », which "where am I" says.
            lecteur.touche("KP_Enter", NOMS["nouvelleConsigne"])
            try:
                eleve = EleveDeLaPage(lecteur)
                ecoute.menuTaille(eleve)
                ecoute.exercice(eleve)
                ecoute.calculette(eleve)
                print(f"parcours entendu en {time.monotonic() - depart:.0f} s")
            finally:
                if transcription:
                    lecteur.marque()
                    lignes = lecteur.paroles[debut.paroles:] + [""] + lecteur.braille[debut.braille:]
                    with open(transcription, "w", encoding="utf-8") as f:
                        f.write("\n".join(lignes) + "\n")
                    shutil.copyfile(lecteur.journal, transcription + ".orca")
    finally:
        signal.alarm(0)
        serveur.fermer()
        shutil.rmtree(profil, ignore_errors=True)


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--transcription")
    arguments.add_argument("dossier")
    options = arguments.parse_args()
    try:
        orca(options.dossier, options.transcription)
    except (EchecLecteur, ecoute.Echec) as e:
        print(f"ÉCHEC : {e}", file=sys.stderr)
        sys.exit(1)
    print("la page lue par Orca dans Chromium : le menu de la taille, l'exercice jusqu'à « Bravo ! », la calculette")


if __name__ == "__main__":
    main()
