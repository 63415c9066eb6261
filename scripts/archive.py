# SPDX-License-Identifier: GPL-3.0-or-later
"""What the Windows and the web packages share: the date every entry is given, and a zip of a folder that is the same
to the byte from the same folder and commit, wherever and whenever it is made. Imported by paquets-windows.py and
paquet-web.py."""

import os
import subprocess
import time
import zipfile

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def epoque():
    """SOURCE_DATE_EPOCH, or the last commit's time when it is unset."""
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    return int(subprocess.run(["git", "-C", RACINE, "log", "-1", "--format=%ct"], capture_output=True, text=True,
                              check=True).stdout)


def fichiers(dossier):
    """The folder's files, relative, in a fixed order."""
    trouves = []
    for chemin, _, noms in os.walk(dossier):
        trouves += [os.path.relpath(os.path.join(chemin, n), dossier).replace(os.sep, "/") for n in noms]
    return sorted(trouves)


def zip_reproductible(dossier, sortie, date, nom, executable=lambda f: False):
    """The folder under nom/, every entry dated date, the files that executable names executable, the rest
    read-only for others."""
    horodatage = time.gmtime(max(date, 315532800))[:6]  # a zip's dates start in 1980
    with zipfile.ZipFile(sortie, "w") as z:
        vus = set()
        for f in fichiers(dossier):
            morceaux = f.split("/")
            for i in range(1, len(morceaux)):
                sous = "/".join([nom, *morceaux[:i]]) + "/"
                if sous not in vus:
                    vus.add(sous)
                    entree = zipfile.ZipInfo(sous, horodatage)
                    entree.create_system = 3
                    entree.external_attr = (0o40755 << 16) | 0x10
                    z.writestr(entree, b"")
            entree = zipfile.ZipInfo(f"{nom}/{f}", horodatage)
            entree.create_system = 3
            entree.external_attr = (0o100755 if executable(f) else 0o100644) << 16
            entree.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(dossier, f), "rb") as contenu:
                z.writestr(entree, contenu.read(), compresslevel=9)
