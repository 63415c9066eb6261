# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole exercise played with the keyboard alone under the Orca screen reader, checking at each
step that what Orca says, by itself or on one of its standard review keys, and what it shows on
the braille line hold what a blind pupil needs: the statement's fraction, each field's name as
the focus reaches it and the row's numbers once typed, the text of every message box, the PGCD
line and the conclusion's fraction, the calculator's result and a fault box's text; and the
entries of the zoom menu.

Usage: /usr/bin/python3 ecoute.py PATH/TO/nombrillon [TRANSCRIPT]
TRANSCRIPT, when given, receives every utterance of the run, one a line.

Orca's review keys used (desktop layout, Num Lock off): KP_Enter "where am I", KP_Up "read the
current line" (flat review), Insert+KP_Page_Up "go to the bottom of the window" and KP_Divide
"click the reviewed object".
"""

import re
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it

from bureau import Bureau  # noqa: E402
from lecteur import EchecLecteur, Lecteur  # noqa: E402
from parcours import BRAVO, INSTRUCTION, LIGNE_FAUSSE, divisions  # noqa: E402
from pilote import NOMS, localeDisponible  # noqa: E402

LOCALE = localeDisponible("fr_FR.UTF-8")
SEPARATEUR = "," if LOCALE.startswith("fr") else "."
NOM_CHAMP_CALCULETTE = "nombre"
# What "Valider" answers while the irreducible fraction is still missing.
REDUCTION_MANQUANTE = "La réduction n'est pas satisfaisante."
DIVISION_PAR_ZERO = "Floating point division by zero."
DECOMPOSE_NUMERATEUR = "Décomposez le numérateur en écrivant un produit"
DECOMPOSE_DENOMINATEUR = "Décomposez le dénominateur en écrivant un produit"
DELAI_TOTAL = 170  # seconds, below CTest's timeout: the desktop is always taken down

# What Orca must present at each kind of step, spoken ("parole") and on the braille line
# ("braille"): a regular expression in which {name} stands for a value of the step, matched as it
# is. None where that side is checked otherwise (Orca echoes each typed key: Lecteur.tape). One
# table for both, so that speech and braille are checked at the same steps of one road.
PRESENTATIONS = {
    # The focus reaches a control: its name (a field's name, a button's caption).
    "focus": {"parole": "{nom}", "braille": "{nom}"},
    # The statement, which is the label of "Chercher le PGCD".
    "enonce": {"parole": "Rendre irréductible la fraction {n} sur {d}",
               "braille": "Rendre irréductible la fraction {n} sur {d}"},
    # A field and all it holds, once typed or when the focus comes back to it: its name, then its
    # whole content before the end-of-text mark "$l" (Orca 48 puts the field's own name between
    # them when a label names it otherwise, as the PGCD line does, and its tooltip after).
    "contenu": {"parole": None, "braille": r"(^|\s){nom} (.* )?{contenu} \$l(\s|$)"},
    # A box's text, whole in one utterance (with the box's role and caption) and on one braille
    # line (with the box's caption and the focused button).
    "message": {"parole": r"(^|\s){texte}(\s|$)", "braille": r"(^|\s){texte}(\s|$)"},
}
# The statement as spoken, with its two numbers, whatever they are.
ENONCE = re.compile(PRESENTATIONS["enonce"]["parole"].format(n=r"(\d+)", d=r"(\d+)"))


class Echec(AssertionError):
    pass


def verifie(condition, explication):
    if not condition:
        raise Echec(explication)


class Eleve:
    """The pupil at the keyboard, listening to Orca."""

    separateur = SEPARATEUR  # the program's decimal separator

    def __init__(self, lecteur):
        self.lecteur = lecteur

    def presente(self, sorte, depuis, **valeurs):
        """Waits until Orca has presented, after position depuis, what PRESENTATIONS says of sorte
        for these values, spoken and on the braille line."""
        for canal in ("parole", "braille"):
            modele = PRESENTATIONS[sorte][canal]
            if modele is None:
                continue
            motif = re.compile(modele.format(**{k: re.escape(str(v)) for k, v in valeurs.items()}))
            self.lecteur.attends(motif.search, f"{sorte} {valeurs} ({canal})", depuis,
                                 braille=canal == "braille")

    def atteins(self, touche, nom):
        """Moves the focus with touche onto the control named nom; Orca names it by itself.
        Returns all Orca said meanwhile."""
        lecteur = self.lecteur
        depuis = lecteur.marque()
        lecteur.touche(touche)
        self.presente("focus", depuis, nom=nom)
        return lecteur.ditApres(depuis)

    def ouSuisJe(self, nom, contenu):
        """Orca's "where am I" on the field named nom says nom and then contenu, a whole word."""
        depuis = self.lecteur.marque()
        self.lecteur.touche("KP_Enter", nom)
        mot = re.compile(rf"(^|\s){re.escape(str(contenu))}(\s|$)")
        self.lecteur.attends(lambda p: mot.search(p.replace("sélectionné", " ")),
                             f"{contenu!r} dans {nom!r}", depuis)

    def tape(self, nom, valeur):
        """Types valeur into the field named nom, which has the focus."""
        depuis = self.lecteur.marque()
        self.lecteur.tape(str(valeur))
        self.presente("contenu", depuis, nom=nom, contenu=valeur)

    def remplis(self, noms, valeurs):
        """Types each value into the field reached, then moves on with Tab to the next name."""
        for i, valeur in enumerate(valeurs):
            self.tape(noms[i], valeur)
            if i + 1 < len(noms):
                self.atteins("Tab", noms[i + 1])

    def message(self, touche, texte, puis, fermeture="Return"):
        """Presses touche, which opens a message box: Orca reads its text; then closes it, and
        Orca names puis, the control that has the focus again (Orca 43 names the window first,
        Orca 48 the control alone)."""
        depuis = self.lecteur.marque()
        self.lecteur.touche(touche)
        self.presente("message", depuis, texte=texte)
        self.lecteur.touche(fermeture, puis)
        fois = self.lecteur.ditApres(depuis).count(texte)
        verifie(fois == 1, f"Orca a dit {fois} fois {texte!r}")

    def ouvreCalculette(self):
        """The picture button takes no focus: the pupil reaches it with Orca's flat review (the
        bottom of the window) and clicks it with Orca's review click. The calculator opens with
        the focus in its field. Orca's click takes a while: it tries the mouse first, then the
        button's own action."""
        self.lecteur.touche("Insert+KP_Page_Up", NOMS["boutonCalculette"])
        self.lecteur.touche("KP_Divide", NOM_CHAMP_CALCULETTE)


def menuTaille(eleve):
    """The zoom menu opened from the keyboard, twice (a menu must speak at every opening, not at
    the first only): Orca speaks each entry the pupil moves down to, "Réduire" once the window is
    zoomed, and names "Nouvelle consigne" again when Escape closes the menu."""
    lecteur = eleve.lecteur
    for zoom, entrees in (("ctrl+0", ["Agrandir"]), ("ctrl+plus", ["Agrandir", "Réduire"])):
        lecteur.touche(zoom)
        lecteur.touche("Menu", muette=True)
        for entree in entrees:
            lecteur.touche("Down", entree)
        lecteur.touche("Escape", NOMS["nouvelleConsigne"])
    lecteur.touche("ctrl+0")


def nomsLigne(i):
    return [NOMS[cle].format(ligne=i) for cle in ("dividende", "diviseur", "quotient", "reste")]


def relisLigne(eleve, i, valeurs):
    """From the row's last field, "read the current line" says the row's numbers in order."""
    attendu = " ".join(str(v) for v in valeurs)
    ligne = eleve.lecteur.touche("KP_Up", attendu)
    verifie(re.search(r"(^|\s)" + re.escape(attendu) + r"(\s|$)", ligne),
            f"la ligne {i} relue dit {ligne!r}, pas {attendu!r}")


def exercice(eleve):
    lecteur = eleve.lecteur
    # "Nouvelle consigne", then the focus on "Chercher le PGCD": the statement is its label.
    lecteur.touche("space")
    depuis = lecteur.marque()
    dit = eleve.atteins("Tab", NOMS["chercherPgcd"])
    enonce = ENONCE.search(dit)
    verifie(enonce, f"l'énoncé n'est pas dit avec « Chercher le PGCD » : {dit!r}")
    n, d = int(enonce.group(1)), int(enonce.group(2))
    eleve.presente("enonce", depuis, n=n, d=d)
    print(f"fraction {n}/{d}", flush=True)
    lignes = divisions(n, d)

    # Once the instruction is closed, the first row's dividend has the focus.
    eleve.message("space", INSTRUCTION, nomsLigne(1)[0])
    # A wrong first row (smaller number first) is refused.
    petit, grand = min(n, d), max(n, d)
    fausse = (petit, grand, 0, petit)
    eleve.remplis(nomsLigne(1), fausse)
    relisLigne(eleve, 1, fausse)
    eleve.atteins("Tab", NOMS["suite"].format(ligne=1))
    eleve.message("space", LIGNE_FAUSSE, NOMS["suite"].format(ligne=1), fermeture="Escape")

    # Back over the row with Shift+Tab; "where am I" says each field with what it holds.
    for nom, valeur in reversed(list(zip(nomsLigne(1), fausse))):
        eleve.atteins("shift+Tab", nom)
        eleve.ouSuisJe(nom, valeur)

    # Each "suite" hides once pressed: the focus goes on to the next row's dividend, and after
    # the last row to the PGCD field, said with the PGCD line.
    pgcd = lignes[-1][1]
    ligne = NOMS["lignePgcd"].format(numerateur=n, denominateur=d)
    for i, valeurs in enumerate(lignes, start=1):
        eleve.remplis(nomsLigne(i), valeurs)
        relisLigne(eleve, i, valeurs)
        eleve.atteins("Tab", NOMS["suite"].format(ligne=i))
        lecteur.touche("space", nomsLigne(i + 1)[0] if i < len(lignes) else ligne)
    eleve.tape(ligne, pgcd)
    # The numerator and the denominator of the conclusion label the fields where they are
    # written as products, whose tooltips say what to write.
    depuis = lecteur.marque()
    eleve.atteins("Tab", f"{n} ")
    lecteur.attendsTexte(DECOMPOSE_NUMERATEUR, depuis)
    eleve.tape(n, f"{n // pgcd}x{pgcd}")
    depuis = lecteur.marque()
    eleve.atteins("Tab", f"{d} ")
    lecteur.attendsTexte(DECOMPOSE_DENOMINATEUR, depuis)
    eleve.tape(d, f"{pgcd}x{d // pgcd}")
    eleve.atteins("Tab", NOMS["valider"])
    eleve.message("space", REDUCTION_MANQUANTE, NOMS["valider"])
    eleve.atteins("Tab", NOMS["quitter"])
    eleve.atteins("Tab", NOMS["numerateurIrreductible"])
    eleve.tape(NOMS["numerateurIrreductible"], n // pgcd)
    eleve.atteins("Tab", NOMS["denominateurIrreductible"])
    eleve.tape(NOMS["denominateurIrreductible"], d // pgcd)
    eleve.atteins("shift+Tab", NOMS["numerateurIrreductible"])
    eleve.atteins("shift+Tab", NOMS["quitter"])
    eleve.atteins("shift+Tab", NOMS["valider"])
    eleve.message("space", BRAVO, NOMS["valider"])


def divise(eleve, diviseur):
    """From the calculator's field, which holds the dividend: presses ":", comes back to the
    field, types the divisor and goes on to "=", which it leaves unpressed."""
    eleve.atteins("Tab", NOMS["diviser"])
    eleve.lecteur.touche("space")
    eleve.atteins("shift+Tab", NOM_CHAMP_CALCULETTE)
    eleve.lecteur.tape(diviseur)
    eleve.atteins("Tab", NOMS["diviser"])
    eleve.atteins("Tab", NOMS["egal"])


def calculette(eleve):
    """The calculator, opened from the picture button: 10 : 4 = 2,5 read in its field, then
    2,5 : 0 and its fault box."""
    lecteur = eleve.lecteur
    eleve.ouvreCalculette()
    lecteur.tape("10")
    divise(eleve, "4")
    lecteur.touche("space")
    # Back in the field, "where am I" says the result it holds.
    resultat = "2" + eleve.separateur + "5"
    for nom in (NOMS["multiplier"], NOMS["soustraire"], NOMS["diviser"]):
        eleve.atteins("shift+Tab", nom)
    depuis = lecteur.marque()
    eleve.atteins("shift+Tab", NOM_CHAMP_CALCULETTE)
    eleve.presente("contenu", depuis, nom=NOM_CHAMP_CALCULETTE, contenu=resultat)
    eleve.ouSuisJe(NOM_CHAMP_CALCULETTE, resultat)
    # 2,5 : 0 = is a fault: its box is read.
    divise(eleve, "0")
    eleve.message("space", DIVISION_PAR_ZERO, NOMS["egal"])


def ecoute(executable, transcription=None):
    def trop(*_):
        raise Echec(f"le parcours dépasse {DELAI_TOTAL} s")

    def fin(*_):
        raise SystemExit("interrompu (SIGTERM)")
    signal.signal(signal.SIGALRM, trop)
    signal.signal(signal.SIGTERM, fin)
    signal.alarm(DELAI_TOTAL)
    with Bureau(accessibilite=True, fenetres=True) as bureau:
        depart = time.monotonic()
        lecteur = Lecteur(bureau, LOCALE)
        try:
            debut = lecteur.marque()
            programme = bureau.lance([executable], QT_QPA_PLATFORM="xcb",
                                     QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", LANG=LOCALE,
                                     LC_ALL=LOCALE, LANGUAGE="")
            lecteur.attendsTexte(NOMS["fenetre"], debut)
            lecteur.attendsTexte(NOMS["nouvelleConsigne"], debut)
            eleve = Eleve(lecteur)
            menuTaille(eleve)
            exercice(eleve)
            calculette(eleve)
            # The system's close command: the calculator hides and the exercise window comes
            # back (Orca says its caption or its focused control), then the program ends.
            depuis = lecteur.marque()
            lecteur.touche("alt+F4")
            lecteur.attends(lambda p: NOMS["fenetre"] in p or NOMS["valider"] in p,
                            "le retour à la fenêtre de l'exercice", depuis)
            lecteur.touche("alt+F4")
            try:
                code = programme.wait(timeout=20)
            except subprocess.TimeoutExpired:
                raise Echec("le programme tourne encore après la fermeture de sa fenêtre") from None
            verifie(code == 0, f"le programme finit avec le code {code}")
            print(f"parcours entendu en {time.monotonic() - depart:.0f} s")
        finally:
            signal.alarm(0)
            if transcription:
                with open(transcription, "w", encoding="utf-8") as f:
                    f.write("\n".join(lecteur.paroles[debut.paroles:]) + "\n")
                shutil.copyfile(lecteur.journal, transcription + ".orca")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    try:
        ecoute(*sys.argv[1:])
    except (Echec, EchecLecteur) as e:
        print(f"ÉCHEC : {e}", file=sys.stderr)
        sys.exit(1)
    print(f"exercice entendu en entier (locale {LOCALE})")


if __name__ == "__main__":
    main()
