#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packages the web page's folder that scripts/web makes as nombrillon-VERSION-web.zip, for a school's own server or
the web folder of its digital workspace: the pupils' browsers then fetch the page across the school's network, and
its files cross the school's internet link once. The same to the byte from the same folder and commit, wherever and
whenever it is made.

Usage: /usr/bin/python3 scripts/paquet-web.py FOLDER VERSION OUTPUT_FOLDER
"""

import os
import sys

from archive import epoque, zip_reproductible  # beside this script

NOM = "nombrillon"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    dossier, version, sortie = os.path.abspath(sys.argv[1]), sys.argv[2], os.path.abspath(sys.argv[3])
    if not os.path.isfile(os.path.join(dossier, "nombrillon.html")):
        sys.exit(f"{dossier} n'a pas de nombrillon.html : scripts/web le construit.")
    os.makedirs(sortie, exist_ok=True)
    archive = os.path.join(sortie, f"{NOM}-{version}-web.zip")
    zip_reproductible(dossier, archive, epoque(), NOM)
    print(f"{archive} ({os.path.getsize(archive) // 1024} Kio)")


if __name__ == "__main__":
    main()
