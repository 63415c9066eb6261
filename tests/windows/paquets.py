# SPDX-License-Identifier: GPL-3.0-or-later
"""The MSI and the portable zip as a school's IT and a teacher use them, under Wine (Xvfb and openbox), in a Wine
prefix of their own: a ZOOM that is not a size, or a NIVEAU that is not a level, is refused and installs nothing; a
silent install puts the folder under Program Files with a Start-menu shortcut and one entry in "Apps and features";
the installed program plays the first steps of an exercise; a newer version installed over it leaves one entry;
ZOOM=200 opens the program at 200 %, and NIVEAU=facile writes the school's level where the program reads it; a silent
uninstall leaves nothing of ours under Program Files, in the Start menu or in the registry. The zip, unpacked
into a folder with blanks and accents in its name, runs from there and writes nothing into it.

Usage: /usr/bin/python3 paquets.py PATH/TO/FOLDER VERSION
The packages are built from the folder by scripts/paquets-windows.py: this version, and one a step newer.
"""

import glob
import hashlib
import os
import re
import subprocess
import sys
import time
import zipfile

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from fenetre import CLE, CLE_ECOLE, WINE, Wine, calculette  # noqa: E402
from bureau import Bureau  # noqa: E402
from exercice import DEMAR, LANCER, QUITTER, verifie  # noqa: E402
from pilote import joue  # noqa: E402

PAQUETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "paquets-windows.py")
DESINSTALLATION = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
REFUS = 1603 & 0xFF  # msiexec's "fatal error", as Wine's exit status gives it on Unix


def construit(dossier, version, sortie):
    subprocess.run(["/usr/bin/python3", PAQUETS, dossier, version, sortie], check=True, timeout=300,
                   stdout=subprocess.DEVNULL)
    return os.path.join(sortie, f"nombrillon-{version}.msi"), os.path.join(sortie, f"nombrillon-{version}-windows.zip")


def empreintes(dossier):
    """Each file of the folder, relative, with the hash of its content."""
    vus = {}
    for chemin, _, noms in os.walk(dossier):
        for n in noms:
            with open(os.path.join(chemin, n), "rb") as f:
                vus[os.path.relpath(os.path.join(chemin, n), dossier)] = hashlib.sha256(f.read()).hexdigest()
    return vus


class Installation:
    def __init__(self, w):
        self.w = w
        self.c = os.path.join(w.env["WINEPREFIX"], "drive_c")
        self.dossier = os.path.join(self.c, "Program Files", "Nombrillon")

    def msiexec(self, *argv):
        """Runs msiexec silently to its end; returns its exit status."""
        r = subprocess.run([WINE, "msiexec", *argv, "/qn"], env=self.w.b.environnement(**self.w.env),
                           capture_output=True, timeout=300, check=False)
        # Wine writes the registry to its files a moment later: what the checks read must be there.
        subprocess.run(["wineserver", "-w"], env=self.w.b.environnement(**self.w.env), timeout=60, check=False)
        commande = " ".join(os.path.basename(a) if a.endswith(".msi") else a for a in argv)
        print(f"msiexec {commande} /qn : code {r.returncode}; entrées {self.entrees()}; "
              f"{len(self.raccourcis())} raccourci(s); zoom de l'école {self.zoom(CLE_ECOLE)}, "
              f"niveau {self.reglage(CLE_ECOLE, 'niveau')}", flush=True)
        return r.returncode

    def entrees(self):
        """The (name, version, publisher) of every "Apps and features" entry named Nombrillon, read from the
        registry exported as a .reg file (UTF-16, whatever the console's code page)."""
        fichier = os.path.join(self.w.b.dossier, "desinstallation.reg")
        if os.path.exists(fichier):
            os.remove(fichier)
        subprocess.run([WINE, "reg", "export", DESINSTALLATION, "Z:" + fichier.replace("/", "\\"), "/y"],
                       env=self.w.b.environnement(**self.w.env), capture_output=True, timeout=120, check=False)
        if not os.path.exists(fichier):
            return []
        with open(fichier, encoding="utf-16") as f:
            texte = f.read()
        entrees = []
        for bloc in texte.split("\n["):
            valeurs = dict(re.findall(r'^"([^"]+)"="([^"]*)"$', bloc, re.MULTILINE))
            if valeurs.get("DisplayName") == "Nombrillon":
                entrees.append((valeurs["DisplayName"], valeurs.get("DisplayVersion"), valeurs.get("Publisher")))
        return entrees

    def raccourcis(self):
        """The Start-menu shortcuts named Nombrillon, the machine's and every account's (Wine puts a per-machine
        shortcut in the installing account's menu)."""
        menus = [os.path.join(self.c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")]
        menus += glob.glob(os.path.join(self.c, "users", "*", "AppData", "Roaming", "Microsoft", "Windows",
                                        "Start Menu", "Programs"))
        return [r for m in menus for r in glob.glob(os.path.join(m, "**", "Nombrillon.lnk"), recursive=True)]

    def zoom(self, cle):
        """The zoom value under that key, or None."""
        return self.reglage(cle, "zoom")

    def reglage(self, cle, nom):
        """The string value nom under that key, or None."""
        r = subprocess.run([WINE, "reg", "query", cle, "/v", nom], env=self.w.b.environnement(**self.w.env),
                           capture_output=True, timeout=120, check=False)
        sortie = r.stdout.decode("ascii", "replace")
        return sortie.split()[-1] if r.returncode == 0 and "REG_SZ" in sortie else None

    def cle(self, cle):
        r = subprocess.run([WINE, "reg", "query", cle], env=self.w.b.environnement(**self.w.env), capture_output=True,
                           timeout=120, check=False)
        return r.returncode == 0

    def rien(self, quoi):
        """Nothing of ours left: no folder, no shortcut, no entry, no key."""
        verifie(not os.path.exists(self.dossier), f"{quoi} : {self.dossier} est resté")
        verifie(not self.raccourcis(), f"{quoi} : raccourcis restés {self.raccourcis()}")
        verifie(not self.entrees(), f"{quoi} : entrées restées {self.entrees()}")
        verifie(not self.cle(r"HKLM\Software\nombrillon"), f"{quoi} : HKLM\\Software\\nombrillon est resté")


def premiersPas(w, executable, zoom=1.0):
    """Starts the program, asks for a statement and the instruction box, closes it, then Quitter."""
    w.executable = executable
    w.lance()
    if zoom != 1.0:
        calculette(w, zoom)
        w.reprendLaMain()
    w.clique(DEMAR, zoom)
    time.sleep(0.3)
    w.clique(LANCER, zoom)
    w.boite("Ecrivez la première division euclidienne…")
    w.clique(QUITTER, zoom)
    code = w.fin()
    verifie(code == 0, f"{executable} : code de sortie {code}")


def paquets(dossier, version):
    majeure, mineure, correctif = (int(v) for v in version.split("."))
    suivante = f"{majeure}.{mineure}.{correctif + 1}"
    with Bureau(accessibilite=False, fenetres="openbox", ecran="1920x1080x24") as b:
        msi, zip_ = construit(dossier, version, os.path.join(b.dossier, "paquets"))
        msiSuivant, _ = construit(dossier, suivante, os.path.join(b.dossier, "suivants"))
        w = Wine(b, os.path.join(dossier, "nombrillon.exe"))
        i = Installation(w)
        try:
            # A zoom that is not a size: refused, nothing installed.
            code = i.msiexec("/i", msi, "ZOOM=123")
            verifie(code == REFUS, f"ZOOM=123 : code {code} au lieu de {REFUS}")
            i.rien("après ZOOM=123")
            # A level that is not one: refused in the same way, even beside a right zoom.
            code = i.msiexec("/i", msi, "ZOOM=200", "NIVEAU=difficile")
            verifie(code == REFUS, f"NIVEAU=difficile : code {code} au lieu de {REFUS}")
            i.rien("après NIVEAU=difficile")

            verifie(i.msiexec("/i", msi) == 0, "installation silencieuse")
            installes = empreintes(i.dossier)
            verifie(installes == empreintes(dossier), "les fichiers installés ne sont pas ceux du dossier")
            verifie(len(i.raccourcis()) == 1, f"raccourcis : {i.raccourcis()}")
            verifie(i.entrees() == [("Nombrillon", version, "Équipe Nombrillon")], f"entrées : {i.entrees()}")
            verifie(i.zoom(CLE_ECOLE) is None, "un zoom d'école écrit sans ZOOM")
            verifie(i.reglage(CLE_ECOLE, "niveau") is None, "un niveau d'école écrit sans NIVEAU")
            premiersPas(w, os.path.join(i.dossier, "nombrillon.exe"))

            verifie(i.msiexec("/i", msiSuivant) == 0, f"mise à jour en {suivante}")
            verifie(i.entrees() == [("Nombrillon", suivante, "Équipe Nombrillon")], f"après la mise à jour : "
                                                                                 f"{i.entrees()}")
            verifie(len(i.raccourcis()) == 1, f"raccourcis après la mise à jour : {i.raccourcis()}")
            verifie(i.msiexec("/x", msiSuivant) == 0, "désinstallation silencieuse")
            i.rien("après la désinstallation")

            verifie(i.msiexec("/i", msi, "ZOOM=200", "NIVEAU=facile") == 0, "installation avec ZOOM=200 NIVEAU=facile")
            verifie(i.zoom(CLE_ECOLE) == "200", "ZOOM=200 n'est pas dans HKLM")
            verifie(i.reglage(CLE_ECOLE, "niveau") == "facile", "NIVEAU=facile n'est pas dans HKLM")
            premiersPas(w, os.path.join(i.dossier, "nombrillon.exe"), zoom=2.0)
            verifie(i.msiexec("/x", msi) == 0, "désinstallation après ZOOM=200 NIVEAU=facile")
            i.rien("après la désinstallation avec ZOOM=200 NIVEAU=facile")
            # The pupil's own settings stay, as any program's do; none were made here.
            verifie(i.zoom(CLE) is None, "un zoom d'élève écrit")

            # The zip, unpacked where a teacher may put it.
            travail = os.path.join(i.c, "Travail de l'élève", "Maths")
            with zipfile.ZipFile(zip_) as z:
                z.extractall(travail)
            avant = empreintes(travail)
            verifie(avant == {os.path.join("nombrillon", f): h for f, h in empreintes(dossier).items()},
                    "le zip ne donne pas le dossier")
            premiersPas(w, os.path.join(travail, "nombrillon", "nombrillon.exe"))
            verifie(empreintes(travail) == avant, "le programme a écrit dans son dossier")
        finally:
            w.fermer()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    joue(lambda: paquets(os.path.abspath(sys.argv[1]), sys.argv[2]))
    print("MSI et zip sous Wine : refus, installation, premiers pas, mise à jour, ZOOM=200 NIVEAU=facile, "
          "désinstallation, zip")


if __name__ == "__main__":
    main()
