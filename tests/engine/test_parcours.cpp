// SPDX-License-Identifier: GPL-3.0-or-later
// Whole exercises carried through in logic, from a seeded draw to "Bravo !".

#include <QTest>

#include <algorithm>
#include <numeric>
#include <string>

#include "conclusion.h"
#include "outils.h"

class TestParcours : public QObject {
    Q_OBJECT

private slots:
    void exerciceComplet_data();
    void exerciceComplet();
    void nouvelleConsigneEnCours();
};

namespace {

// Writes every division of n / d from the larger number, as a pupil would, and returns the
// number of rows, 0 if the engine did not follow.
int ecritDivisions(int n, int d)
{
    int dividende = std::max(n, d);
    int diviseur = std::min(n, d);
    for (int i = 1; i <= nombreLignes; ++i) {
        const int reste = dividende % diviseur;
        const Consequence consequence = traiteLigne(i, ligneDe(dividende, diviseur, dividende / diviseur, reste));
        if (reste == 0) {
            return consequence == Consequence{Consequence::divisionsFinies, {}} ? i : 0;
        }
        if (consequence != Consequence{Consequence::ligneSuivante, {}}) {
            return 0;
        }
        dividende = diviseur;
        diviseur = reste;
    }
    return 0;
}

} // namespace

void TestParcours::exerciceComplet_data()
{
    QTest::addColumn<std::uint32_t>("graine");
    QTest::addColumn<bool>("enDivisions");
    for (const std::uint32_t graine : {1U, 7U, 2024U, 31415U, 4000000000U}) {
        const std::string nom = "graine " + std::to_string(graine);
        QTest::newRow((nom + ", produits").c_str()) << graine << false;
        QTest::newRow((nom + ", divisions").c_str()) << graine << true;
    }
}

void TestParcours::exerciceComplet()
{
    QFETCH(std::uint32_t, graine);
    QFETCH(bool, enDivisions);
    semeHasard(graine);
    nouvelleFraction();

    // What the window shows, and what the pupil works out from it.
    const int n = exercice.numerateur;
    const int d = exercice.denominateur;
    const int g = std::gcd(n, d);
    const std::string pgcdTexte = std::to_string(g);
    const std::string p = std::to_string(n / g);
    const std::string q = std::to_string(d / g);
    QCOMPARE(int{exercice.facteur}, g);

    premiereDivision();
    const int lignes = ecritDivisions(n, d);
    QVERIFY2(lignes >= 2 && lignes <= 9, qPrintable(QStringLiteral("%1/%2: %3 rows").arg(n).arg(d).arg(lignes)));
    QCOMPARE(exercice.diviseur, g);

    const std::string t2 = enDivisions ? std::to_string(n) + ":" + pgcdTexte : pgcdTexte + "x" + p;
    const std::string t3 = enDivisions ? std::to_string(d) + ":" + pgcdTexte : q + "x" + pgcdTexte;
    QCOMPARE(verifieConclusion(pgcdTexte, t2, t3, q, p), std::string("La réduction n'est pas satisfaisante."));
    QCOMPARE(verifieConclusion(pgcdTexte, t2, t3, p, q), std::string("Bravo !"));
    // "Bravo !" ends nothing: the same answer is still right.
    QCOMPARE(verifieConclusion(pgcdTexte, t2, t3, p, q), std::string("Bravo !"));
}

// A new statement in the middle of the divisions abandons them: the next search starts afresh.
void TestParcours::nouvelleConsigneEnCours()
{
    semeHasard(99);
    nouvelleFraction();
    premiereDivision();
    const Ligne premiere = ligneDe(exercice.dividende, exercice.diviseur, exercice.quotient, exercice.reste);
    QCOMPARE(traiteLigne(1, premiere), (Consequence{Consequence::ligneSuivante, {}}));

    nouvelleFraction();
    const int n = exercice.numerateur;
    const int d = exercice.denominateur;
    premiereDivision();
    QVERIFY(ecritDivisions(n, d) >= 2);
    QCOMPARE(exercice.diviseur, std::gcd(n, d));
}

QTEST_APPLESS_MAIN(TestParcours)
#include "test_parcours.moc"
