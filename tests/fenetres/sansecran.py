# SPDX-License-Identifier: GPL-3.0-or-later
"""With no display at all, the program says so in French and ends with code 1, as a program that
cannot start does. Needs nothing but Python: it runs the program as a technician would from a text
console.

Usage: python3 sansecran.py PATH/TO/nombrillon
"""

import os
import subprocess
import sys

MESSAGE = "NOMBRILLON a besoin d'un écran graphique"


def sansEcran(executable):
    """What goes wrong when the program starts without a display; None when all is right."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    r = subprocess.run([executable], env=env, capture_output=True, text=True, timeout=60, check=False)
    if r.returncode != 1:
        return f"sans écran, le programme finit avec le code {r.returncode} ; il dit : {r.stderr!r}"
    if MESSAGE not in r.stderr:
        return f"sans écran, le programme dit : {r.stderr!r}"
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    probleme = sansEcran(sys.argv[1])
    if probleme:
        print(f"ÉCHEC : {probleme}", file=sys.stderr)
        sys.exit(1)
    print("sans écran, le programme le dit en français et finit avec le code 1")


if __name__ == "__main__":
    main()
