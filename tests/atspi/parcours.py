# SPDX-License-Identifier: GPL-3.0-or-later
"""One whole exercise on the real program, driven through the accessibility bus: a new statement,
the instruction message, a wrong first row and its correction, every Euclidean division, the
conclusion up to "Bravo !", the calculator (10 : 4), then "Quitter".

Usage: /usr/bin/python3 parcours.py [--locale LOCALE] [--zoom N] [--fractions LISTE]
                                    [--niveau NIVEAU] [--refus TEXTE] PATH/TO/nombrillon
By default in French when the C library has fr_FR.UTF-8, else in C.UTF-8; with --locale, in that
locale, which must exist. With --zoom, the program is started at that zoom: every click aims by
the extents that the accessibility bus gives, which must be where the controls are drawn.
With --fractions and --niveau, the program is started with these options: the exercise is played
on the first chosen fraction, each next « Nouvelle consigne » shows the next one, and the one
after the last is drawn, within the level's numbers; the standard error holds no line. With
--refus, the options are refused: one line on the standard error holds TEXTE, and the exercise
is played on a drawn fraction.
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # run from the source tree: leave no __pycache__ in it

from pilote import (BOUTON, CHAMP, ETIQUETTE, NOMS, EchecPilote, Pilote, affiche, joue,  # noqa: E402
                    cadre, localeDisponible, roleDe)

INSTRUCTION = ("Ecrivez la première division euclidienne en commençant bien par le plus grand des "
               "deux nombres et en écrivant toujours le diviseur dans la deuxième fenêtre.")
LIGNE_FAUSSE = "Le remplissage n'est pas correct.Recommencez."
BRAVO = "Bravo !"

LOCALE = localeDisponible("fr_FR.UTF-8")

# The largest numerator or denominator that each level draws.
TERME_MAX = {"facile": 81, "moyen": 900, "complet": 19698}


def verifie(condition, explication):
    if not condition:
        raise EchecPilote(explication)


def verifieMessage(p, titre, texte):
    vu = p.message()
    verifie(vu == (titre, texte), f"message {vu!r} au lieu de {(titre, texte)!r}")


def titreAttendu(executable):
    # Message boxes are captioned with the executable's name, cut at its first full stop, all
    # but the first character in lower case.
    nom = os.path.basename(executable).split(".")[0]
    return nom[:1] + nom[1:].lower()


def divisions(a, b):
    """The Euclidean divisions of the larger number by the smaller, down to a zero remainder."""
    dividende, diviseur = max(a, b), min(a, b)
    lignes = []
    while True:
        quotient, reste = divmod(dividende, diviseur)
        lignes.append((dividende, diviseur, quotient, reste))
        if reste == 0:
            return lignes
        dividende, diviseur = diviseur, reste


def lisFraction(p, fenetre):
    """The numerator and the denominator shown in the statement: the two shown labels whose text
    is a number, the numerator above."""
    def nombres():
        etiquettes = p.tous(fenetre, lambda n: roleDe(n) == ETIQUETTE
                            and re.fullmatch(r"[0-9]+", n.name or ""), affichesSeulement=True)
        return etiquettes if len(etiquettes) == 2 else None
    haut, bas = sorted(p.attends(nombres, "le numérateur et le dénominateur de l'énoncé"),
                       key=lambda e: cadre(e).y)
    return int(haut.name), int(bas.name)


def champsLigne(p, fenetre, i):
    return [p.trouve(fenetre, CHAMP, NOMS[cle].format(ligne=i))
            for cle in ("dividende", "diviseur", "quotient", "reste")]


def remplis(p, champs, valeurs):
    for champ, valeur in zip(champs, valeurs):
        p.tape(champ, str(valeur))


def ecritDivisions(p, fenetre, lignes, apresLigne=None):
    """Types every division row right and submits it; each right row opens the next, after which
    apresLigne(i), when given, is called with the number of the row just submitted."""
    for i, valeurs in enumerate(lignes, start=1):
        remplis(p, champsLigne(p, fenetre, i), valeurs)
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["suite"].format(ligne=i)))
        if valeurs[3] != 0:
            p.trouve(fenetre, CHAMP, NOMS["dividende"].format(ligne=i + 1))
            if apresLigne:
                apresLigne(i)


def champsConclusion(p, fenetre):
    """The five conclusion fields, in the window's order."""
    return [p.trouve(fenetre, CHAMP, NOMS[cle]) for cle in (
        "pgcd", "numerateurDecompose", "denominateurDecompose", "numerateurIrreductible",
        "denominateurIrreductible")]


def exerciceJusquAuBravo(p, fenetre, boite):
    """The instruction, a wrong first row, then a whole exercise up to "Bravo !", pressing the
    buttons through the accessibility bus; boite(texte, quoi) checks and closes each box."""
    p.appuie(p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]))
    n, d = lisFraction(p, fenetre)
    p.appuie(p.trouve(fenetre, BOUTON, NOMS["chercherPgcd"]))
    boite(INSTRUCTION, "de la consigne")
    remplis(p, champsLigne(p, fenetre, 1), (min(n, d), max(n, d), 0, min(n, d)))
    p.appuie(p.trouve(fenetre, BOUTON, NOMS["suite"].format(ligne=1)))
    boite(LIGNE_FAUSSE, "de la ligne fausse")
    lignes = divisions(n, d)
    ecritDivisions(p, fenetre, lignes)
    pgcd = lignes[-1][1]
    remplis(p, champsConclusion(p, fenetre),
            (pgcd, f"{n // pgcd}x{pgcd}", f"{pgcd}x{d // pgcd}", n // pgcd, d // pgcd))
    p.appuie(p.trouve(fenetre, BOUTON, NOMS["valider"]))
    boite(BRAVO, "« Bravo ! »")


def dixSurQuatre(p):
    """10 : 4 = in the calculator window, once it is shown; returns that window."""
    calculette = p.fenetre(NOMS["fenetreCalculette"])
    champ = p.attends(lambda: next(iter(p.tous(calculette, lambda x: roleDe(x) == CHAMP,
                                               affichesSeulement=True)), None),
                      "le champ de la calculette")
    p.tape(champ, "10")
    p.appuie(p.trouve(calculette, BOUTON, NOMS["diviser"]))
    # Once an operator is pressed, only it and "=" stay.
    p.attendsMasque(p.trouve(calculette, BOUTON, NOMS["multiplier"], visible=False))
    p.tape(champ, "4")
    p.appuie(p.trouve(calculette, BOUTON, NOMS["egal"]))
    # The calculator writes numbers with the locale's decimal separator.
    attendu = "2,5" if p.locale.startswith("fr") else "2.5"
    p.attends(lambda: p.texte(champ) == attendu, f"{attendu!r} à la calculette")
    return calculette


def verifieTaille(p, noeud, largeur, hauteur, zoom):
    """The node's extents are its design size at that zoom, within a pixel."""
    e = cadre(noeud)
    attendu = (round(largeur * zoom / 100), round(hauteur * zoom / 100))
    verifie(abs(e.width - attendu[0]) <= 1 and abs(e.height - attendu[1]) <= 1,
            f"{noeud.name!r} : {e.width} x {e.height} sur le bus au lieu de {attendu[0]} x {attendu[1]}")


def consignesSuivantes(p, fenetre, premiere, attendues, niveau):
    """« Nouvelle consigne » after the exercise on the first statement: the chosen fractions that
    follow, in order, then one drawn within the level's numbers."""
    derniere = premiere
    for attendue in attendues:
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]))
        p.attends(lambda attendue=attendue: lisFraction(p, fenetre) == attendue, f"l'énoncé {attendue}")
        derniere = attendue
    p.appuie(p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]))
    tiree = p.attends(lambda: (f := lisFraction(p, fenetre)) != derniere and f, "un énoncé tiré")
    verifie(max(tiree) <= TERME_MAX[niveau], f"{tiree} tirée au niveau {niveau}")
    print(f"puis la fraction tirée {tiree[0]}/{tiree[1]}", flush=True)


def parcours(executable, locale=LOCALE, zoom=100, fractions=None, niveau=None, refus=None):
    titre = titreAttendu(executable)
    arguments = ["--zoom", str(zoom)]
    arguments += ["--fractions", fractions] if fractions is not None else []
    arguments += ["--niveau", niveau] if niveau is not None else []
    choisies = []
    if fractions is not None and not refus:
        choisies = [tuple(int(t) for t in f.split("/")) for f in fractions.split(",")]
    with Pilote(executable, locale, arguments=arguments, gardeErreurs=True) as p:
        fenetre = p.fenetre(NOMS["fenetre"])
        verifieTaille(p, p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]), 145, 33, zoom)
        verifieTaille(p, p.trouve(fenetre, BOUTON, NOMS["quitter"]), 97, 25, zoom)
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["nouvelleConsigne"]))
        n, d = lisFraction(p, fenetre)
        verifie(not choisies or (n, d) == choisies[0],
                f"l'énoncé {n}/{d} au lieu de la fraction choisie {choisies[:1]}")
        enonce = NOMS["enonce"].format(numerateur=n, denominateur=d)
        p.attends(lambda: p.tous(fenetre, lambda x: enonce in (x.name or ""), affichesSeulement=True),
                  f"l'énoncé dit {enonce!r}")
        print(f"fraction {n}/{d}", flush=True)

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["chercherPgcd"]))
        verifieMessage(p, titre, INSTRUCTION)

        lignes = divisions(n, d)
        verifie(2 <= len(lignes) <= 9, f"{len(lignes)} divisions pour {n}/{d}")

        # A first row that starts from the smaller number is refused, and nothing moves on.
        champs = champsLigne(p, fenetre, 1)
        petit, grand = min(n, d), max(n, d)
        remplis(p, champs, (petit, grand, 0, petit))
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["suite"].format(ligne=1)))
        verifieMessage(p, titre, LIGNE_FAUSSE)
        verifie(not affiche(p.trouve(fenetre, CHAMP, NOMS["dividende"].format(ligne=2), visible=False)),
                "la ligne 2 est apparue après une ligne fausse")

        ecritDivisions(p, fenetre, lignes)

        pgcd = lignes[-1][1]
        p.trouve(fenetre, ETIQUETTE, NOMS["lignePgcd"].format(numerateur=n, denominateur=d))
        conclusion = champsConclusion(p, fenetre)
        verifie(all(p.texte(c) == "" for c in conclusion), "la conclusion s'ouvre avec des champs remplis")
        remplis(p, conclusion, (pgcd, f"{n // pgcd}x{pgcd}", f"{pgcd}x{d // pgcd}", n // pgcd, d // pgcd))
        p.appuie(p.trouve(fenetre, BOUTON, NOMS["valider"]))
        verifieMessage(p, titre, BRAVO)

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["boutonCalculette"]))
        calculette = dixSurQuatre(p)
        verifieTaille(p, p.trouve(calculette, BOUTON, NOMS["egal"]), 33, 33, zoom)

        if choisies or niveau:
            consignesSuivantes(p, fenetre, (n, d), choisies[1:], niveau or "complet")
        lignes = [l for l in p.erreurs().splitlines() if l.startswith("nombrillon :")]
        if refus:
            verifie(len(lignes) == 1 and refus in lignes[0], f"la ligne du refus de {refus!r} : {lignes}")
        else:
            verifie(not lignes, f"des lignes sur la sortie d'erreur : {lignes}")

        p.appuie(p.trouve(fenetre, BOUTON, NOMS["quitter"]))
        code = p.finDuProgramme()
        verifie(code == 0, f"le programme finit avec le code {code}")


def main():
    arguments = argparse.ArgumentParser(description=__doc__,
                                        formatter_class=argparse.RawDescriptionHelpFormatter)
    arguments.add_argument("--locale")
    arguments.add_argument("--zoom", type=int, default=100)
    arguments.add_argument("--fractions")
    arguments.add_argument("--niveau", choices=sorted(TERME_MAX))
    arguments.add_argument("--refus")
    arguments.add_argument("executable")
    options = arguments.parse_args()
    locale = options.locale or LOCALE

    def corps():
        verifie(localeDisponible(locale, None), f"la locale {locale} manque (locale -a)")
        parcours(options.executable, locale, options.zoom, options.fractions, options.niveau, options.refus)
    joue(corps)
    print(f"parcours complet réussi (locale {locale}, zoom {options.zoom} %)")


if __name__ == "__main__":
    main()
