# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program natively on Wayland (Qt's Wayland platform), under the compositor of a pupil's
desktop, headless: KWin (Plasma), mutter (GNOME) or weston. On Wayland the compositor places the
windows, and the program has only told it what each window is. Under every compositor: the program
starts, every message and fault box is read over the accessibility bus and answered, Quitter ends
the program with code 0, and the program writes nothing on its standard error. Under KWin, whose
scripts read every window's place and kind, also: the exercise window opens maximised; each box is
a modal dialog of the window it came from, centred on it; the calculator is a utility window of the
exercise window, above it, with no task-bar entry of its own.

Usage: /usr/bin/python3 wayland.py --compositeur kwin|mutter|weston PATH/TO/nombrillon
"""

import argparse
import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))

from bureau import CODE_IGNORE, COMPOSITEURS, Indisponible  # noqa: E402
from parcours import (BRAVO, INSTRUCTION, LIGNE_FAUSSE, LOCALE, champsConclusion,  # noqa: E402
                      champsLigne, divisions, ecritDivisions, lisFraction, remplis, titreAttendu,
                      verifie)
from pilote import BOUTON, NOMS, EchecPilote, Pilote  # noqa: E402

# Prints every window KWin manages, one JSON line each, then a closing line, all marked with the
# number of the reading.
SCRIPT_KWIN = """
var fenetres = workspace.clientList();
for (var i = 0; i < fenetres.length; ++i) {
    var w = fenetres[i];
    var g = w.frameGeometry;
    var zone = workspace.clientArea(KWin.MaximizeArea, w);
    print("NOMBRILLON%(n)d " + JSON.stringify({
        id: w.internalId.toString(), pid: w.pid, legende: w.caption,
        cadre: [g.x, g.y, g.width, g.height], zone: [zone.x, zone.y, zone.width, zone.height],
        modal: w.modal, dialogue: w.dialog, utilitaire: w.utility, transitoire: w.transient,
        parent: w.transientFor ? w.transientFor.internalId.toString() : null,
        horsTaches: w.skipTaskbar, pile: w.stackingOrder, active: w.active}));
}
print("NOMBRILLON%(n)d fin");
"""


class SousKwin:
    """The program's windows as KWin sees them, read by a script loaded over the session bus; the
    script prints to KWin's standard error, which the desktop keeps in a file."""

    def __init__(self, p):
        self.p = p
        self.n = 0

    def _bus(self, chemin, methode, *arguments):
        r = subprocess.run(["dbus-send", "--session", "--dest=org.kde.KWin", "--print-reply", chemin,
                            methode, *arguments], env=self.p.bureau.environnement(),
                           capture_output=True, text=True, timeout=30, check=False)
        if r.returncode != 0:
            raise EchecPilote(f"KWin refuse {methode} : {r.stderr.strip()}")
        return r.stdout

    def fenetres(self):
        """The program's windows: a list of dictionaries (see SCRIPT_KWIN)."""
        self.n += 1
        nom = f"nombrillon{self.n}"
        chemin = os.path.join(self.p.bureau.dossier, nom + ".js")
        with open(chemin, "w", encoding="utf-8") as f:
            f.write(SCRIPT_KWIN % {"n": self.n})
        numero = self._bus("/Scripting", "org.kde.kwin.Scripting.loadScript", "string:" + chemin,
                           "string:" + nom).split()[-1]
        try:
            self._bus("/" + numero, "org.kde.kwin.Script.run")
            marque = f"NOMBRILLON{self.n} "

            def lignes():
                with open(self.p.bureau.journalCompositeur, encoding="utf-8", errors="replace") as f:
                    lues = [l.split(marque, 1)[1] for l in f if marque in l]
                return lues if lues and lues[-1].strip() == "fin" else None
            lues = self.p.attends(lignes, "la lecture des fenêtres par KWin", messageAttendu=True)
        finally:
            self._bus("/Scripting", "org.kde.kwin.Scripting.unloadScript", "string:" + nom)
        return [f for f in map(json.loads, lues[:-1]) if f["pid"] == self.p.programme.pid]

    def une(self, condition, quoi, delai=10):
        """The program's one window for which condition holds, once it does."""
        return self.p.attends(lambda: next((f for f in self.fenetres() if condition(f)), None), quoi,
                              delai=delai, messageAttendu=True)

    def entrees(self):
        """Task-bar entries, counted as Plasma's task manager counts them: windows that do not skip
        the task bar and are not dialogs or utility windows of another window."""
        return [f for f in self.fenetres()
                if not f["horsTaches"] and not ((f["dialogue"] or f["utilitaire"]) and f["parent"])]

    def note(self, quoi, f):
        """Prints what KWin decides of a secondary window beyond its parent, which Qt 6.4 has no
        Wayland request for: modal, dialog or utility, and a task-bar entry of its own."""
        print(f"KWin, {quoi} : modale {f['modal']}, dialogue {f['dialogue']}, utilitaire {f['utilitaire']}, "
              f"hors de la barre des tâches {f['horsTaches']} ; {len(self.entrees())} entrée(s)", flush=True)


def centre(cadre):
    x, y, l, h = cadre
    return (2 * x + l, 2 * y + h)  # doubled: no rounding


def boite(p, kwin, parent, texte, quoi):
    """Checks the open box, answers it and checks what it said."""
    if kwin:
        def arrivee(f):
            return f["legende"] == titreAttendu(p.executable) and f["transitoire"]
        b = kwin.une(arrivee, f"la boîte {quoi} chez KWin")
        verifie(b["parent"] == parent["id"], f"la boîte {quoi} appartient à {b['parent']}, pas à {parent['id']}")
        kwin.note(f"boîte {quoi}", b)
        # A window placed a moment after it maps: the last reading counts. KWin centres a box
        # by its first size and keeps its centre when it grows or shrinks: two pixels are lost
        # to rounding at most.
        try:
            kwin.une(lambda f: f["id"] == b["id"] and all(abs(a - c) <= 4 for a, c in
                                                        zip(centre(f["cadre"]), centre(parent["cadre"]))),
                     f"la boîte {quoi} centrée", delai=3)
        except EchecPilote:
            raise EchecPilote(f"la boîte {quoi} n'est pas centrée sur sa fenêtre : {b['cadre']} sur "
                              f"{parent['cadre']}") from None
    legende, lu = p.message()
    verifie(legende == titreAttendu(p.executable), f"la boîte {quoi} a pour légende {legende!r}")
    verifie(lu.replace("\u200b", "") == texte, f"la boîte {quoi} dit {lu!r} au lieu de {texte!r}")


def wayland(executable, compositeur):
    with Pilote(executable, LOCALE, compositeur=compositeur) as p:
        kwin = SousKwin(p) if compositeur == "kwin" else None
        fenetre = p.fenetre(NOMS["fenetre"])
        principale = None
        if kwin:
            principale = kwin.une(lambda f: f["legende"] == NOMS["fenetre"], "la fenêtre chez KWin")
            try:
                principale = kwin.une(lambda f: f["id"] == principale["id"] and f["cadre"] == f["zone"],
                                      "la fenêtre agrandie")
            except EchecPilote:
                raise EchecPilote(f"la fenêtre n'est pas agrandie : {principale}") from None
            verifie(len(kwin.entrees()) == 1, f"entrées de la barre des tâches : {kwin.entrees()}")

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]))
        n, d = lisFraction(p, fenetre)
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["chercherPgcd"]))
        boite(p, kwin, principale, INSTRUCTION, "de la consigne")
        remplis(p, champsLigne(p, fenetre, 1), (min(n, d), max(n, d), 0, min(n, d)))
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["suite"].format(ligne=1)))
        boite(p, kwin, principale, LIGNE_FAUSSE, "de la ligne fausse")
        lignes = divisions(n, d)
        ecritDivisions(p, fenetre, lignes)
        pgcd = lignes[-1][1]
        remplis(p, champsConclusion(p, fenetre),
                (pgcd, f"{n // pgcd}x{pgcd}", f"{pgcd}x{d // pgcd}", n // pgcd, d // pgcd))
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["valider"]))
        boite(p, kwin, principale, BRAVO, "« Bravo ! »")

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["boutonCalculette"]))
        calc = p.fenetre(NOMS["fenetreCalculette"])
        calculette = None
        if kwin:
            calculette = kwin.une(lambda f: f["legende"] == NOMS["fenetreCalculette"], "la calculette chez KWin")
            verifie(calculette["parent"] == principale["id"],
                    f"la calculette n'appartient pas à l'exercice : {calculette}")
            principale = kwin.une(lambda f: f["id"] == principale["id"], "la fenêtre")
            verifie(calculette["pile"] > principale["pile"], "la calculette est sous l'exercice")
            kwin.note("calculette", calculette)
        p.appuie(p.trouve(calc, BOUTON, NOMS["diviser"]))
        p.appuie(p.trouve(calc, BOUTON, NOMS["egal"]))
        boite(p, kwin, calculette, "Invalid floating point operation.", "de la division de 0 par 0")

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["quitter"]))
        code = p.finDuProgramme()
        verifie(code == 0, f"le programme finit avec le code {code}")
        erreurs = p.erreurs()
        verifie(not erreurs, f"le programme a écrit sur sa sortie d'erreur : {erreurs!r}")


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--compositeur", required=True, choices=sorted(COMPOSITEURS))
    arguments.add_argument("executable")
    options = arguments.parse_args()
    debut = time.monotonic()
    try:
        wayland(options.executable, options.compositeur)
    except Indisponible as e:
        print(f"IGNORÉ : {e}", file=sys.stderr)
        sys.exit(CODE_IGNORE)
    except EchecPilote as e:
        print(f"ÉCHEC : {e}", file=sys.stderr)
        sys.exit(1)
    print(f"le programme sous {options.compositeur} (Wayland) en {time.monotonic() - debut:.0f} s")


if __name__ == "__main__":
    main()
