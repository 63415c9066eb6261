# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program in a real window: the folder that scripts/windows makes, run by Wine on Qt's Windows platform,
on an X server (Xvfb, 1920 x 1080) with openbox, read through X (Wine's windows are X windows) and driven by real
clicks and keys at the layout's coordinates.

The window opens maximised; a whole exercise is played to « Bravo ! », a wrong row on the way, and every message box
appears captioned with the application's title and closes on Enter; the calculator opens at its place and size;
Ctrl++ zooms and keeps the zoom in Wine's registry, where the next start finds it; Quitter ends the program with
exit code 0. Then a school's zoom of 200 in HKEY_LOCAL_MACHINE opens the window at 200 %, and a value that is not a
zoom gives its one line, naming the registry key, on the standard error. The school's level in HKEY_LOCAL_MACHINE
draws the easy level's numbers, whatever the pupil's key holds, and a value that is not a level gives its one line;
with --fractions, a whole exercise is played on the first chosen fraction and the next statement is the second. Last,
under Windows' display scaling of 125 %, the whole window is scaled, the calculator drawing stays black and white, and
Ctrl++ still zooms.

The numbers of the statement are read off the screen: the digits typed into an entry field, in the same font, are
the models they are matched against.

Usage: /usr/bin/python3 fenetre.py [--captures DOSSIER] PATH/TO/nombrillon.exe
With --captures, the window is saved as fenetre-100.png (the conclusion, « Bravo ! » shown) and fenetre-200.png (at
the school's 200 %, the calculator open).
"""

import argparse
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fenetres"))

from Xlib import X  # noqa: E402

from bureau import Bureau, attendsQue, EchecBureau  # noqa: E402
from ecranx import EcranX  # noqa: E402
from parcours import titreAttendu  # noqa: E402
from exercice import CALCULETTE, IMAGE, QUITTER, dessinNet, enonce, exercice, fractionLue, verifie  # noqa: E402
from pilote import EchecPilote, joue  # noqa: E402

WINE = "/usr/bin/wine"
DELAI = 60.0  # one wait: Wine starts its services with the first program
TITRE = "NOMBRILLON"
CLE = r"HKCU\Software\nombrillon\nombrillon"
CLE_ECOLE = r"HKLM\Software\nombrillon\nombrillon"

class Wine:
    """The program under Wine on a private desktop, in a Wine prefix of its own."""

    def __init__(self, bureau, executable):
        self.b = bureau
        self.executable = executable
        self.application = titreAttendu(executable)  # the boxes' caption
        self.env = {"WINEPREFIX": os.path.join(bureau.dossier, "wine"), "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d", "LC_ALL": "fr_FR.UTF-8"}
        self.x = EcranX(bureau.env["DISPLAY"])
        self.programme = None
        self.erreurs = os.path.join(bureau.dossier, "erreurs.txt")
        self.wine("wineboot", "-i")

    def wine(self, *argv):
        """Runs a Windows command (reg, wineboot) to its end; returns its output."""
        r = subprocess.run([WINE, *argv], env=self.b.environnement(**self.env), capture_output=True, timeout=120,
                           check=False)
        verifie(r.returncode == 0, f"wine {' '.join(argv)} : code {r.returncode}, {r.stderr.decode(errors='replace')}")
        return r.stdout.decode("utf-8", "replace")

    def lance(self, *options):
        with open(self.erreurs, "wb") as erreurs:
            self.programme = self.b.lance([WINE, self.executable, *options], description="nombrillon.exe",
                                          erreurs=erreurs, **self.env)
        self.fenetre = self.attends(lambda: self.client(TITRE), "la fenêtre NOMBRILLON")
        self.attends(lambda: {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= self.x.etats(self.fenetre),
                     "la fenêtre agrandie")
        self.attends(lambda: self.x.active() == self.fenetre, "la fenêtre active")
        time.sleep(0.5)  # the first frame drawn

    def fraction(self):
        return fractionLue(self)

    def reprendLaMain(self):
        """Activates the exercise window again, as a click on its task-bar entry does."""
        self.x.demandeActive(self.fenetre)
        self.attends(lambda: self.x.active() == self.fenetre, "la fenêtre active")

    def attends(self, condition, quoi, delai=DELAI):
        try:
            return attendsQue(condition, delai, quoi, pas=0.05)
        except EchecBureau as e:
            raise EchecPilote(str(e)) from None

    def client(self, titre):
        """The mapped window the window manager shows with that caption."""
        liste = self.x.valeurs(self.x.racine.id, "_NET_CLIENT_LIST")
        for w in liste:
            if self.x.titre(w) == titre and self.x.montree(w):
                return w
        return None

    def origine(self, fenetre):
        """The screen position of the window's client area."""
        t = self.x.fenetre(fenetre).translate_coords(self.x.racine, 0, 0)
        return (-t.x, -t.y)

    def clique(self, controle, zoom=1.0):
        x0, y0 = self.origine(self.fenetre)
        x, y, l, h = controle
        self.xdotool("mousemove", str(x0 + round((x + l / 2) * zoom)), str(y0 + round((y + h / 2) * zoom)),
                     "click", "1")

    def xdotool(self, *argv):
        subprocess.run(["xdotool", *argv], env=self.b.environnement(), check=True, timeout=30)

    def tape(self, texte):
        self.xdotool("type", "--delay", "30", texte)

    def touche(self, *noms):
        self.xdotool("key", "--delay", "30", *noms)

    def boite(self, quoi):
        """Waits for a message box captioned with the application's title, centred on the screen, and closes it
        with Enter."""
        boite = self.attends(lambda: self.client(self.application), f"la boîte « {quoi} »")
        cadre = self.x.cadre(boite)
        if cadre is not None:
            x, y, l, h = cadre
            centre = (x + l / 2, y + h / 2)
            verifie(abs(centre[0] - self.x.taille[0] / 2) <= 2 and abs(centre[1] - self.x.taille[1] / 2) <= 2,
                    f"la boîte « {quoi} » n'est pas centrée : {cadre}")
        self.attends(lambda: self.x.active() == boite, f"la boîte « {quoi} » active")
        self.touche("Return")
        self.attends(lambda: self.client(self.application) is None, f"la boîte « {quoi} » fermée")

    def image(self, rect, zoom=1.0):
        """The pixels of a rectangle of the content, as rows of luminances (0 black, 255 white)."""
        x0, y0 = self.origine(self.fenetre)
        x, y, l, h = (round(v * zoom) for v in rect)
        donnees = self.x.racine.get_image(x0 + x, y0 + y, l, h, X.ZPixmap, 0xFFFFFFFF).data
        pas = len(donnees) // (l * h)
        return [[(donnees[(r * l + c) * pas] + donnees[(r * l + c) * pas + 1] + donnees[(r * l + c) * pas + 2]) // 3
                 for c in range(l)] for r in range(h)]

    def capture(self, dossier, nom):
        if dossier:
            os.makedirs(dossier, exist_ok=True)
            subprocess.run(["import", "-window", "root", os.path.join(dossier, nom)], env=self.b.environnement(),
                           check=True, timeout=60)

    def zoomEnregistre(self, cle=CLE):
        sortie = self.wine("reg", "query", cle, "/v", "zoom")
        return sortie.split()[-1] if "REG_SZ" in sortie else None

    def lignesErreur(self):
        """The program's own lines on its standard error so far."""
        with open(self.erreurs, encoding="utf-8", errors="replace") as f:
            return [l for l in f.read().splitlines() if l.startswith("nombrillon :")]

    def fin(self):
        """Waits for the program's end; returns its exit code."""
        try:
            return self.programme.wait(timeout=DELAI)
        except subprocess.TimeoutExpired:
            raise EchecPilote("le programme ne s'est pas terminé") from None

    def fermer(self):
        self.x.fermer()
        subprocess.run(["wineserver", "-k"], env=self.b.environnement(**self.env), check=False, timeout=60)


def calculette(w, zoom=1.0, echelle=1.0):
    """Opens the calculator and checks its outer frame. Wine draws that frame itself (a tool window) a few pixels
    wider and taller than the Windows metrics Qt places it by: 223 x 148 at (690, 457) for 215 x 144 at (694, 457).
    Zoomed, it keeps its place on the screen and grows; on a screen scaled by Windows, all of it is scaled."""
    w.clique(IMAGE, zoom * echelle)
    fenetre = w.attends(lambda: w.client("Calculette"), "la calculette")
    x, y, largeur, hauteur = (v * echelle for v in CALCULETTE)
    attendu = (round(x), round(y), round(largeur * zoom), round(hauteur * zoom))

    def enPlace():
        cadre = w.x.cadre(fenetre)
        return cadre is not None and all(abs(a - b) <= 8 for a, b in zip(cadre, attendu))
    try:
        w.attends(enPlace, f"la calculette en {attendu}", delai=10)
    except EchecPilote:
        raise EchecPilote(f"la calculette en {w.x.cadre(fenetre)} au lieu de {attendu}") from None


def fenetre(executable, dossier):
    verifie(os.path.isfile(executable), f"{executable} manque : scripts/windows le fait")
    # Large enough for the whole exercise at 200 %: every control is clicked where the layout puts it.
    with Bureau(accessibilite=False, fenetres="openbox", ecran="1920x1080x24") as b:
        w = Wine(b, executable)
        try:
            w.lance()
            dessinNet(w, 1.0)
            exercice(w, dossier)
            calculette(w)
            # Ctrl++ from the exercise window: 125 %, kept in the registry.
            w.reprendLaMain()
            w.touche("ctrl+plus")
            w.attends(lambda: w.zoomEnregistre() == "125", "zoom=125 dans le registre", delai=10)
            w.clique(QUITTER, 1.25)
            code = w.fin()
            verifie(code == 0, f"Quitter : code de sortie {code}")

            # The next start opens at the pupil's 125 %; the school's default only where the pupil has none.
            w.wine("reg", "delete", CLE, "/f")
            w.wine("reg", "add", CLE_ECOLE, "/v", "zoom", "/t", "REG_SZ", "/d", "200", "/f")
            w.lance()
            calculette(w, 2.0)
            w.capture(dossier, "fenetre-200.png")
            w.reprendLaMain()
            w.clique(QUITTER, 2.0)
            verifie(w.fin() == 0, "Quitter à 200 %")

            w.wine("reg", "add", CLE_ECOLE, "/v", "zoom", "/t", "REG_SZ", "/d", "deux cents", "/f")
            w.lance()
            w.clique(QUITTER)
            verifie(w.fin() == 0, "Quitter après un réglage refusé")
            with open(w.erreurs, encoding="utf-8", errors="replace") as f:
                lignes = [l for l in f.read().splitlines() if l.startswith("nombrillon :")]
            verifie(len(lignes) == 1 and "zoom=deux cents" in lignes[0]
                    and "HKEY_LOCAL_MACHINE\\Software\\nombrillon\\nombrillon" in lignes[0],
                    f"la ligne du réglage refusé : {lignes}")

            # The school's level, never the pupil's: the easy level's numbers, whatever the pupil's key holds.
            w.wine("reg", "delete", CLE_ECOLE, "/f")
            w.wine("reg", "add", CLE_ECOLE, "/v", "niveau", "/t", "REG_SZ", "/d", "facile", "/f")
            w.wine("reg", "add", CLE, "/v", "niveau", "/t", "REG_SZ", "/d", "complet", "/f")
            w.lance()
            n, d = enonce(w)
            verifie(4 <= min(n, d) and max(n, d) <= 81, f"l'énoncé {n}/{d} au niveau facile de l'école")
            w.clique(QUITTER)
            verifie(w.fin() == 0, "Quitter au niveau facile")
            verifie(not w.lignesErreur(), f"des lignes au niveau facile : {w.lignesErreur()}")
            w.wine("reg", "add", CLE_ECOLE, "/v", "niveau", "/t", "REG_SZ", "/d", "difficile", "/f")
            w.lance()
            w.clique(QUITTER)
            verifie(w.fin() == 0, "Quitter après un niveau refusé")
            lignes = w.lignesErreur()
            verifie(len(lignes) == 1 and "niveau=difficile" in lignes[0]
                    and "HKEY_LOCAL_MACHINE\\Software\\nombrillon\\nombrillon" in lignes[0]
                    and "(facile, moyen ou complet) : niveau complet." in lignes[0],
                    f"la ligne du niveau refusé : {lignes}")

            # The teacher's fractions, as a shortcut gives them: the whole exercise on the first, then the second.
            w.wine("reg", "delete", CLE_ECOLE, "/v", "niveau", "/f")
            w.lance("--fractions", "4459/2793,84/120")
            exercice(w, None, attendue=(4459, 2793))
            verifie(enonce(w) == (84, 120), "la deuxième « Nouvelle consigne » ne donne pas 84/120")
            w.clique(QUITTER)
            verifie(w.fin() == 0, "Quitter après les fractions choisies")
            verifie(not w.lignesErreur(), f"des lignes avec les fractions choisies : {w.lignesErreur()}")

            # Windows' display scaling at 125 %, as on many laptops: Qt scales the whole window, the drawing is
            # drawn anew at its size, and the program's own zoom steps from there.
            w.wine("reg", "delete", CLE_ECOLE, "/f")
            w.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", "120", "/f")
            w.lance()
            dessinNet(w, 1.25)
            calculette(w, echelle=1.25)
            w.reprendLaMain()
            w.touche("ctrl+plus")
            w.attends(lambda: w.zoomEnregistre() == "125", "zoom=125 à l'échelle de 125 %", delai=10)
            w.clique(QUITTER, 1.25 * 1.25)
            verifie(w.fin() == 0, "Quitter à l'échelle de 125 %")
        finally:
            w.fermer()


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--captures")
    arguments.add_argument("executable")
    options = arguments.parse_args()
    joue(lambda: fenetre(options.executable, options.captures))
    print("la fenêtre de Windows sous Wine : exercice, boîtes, calculette, zoom et registre, niveau de l'école, "
          "fractions choisies, Quitter, échelle de 125 %")


if __name__ == "__main__":
    main()
