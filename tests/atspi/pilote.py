# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real NOMBRILLON from outside, through the accessibility bus (AT-SPI), as a screen
reader or a switch-access tool does: it finds controls by role and accessible name, presses
buttons through their "Press" action, and types into fields with synthesised mouse and keyboard
events. Every wait polls against a deadline: no fixed sleeps.

Run with Debian's /usr/bin/python3 (it has gi and pyatspi).
"""

import os
import shutil
import signal
import subprocess
import sys
import time

from gi.repository import GLib

from bureau import CODE_IGNORE, Bureau, EchecBureau, Indisponible, attendsQue

# ---- The accessible names the program gives its windows and controls: align them here. -------
NOMS = {
    "fenetre": "NOMBRILLON",  # the exercise window's caption
    "nouvelleConsigne": "Nouvelle consigne",
    "chercherPgcd": "Chercher le PGCD",
    "quitter": "Quitter",
    # The statement label is spoken with its fraction, e.g. "... 12 sur 20"; the labels of the
    # numerator and the denominator keep their number text as their name (Qt's default).
    "enonce": "{numerateur} sur {denominateur}",
    "dividende": "dividende, ligne {ligne}",
    "diviseur": "diviseur, ligne {ligne}",
    "quotient": "quotient, ligne {ligne}",
    "reste": "reste, ligne {ligne}",
    "suite": "suite, ligne {ligne}",
    "lignePgcd": "PGCD ( {denominateur} ; {numerateur} ) =",  # a label: its text
    "pgcd": "PGCD",
    "numerateurDecompose": "numérateur décomposé",
    "denominateurDecompose": "dénominateur décomposé",
    "numerateurIrreductible": "numérateur irréductible",
    "denominateurIrreductible": "dénominateur irréductible",
    "valider": "Valider",
    "boutonCalculette": "Calculette",  # the picture button of the exercise window
    "fenetreCalculette": "Calculette",  # the calculator window's caption; its one field has no name
    "diviser": "diviser",
    "soustraire": "soustraire",
    "multiplier": "multiplier",
    "egal": "égal",
    "ok": "OK",  # the message box's button
}

# AT-SPI roles, by the names at-spi2-core 2.46 gives them. Nodes are compared by role number
# (roleDe(node)), which every release keeps, never by the name of their role, which later releases
# change ("push button" is "button" in at-spi2-core 2.56).
BOUTON = "push button"
CHAMP = "text"
ETIQUETTE = "label"
MESSAGE = "alert"
BARRE = "scroll bar"
APPLICATION = "application"

MARGE = 8  # pixels kept between a control brought into view and its window's edge

DELAI = 30.0  # one wait; generous for a loaded machine and sanitizer builds
CONTROL_MASK = 1 << 2
XK_A = 0x61
XK_DELETE = 0xFFFF

pyatspi = None  # imported once the private desktop's variables are set


class EchecPilote(AssertionError):
    pass


def joue(corps):
    """Runs a driven test's body: a desktop that cannot start on this machine makes the test
    skipped ("IGNORÉ", CODE_IGNORE), a failure prints "ÉCHEC" and exits 1."""
    try:
        corps()
    except Indisponible as e:
        print(f"IGNORÉ : {e}", file=sys.stderr)
        sys.exit(CODE_IGNORE)
    except EchecPilote as e:
        print(f"ÉCHEC : {e}", file=sys.stderr)
        sys.exit(1)


def localeDisponible(voulue, repli="C.UTF-8"):
    """voulue if the C library has it, else repli."""
    sortie = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=False).stdout
    normalise = voulue.lower().replace("-", "")
    connues = {l.strip().lower().replace("-", "") for l in sortie.split()}
    return voulue if normalise in connues else repli


def _delaiTotal(secondes):
    def trop(*_):
        raise EchecPilote(f"le parcours dépasse {secondes} s")
    signal.signal(signal.SIGALRM, trop)
    signal.alarm(secondes)


def _arreteSurSigterm():
    # CTest ends a test that times out: the finally blocks still end every process.
    def fin(*_):
        raise SystemExit("interrompu (SIGTERM)")
    signal.signal(signal.SIGTERM, fin)


class Pilote:
    """with Pilote(executable, locale) as p: ... ; everything started is ended on leaving."""

    def __init__(self, executable, locale="C.UTF-8", delaiTotal=100, ecran="1366x768x24",
                 fenetres=False, environnement=None, compositeur=None, imbrique=False, arguments=(),
                 gardeErreurs=False):
        """fenetres: the desktop has a window manager (openbox, or the one named), as a pupil's
        has; environnement adds variables to the program's; compositeur: the program runs on
        Wayland, under that compositor of bureau.COMPOSITEURS (or IMBRIQUES, with imbrique), and
        its standard error is kept (erreurs()), as it is with gardeErreurs; arguments go on its
        command line."""
        self.executable = executable
        self.arguments = list(arguments)
        self.locale = locale
        self.delaiTotal = delaiTotal
        self.ecran = ecran
        self.fenetres = fenetres
        self.compositeur = compositeur
        self.imbrique = imbrique
        self.gardeErreurs = gardeErreurs or compositeur is not None
        self.environnement = environnement or {}
        # Qt gives the extents in its scaled pixels; the pointer moves in the screen's.
        self.echelle = float(self.environnement.get("QT_SCALE_FACTOR",
                                                    os.environ.get("QT_SCALE_FACTOR", "1")))
        self.bureau = None
        self.programme = None
        self.application = None
        self._index = {}
        self._fenetres = {}

    def __enter__(self):
        global pyatspi
        _arreteSurSigterm()
        _delaiTotal(self.delaiTotal)
        self.bureau = Bureau(accessibilite=True, ecran=self.ecran, fenetres=self.fenetres,
                             compositeur=self.compositeur, imbrique=self.imbrique)
        try:
            self.bureau.__enter__()
            erreurs = None
            if self.gardeErreurs:
                erreurs = open(os.path.join(self.bureau.dossier, "erreurs"), "wb")  # pylint: disable=consider-using-with
            if self.compositeur:
                # The accessibility library would look for its bus on an X display first.
                os.environ.pop("DISPLAY", None)
            with erreurs or open(os.devnull, "wb"):
                self.programme = self.bureau.lance(
                    [self.executable, *self.arguments], erreurs=erreurs,
                    QT_QPA_PLATFORM="wayland" if self.compositeur else "xcb",
                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG=self.locale, LC_ALL=self.locale, LANGUAGE="",
                    **self.environnement)
            os.environ.update(self.bureau.env)
            if pyatspi is None:
                import pyatspi as module  # pylint: disable=import-outside-toplevel
                pyatspi = module
            self.application = self.attends(self._trouveApplication, "l'application sur le bus")
        except BaseException:
            self.fermer()
            raise
        return self

    def __exit__(self, typeErreur, *_):
        if typeErreur is not None:
            self.capture(os.path.abspath("echec-parcours.png"))
        self.fermer()
        return False

    def capture(self, chemin):
        """Saves a picture of the screen, to see what went wrong (needs imagemagick)."""
        if self.bureau and shutil.which("import"):
            r = subprocess.run(["import", "-window", "root", chemin], env=self.bureau.environnement(),
                               capture_output=True, timeout=30, check=False)
            if r.returncode == 0:
                print(f"capture d'écran : {chemin}", file=sys.stderr)

    def fermer(self):
        signal.alarm(0)
        if self.bureau:
            self.bureau.fermer()

    def _trouveApplication(self):
        if self.programme.poll() is not None:
            raise EchecPilote(f"le programme s'est arrêté au démarrage (code {self.programme.returncode})")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.programme.pid:
                return app
        return None

    # -- waiting ----------------------------------------------------------------------------

    def attends(self, condition, quoi, delai=DELAI, messageAttendu=False):
        """Polls condition() until it gives a true value. A message box that comes meanwhile
        ends the wait with its text, unless one is expected."""
        derniereErreur = []
        # Looking for a message box costs bus round trips: only once the wait lasts.
        surveilleMessages = time.monotonic() + 0.25

        def essai():
            try:
                if not messageAttendu and time.monotonic() > surveilleMessages:
                    boite = self._boiteOuverte()
                    if boite is not None:
                        raise EchecPilote(f"message inattendu en attendant {quoi} : "
                                          f"{self.texteMessage(boite)!r}")
                return condition()
            except GLib.GError as e:
                # A window or control that goes while it is being read: try again.
                derniereErreur[:] = [e]
                return None
        try:
            return attendsQue(essai, delai, quoi)
        except EchecBureau as e:
            suite = f" (dernière erreur : {derniereErreur[0]})" if derniereErreur else ""
            raise EchecPilote(f"{e}{suite}") from None

    # -- finding ----------------------------------------------------------------------------

    def fenetre(self, nom, delai=DELAI):
        """The shown top-level window with that name (only shown windows are on the bus)."""
        return self.attends(lambda: next((w for w in self.application if w is not None and w.name == nom
                                          and affiche(w)), None),
                            f"la fenêtre {nom!r}", delai)

    def trouve(self, racine, role, nom, visible=True, delai=DELAI, messageAttendu=False):
        """The descendant of racine with that role and name, shown on screen if visible."""
        def cherche():
            for noeud in self._candidats(racine, role, nom):
                if not visible or affiche(noeud):
                    return noeud
            return None
        return self.attends(cherche, f"{role} {nom!r}" + (" affiché" if visible else ""), delai,
                            messageAttendu)

    def _candidats(self, racine, role, nom):
        # A walk of the whole tree costs one bus round trip per node and property, so the nodes
        # are indexed once by role and name and walked again only when the name is not found
        # (a label's name follows its text). Hidden controls are in the tree too.
        def verifies():
            return [n for n in self._index.get(racine, {}).get((role, nom), ())
                    if n.name == nom and roleDe(n) == role]
        noeuds = verifies()
        if not noeuds:
            index = {}
            for n in self.tous(racine, lambda _: True):
                index.setdefault((roleDe(n), n.name), []).append(n)
            self._index[racine] = index
            noeuds = verifies()
        return noeuds

    def tous(self, racine, predicat, affichesSeulement=False):
        """Every descendant of racine for which predicat(node) is true, in tree order; with
        affichesSeulement, only shown ones (the children of a hidden control are not visited)."""
        trouves = []

        def parcourt(noeud):
            for enfant in noeud:
                if enfant is None or (affichesSeulement and not affiche(enfant)):
                    continue
                if predicat(enfant):
                    trouves.append(enfant)
                parcourt(enfant)
        parcourt(racine)
        return trouves

    # -- acting -----------------------------------------------------------------------------

    def appuie(self, bouton):
        """Presses a push button through its "Press" action. Qt carries the click out a moment
        later (it animates the press): wait for its effect before going on."""
        actions = bouton.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == "Press":
                if not actions.doAction(i):
                    raise EchecPilote(f"le bouton {bouton.name!r} refuse d'être pressé")
                return
        raise EchecPilote(f"le bouton {bouton.name!r} n'a pas d'action Press")

    def attendsMasque(self, noeud, delai=DELAI):
        """Waits until the node is no longer shown."""
        self.attends(lambda: not affiche(noeud), f"le masquage de {noeud.name!r}", delai)

    def clique(self, noeud):
        """A real left click in the middle of the node (it also activates its window)."""
        self.rendsVisible(noeud)
        e = cadre(noeud)
        pyatspi.Registry.generateMouseEvent(round((e.x + e.width // 2) * self.echelle),
                                            round((e.y + e.height // 2) * self.echelle), "b1c")

    def rendsVisible(self, noeud):
        """Scrolls the node's window, as the pupil does with the scroll bars, until the node lies
        wholly inside it. With no window manager a window keeps its restored size, so the exercise
        window is narrower than its content, and lower too when it is zoomed."""
        fenetre = self._fenetres.get(noeud)
        if fenetre is None:
            fenetre = noeud
            while fenetre.parent is not None and roleDe(fenetre.parent) != APPLICATION:
                fenetre = fenetre.parent
            self._fenetres[noeud] = fenetre

        def ecart(horizontal):
            c, f = cadre(noeud), cadre(fenetre)
            debut, taille, fDebut, fTaille = ((c.x, c.width, f.x, f.width) if horizontal
                                              else (c.y, c.height, f.y, f.height))
            if debut < fDebut:
                return debut - fDebut - MARGE
            if debut + taille > fDebut + fTaille:
                return debut + taille - fDebut - fTaille + MARGE
            return 0

        for horizontal in (True, False):
            decalage = ecart(horizontal)
            if decalage == 0:
                continue
            # Qt does not tell a scroll bar's orientation: the horizontal one is wider than high.
            barres = [n for n in self._candidats(fenetre, BARRE, "")
                      if affiche(n) and (cadre(n).width > cadre(n).height) == horizontal]
            if not barres:
                raise EchecPilote(f"{noeud.name!r} est hors de sa fenêtre, qui n'a pas de barre de "
                                  f"défilement {'horizontale' if horizontal else 'verticale'}")
            valeur = barres[0].queryValue()
            valeur.currentValue = min(max(valeur.currentValue + decalage, valeur.minimumValue),
                                      valeur.maximumValue)
            self.attends(lambda: ecart(horizontal) == 0, f"{noeud.name!r} dans sa fenêtre")

    def erreurs(self):
        """What the program has written on its standard error so far (on Wayland, or with gardeErreurs)."""
        with open(os.path.join(self.bureau.dossier, "erreurs"), encoding="utf-8", errors="replace") as f:
            return f.read()

    def tape(self, champ, texte):
        """Clicks into the field, selects what it holds and types texte over it, as the pupil does;
        returns once the field shows texte. On Wayland, where no client may send input to another,
        the text is put in as a dictation tool does, through the field's editable text."""
        if self.compositeur:
            champ.queryEditableText().setTextContents(texte)
            self.attends(lambda: self.texte(champ) == texte, f"{texte!r} dans {champ.name!r}")
            return
        self.clique(champ)
        self.attends(lambda: champ.getState().contains(pyatspi.STATE_FOCUSED),
                     f"le focus dans {champ.name!r}")
        if self.texte(champ):
            registre = pyatspi.Registry
            registre.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_LOCKMODIFIERS)
            registre.generateKeyboardEvent(XK_A, None, pyatspi.KEY_SYM)
            registre.generateKeyboardEvent(CONTROL_MASK, None, pyatspi.KEY_UNLOCKMODIFIERS)
            self.attends(lambda: self._toutSelectionne(champ), f"la sélection de {champ.name!r}")
        if texte:
            pyatspi.Registry.generateKeyboardEvent(0, texte, pyatspi.KEY_STRING)
        elif self.texte(champ):
            pyatspi.Registry.generateKeyboardEvent(XK_DELETE, None, pyatspi.KEY_SYM)
        self.attends(lambda: self.texte(champ) == texte, f"{texte!r} dans {champ.name!r}")

    def _toutSelectionne(self, champ):
        t = champ.queryText()
        if t.getNSelections() != 1:
            return False
        debut, fin = t.getSelection(0)
        return debut == 0 and fin == t.characterCount

    # -- reading ----------------------------------------------------------------------------

    @staticmethod
    def texte(champ):
        """What an entry field holds."""
        t = champ.queryText()
        return t.getText(0, t.characterCount)

    def _boiteOuverte(self):
        if self.application is None:
            return None
        return next((w for w in self.application if w is not None and roleDe(w) == MESSAGE), None)

    def texteMessage(self, boite):
        """The text of a message box: its shown labels with a text (the icon label has none)."""
        return "\n".join(n.name for n in self.tous(boite, lambda n: roleDe(n) == ETIQUETTE
                                                   and n.name, affichesSeulement=True))

    def message(self, delai=DELAI):
        """Waits for a message box, reads its text, presses its OK button and waits for it to
        go; returns (caption, text)."""
        boite = self.attends(self._boiteOuverte, "un message", delai, messageAttendu=True)
        texte = self.attends(lambda: self.texteMessage(boite), "le texte du message", delai,
                             messageAttendu=True)
        legende = boite.name
        self.appuie(self.trouve(boite, BOUTON, NOMS["ok"], delai=delai, messageAttendu=True))
        self.attends(lambda: self._boiteOuverte() is None, "la fermeture du message", delai,
                     messageAttendu=True)
        return legende, texte

    def finDuProgramme(self, delai=DELAI):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            return self.programme.wait(timeout=delai)
        except subprocess.TimeoutExpired:
            raise EchecPilote(f"le programme tourne encore {delai} s après") from None


def roleDe(noeud):
    """The node's role among the names above, read from its role number; other roles by their own
    name."""
    roles = {pyatspi.ROLE_PUSH_BUTTON: BOUTON, pyatspi.ROLE_TEXT: CHAMP,
             pyatspi.ROLE_LABEL: ETIQUETTE, pyatspi.ROLE_ALERT: MESSAGE,
             pyatspi.ROLE_SCROLL_BAR: BARRE, pyatspi.ROLE_APPLICATION: APPLICATION}
    return roles.get(noeud.getRole()) or noeud.getRoleName()


def affiche(noeud):
    """True when the node is shown on screen (hidden widgets stay on the bus without SHOWING)."""
    return noeud.getState().contains(pyatspi.STATE_SHOWING)


def cadre(noeud):
    """The node's rectangle on the screen (x, y, width, height)."""
    return noeud.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
