# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's window as its desktop entry expects it: on a virtual screen with a window manager,
the exercise window shows with its caption, and its X window class is the one the entry names in
StartupWMClass, by which task bars and docks give the window the entry's name and icon.

Usage: /usr/bin/python3 entree.py PATH/TO/nombrillon PATH/TO/fr.nombrillon.nombrillon.desktop
"""

import configparser
import os
import sys

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))

from bureau import Bureau, EchecBureau, attendsQue  # noqa: E402
from ecranx import EcranX  # noqa: E402
from pilote import NOMS  # noqa: E402

DELAI = 30.0


def classeAttendue(entree):
    """StartupWMClass of the desktop entry's main group."""
    lecteur = configparser.ConfigParser(interpolation=None)
    lecteur.optionxform = str  # keys are case-sensitive
    with open(entree, encoding="utf-8") as f:
        lecteur.read_file(f)
    classe = lecteur.get("Desktop Entry", "StartupWMClass", fallback=None)
    if not classe:
        raise EchecBureau(f"{entree} ne nomme pas de classe de fenêtre (StartupWMClass)")
    return classe


def fenetre(executable, entree):
    attendue = classeAttendue(entree)
    with Bureau(accessibilite=False, fenetres=True) as b:
        programme = b.lance([executable], QT_QPA_PLATFORM="xcb")
        x = EcranX(b.env["DISPLAY"])
        try:
            def montree():
                if programme.poll() is not None:
                    raise EchecBureau(f"le programme s'est arrêté au démarrage (code {programme.returncode})")
                return x.client(programme.pid, NOMS["fenetre"])
            w = attendsQue(montree, DELAI, f"la fenêtre {NOMS['fenetre']!r}")
            # WM_CLASS holds two strings, each ended by a NUL: the instance, then the class.
            instance, classe = (bytes(x.valeurs(w, "WM_CLASS")).decode() + "\0\0").split("\0")[:2]
            if classe != attendue:
                raise EchecBureau(f"classe de fenêtre {classe!r} (instance {instance!r}), "
                                  f"l'entrée de bureau attend {attendue!r}")
        finally:
            x.fermer()
    return classe


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        classe = fenetre(sys.argv[1], sys.argv[2])
    except EchecBureau as e:
        print(f"ÉCHEC : {e}", file=sys.stderr)
        sys.exit(1)
    print(f"fenêtre {NOMS['fenetre']!r} montrée, de la classe {classe!r} que nomme l'entrée de bureau")


if __name__ == "__main__":
    main()
