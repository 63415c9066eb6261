# SPDX-License-Identifier: GPL-3.0-or-later
"""The Orca screen reader on a private desktop, and what it says.

Orca writes every utterance into its debug log as a line `SPEECH OUTPUT: '…'`, and every line it
sends to a braille display as `BRAILLE LINE: '…'` (with or without a display: its braille is on by
default). Lecteur starts Orca with that log, presses keys as the pupil does (xdotool, one key at a
time, each one once Orca has answered the last and gone quiet), and waits on the log for what Orca
presents: no fixed sleeps.

Orca speaks through a Speech Dispatcher of the desktop's own, which speaks into ALSA's null device:
the test never depends on the machine's sound. A server started by Orca itself would pick the
machine's audio output, and with no sound server it can hang on its first utterance, leaving Orca
waiting for it.
"""

import collections
import os
import re
import subprocess
import time

from bureau import EchecBureau, attendsQue, journal

LANCE_ORCA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lanceOrca.py")
XDOTOOL = "/usr/bin/xdotool"
PYTHON = "/usr/bin/python3"
SPEECH_DISPATCHER = "/usr/bin/speech-dispatcher"

# Read from the private HOME both by our server and by any that Orca would start, which it forbids.
# ALSA's null device is in ALSA's own configuration on every system, sound card or not.
CONFIG_PAROLE = """AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DisableAutoSpawn
"""

# The text between quotes, then the voice Orca used: "{...}" or "[{...}]".
PAROLE = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{")
BRAILLE = re.compile(r"BRAILLE LINE:\s+'(.*)'\s*$")
# Orca has started once it has said so, in French or in English.
ACCUEIL = ("Lecteur d’écran activé.", "Screen reader on.")


class EchecLecteur(AssertionError):
    pass


# A position in what Orca has presented: utterances spoken and braille lines shown so far.
Marque = collections.namedtuple("Marque", "paroles braille")


class Lecteur:
    """Orca on a Bureau; every utterance so far is in self.paroles, every braille line in
    self.braille, in order."""

    def __init__(self, bureau, locale, delai=20.0):
        self.bureau = bureau
        self.locale = locale
        self.delai = delai
        self.journal = os.path.join(bureau.dossier, "orca.log")
        self.paroles = []
        self.braille = []
        self._lu = 0  # bytes of the log already read
        self._reste = b""  # an unfinished last line
        open(self.journal, "w", encoding="utf-8").close()
        self._demarreParole()
        self.processus = bureau.lance([PYTHON, LANCE_ORCA, self.journal], "orca",
                                      LANG=locale, LC_ALL=locale, LANGUAGE="")
        self.attends(lambda p: p in ACCUEIL, "le démarrage d'Orca", depuis=Marque(0, 0), delai=60.0)

    def _demarreParole(self):
        """Starts the desktop's speech server and waits until it listens where Orca looks for it."""
        configuration = os.path.join(self.bureau.env["HOME"], ".config", "speech-dispatcher")
        os.makedirs(configuration)
        with open(os.path.join(configuration, "speechd.conf"), "w", encoding="utf-8") as f:
            f.write(CONFIG_PAROLE)
        prise = os.path.join(self.bureau.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        # In the foreground, with its synthesiser in the same process group: both end with the desktop.
        # What they write (the synthesiser lists its voices) goes to the desktop's folder, and is told if it stops.
        messages = os.path.join(self.bureau.dossier, "speech-dispatcher.log")
        with open(messages, "w", encoding="utf-8") as erreurs:
            serveur = self.bureau.lance([SPEECH_DISPATCHER, "--run-single", "--timeout", "0",
                                         "--log-level", "1", "--socket-path", prise], "speech-dispatcher",
                                        erreurs=erreurs)

        def pret():
            if serveur.poll() is not None:
                raise EchecLecteur(f"Speech Dispatcher s'est arrêté (code {serveur.returncode}) : "
                                   f"{journal(messages)}")
            return os.path.exists(prise)
        attendsQue(pret, self.delai, "Speech Dispatcher")

    # -- reading ----------------------------------------------------------------------------

    def _litJournal(self):
        if self.processus.poll() is not None:
            raise EchecLecteur(f"Orca s'est arrêté (code {self.processus.returncode})")
        with open(self.journal, "rb") as f:
            f.seek(self._lu)
            nouveau = f.read()
        self._lu += len(nouveau)
        lignes = (self._reste + nouveau).split(b"\n")
        self._reste = lignes.pop()
        for ligne in lignes:
            ligne = ligne.decode("utf-8", errors="replace")
            for motif, liste in ((PAROLE, self.paroles), (BRAILLE, self.braille)):
                trouve = motif.search(ligne)
                if trouve:
                    liste.append(trouve.group(1))

    def marque(self):
        """The position after what Orca has presented so far."""
        self._litJournal()
        return Marque(len(self.paroles), len(self.braille))

    def attends(self, condition, quoi, depuis, delai=None, braille=False):
        """Waits until Orca says (or shows on the braille line, with braille), after position
        depuis, a text for which condition(text) is true; returns that text."""
        def presente():
            return self.braille[depuis.braille:] if braille else self.paroles[depuis.paroles:]

        def essai():
            self._litJournal()
            return next((p for p in presente() if condition(p)), None)
        try:
            return attendsQue(essai, delai or self.delai, quoi)
        except EchecBureau as e:
            canal = "en braille" if braille else "dit"
            presentes = " | ".join(presente()) or "rien"
            raise EchecLecteur(f"{e}; Orca a {canal} : {presentes}") from None

    def attendsTexte(self, texte, depuis, delai=None):
        """Waits until Orca says an utterance that holds texte; returns it."""
        return self.attends(lambda p: texte in p, repr(texte), depuis, delai)

    def ditApres(self, depuis):
        """Everything said after position depuis, as one text."""
        self._litJournal()
        return " ".join(self.paroles[depuis.paroles:])

    # -- keys -------------------------------------------------------------------------------

    def touche(self, nom, attendu=None, delai=None, muette=False):
        """Presses one key (an xdotool key name: "Tab", "shift+Tab", "KP_Enter"...) and waits
        until Orca says a text that holds attendu; returns it. Without attendu, waits until Orca
        answers the key at all (it echoes every key it is given), unless the key is muette: the
        Menu key, which the menu it opens takes before Orca echoes it. The keys after it still
        reach the program in order."""
        self.attendsCalme()
        depuis = self.marque()
        subprocess.run([XDOTOOL, "key", nom], env=self.bureau.environnement(), check=True,
                       timeout=10, capture_output=True)
        if muette:
            return None
        if attendu is None:
            return self.attends(lambda p: True, f"l'écho de {nom}", depuis, delai)
        return self.attendsTexte(attendu, depuis, delai)

    def attendsCalme(self, calme=0.15, delai=5.0):
        """Waits until Orca has written nothing for calme seconds (at most delai seconds). The
        program holds each key until Orca has seen it, and gives up after 0.1 s: a key sent while
        Orca is still busy with the last one reaches the program without Orca, and Orca's late
        answer is then taken for the next key, which may be lost."""
        limite = time.monotonic() + delai
        taille, depuis = -1, time.monotonic()
        while time.monotonic() < limite:
            t = os.path.getsize(self.journal)
            if t != taille:
                taille, depuis = t, time.monotonic()
            elif time.monotonic() - depuis >= calme:
                return
            time.sleep(0.02)

    def tape(self, texte):
        """Types texte (digits and letters, which Orca does not take for its own commands) at a
        typist's pace and waits until Orca has echoed every character."""
        if not all(c.isascii() and c.isalnum() for c in texte):
            raise ValueError(f"{texte!r} : seulement des chiffres et des lettres")
        self.attendsCalme()
        depuis = self.marque()
        subprocess.run([XDOTOOL, "type", "--delay", "60", texte], env=self.bureau.environnement(),
                       check=True, timeout=30, capture_output=True)

        def echos():
            # Orca 43 echoes a key as its character and a blank, Orca 48 as the character alone.
            dites = self.paroles[depuis.paroles:]
            return [p for p in dites if len(p) == 2 and p[1] == " "] or [p for p in dites if len(p) == 1]
        self.attends(lambda _: len(echos()) >= len(texte), f"l'écho de {texte!r}", depuis)
        entendu = "".join(p[0] for p in echos())
        if entendu != texte:
            raise EchecLecteur(f"Orca a répété {entendu!r} pour {texte!r}")
