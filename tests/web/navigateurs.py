# SPDX-License-Identifier: GPL-3.0-or-later
"""The browsers the page is played in, each driven the way it offers: Chromium over its DevTools protocol
(chromium.py), Firefox over WebDriver BiDi (firefox.py), WebKitGTK, Safari's engine, over WebDriver under a virtual
screen (webkit.py). Each is started with a profile of its own, in French, on a page of largeur x hauteur CSS pixels at a
pixel ratio of echelle, as a touch screen if tactile; and each gives the same things, so that a check is written once:

    nom, echelle                        the engine's name, the pixel ratio
    console                             (kind, text) of what the page wrote to its console and its exceptions
                                        ("exception"), read up to now by litConsole()
    evalue(expression)                  a JavaScript expression's value (a promise awaited)
    va(adresse), recharge()
    image(x, y, largeur, hauteur)       a screenshot of the page or of a rectangle in CSS pixels, in device pixels
    clique(x, y, bouton="left")         a mouse click
    touche(nom), tape(texte)            keys by name (touches.py), text
    effleure(x, y), appuieLongtemps(x, y, duree), pince(x, y, debut, fin)    a tap, a long press, two fingers
                                        drawn apart from debut to fin pixels around a point, on a touch screen
    tactile                             whether the page sees a touch screen and the driver has fingers
    fermer()

What an engine's driver cannot do raises Impossible, whose message says so: the check then does what it can
instead and prints it.
"""

import importlib
import os
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

# Each engine's module and class.
MOTEURS = {"chromium": "Chromium", "firefox": "Firefox", "webkit": "WebKit"}


class EchecNavigateur(AssertionError):
    pass


class PageEcrasee(EchecNavigateur):
    """The browser's process for the page has died under it: WebKitGTK's, about one run in fifteen under Xvfb, its
    compositor thread stopped by a segmentation fault in Mesa's software OpenGL (swrast_dri.so, as the kernel's log
    says). No page can do that; the run is played again once."""


class Impossible(Exception):
    """What the engine's driver cannot do."""


def attendsLigne(processus, flux, motif, nom):
    """Reads what a started browser writes on flux until a line matches motif, within a minute; returns the match.
    The rest of its output is not read again: a thread drains it so that the browser never blocks."""
    lignes = []
    limite = time.monotonic() + 60
    while time.monotonic() < limite:
        ligne = flux.readline().decode(errors="replace")
        if not ligne and processus.poll() is not None:
            break
        lignes.append(ligne)
        m = re.search(motif, ligne)
        if m:
            threading.Thread(target=flux.read, daemon=True).start()
            return m
    raise EchecNavigateur(f"{nom} n'a pas démarré :\n" + "".join(lignes[-20:]))


def arrete(processus):
    """Ends a started process: asked first, killed if it has not ended within 20 s."""
    processus.terminate()
    try:
        processus.wait(timeout=20)
    except subprocess.TimeoutExpired:
        processus.kill()
        processus.wait()


def lance(moteur, largeur=1366, hauteur=768, echelle=1, tactile=False):
    """One of MOTEURS, started on a page of that size."""
    return getattr(importlib.import_module(moteur), MOTEURS[moteur])(largeur, hauteur, echelle, tactile)
