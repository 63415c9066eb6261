# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page in real browsers, each check written once for all of them: the folder that scripts/web makes, served on
127.0.0.1 and opened in Debian's Chromium, Firefox ESR and WebKitGTK (Safari's engine; see navigateurs.py), in
French, at 1366 x 768, played with real mouse and key events at the layout's coordinates.

In each: the page loads with its title and the exercise window filling it; while a message box is open, clicks and keys
on the window change nothing; a whole exercise is played to « Bravo ! », a wrong row on the way; the calculator opens
and computes 7 : 2 = 3,5 (the browser's French decimal comma); a letter typed in it gives the fault box, closed by
Enter, then by Escape; ?niveau=facile&fractions=4459/2793,84/120 in the address gives a whole exercise on 4459/2793,
then 84/120, then a fraction drawn at the easy level, and a refused fraction there gives one line in the browser's
console and drawn fractions; Ctrl++ zooms and a reload keeps the zoom (the browser's local storage); ?zoom=200 in the
address opens at 200 %, and a refused value there gives one line in the browser's console and the normal size;
Ctrl++, Ctrl+- and Ctrl+0 from a laptop's main keys, US and French AZERTY, zoom the exercise and the page holds back
the browser's own zoom; Quitter ends the program, the page says so and the browser's zoom keys are its own again.
Last, on a tablet's screen (800 x 1280 at a pixel ratio of 2, touch where the driver has it), the window fills the
page, opens with « Nouvelle consigne » whole, and the exercise starts.

Usage: /usr/bin/python3 navigateur.py [--moteurs chromium,firefox,webkit] [--captures DOSSIER] PATH/TO/FOLDER
With --captures, for each engine (the name's prefix): fenetre-100.png (« Bravo ! » shown), calculette.png,
page-200.png, fin.png (the page after Quitter) and tablette.png.
"""

import argparse
import os
import sys
import time

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "atspi"))
sys.path.insert(0, os.path.join(ICI, "..", "fenetres"))

from exercice import (DEMAR, DENOM, IMAGE, LANCER, NUMER, QUITTER, SEUIL, champ, dessinNet, exercice,  # noqa: E402
                      verifie)
from navigateurs import MOTEURS, EchecNavigateur, Impossible, PageEcrasee, lance  # noqa: E402
from page import BOUTONS_CALCULETTE, CHAMP_CALCULETTE, TITRE, Page, aLaTaille  # noqa: E402
from pilote import EchecPilote, joue  # noqa: E402
from serveur import Serveur  # noqa: E402
from touches import decompose, evenementsJs  # noqa: E402


# Whether the font the page gives the name Qt writes the windows' titles in has been found among the system's.
TITRES_JS = "[...document.fonts].find((f) => f.family.replaceAll('\"', '') === 'Lucida Grande')?.status ?? 'absente'"


# -- the checks ----------------------------------------------------------------------------------------------------

def chargement(p):
    debut = p.ouvre()
    verifie(p.n.evalue("document.title") == TITRE, f"le titre de la page : {p.n.evalue('document.title')}")
    verifie(p.n.evalue("document.documentElement.lang") == "fr", "la langue de la page")
    # Maximised: the window, with the frame and title bar that Qt draws in the page, is the page.
    f = p.client(TITRE)
    verifie(f["cadre"] == [0, 0, 1366, 768], f"la fenêtre ne remplit pas la page : {f}")
    # The windows' titles in a sans-serif font of the system's, in place of the Mac's font Qt asks for.
    p.attends(lambda: p.n.evalue(TITRES_JS) == "loaded", "la police des titres des fenêtres", delai=10)
    p.n.litConsole()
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
    typed gives the fault box, which blocks the calculator and closes with Enter, then with Escape."""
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
    try:
        p.attends(lambda: p.image(CHAMP_CALCULETTE, **champ_) == attendu, "« 3,5 » après 7 : 2 =", delai=5)
    except EchecPilote:
        p.capture(dossier, "calculette-echec.png")
        verifie(False, "7 : 2 = ne montre pas « 3,5 »")
    p.capture(dossier, "calculette.png")
    p.clique(CHAMP_CALCULETTE, **champ_)
    p.touche("ctrl+a")
    p.tape("a")
    p.attends(lambda: p.client(p.application), "la boîte de la faute")
    verifie(p.client("Calculette")["bloquee"], "la boîte de la faute ne bloque pas la calculette")
    p.touche("Return")
    p.attends(lambda: p.client(p.application) is None, "la boîte de la faute fermée par Entrée")
    p.clique(CHAMP_CALCULETTE, **champ_)
    p.tape("b")
    p.attends(lambda: p.client(p.application), "la boîte de la faute, encore")
    p.touche("Escape")
    p.attends(lambda: p.client(p.application) is None, "la boîte de la faute fermée par Échap")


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
    p.touche("ctrl+KP_Add")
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


# The keydowns that reach the page, as they came, before the page reads them; whether the page held back their default
# action (the browser's own zoom) is read once they are done.
ECOUTE_TOUCHES_JS = """
if (!window.nombrillonTouches)
  window.addEventListener('keydown', (e) => nombrillonTouches.push({e, cle: e.key, maj: e.shiftKey}), true);
window.nombrillonTouches = [];
"""

# A laptop's zoom keys, in turn, and the size each leaves. + comes as Shift and = on a US and on a French AZERTY
# keyboard alike; - is on the 6 key in AZERTY, whose 0 key gives à (0 with Shift), which the browsers take for 0.
ZOOMS_AU_CLAVIER = (("ctrl+0", "100"), ("ctrl+shift+plus", "125"), ("ctrl+equal", "150"), ("ctrl+minus", "125"),
                    ("ctrl+fr_minus", "100"), ("ctrl+minus", "100"), ("ctrl+shift+plus", "125"),
                    ("ctrl+fr_agrave", "100"), ("ctrl+equal", "125"), ("ctrl+shift+fr_0", "100"))


def appuie(p, nom):
    """A key, or where the driver cannot send it, the same events dispatched in the page, as the output says."""
    try:
        p.n.touche(nom)
    except Impossible as e:
        print(f"{p.n.nom} : {nom} joué par des événements de la page ; {e}")
        p.n.evalue(evenementsJs(nom))


def retenue(p, nom):
    """Whether the page held back the default action of the key's keydowns."""
    _, t = decompose(nom)
    maj = "shift" in nom.split("+")[:-1]
    return p.n.evalue(f"nombrillonTouches.filter((t) => t.cle === {t.cle!r} && t.maj === {str(maj).lower()})"
                      ".map((t) => t.e.defaultPrevented)")


def zoomAuClavier(p):
    """Ctrl++, Ctrl+- and Ctrl+0 from a laptop's main keys, US and French AZERTY, zoom the exercise, while the
    page holds back the browser's own zoom, even at 100 % where Ctrl+- has nothing to do."""
    p.ouvre()
    p.clique(DEMAR)
    p.n.evalue(ECOUTE_TOUCHES_JS)
    for nom, attendu in ZOOMS_AU_CLAVIER:
        appuie(p, nom)
        p.attends(lambda: p.zoomEnregistre() == attendu, f"{nom} : zoom={attendu} dans le stockage local", delai=10)
        retenues = retenue(p, nom)
        verifie(retenues and all(retenues), f"{nom} : le zoom du navigateur n'est pas retenu ({retenues})")
        p.n.evalue("nombrillonTouches.length = 0")
        if nom == "ctrl+shift+plus":
            p.zoom = 1.25
            aLaTaille(p, nom)
    p.zoom = 1.0
    aLaTaille(p, "après les touches du zoom")


def quitter(p, dossier):
    """Quitter ends the program; the page says so, and leaves the browser's zoom keys to the browser."""
    p.clique(QUITTER)
    p.attends(lambda: p.n.evalue("!document.getElementById('etat').hidden"), "la page de fin")
    texte = p.n.evalue("document.getElementById('etat').innerText")
    verifie("NOMBRILLON est fermé" in texte and "Recommencer" in texte, f"la page de fin : {texte!r}")
    p.capture(dossier, "fin.png")
    p.n.evalue(ECOUTE_TOUCHES_JS)
    appuie(p, "ctrl+equal")
    retenues = retenue(p, "ctrl+equal")
    verifie(retenues and not any(retenues), f"la page de fin retient encore le zoom du navigateur ({retenues})")


def tablette(moteur, serveur, dossier):
    """On a tablet held upright, narrower than the exercise (800 x 1280 at a pixel ratio of 2, touch where the driver
    has it): the window fills the page and opens with « Nouvelle consigne » whole; a tap on it gives a statement."""
    n = lance(moteur, 800, 1280, echelle=2, tactile=True)
    try:
        p = Page(n, serveur.adresse, f"{moteur}-", doigt=n.tactile)
        if not n.tactile:
            print(f"{n.nom} : la tablette jouée à la souris, son WebDriver ne fait pas toucher l'écran")
        p.ouvre()
        f = p.client(TITRE)
        verifie(f["cadre"] == [0, 0, 800, 1280], f"sur la tablette, la fenêtre ne remplit pas la page : {f}")
        aLaTaille(p, "sur la tablette")
        p.clique(DEMAR)
        enonce = (NUMER[0], NUMER[1], NUMER[2], DENOM[1] + DENOM[3] - NUMER[1])
        p.attends(lambda: min(v for ligne in p.image(enonce) for v in ligne) < SEUIL, "l'énoncé sur la tablette",
                  delai=10)
        p.capture(dossier, "tablette.png")
        verifie(not p.exceptions(0), f"sur la tablette, exceptions dans la page : {p.exceptions(0)}")
    finally:
        n.fermer()


def joueDans(moteur, dossier_page, dossier):
    """The checks in one engine; played again once if the browser's process for the page dies (see PageEcrasee)."""
    try:
        joueUneFois(moteur, dossier_page, dossier)
    except PageEcrasee as e:
        print(f"{MOTEURS[moteur]} : le processus de la page s'est arrêté ; joué une seconde fois.\n{e}", flush=True)
        try:
            joueUneFois(moteur, dossier_page, dossier)
        except PageEcrasee as encore:
            raise EchecPilote(f"{MOTEURS[moteur]}, deux fois : {encore}") from None


def joueUneFois(moteur, dossier_page, dossier):
    n = lance(moteur)
    serveur = Serveur(dossier_page, en_tete=getattr(n, "en_tete", None))
    try:
        try:
            p = Page(n, serveur.adresse, f"{moteur}-")
            etapes = (chargement, modale, lambda p: exercice(p, dossier), lambda p: calculette(p, dossier), choix,
                      lambda p: zoom(p, dossier), zoomAuClavier, lambda p: quitter(p, dossier))
            for numero, etape in enumerate(etapes, start=1):
                n.litConsole()
                debut = len(n.console)
                etape(p)
                time.sleep(0.5)  # what the step left running
                erreurs = p.exceptions(debut)
                verifie(not erreurs, f"{n.nom}, étape {numero} : exceptions dans la page : {erreurs}")
        finally:
            n.fermer()
        tablette(moteur, serveur, dossier)
    except PageEcrasee:
        raise
    except EchecNavigateur as e:
        raise EchecPilote(f"{n.nom} : {e}") from None
    finally:
        serveur.fermer()
    print(f"la page dans {n.nom} : chargement, boîte modale, exercice, calculette, ?niveau= et ?fractions=, "
          "zoom gardé, ?zoom=, touches du zoom d'un portable, Quitter, tablette")


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--moteurs", default=",".join(MOTEURS))
    arguments.add_argument("--captures")
    arguments.add_argument("dossier")
    options = arguments.parse_args()
    verifie(os.path.isfile(os.path.join(options.dossier, "nombrillon.html")),
            f"{options.dossier}/nombrillon.html manque : scripts/web le fait")
    for moteur in options.moteurs.split(","):
        debut = time.monotonic()
        joue(lambda: joueDans(moteur, options.dossier, options.captures))  # noqa: B023
        print(f"({moteur} : {time.monotonic() - debut:.0f} s)")


if __name__ == "__main__":
    main()


