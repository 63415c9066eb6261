# SPDX-License-Identifier: GPL-3.0-or-later
"""The zoom menu of the window's background read over the accessibility bus, as a screen reader
reads it, at every opening: opened nine times in turn by a right click, the Menu key and
Shift+F10, it shows its four entries each time with their names, enabled or greyed as the zoom
allows, "Ajuster à la fenêtre" checked in fit mode and no other entry checkable, and the entry
pressed does its work. The last opening is closed with Escape.

Usage: /usr/bin/python3 menu.py PATH/TO/nombrillon
"""

import sys

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it

from gi.repository import GLib  # noqa: E402

import pilote  # noqa: E402
from parcours import LOCALE, verifie  # noqa: E402
from pilote import BOUTON, NOMS, EchecPilote, Pilote, cadre, joue  # noqa: E402

AGRANDIR, REDUIRE, NORMALE, AJUSTER = "Agrandir", "Réduire", "Taille normale", "Ajuster à la fenêtre"
SHIFT_MASK = 1 << 0
XK_MENU = 0xFF67
XK_F10 = 0xFFC7
XK_ESCAPE = 0xFF1B
XK_DOWN = 0xFF54
XK_RETURN = 0xFF0D

# Each opening: how it is opened, the zoom it finds (greyed entries, whether fit is checked), and
# the entry then pressed (None: closed with Escape).
OUVERTURES = [
    ("clic droit", {"grises": {REDUIRE}, "ajuste": False}, AGRANDIR),
    ("touche Menu", {"grises": set(), "ajuste": False}, AJUSTER),
    ("Maj+F10", {"grises": set(), "ajuste": True}, NORMALE),
    ("touche Menu", {"grises": {REDUIRE}, "ajuste": False}, AJUSTER),
    ("Maj+F10", {"grises": set(), "ajuste": True}, AJUSTER),
    ("clic droit", {"grises": set(), "ajuste": False}, REDUIRE),
    ("Maj+F10", {"grises": {REDUIRE}, "ajuste": False}, AGRANDIR),
    ("clic droit", {"grises": set(), "ajuste": False}, NORMALE),
    ("touche Menu", {"grises": {REDUIRE}, "ajuste": False}, None),
]


def ouvre(p, fenetre, facon):
    registre = pilote.pyatspi.Registry
    if facon == "clic droit":
        # On the window's background, clear of its three controls.
        e = cadre(fenetre)
        registre.generateMouseEvent(e.x + 300, e.y + 400, "b3c")
    elif facon == "touche Menu":
        registre.generateKeyboardEvent(XK_MENU, None, pilote.pyatspi.KEY_SYM)
    else:
        registre.generateKeyboardEvent(SHIFT_MASK, None, pilote.pyatspi.KEY_LOCKMODIFIERS)
        registre.generateKeyboardEvent(XK_F10, None, pilote.pyatspi.KEY_SYM)
        registre.generateKeyboardEvent(SHIFT_MASK, None, pilote.pyatspi.KEY_UNLOCKMODIFIERS)


class Menus:
    """The pop-up menus as they are shown and hidden, and the entries that take the focus. Qt does
    not list a pop-up menu among the application's children: a screen reader meets it, and each
    entry, through the events they send, and so do we."""

    def __init__(self):
        self.evenements = []
        self.contexte = GLib.MainContext.default()
        registre = pilote.pyatspi.Registry
        registre.registerEventListener(self._recoit, "object:state-changed:showing")
        registre.registerEventListener(self._recoit, "object:state-changed:focused")

    def _recoit(self, evenement):
        source = evenement.source
        if evenement.detail1 != 1 and evenement.type.endswith("focused"):
            return
        if evenement.type.endswith("showing"):
            if source is not None and source.getRole() in (pilote.pyatspi.ROLE_POPUP_MENU, pilote.pyatspi.ROLE_MENU):
                self.evenements.append(("montre" if evenement.detail1 == 1 else "cache", source))
        else:
            self.evenements.append(("focus", source))

    def _pompe(self):
        while self.contexte.iteration(False):
            pass

    def _suivant(self, sorte):
        self._pompe()
        for i, (vu, source) in enumerate(self.evenements):
            if vu == sorte:
                del self.evenements[: i + 1]
                return source or "objet nul"
        return None

    def ouvert(self):
        """The menu just shown, or None."""
        return self._suivant("montre")

    def ferme(self, menu):
        """True once the menu has been hidden, or destroyed."""
        if self._suivant("cache") is not None:
            return True
        try:
            etats = menu.getState()
            return etats.contains(pilote.pyatspi.STATE_DEFUNCT) or not etats.contains(pilote.pyatspi.STATE_SHOWING)
        except GLib.GError:
            return True

    def focus(self):
        """What has just taken the focus, or None; "objet nul" when the event names nothing."""
        return self._suivant("focus")

    def oublie(self):
        """Forgets every event so far."""
        self._pompe()
        self.evenements.clear()


def entrees(menu):
    """The menu's children as the bus gives them: (name, enabled, checked) for an entry, ("-",)
    for the separator, None for a child that resolves to nothing."""
    pyatspi = pilote.pyatspi
    lues = []
    for i in range(menu.childCount):
        enfant = menu.getChildAtIndex(i)
        if enfant is None:
            lues.append(None)
        elif enfant.getRole() == pyatspi.ROLE_SEPARATOR:
            lues.append(("-",))
        else:
            etats = enfant.getState()
            lues.append((enfant.name, etats.contains(pyatspi.STATE_ENABLED) and etats.contains(pyatspi.STATE_SENSITIVE),
                         etats.contains(pyatspi.STATE_CHECKED)))
    return lues


def attendues(grises, ajuste):
    return [(nom, nom not in grises, False) for nom in (AGRANDIR, REDUIRE, NORMALE)] + [("-",), (AJUSTER, True, ajuste)]


def cochables(menu):
    """The names of the entries the bus calls checkable, by their role or their state. Qt 6.4's
    bridge passes neither for a checkable menu entry (only its checked state): none is then."""
    pyatspi = pilote.pyatspi
    enfants = (menu.getChildAtIndex(i) for i in range(menu.childCount))
    return {e.name for e in enfants if e is not None and (e.getRole() == pyatspi.ROLE_CHECK_MENU_ITEM
                                                           or e.getState().contains(pyatspi.STATE_CHECKABLE))}


def choisis(p, menus, nom, quoi):
    """Moves down the menu, as the pupil does, until the entry nom has the focus, then presses
    Return. Every entry reached must be a live object that a screen reader can speak."""
    registre = pilote.pyatspi.Registry
    for _ in range(6):
        registre.generateKeyboardEvent(XK_DOWN, None, pilote.pyatspi.KEY_SYM)
        atteinte = p.attends(menus.focus, f"une entrée avec le focus, {quoi}", delai=10)
        verifie(atteinte != "objet nul", f"{quoi} : l'entrée qui prend le focus n'est rien sur le bus")
        if atteinte.name == nom:
            registre.generateKeyboardEvent(XK_RETURN, None, pilote.pyatspi.KEY_SYM)
            return
    raise EchecPilote(f"{quoi} : {nom!r} jamais atteinte avec la flèche vers le bas")


def menu(executable):
    with Pilote(executable, LOCALE, fenetres=True) as p:
        fenetre = p.fenetre(NOMS["fenetre"])
        p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"])
        menus = Menus()
        for numero, (facon, zoom, choix) in enumerate(OUVERTURES, start=1):
            quoi = f"ouverture {numero} ({facon})"
            menus.oublie()
            ouvre(p, fenetre, facon)
            ouvert = p.attends(menus.ouvert, f"le menu de la taille, {quoi}")
            attendu = attendues(**zoom)
            try:
                p.attends(lambda o=ouvert, a=attendu: entrees(o) == a, f"les entrées du menu, {quoi}", delai=5)
            except EchecPilote:
                raise EchecPilote(f"{quoi} : {entrees(ouvert)} au lieu de {attendu}") from None
            cochable = cochables(ouvert)
            verifie(cochable <= {AJUSTER}, f"{quoi} : {cochable} dites cochables")
            if choix is None:
                pilote.pyatspi.Registry.generateKeyboardEvent(XK_ESCAPE, None, pilote.pyatspi.KEY_SYM)
            else:
                choisis(p, menus, choix, quoi)
            p.attends(lambda o=ouvert: menus.ferme(o), f"la fermeture du menu, {quoi}")
            print(f"{quoi} : entrées lues, cochables {sorted(cochable) or 'aucune'} ; {choix or 'Échap'}",
                  flush=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    joue(lambda: menu(sys.argv[1]))
    print(f"menu de la taille lu à chacune de ses {len(OUVERTURES)} ouvertures")


if __name__ == "__main__":
    main()
