// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing an exercise: the random draws, the greatest common divisor, the drawn fraction.

#include <QTest>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
#include <vector>

#include "outils.h"

// Checks the drawing of an exercise from the bottom up: the greatest common divisor against the
// standard library, single draws against the uniform law, then whole fractions. The tests share
// the global exercice and one random generator, so those that draw call semeHasard first, which
// makes their results the same at each run. Loops over many values compare by hand and call QFAIL
// only on a mismatch, so that the message can name the values at fault.
class TestExercice : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the others, the only moment when the record's starting value
    // can still be seen.
    void initTestCase();
    void pgcdToutesValeurs();
    void tirageUniforme_data();
    void tirageUniforme();
    void grainesEtTirages();
    void nouvelleFractionInvariants();
};

void TestExercice::initTestCase()
{
    // Nothing has run yet: the exercise starts all zero.
    QVERIFY(exercice == Exercice{});
}

void TestExercice::pgcdToutesValeurs()
{
    for (int a = 0; a <= 255; ++a) {
        // All 65280 pairs are tried. a may be 0, where the answer is b, while b starts at 1.
        for (int b = 1; b <= 255; ++b) {
            const int attendu = std::gcd(a, b);
            const int obtenu = pgcd(static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b));
            if (obtenu != attendu) {
                QFAIL(qPrintable(QStringLiteral("pgcd(%1, %2) = %3, not %4").arg(a).arg(b).arg(obtenu).arg(attendu)));
            }
        }
    }
}

void TestExercice::tirageUniforme_data()
{
    QTest::addColumn<int>("n");
    // A draw for n gives a value from 2 to n + 1: 2 to 98 for n = 97, 2 to 201 for n = 200. With n
    // = 254 the top value is 255, the largest a std::uint8_t can hold.
    QTest::newRow("n = 1 : toujours 2") << 1;
    QTest::newRow("n = 2") << 2;
    QTest::newRow("n = 97 : termes reduits") << 97;
    QTest::newRow("n = 200 : facteur") << 200;
    QTest::newRow("n = 254 : plus grande borne") << 254;
}

void TestExercice::tirageUniforme()
{
    QFETCH(int, n);
    // The fixed seed keeps this statistical check from failing now and then by chance.
    semeHasard(12345);
    constexpr int parValeur = 200;
    const int tirages = parValeur * n;
    std::vector<int> effectifs(static_cast<std::size_t>(n), 0);
    for (int t = 0; t < tirages; ++t) {
        const int valeur = tirage(static_cast<std::uint8_t>(n));
        // This must come before the count below, where valeur - 2 is the index: a value outside
        // the range would write outside the vector.
        if (valeur < 2 || valeur > n + 1) {
            QFAIL(qPrintable(QStringLiteral("drew %1").arg(valeur)));
        }
        ++effectifs[static_cast<std::size_t>(valeur - 2)];
    }
    // Chi-square against the uniform law, with a bound far in the tail (about 5 standard deviations).
    const double khiDeux = std::accumulate(effectifs.begin(), effectifs.end(), 0.0, [](double somme, int effectif) {
        // Each value adds its squared distance from the expected 200, divided by 200: one drawn
        // 220 times adds 400 / 200 = 2.
        const double ecart = effectif - parValeur;
        return somme + ecart * ecart / parValeur;
    });
    const int libertes = n - 1;
    // The law has mean n - 1 and variance 2(n - 1), so for n = 97 the bound is 96 + 5 × √192,
    // about 165. For n = 1 both sides are 0, which is why the comparison must allow equality.
    QVERIFY2(khiDeux <= libertes + 5 * std::sqrt(2.0 * libertes),
             qPrintable(QStringLiteral("chi-square %1 for %2 degrees of freedom").arg(khiDeux).arg(libertes)));
    // A value that never comes adds only 200 to the sum, which the bound, about 299 for n = 200,
    // may not catch on its own.
    QVERIFY(std::ranges::none_of(effectifs, [](int e) { return e == 0; }));
}

namespace {

// Restarts the generator and keeps the factor and reduced terms of 20 draws; the full terms are
// products of these and would add nothing to the comparison.
std::vector<std::tuple<int, int, int>> fractionsTirees(std::uint32_t graine)
{
    semeHasard(graine);
    std::vector<std::tuple<int, int, int>> fractions;
    for (int i = 0; i < 20; ++i) {
        nouvelleFraction();
        fractions.emplace_back(exercice.facteur, exercice.numReduit, exercice.denReduit);
    }
    return fractions;
}

} // namespace

void TestExercice::grainesEtTirages()
{
    const auto premiere = fractionsTirees(1);
    QVERIFY(premiere != fractionsTirees(2));
    QVERIFY(premiere != fractionsTirees(3));
    // Seed 1 is used again after two others have moved the generator, so seeding must reset all of
    // the state that the draws depend on.
    QCOMPARE(fractionsTirees(1), premiere);
}

namespace {

// Every invariant of a drawn exercise, computed with the standard library's gcd.
bool tirageValide(const Exercice& e)
{
    const int k = e.facteur;
    const int p = e.numReduit;
    const int q = e.denReduit;
    const int n = e.numerateur;
    const int d = e.denominateur;
    // Coprime terms of at least 2 never divide each other, so the first division always leaves a
    // remainder: 20 by 12 leaves 8.
    return k >= 2 && k <= 201 && p >= 2 && p <= 98 && q >= 2 && q <= 98 && std::gcd(p, q) == 1 && p != q && n == k * p
           && d == k * q && n % d != 0 && d % n != 0 && std::gcd(n, d) == k;
}

// The bounds start crossed, at 255 and 0, so the first value added sets both. This suits the
// values measured here, none above 201.
struct Etendue {
    int min = 255;
    int max = 0;
    void ajoute(int valeur)
    {
        min = std::min(min, valeur);
        max = std::max(max, valeur);
    }
};

} // namespace

// The division values belong to the divisions: a draw leaves them as they were.
void TestExercice::nouvelleFractionInvariants()
{
    semeHasard(2718);
    Exercice avant{};
    // Four different non-zero values, so that a field cleared, overwritten or swapped with another
    // by a draw is noticed.
    avant.dividende = 111;
    avant.diviseur = 222;
    avant.quotient = 333;
    avant.reste = 444;
    exercice = avant;
    Etendue facteurs;
    Etendue numerateurs;
    Etendue denominateurs;
    int numerateurPlusGrand = 0;
    // With 200 possible factors, 30000 draws give each about 150 chances to appear, enough to
    // expect both ends of the range.
    for (int t = 0; t < 30000; ++t) {
        nouvelleFraction();
        const bool inchange = exercice.dividende == avant.dividende && exercice.diviseur == avant.diviseur
                              && exercice.quotient == avant.quotient && exercice.reste == avant.reste;
        if (!tirageValide(exercice) || !inchange) {
            QFAIL(qPrintable(QStringLiteral("k=%1 p=%2 q=%3 N=%4 D=%5, division %6 %7 %8 %9")
                                 .arg(exercice.facteur)
                                 .arg(exercice.numReduit)
                                 .arg(exercice.denReduit)
                                 .arg(exercice.numerateur)
                                 .arg(exercice.denominateur)
                                 .arg(exercice.dividende)
                                 .arg(exercice.diviseur)
                                 .arg(exercice.quotient)
                                 .arg(exercice.reste)));
        }
        facteurs.ajoute(exercice.facteur);
        numerateurs.ajoute(exercice.numReduit);
        denominateurs.ajoute(exercice.denReduit);
        // Equal terms have already been refused by tirageValide, so the draws not counted here
        // have the larger denominator.
        numerateurPlusGrand += exercice.numReduit > exercice.denReduit ? 1 : 0;
    }
    // tirageValide refuses values outside the ranges but would not notice a range that is too
    // narrow; these equalities require both ends to be reached.
    QCOMPARE(facteurs.min, 2);
    QCOMPARE(facteurs.max, 201);
    QCOMPARE(numerateurs.min, 2);
    QCOMPARE(numerateurs.max, 98);
    QCOMPARE(denominateurs.min, 2);
    QCOMPARE(denominateurs.max, 98);
    // The exercise does not order its terms: either may be the larger.
    QVERIFY(numerateurPlusGrand > 0 && numerateurPlusGrand < 30000);
}

QTEST_APPLESS_MAIN(TestExercice)
#include "test_exercice.moc"
