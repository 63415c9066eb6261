// SPDX-License-Identifier: GPL-3.0-or-later
// Every exercise that can be drawn, carried through its divisions.

#include <QTest>

#include <algorithm>
#include <numeric>
#include <string>

#include "outils.h"

class TestEuclide : public QObject {
    Q_OBJECT

private slots:
    void toutesLesFractions();
    void toutesLesPairesEnTextes_data();
    void toutesLesPairesEnTextes();
};

namespace {

// One division as the pupil writes it, computed here independently of the engine.
struct Division {
    int dividende, diviseur, quotient, reste;
};

Division divise(int dividende, int diviseur)
{
    return {dividende, diviseur, dividende / diviseur, dividende % diviseur};
}

// The larger number always goes first.
Division premiere(int k, int p, int q)
{
    return divise(k * std::max(p, q), k * std::min(p, q));
}

// The row at which the engine ends the divisions of (k × p) / (k × q), with the PGCD k as divisor;
// 0 if it strays from the expected divisions on the way.
using Parcours = int (*)(int k, int p, int q);

// Cheap enough for every exercise: the engine's expected values, step by step.
int parcoursEnNombres(int k, int p, int q)
{
    poseFraction(k, p, q);
    premiereDivision();
    Division d = premiere(k, p, q);
    for (int i = 1; i <= nombreLignes; ++i) {
        if (exercice.dividende != d.dividende || exercice.diviseur != d.diviseur || exercice.quotient != d.quotient
            || exercice.reste != d.reste) {
            return 0;
        }
        if (d.reste == 0) {
            return exercice.diviseur == k ? i : 0;
        }
        divisionSuivante();
        d = divise(d.diviseur, d.reste);
    }
    return 0;
}

// The whole road of the window: each right row written as texts and handed to traiteLigne.
int parcoursEnTextes(int k, int p, int q)
{
    static Ligne ligne; // reused: the texts stay in their small-string buffers
    poseFraction(k, p, q);
    premiereDivision();
    Division d = premiere(k, p, q);
    for (int i = 1; i <= nombreLignes; ++i) {
        ligne[0] = std::to_string(d.dividende);
        ligne[1] = std::to_string(d.diviseur);
        ligne[2] = std::to_string(d.quotient);
        ligne[3] = std::to_string(d.reste);
        const Consequence consequence = traiteLigne(i, ligne);
        if (d.reste == 0) {
            return consequence.genre == Consequence::divisionsFinies && exercice.diviseur == k ? i : 0;
        }
        if (consequence.genre != Consequence::ligneSuivante) {
            return 0;
        }
        d = divise(d.diviseur, d.reste);
    }
    return 0;
}

struct Bilan {
    long exercices = 0;
    int lignesMin = nombreLignes + 1;
    int lignesMax = 0;
    long neufLignes = 0;
    std::string premiereFaute;
};

// Every coprime pair of reduced terms 2 to 98, in both orders, with the factors premier to dernier.
// The divisions end at row 2 to 9, at row 9 only for 55 and 89.
Bilan parcourt(Parcours parcours, int premier, int dernier)
{
    Bilan bilan;
    for (int p = 2; p <= 98; ++p) {
        for (int q = 2; q <= 98; ++q) {
            if (std::gcd(p, q) != 1) {
                continue;
            }
            const bool fibonacci = std::min(p, q) == 55 && std::max(p, q) == 89;
            for (int k = premier; k <= dernier; ++k) {
                const int lignes = parcours(k, p, q);
                ++bilan.exercices;
                const bool juste = lignes >= 2 && lignes <= 9 && (lignes == 9) == fibonacci;
                if (!juste && bilan.premiereFaute.empty()) {
                    bilan.premiereFaute = "k=" + std::to_string(k) + " p=" + std::to_string(p)
                                          + " q=" + std::to_string(q) + " rows=" + std::to_string(lignes);
                }
                bilan.lignesMin = std::min(bilan.lignesMin, lignes);
                bilan.lignesMax = std::max(bilan.lignesMax, lignes);
                bilan.neufLignes += lignes == 9 ? 1 : 0;
            }
        }
    }
    return bilan;
}

} // namespace

void TestEuclide::toutesLesFractions()
{
    const Bilan bilan = parcourt(parcoursEnNombres, 2, 201);
    QVERIFY2(bilan.premiereFaute.empty(), bilan.premiereFaute.c_str());
    QCOMPARE(bilan.lignesMin, 2);
    QCOMPARE(bilan.lignesMax, 9);
    QCOMPARE(bilan.neufLignes, 2L * 200); // 55/89 and 89/55, with every factor
    QVERIFY(bilan.exercices > 1'000'000);
}

void TestEuclide::toutesLesPairesEnTextes_data()
{
    QTest::addColumn<int>("premier");
    QTest::addColumn<int>("dernier");
    QTest::newRow("plus petit facteur") << 2 << 2;
    QTest::newRow("plus grand facteur") << 201 << 201;
#ifndef __SANITIZE_ADDRESS__
    // Written as texts, every exercise takes seconds; under the sanitizers it would take minutes,
    // and the two factors above carry the road there.
    QTest::newRow("tous les facteurs") << 2 << 201;
#endif
}

// The window's own road, every pair written as texts and judged by traiteLigne.
void TestEuclide::toutesLesPairesEnTextes()
{
    QFETCH(int, premier);
    QFETCH(int, dernier);
    const Bilan bilan = parcourt(parcoursEnTextes, premier, dernier);
    QVERIFY2(bilan.premiereFaute.empty(), bilan.premiereFaute.c_str());
    QCOMPARE(bilan.lignesMin, 2);
    QCOMPARE(bilan.lignesMax, 9);
    QCOMPARE(bilan.neufLignes, 2L * (dernier - premier + 1));
}

QTEST_APPLESS_MAIN(TestEuclide)
#include "test_euclide.moc"
