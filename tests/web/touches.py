# SPDX-License-Identifier: GPL-3.0-or-later
"""The keys the browser tests press, by xdotool's names as the desktop tests write them ("Tab", "ctrl+a"), each as a
keyboard sends it to a page: its key, its code (the key's place on the keyboard) and its Windows key code, which
Chromium's DevTools protocol takes as they are. A WebDriver (Firefox, WebKit) takes the key alone and works the code out
for a US keyboard, with what Shift gives there: a key sent otherwise on French AZERTY ("à" on the 0 key, "0" with
Shift) has no WebDriver value, and is played by evenementsJs() instead, events with the same fields dispatched in the
page.

A laptop without a keypad sends + as Shift and the = key, on a US keyboard as on a French AZERTY one: "ctrl+shift+plus".
"""

import json
from dataclasses import dataclass


@dataclass(frozen=True)
class Touche:
    cle: str  # KeyboardEvent.key
    code: str  # KeyboardEvent.code
    virtuel: int  # KeyboardEvent.keyCode, as Windows numbers the keys
    pave: bool = False  # on the numeric keypad
    webdriver: str | None = None  # what a W3C WebDriver key action sends for it, if it can


TOUCHES = {
    "Tab": Touche("Tab", "Tab", 9, webdriver="\ue004"),
    "Return": Touche("Enter", "Enter", 13, webdriver="\ue006"),
    "BackSpace": Touche("Backspace", "Backspace", 8, webdriver="\ue003"),
    "Escape": Touche("Escape", "Escape", 27, webdriver="\ue00c"),
    "space": Touche(" ", "Space", 32, webdriver=" "),
    "a": Touche("a", "KeyA", 65, webdriver="a"),
    "Down": Touche("ArrowDown", "ArrowDown", 40, webdriver="\ue015"),
    # The context menu key, which W3C WebDriver has not.
    "Menu": Touche("ContextMenu", "ContextMenu", 93),
    "KP_Add": Touche("+", "NumpadAdd", 107, pave=True, webdriver="\ue025"),
    # The main keys, as a US or a French AZERTY keyboard sends them: + and = share a key there.
    "plus": Touche("+", "Equal", 187, webdriver="+"),
    "equal": Touche("=", "Equal", 187, webdriver="="),
    "minus": Touche("-", "Minus", 189, webdriver="-"),
    "0": Touche("0", "Digit0", 48, webdriver="0"),
    # French AZERTY's own: - on the 6 key, and the 0 key giving à without Shift (0 with it).
    "fr_minus": Touche("-", "Digit6", 54),
    "fr_agrave": Touche("à", "Digit0", 48),
    "fr_0": Touche("0", "Digit0", 48),
}

# name: (key, code, Windows key code, DevTools modifier bit, WebDriver value)
MODIFICATEURS = {
    "ctrl": ("Control", "ControlLeft", 17, 2, "\ue009"),
    "shift": ("Shift", "ShiftLeft", 16, 8, "\ue008"),
    "super": ("Meta", "MetaLeft", 91, 4, "\ue03d"),
}


def decompose(nom):
    """A key's name with its modifiers, "ctrl+shift+plus", as (["ctrl", "shift"], Touche)."""
    *mods, principale = nom.split("+")
    for m in mods:
        if m not in MODIFICATEURS:
            raise KeyError(f"modificateur inconnu : {m} dans {nom}")
    return mods, TOUCHES[principale]


def caractere(c):
    """A printable character as a French keyboard's key sends it, for typing a text."""
    if c.isdigit():
        return Touche(c, f"Digit{c}", ord(c), webdriver=c)
    if c.isascii() and c.isalpha():
        return Touche(c, f"Key{c.upper()}", ord(c.upper()), webdriver=c)
    code, virtuel = {",": ("Comma", 188), ".": ("Period", 190), " ": ("Space", 32)}.get(c, ("", 0))
    return Touche(c, code, virtuel, webdriver=c)


def evenementsJs(nom):
    """JavaScript that dispatches a key's keydown and keyup, as a keyboard would send them, to the element that has the
    keyboard (inside shadow roots too), and gives whether the page held back the keydown's default action."""
    mods, t = decompose(nom)
    champs = {"key": t.cle, "code": t.code, "keyCode": t.virtuel, "location": 3 if t.pave else 0,
              "ctrlKey": "ctrl" in mods, "shiftKey": "shift" in mods, "metaKey": "super" in mods,
              "bubbles": True, "cancelable": True, "composed": True}
    return f"""(() => {{
  let cible = document.activeElement;
  while (cible && cible.shadowRoot && cible.shadowRoot.activeElement) cible = cible.shadowRoot.activeElement;
  const champs = {json.dumps(champs)};
  const bas = new KeyboardEvent('keydown', champs);
  cible.dispatchEvent(bas);
  cible.dispatchEvent(new KeyboardEvent('keyup', champs));
  return bas.defaultPrevented;
}})()"""
