// SPDX-License-Identifier: GPL-3.0-or-later
// The levels of the drawn fractions: their names, every fraction their bounds allow, and what their draws give.

#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "niveaux.h"
#include "outils.h"

// How many fractions need 2, 3, … divisions.
using Repartition = std::map<int, long>;

Q_DECLARE_METATYPE(Niveau)
Q_DECLARE_METATYPE(Repartition)

class TestNiveaux : public QObject {
    Q_OBJECT

private slots:
    void noms_data();
    void noms();
    void refusNoms_data();
    void refusNoms();
    void toutesLesFractions_data();
    void toutesLesFractions();
    void tirages_data();
    void tirages();
    void completCommeNouvelleFraction();
};

namespace {

// The Euclidean divisions of N and D, counted here independently of the engine.
int divisions(int a, int b)
{
    int dividende = std::max(a, b);
    int diviseur = std::min(a, b);
    int lignes = 1;
    while (dividende % diviseur != 0) {
        const int reste = dividende % diviseur;
        dividende = diviseur;
        diviseur = reste;
        ++lignes;
    }
    return lignes;
}

// What every exercise needs: reducible by exactly k, neither term dividing the other, 2 to 9 divisions.
bool invariants(int k, int n, int d)
{
    const int lignes = divisions(n, d);
    return std::gcd(n, d) == k && k >= 2 && n % d != 0 && d % n != 0 && lignes >= 2 && lignes <= 9;
}

std::string texte(const Repartition& repartition)
{
    std::string t;
    for (const auto& [lignes, nombre] : repartition) {
        t += std::to_string(lignes) + ":" + std::to_string(nombre) + " ";
    }
    return t;
}

} // namespace

void TestNiveaux::noms_data()
{
    QTest::addColumn<Niveau>("niveau");
    QTest::addColumn<std::string>("nom");
    QTest::newRow("facile") << niveauFacile << std::string("facile");
    QTest::newRow("moyen") << niveauMoyen << std::string("moyen");
    QTest::newRow("complet") << niveauComplet << std::string("complet");
}

void TestNiveaux::noms()
{
    QFETCH(Niveau, niveau);
    QFETCH(std::string, nom);
    QCOMPARE(std::string(nomNiveau(niveau)), nom);
    QCOMPARE(lisNiveau(nom), std::optional<Niveau>(niveau));
}

void TestNiveaux::refusNoms_data()
{
    QTest::addColumn<std::string>("texte");
    for (const char* texte : {"", "Facile", "FACILE", " facile", "facile ", "facile\n", "facil", "moyenne", "difficile",
                              "1", "3", "normal", "facile,moyen"}) {
        QTest::newRow(texte) << std::string(texte);
    }
}

void TestNiveaux::refusNoms()
{
    QFETCH(std::string, texte);
    QCOMPARE(lisNiveau(texte), std::optional<Niveau>());
}

// Every fraction that a level's bounds allow, each factor with each coprime pair, and how many divisions it takes.
void TestNiveaux::toutesLesFractions_data()
{
    QTest::addColumn<Niveau>("niveau");
    QTest::addColumn<int>("termeMax");
    QTest::addColumn<Repartition>("paires"); // coprime pairs (p, q), in both orders, by their number of divisions
    QTest::newRow("facile") << niveauFacile << 81 << Repartition{{2, 24}, {3, 12}, {4, 2}};
    QTest::newRow("moyen") << niveauMoyen << 900 << Repartition{{2, 148}, {3, 178}, {4, 120}, {5, 42}, {6, 8}};
    QTest::newRow("complet") << niveauComplet << 19698 << Repartition{{2, 728}, {3, 1390}, {4, 1622}, {5, 1194},
                                                                      {6, 570}, {7, 164},  {8, 22},   {9, 2}};
}

void TestNiveaux::toutesLesFractions()
{
    QFETCH(Niveau, niveau);
    QFETCH(int, termeMax);
    QFETCH(Repartition, paires);
    const Bornes bornes = bornesDuNiveau(niveau);
    Repartition repartition;
    int plusGrand = 0;
    for (int k = 2; k <= bornes.facteurMax; ++k) {
        for (int p = 2; p <= bornes.reduitMax; ++p) {
            for (int q = 2; q <= bornes.reduitMax; ++q) {
                if (std::gcd(p, q) != 1) {
                    continue;
                }
                if (!invariants(k, k * p, k * q)) {
                    QFAIL(qPrintable(QStringLiteral("k=%1 p=%2 q=%3").arg(k).arg(p).arg(q)));
                }
                ++repartition[divisions(k * p, k * q)];
                plusGrand = std::max(plusGrand, k * std::max(p, q));
            }
        }
    }
    Repartition attendue;
    for (const auto& [lignes, nombre] : paires) {
        attendue[lignes] = nombre * (bornes.facteurMax - 1);
    }
    QCOMPARE(texte(repartition), texte(attendue));
    QCOMPARE(plusGrand, termeMax);
}

void TestNiveaux::tirages_data()
{
    QTest::addColumn<Niveau>("niveau");
    QTest::addColumn<int>("tirages");
    QTest::addColumn<bool>("toutes"); // every fraction of the level is drawn at least once
    QTest::newRow("facile") << niveauFacile << 100'000 << true;
    QTest::newRow("moyen") << niveauMoyen << 400'000 << true;
    QTest::newRow("complet") << niveauComplet << 100'000 << false;
}

// Each draw is one of the level's fractions with the invariants, leaving the division values as they were; the draws
// reach every bound and, where the level is small, every fraction, as often as each other.
void TestNiveaux::tirages()
{
    QFETCH(Niveau, niveau);
    QFETCH(int, tirages);
    QFETCH(bool, toutes);
    const Bornes bornes = bornesDuNiveau(niveau);
    semeHasard(31415);
    Exercice avant{};
    avant.dividende = 111;
    avant.diviseur = 222;
    avant.quotient = 333;
    avant.reste = 444;
    exercice = avant;
    std::map<std::tuple<int, int, int>, int> vues;
    std::set<int> facteurs;
    std::set<int> numerateurs;
    std::set<int> denominateurs;
    for (int t = 0; t < tirages; ++t) {
        nouvelleFractionDuNiveau(niveau);
        const Exercice& e = exercice;
        const bool dansLesBornes =
            e.facteur >= 2 && e.facteur <= bornes.facteurMax && e.numReduit >= 2 && e.numReduit <= bornes.reduitMax
            && e.denReduit >= 2 && e.denReduit <= bornes.reduitMax && std::gcd(e.numReduit, e.denReduit) == 1
            && e.numerateur == e.facteur * e.numReduit && e.denominateur == e.facteur * e.denReduit;
        const bool inchange = e.dividende == avant.dividende && e.diviseur == avant.diviseur
                              && e.quotient == avant.quotient && e.reste == avant.reste;
        if (!dansLesBornes || !inchange || !invariants(e.facteur, e.numerateur, e.denominateur)) {
            QFAIL(qPrintable(QStringLiteral("k=%1 p=%2 q=%3 N=%4 D=%5")
                                 .arg(e.facteur)
                                 .arg(e.numReduit)
                                 .arg(e.denReduit)
                                 .arg(e.numerateur)
                                 .arg(e.denominateur)));
        }
        ++vues[{e.facteur, e.numReduit, e.denReduit}];
        facteurs.insert(e.facteur);
        numerateurs.insert(e.numReduit);
        denominateurs.insert(e.denReduit);
    }
    QCOMPARE(*facteurs.begin(), 2);
    QCOMPARE(*facteurs.rbegin(), bornes.facteurMax);
    QCOMPARE(*numerateurs.begin(), 2);
    QCOMPARE(*numerateurs.rbegin(), bornes.reduitMax);
    QCOMPARE(*denominateurs.begin(), 2);
    QCOMPARE(*denominateurs.rbegin(), bornes.reduitMax);
    if (!toutes) {
        return;
    }
    long possibles = 0;
    for (int p = 2; p <= bornes.reduitMax; ++p) {
        for (int q = 2; q <= bornes.reduitMax; ++q) {
            possibles += std::gcd(p, q) == 1 ? bornes.facteurMax - 1 : 0;
        }
    }
    QCOMPARE(long(vues.size()), possibles);
    // Chi-square against the uniform law over the level's fractions, with a bound far in the tail.
    const double attendu = double(tirages) / double(possibles);
    double khiDeux = 0;
    for (const auto& [fraction, effectif] : vues) {
        khiDeux += (effectif - attendu) * (effectif - attendu) / attendu;
    }
    const double libertes = double(possibles - 1);
    QVERIFY2(khiDeux <= libertes + 5 * std::sqrt(2.0 * libertes),
             qPrintable(QStringLiteral("chi-square %1 for %2 degrees of freedom").arg(khiDeux).arg(libertes)));
}

// The full level is the program's own draw: the same exercises, record for record, for the same random numbers.
void TestNiveaux::completCommeNouvelleFraction()
{
    for (const std::uint32_t graine : {1U, 2718U, 829966U}) {
        exercice = Exercice{};
        exercice.dividende = 7;
        semeHasard(graine);
        std::vector<Exercice> attendus;
        for (int t = 0; t < 1000; ++t) {
            nouvelleFraction();
            attendus.push_back(exercice);
        }
        exercice = Exercice{};
        exercice.dividende = 7;
        semeHasard(graine);
        for (const Exercice& attendu : attendus) {
            nouvelleFractionDuNiveau(niveauComplet);
            QVERIFY(exercice == attendu);
        }
    }
}

QTEST_APPLESS_MAIN(TestNiveaux)
#include "test_niveaux.moc"
