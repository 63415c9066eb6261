// SPDX-License-Identifier: GPL-3.0-or-later
// What "Nouvelle consigne" gives: the chosen fractions in turn, then the draws of the chosen level.

#include <QTest>

#include <vector>

#include "choix.h"
#include "consignes.h"
#include "outils.h"

Q_DECLARE_METATYPE(Niveau)

class TestConsignes : public QObject {
    Q_OBJECT

private slots:
    void parDefaut();
    void tiragesDuNiveau_data();
    void tiragesDuNiveau();
    void fractionsPuisTirages();
    void nouveauxChoix();
    void cleanup() { choisitConsignes(niveauComplet, {}); }
};

namespace {

// The first exercises drawn by tire from the seed, each record as the draw leaves it.
template <typename Tirage>
std::vector<Exercice> exercices(std::uint32_t graine, int nombre, Tirage tire)
{
    exercice = Exercice{};
    exercice.reste = 5;
    semeHasard(graine);
    std::vector<Exercice> suite;
    for (int i = 0; i < nombre; ++i) {
        tire();
        suite.push_back(exercice);
    }
    return suite;
}

Fraction fraction(int k, int p, int q)
{
    return {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(q)};
}

} // namespace

// Before any choice, every statement is nouvelleFraction's, record for record.
void TestConsignes::parDefaut()
{
    for (const std::uint32_t graine : {1U, 18U, 829966U}) {
        const auto attendus = exercices(graine, 500, nouvelleFraction);
        QVERIFY(exercices(graine, 500, consigneSuivante) == attendus);
    }
}

void TestConsignes::tiragesDuNiveau_data()
{
    QTest::addColumn<Niveau>("niveau");
    QTest::newRow("facile") << niveauFacile;
    QTest::newRow("moyen") << niveauMoyen;
    QTest::newRow("complet") << niveauComplet;
}

void TestConsignes::tiragesDuNiveau()
{
    QFETCH(Niveau, niveau);
    choisitConsignes(niveau, {});
    const auto attendus = exercices(4, 500, [niveau] { nouvelleFractionDuNiveau(niveau); });
    QVERIFY(exercices(4, 500, consigneSuivante) == attendus);
}

// The chosen fractions come first, in their order, as a draw would leave them; they take nothing from the random
// numbers, so the draws that follow are the level's first ones.
void TestConsignes::fractionsPuisTirages()
{
    choisitConsignes(niveauFacile, {fraction(49, 91, 57), fraction(12, 7, 10)});
    const auto suite = exercices(9, 4, consigneSuivante);
    const auto tirages = exercices(9, 2, [] { nouvelleFractionDuNiveau(niveauFacile); });
    Exercice premiere{49, 91, 57, 4459, 2793, 0, 0, 0, 5};
    Exercice deuxieme{12, 7, 10, 84, 120, 0, 0, 0, 5};
    QVERIFY(suite[0] == premiere);
    QVERIFY(suite[1] == deuxieme);
    QVERIFY(suite[2] == tirages[0]);
    QVERIFY(suite[3] == tirages[1]);
}

// New choices replace the old ones and start again from their first fraction.
void TestConsignes::nouveauxChoix()
{
    choisitConsignes(niveauComplet, {fraction(2, 2, 3), fraction(4, 3, 5)});
    consigneSuivante();
    QCOMPARE(exercice.numerateur, 4);
    choisitConsignes(niveauComplet, {fraction(4, 3, 5)});
    consigneSuivante();
    QCOMPARE(exercice.numerateur, 12);
    QCOMPARE(exercice.denominateur, 20);
    semeHasard(3);
    consigneSuivante();
    const Exercice tiree = exercice;
    semeHasard(3);
    nouvelleFraction();
    QVERIFY(exercice == tiree);
}

QTEST_APPLESS_MAIN(TestConsignes)
#include "test_consignes.moc"
