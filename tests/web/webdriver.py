# SPDX-License-Identifier: GPL-3.0-or-later
"""What Firefox's WebDriver BiDi and WebKit's WebDriver share: the W3C input actions, by which the page gets the
events of a real mouse, keyboard or finger. A driver gives _actions(sources), which performs a list of input sources
and releases what they left pressed; this gives the mouse, the keys and the fingers of navigateurs.py from it."""

from navigateurs import Impossible
from touches import MODIFICATEURS, caractere, decompose

BOUTONS = {"left": 0, "right": 2}


def _souris(pointeur, actions):
    return {"type": "pointer", "id": pointeur, "parameters": {"pointerType": "mouse"}, "actions": actions}


def _doigt(numero, actions):
    return {"type": "pointer", "id": f"doigt{numero}", "parameters": {"pointerType": "touch"}, "actions": actions}


def _va(x, y, duree=0):
    return {"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport", "duration": duree}


class PiloteW3C:
    tactile = False

    def _actions(self, sources):
        raise NotImplementedError

    def clique(self, x, y, bouton="left"):
        b = BOUTONS[bouton]
        self._actions([_souris("souris", [_va(x, y), {"type": "pointerDown", "button": b},
                                          {"type": "pointerUp", "button": b}])])

    def _valeur(self, nom, touche):
        if touche.webdriver is None:
            raise Impossible(f"le WebDriver de {self.nom} ne sait pas envoyer {nom} ({touche.cle!r} de la touche "
                             f"{touche.code}) : il tire la touche et ce que Maj donne d'un clavier américain")
        return touche.webdriver

    def touche(self, nom):
        mods, principale = decompose(nom)
        valeurs = [MODIFICATEURS[m][4] for m in mods] + [self._valeur(nom, principale)]
        self._actions([{"type": "key", "id": "clavier",
                        "actions": [{"type": "keyDown", "value": v} for v in valeurs]
                        + [{"type": "keyUp", "value": v} for v in reversed(valeurs)]}])

    def tape(self, texte):
        actions = []
        for c in texte:
            v = self._valeur(c, caractere(c))
            actions += [{"type": "keyDown", "value": v}, {"type": "keyUp", "value": v}]
        self._actions([{"type": "key", "id": "clavier", "actions": actions}])

    def _tactile(self):
        if not self.tactile:
            raise Impossible(f"le WebDriver de {self.nom} ne fait pas toucher l'écran : ses doigts arrivent à la page "
                             f"comme une souris")

    def effleure(self, x, y):
        self._tactile()
        self._actions([_doigt(0, [_va(x, y), {"type": "pointerDown", "button": 0},
                                  {"type": "pointerUp", "button": 0}])])

    def appuieLongtemps(self, x, y, duree=1.0):
        self._tactile()
        self._actions([_doigt(0, [_va(x, y), {"type": "pointerDown", "button": 0},
                                  {"type": "pause", "duration": round(duree * 1000)},
                                  {"type": "pointerUp", "button": 0}])])

    def pince(self, x, y, debut, fin, pas=8):
        self._tactile()
        doigts = []
        for sens in (-1, 1):
            actions = [_va(x + sens * debut / 2, y), {"type": "pointerDown", "button": 0}]
            for k in range(1, pas + 1):
                actions.append(_va(x + sens * (debut + (fin - debut) * k / pas) / 2, y, 30))
            actions.append({"type": "pointerUp", "button": 0})
            doigts.append(_doigt(len(doigts), actions))
        self._actions(doigts)
