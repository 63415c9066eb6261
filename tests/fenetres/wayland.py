# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program natively on Wayland (Qt's Wayland platform), under the compositor of a pupil's
desktop: KWin (Plasma) headless, mutter (GNOME) or weston drawing into a window of a private X
server, whose pixels are read. On Wayland the compositor places the windows, and the program has
only told it which window each one belongs to. Under every compositor: the program starts, every
message and fault box is read over the accessibility bus and answered, Quitter ends the program
with code 0, and the program writes nothing on its standard error. Under KWin, whose scripts read
every window's place and kind, also: the exercise window opens maximised; each box belongs to the
window it came from and is centred on it; the calculator belongs to the exercise window and is
above it. Under mutter and weston, which draw no frames, Qt draws the title bars: the calculator's
and every box's show their whole caption.

Usage: /usr/bin/python3 wayland.py --compositeur kwin|mutter|weston PATH/TO/nombrillon
"""

import argparse
from collections import Counter
import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "atspi"))

from bureau import COMPOSITEURS, IMBRIQUES  # noqa: E402
from parcours import LOCALE, exerciceJusquAuBravo, titreAttendu, verifie  # noqa: E402
import pilote  # noqa: E402
from pilote import BOUTON, NOMS, EchecPilote, Pilote, joue  # noqa: E402
from Xlib import X  # noqa: E402

# Prints every window KWin manages, one JSON line each, then a closing line, all marked with the
# number of the reading.
SCRIPT_KWIN = """
var fenetres = workspace.windowList ? workspace.windowList() : workspace.clientList();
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


QT_SAISIE_WAYLAND = "qt.qpa.wayland.textinput: "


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
            # KWin 5 puts the script at /N, KWin 6 at /Scripting/ScriptN.
            try:
                self._bus(f"/Scripting/Script{numero}", "org.kde.kwin.Script.run")
            except EchecPilote:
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
        print(f"KWin, {quoi} : cadre {f['cadre']}, modale {f['modal']}, dialogue {f['dialogue']}, "
              f"utilitaire {f['utilitaire']}, hors de la barre des tâches {f['horsTaches']} ; "
              f"{len(self.entrees())} entrée(s)", flush=True)


class Imbrique:
    """The screen of a compositor that draws into a window of our X server (mutter, weston), read
    pixel by pixel. These compositors draw no frames: Qt draws its own title bar above each window,
    30 pixels high, 3 pixels wider on either side, with the window icon on the left (to 30 pixels
    from the frame's left edge) and three buttons on the right (from 72 pixels short of its right
    edge), the caption centred on the whole bar and cut 77 pixels short of its right edge."""

    FOND_CALCULETTE = bytes((0xF0, 0xCA, 0xA6))  # the calculator's background, as B, G, R

    def __init__(self, p):
        from ecranx import EcranX  # pylint: disable=import-outside-toplevel
        self.p = p
        self.x = EcranX(p.bureau.affichageX)
        self.iconeConnue = None  # the program's window icon, as the calculator's title bar shows it
        self.connues = set()  # where it shows before any box opens

    def fermer(self):
        self.x.fermer()

    def image(self):
        largeur, hauteur = self.x.taille
        return self.x.racine.get_image(0, 0, largeur, hauteur, X.ZPixmap, 0xFFFFFFFF).data, largeur, hauteur

    def calculette(self):
        """The calculator's client area (x, y, width, height): where its background colour is."""
        image, largeur, hauteur = self.image()
        lignes = []
        for y in range(hauteur):
            ligne = image[4 * largeur * y:4 * largeur * (y + 1)]
            debut = ligne.find(self.FOND_CALCULETTE)
            while debut >= 0 and debut % 4:
                debut = ligne.find(self.FOND_CALCULETTE, debut + 1)
            if debut >= 0:
                fin = ligne.rfind(self.FOND_CALCULETTE)
                while fin % 4:
                    fin = ligne.rfind(self.FOND_CALCULETTE, 0, fin)
                lignes.append((y, debut // 4, fin // 4))
        if not lignes:
            return None
        x0, x1 = min(l[1] for l in lignes), max(l[2] for l in lignes)
        return (x0, lignes[0][0], x1 - x0 + 1, lignes[-1][0] - lignes[0][0] + 1)

    def icone(self, client):
        """The window icon in the title bar above that client area: 22 rows of pixels."""
        x, y, _, _ = client
        image, largeur, _ = self.image()
        return [image[4 * (largeur * r + x + 5):4 * (largeur * r + x + 27)] for r in range(y - 26, y - 4)]

    def icones(self, icone):
        """Every place (x, y) where the screen shows that icon whole."""
        image, largeur, hauteur = self.image()
        places = []
        for r in range(hauteur - len(icone)):
            ligne = image[4 * largeur * r:4 * largeur * (r + 1)]
            debut = ligne.find(icone[0])
            while debut >= 0:
                c = debut // 4
                if debut % 4 == 0 and all(image[4 * (largeur * (r + i) + c):4 * (largeur * (r + i) + c) + len(icone[i])]
                                          == icone[i] for i in range(1, len(icone))):
                    places.append((c, r))
                debut = ligne.find(icone[0], debut + 1)
        return places

    def legende(self, client):
        """The first and last columns drawn between the icon and the buttons of the title bar
        above that client area, counted from the bar's left edge, and the bar's width."""
        x, y, l, _ = client
        barre = l + 6
        image, largeur, _ = self.image()
        colonnes = set()
        for r in range(y - 25, y - 5):
            ligne = [image[4 * (largeur * r + c):4 * (largeur * r + c) + 3] for c in range(x - 3, x - 3 + barre)]
            fond = Counter(ligne).most_common(1)[0][0]
            colonnes.update(c for c in range(31, barre - 72) if ligne[c] != fond)
        return (min(colonnes), max(colonnes), barre) if colonnes else None


def centre(cadre):
    x, y, l, h = cadre
    return (2 * x + l, 2 * y + h)  # doubled: no rounding


def legendeEntiere(p, ecran, client, quoi):
    """Qt's title bar above the client area that client() gives shows the whole caption: it stops
    short of where Qt cuts it, 77 pixels from the bar's right edge, and starts after the icon. (Its
    place in between is Qt's: Qt 6.8, on Debian 13, draws the boxes' caption a few pixels right of
    the bar's centre.) The program may still be widening the window: the last reading within a few
    seconds counts."""
    lu = []

    def entiere():
        lu[:] = [ecran.legende(client())]
        if not lu[0]:
            return False
        debut, fin, barre = lu[0]
        return debut > 31 and fin < barre - 77
    try:
        p.attends(entiere, f"la légende entière de {quoi}", delai=5, messageAttendu=True)
    except EchecPilote:
        raise EchecPilote(f"la légende de {quoi} est coupée : (première colonne, dernière, largeur de la "
                          f"barre) {lu[0] if lu else None}") from None


def boite(p, kwin, parent, texte, quoi, ecran=None):
    """Checks the open box, answers it and checks what it said."""
    if ecran:
        # The box is where a new copy of the window icon shows.
        place = p.attends(lambda: next((c for c in ecran.icones(ecran.iconeConnue) if c not in ecran.connues), None),
                          f"la boîte {quoi} à l'écran", messageAttendu=True)
        alerte = p.attends(p._boiteOuverte, f"la boîte {quoi}", messageAttendu=True)  # pylint: disable=protected-access
        # Where the compositor put it, for the record: neither centres a box on its window.
        print(f"boîte {quoi} : client à {(place[0] - 5, place[1] + 26)}", flush=True)
        legendeEntiere(p, ecran, lambda: (place[0] - 5, place[1] + 26, pilote.cadre(alerte).width, 0),
                       f"la boîte {quoi}")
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
    if ecran:
        # The next box may open in the same place: this one is gone from the screen first.
        p.attends(lambda: place not in ecran.icones(ecran.iconeConnue), f"la boîte {quoi} effacée",
                  messageAttendu=True)
    verifie(legende == titreAttendu(p.executable), f"la boîte {quoi} a pour légende {legende!r}")
    verifie(lu.replace("\u200b", "") == texte, f"la boîte {quoi} dit {lu!r} au lieu de {texte!r}")


def wayland(executable, compositeur):
    imbrique = compositeur in IMBRIQUES
    with Pilote(executable, LOCALE, compositeur=compositeur, imbrique=imbrique) as p:
        kwin = SousKwin(p) if compositeur == "kwin" else None
        ecran = Imbrique(p) if imbrique else None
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

        if ecran:
            # The calculator first: its title bar is read, and its icon, by which the boxes are
            # found on the screen afterwards.
            p.appuie(p.trouve(fenetre, BOUTON, NOMS["boutonCalculette"]))
            # Read once the program has widened it and the compositor has drawn it so.
            lectures = [None]

            def stable():
                time.sleep(0.2)
                lectures.append(ecran.calculette())
                return lectures[-1] == lectures[-2] and lectures[-1]
            client = p.attends(stable, "la calculette à l'écran", messageAttendu=True)
            print(f"{compositeur} : calculette {client}", flush=True)
            legendeEntiere(p, ecran, lambda: client, "la calculette")
            ecran.iconeConnue = ecran.icone(client)
            ecran.connues = set(ecran.icones(ecran.iconeConnue))

        exerciceJusquAuBravo(p, fenetre, lambda texte, quoi: boite(p, kwin, principale, texte, quoi, ecran))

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
        boite(p, kwin, calculette, "Invalid floating point operation.", "de la division de 0 par 0", ecran)

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["quitter"]))
        code = p.finDuProgramme()
        verifie(code == 0, f"le programme finit avec le code {code}")
        # Qt 6.8 reports the text-input leave events that mutter 48 sends for a surface already
        # gone (a closed box): Qt's own chatter about the compositor, not the program's.
        erreurs = [ligne for ligne in p.erreurs().splitlines()
                   if not ligne.startswith(QT_SAISIE_WAYLAND)]
        verifie(not erreurs, f"le programme a écrit sur sa sortie d'erreur : {erreurs!r}")
        if ecran:
            ecran.fermer()


def main():
    arguments = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--compositeur", required=True, choices=sorted(COMPOSITEURS))
    arguments.add_argument("executable")
    options = arguments.parse_args()
    debut = time.monotonic()
    joue(lambda: wayland(options.executable, options.compositeur))
    print(f"le programme sous {options.compositeur} (Wayland) en {time.monotonic() - debut:.0f} s")


if __name__ == "__main__":
    main()
