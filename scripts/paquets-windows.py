#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packages the Windows folder that scripts/windows makes: nombrillon-VERSION.msi for school IT (Debian's wixl) and
nombrillon-VERSION-windows.zip for a teacher without administrator rights. Both are byte-for-byte the same from the
same folder and commit, wherever and whenever they are built: every date is SOURCE_DATE_EPOCH (the last commit's
when unset), entries are sorted, and what wixl 0.101 leaves to chance is fixed afterwards.

Usage: /usr/bin/python3 scripts/paquets-windows.py FOLDER VERSION OUTPUT_FOLDER
Needs wixl, msitools and gir1.2-libmsi-1.0 (scripts/windows installs them).
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import uuid

import gi

from archive import epoque, fichiers, zip_reproductible  # noqa: E402  # beside this script

gi.require_version("Libmsi", "1.0")
from gi.repository import Libmsi  # noqa: E402

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WXS = os.path.join(RACINE, "resources", "windows", "nombrillon.wxs")
ICONE = os.path.join(RACINE, "resources", "windows", "nombrillon.ico")
NOM = "nombrillon"


def empreinte(dossier):
    h = hashlib.sha256()
    for f in fichiers(dossier):
        h.update(f.encode() + b"\0")
        with open(os.path.join(dossier, f), "rb") as contenu:
            h.update(hashlib.sha256(contenu.read()).digest())
    return h.hexdigest()


def msi(dossier, version, sortie, date, travail):
    # A copy dated date: the cabinet inside the MSI keeps each file's time.
    copie = os.path.join(travail, NOM)
    shutil.copytree(dossier, copie)
    for chemin, sous, noms in os.walk(copie):
        for n in sous + noms:
            os.utime(os.path.join(chemin, n), (date, date), follow_symlinks=False)
    shutil.copy(ICONE, os.path.join(travail, "nombrillon.ico"))

    liste = "".join(f"{NOM}/{f}\n" for f in fichiers(copie))
    heat = subprocess.run(["wixl-heat", "--var", "var.SourceDir", "-p", f"{NOM}/", "--component-group", "Fichiers",
                           "--directory-ref", "INSTALLDIR", "--win64"], input=liste, capture_output=True, text=True,
                          check=True, cwd=travail).stdout
    # wixl-heat names each folder at random, and the components' GUIDs follow those names: named by their path.
    pile = []
    lignes = []
    for ligne in heat.splitlines(keepends=True):
        dossier_heat = re.match(r'(\s*)<Directory Id="dir[0-9A-F]{32}" Name="([^"]*)">', ligne)
        if dossier_heat:
            pile.append(dossier_heat.group(2))
            nom = hashlib.sha1("/".join(pile).encode()).hexdigest().upper()[:32]
            ligne = f'{dossier_heat.group(1)}<Directory Id="dir{nom}" Name="{dossier_heat.group(2)}">\n'
        elif ligne.strip() == "</Directory>":
            pile.pop()
        lignes.append(ligne)
    with open(os.path.join(travail, "fichiers.wxs"), "w", encoding="utf-8") as f:
        f.writelines(lignes)

    # Codes drawn from the version and the files: another version is another product, which replaces this one.
    produit = str(uuid.uuid5(uuid.NAMESPACE_URL, f"nombrillon/produit/{version}")).upper()
    paquet = str(uuid.uuid5(uuid.NAMESPACE_URL, f"nombrillon/paquet/{version}/{empreinte(copie)}")).upper()
    # wixl takes relative source paths only, looked up from the folder it runs in.
    subprocess.run(["wixl", "-a", "x64", "-D", "Win64=yes", "-D", f"Version={version}", "-D", f"ProductCode={produit}",
                    "-D", f"SourceDir={NOM}", "-D", "Icone=nombrillon.ico", "-o", sortie, WXS, "fichiers.wxs"],
                   check=True, cwd=travail)
    # What wixl 0.101 cannot write: the school's zoom and level only when ZOOM and NIVEAU are given (and removed with
    # the rest), both kept for the installing service as secure properties.
    subprocess.run(["msibuild", sortie,
                    "-q", "UPDATE `Component` SET `Condition` = 'ZOOM OR REMOVE~=\"ALL\"' WHERE `Component` = "
                          "'ZoomEcole'",
                    "-q", "UPDATE `Component` SET `Condition` = 'NIVEAU OR REMOVE~=\"ALL\"' WHERE `Component` = "
                          "'NiveauEcole'",
                    "-q", "UPDATE `Property` SET `Value` = 'WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;ZOOM;NIVEAU' "
                          "WHERE `Property` = 'SecureCustomProperties'"], check=True)
    # wixl draws the package code at random and dates the package now.
    base = Libmsi.Database.new(sortie, Libmsi.DbFlags.TRANSACT, None)
    resume = Libmsi.SummaryInfo.new(base, 20)
    resume.set_string(Libmsi.Property.UUID, "{" + paquet + "}")
    heure = (date + 11644473600) * 10**7  # Windows counts 100 ns from 1601
    resume.set_filetime(Libmsi.Property.CREATED_TM, heure)
    resume.set_filetime(Libmsi.Property.LASTSAVED_TM, heure)
    resume.persist()
    base.commit()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    dossier, version, sortie = os.path.abspath(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3])
    if not os.path.isfile(os.path.join(dossier, "nombrillon.exe")):
        sys.exit(f"{dossier} n'a pas de nombrillon.exe : scripts/windows le construit.")
    date = epoque()
    os.makedirs(sortie, exist_ok=True)
    travail = os.path.join(sortie, "construction")
    shutil.rmtree(travail, ignore_errors=True)
    os.makedirs(travail)
    try:
        msi(dossier, version, os.path.join(sortie, f"{NOM}-{version}.msi"), date, travail)
    finally:
        shutil.rmtree(travail, ignore_errors=True)
    # For a teacher without administrator rights: the program executable, the rest read-only for others.
    zip_reproductible(dossier, os.path.join(sortie, f"{NOM}-{version}-windows.zip"), date, NOM,
                      lambda f: f.endswith(".exe"))
    for f in (f"{NOM}-{version}.msi", f"{NOM}-{version}-windows.zip"):
        print(f"{os.path.join(sortie, f)} ({os.path.getsize(os.path.join(sortie, f)) // 1024} Kio)")


if __name__ == "__main__":
    main()
