// SPDX-License-Identifier: GPL-3.0-or-later
// The guided Euclidean divisions: the expected rows, the judging of a row, what follows it.

#include <QTest>

#include <cstdint>
#include <limits>
#include <vector>

#include "outils.h"

// Follows the guided divisions from the choice of the larger term to the row without remainder
// that leaves the PGCD as divisor. The tests set a fraction in the global exercice, call
// premiereDivision, then judge rows of four texts with verifieLigne or hand them to traiteLigne,
// which also moves the record on after a right row with a remainder. The order matters, since a
// row is judged against the division the record holds at that moment. The declarations here let
// rows and lists of rows serve as columns of the data tables.
Q_DECLARE_METATYPE(Ligne)
Q_DECLARE_METATYPE(std::vector<Ligne>)

class TestDivisions : public QObject {
    Q_OBJECT

private slots:
    void maxiMini_data();
    void maxiMini();
    void premiereDivision_data();
    void premiereDivision();
    void chemin_data();
    void chemin();
    void premiereLigneFausse_data();
    void premiereLigneFausse();
    void dixiemeLigne_data();
    void dixiemeLigne();
    void rienApresLaDerniereDivision();
    void rienADiviserSansFraction();
};

void TestDivisions::maxiMini_data()
{
    QTest::addColumn<std::int32_t>("a");
    QTest::addColumn<std::int32_t>("b");
    QTest::addColumn<std::int32_t>("plusGrand");
    QTest::addColumn<std::int32_t>("plusPetit");
    constexpr std::int32_t bas = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t haut = std::numeric_limits<std::int32_t>::max();
    QTest::newRow("le plus petit d'abord") << 12 << 20 << 20 << 12;
    QTest::newRow("le plus grand d'abord") << 20 << 12 << 20 << 12;
    QTest::newRow("egaux") << 7 << 7 << 7 << 7;
    QTest::newRow("negatif") << -3 << 2 << 2 << -3;
    // The two ends of the type are further apart than an int32_t can hold, so comparing them
    // through a subtraction would overflow.
    QTest::newRow("extremes") << haut << bas << haut << bas;
}

void TestDivisions::maxiMini()
{
    QFETCH(std::int32_t, a);
    QFETCH(std::int32_t, b);
    QFETCH(std::int32_t, plusGrand);
    QFETCH(std::int32_t, plusPetit);
    QCOMPARE(maxi(a, b), plusGrand);
    QCOMPARE(mini(a, b), plusPetit);
}

void TestDivisions::premiereDivision_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("q");
    QTest::addColumn<Ligne>("attendue");
    // The terms are 4 × 3 = 12 and 4 × 5 = 20, and 20 = 1 × 12 + 8.
    QTest::newRow("12/20") << 4 << 3 << 5 << Ligne{"20", "12", "1", "8"};
    QTest::newRow("20/12 : le plus grand toujours d'abord") << 4 << 5 << 3 << Ligne{"20", "12", "1", "8"};
    // The terms are 201 × 98 = 19698 and 201 × 97 = 19497. Their difference is already the PGCD,
    // 201, but the remainder is not zero, so another row must follow.
    QTest::newRow("plus grands termes") << 201 << 98 << 97 << Ligne{"19698", "19497", "1", "201"};
    // 194 = 48 × 4 + 2: the quotient has to be computed, not taken to be 1 as in the rows above.
    QTest::newRow("quotient au-dessus de 1") << 2 << 2 << 97 << Ligne{"194", "4", "48", "2"};
}

void TestDivisions::premiereDivision()
{
    QFETCH(int, k);
    QFETCH(int, p);
    QFETCH(int, q);
    QFETCH(Ligne, attendue);
    poseFraction(k, p, q);
    // The first division must come from the terms of the fraction alone; if it reused these
    // values, the expected row would not match.
    exercice.dividende = 5; // left from an earlier exercise
    exercice.reste = 3;
    ::premiereDivision();
    QCOMPARE(ligneDe(exercice.dividende, exercice.diviseur, exercice.quotient, exercice.reste), attendue);
    QCOMPARE(verifieLigne(attendue), ligneJuste);
}

void TestDivisions::chemin_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("q");
    QTest::addColumn<std::vector<Ligne>>("lignes");
    // Each row divides the previous divisor by the previous remainder: 20 = 1 × 12 + 8, 12 = 1 × 8
    // + 4, 8 = 2 × 4 + 0. Both orders of the terms share this path because the larger goes first.
    const std::vector<Ligne> douzeVingt{{"20", "12", "1", "8"}, {"12", "8", "1", "4"}, {"8", "4", "2", "0"}};
    QTest::newRow("12/20") << 4 << 3 << 5 << douzeVingt;
    QTest::newRow("20/12") << 4 << 5 << 3 << douzeVingt;
    QTest::newRow("deux lignes") << 7 << 2 << 5 << std::vector<Ligne>{{"35", "14", "2", "7"}, {"14", "7", "2", "0"}};
}

// Each right row opens the next one; the last one ends the divisions with the PGCD as divisor.
void TestDivisions::chemin()
{
    QFETCH(int, k);
    QFETCH(int, p);
    QFETCH(int, q);
    QFETCH(std::vector<Ligne>, lignes);
    poseFraction(k, p, q);
    ::premiereDivision();
    const int derniere = static_cast<int>(lignes.size());
    for (int i = 1; i <= derniere; ++i) {
        const Ligne& ligne = lignes[static_cast<std::size_t>(i - 1)];
        // verifieLigne must come before traiteLigne: it judges without moving the record, whereas
        // traiteLigne goes on to the next division, against which this same row would be wrong.
        QCOMPARE(verifieLigne(ligne), i < derniere ? ligneJuste : pgcdTrouve);
        QCOMPARE(traiteLigne(i, ligne),
                 (Consequence{i < derniere ? Consequence::ligneSuivante : Consequence::divisionsFinies, {}}));
    }
    // The record stays on the last division, so its divisor can still be read as the PGCD once the
    // rows are finished.
    QCOMPARE(exercice.diviseur, k);
}

void TestDivisions::premiereLigneFausse_data()
{
    QTest::addColumn<Ligne>("ligne");
    // 12 = 0 × 20 + 12 is a true division, but the larger number has to be the dividend.
    QTest::newRow("le plus petit nombre d'abord") << Ligne{"12", "20", "0", "12"};
    // Swapping divisor and quotient keeps 12 × 1 + 8 = 20, so checking that sum alone would let
    // this row through; each box has its own expected value.
    QTest::newRow("quotient dans la case du diviseur") << Ligne{"20", "1", "12", "8"};
    QTest::newRow("reste faux") << Ligne{"20", "12", "1", "4"};
    QTest::newRow("dividende vide") << Ligne{"", "12", "1", "8"};
    QTest::newRow("diviseur vide") << Ligne{"20", "", "1", "8"};
    QTest::newRow("quotient vide") << Ligne{"20", "12", "", "8"};
    QTest::newRow("reste vide") << Ligne{"20", "12", "1", ""};
    QTest::newRow("tout vide") << Ligne{};
    // From here on the numbers are right and only their writing differs, which shows that the
    // texts are compared as they stand.
    QTest::newRow("blanc en tete") << Ligne{"20", " 12", "1", "8"};
    QTest::newRow("blanc a la fin") << Ligne{"20", "12 ", "1", "8"};
    QTest::newRow("zero en tete") << Ligne{"20", "012", "1", "8"};
    QTest::newRow("signe plus") << Ligne{"20", "+12", "1", "8"};
    QTest::newRow("point decimal") << Ligne{"20", "12", "1.0", "8"};
}

// A wrong row changes nothing: the pupil corrects it and the right row is still accepted.
void TestDivisions::premiereLigneFausse()
{
    QFETCH(Ligne, ligne);
    poseFraction(4, 3, 5);
    ::premiereDivision();
    const Exercice avant = exercice;
    QCOMPARE(verifieLigne(ligne), ligneFausse);
    QCOMPARE(traiteLigne(1, ligne), (Consequence{Consequence::message, messageFaux}));
    QVERIFY(exercice == avant);
    // The same row number is used again: a wrong answer uses up neither the row nor the division.
    QCOMPARE(traiteLigne(1, Ligne{"20", "12", "1", "8"}), (Consequence{Consequence::ligneSuivante, {}}));
}

void TestDivisions::dixiemeLigne_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<Ligne>("ligne");
    QTest::addColumn<Consequence>("consequence");
    QTest::addColumn<Ligne>("ensuite");
    // The record still moves on to 12 divided by 8, although there is no row left to write it in
    // and the pupil gets a message instead.
    QTest::newRow("ligne 10 juste, reste non nul : plus de ligne")
        << 10 << Ligne{"20", "12", "1", "8"} << Consequence{Consequence::message, messageImprevu}
        << Ligne{"12", "8", "1", "4"};
    // At the last row a wrong answer is still just a wrong answer: the usual message, and the
    // record stays on 20 divided by 12.
    QTest::newRow("ligne 10 fausse") << 10 << Ligne{"20", "12", "1", "9"}
                                     << Consequence{Consequence::message, messageFaux} << Ligne{"20", "12", "1", "8"};
    QTest::newRow("ligne 9 juste, reste non nul : la ligne 10 suit")
        << 9 << Ligne{"20", "12", "1", "8"} << Consequence{Consequence::ligneSuivante, {}}
        << Ligne{"12", "8", "1", "4"};
}

// Rows 9 and 10 are judged against the current division whatever came before; row 10 has no
// row after it.
void TestDivisions::dixiemeLigne()
{
    QFETCH(int, i);
    QFETCH(Ligne, ligne);
    QFETCH(Consequence, consequence);
    QFETCH(Ligne, ensuite);
    poseFraction(4, 3, 5);
    ::premiereDivision();
    // The row number comes from the caller, so row 9 or 10 can be tried directly on the first
    // division without going through the earlier ones.
    QCOMPARE(traiteLigne(i, ligne), consequence);
    QCOMPARE(ligneDe(exercice.dividende, exercice.diviseur, exercice.quotient, exercice.reste), ensuite);
}

void TestDivisions::rienApresLaDerniereDivision()
{
    poseFraction(4, 3, 5);
    ::premiereDivision();
    QCOMPARE(traiteLigne(1, Ligne{"20", "12", "1", "8"}).genre, Consequence::ligneSuivante);
    QCOMPARE(traiteLigne(2, Ligne{"12", "8", "1", "4"}).genre, Consequence::ligneSuivante);
    // Row 10 ends the divisions normally when the remainder is zero; the limit on rows matters
    // only while a remainder is left.
    QCOMPARE(traiteLigne(10, Ligne{"8", "4", "2", "0"}), (Consequence{Consequence::divisionsFinies, {}}));
    const Exercice fini = exercice;
    // The next divisor would be the remainder, now 0, so the call must leave the record alone,
    // PGCD included.
    divisionSuivante();
    QVERIFY(exercice == fini);
    QCOMPARE(exercice.diviseur, 4);
}

// Before any draw the record is all zero: setting up a division must not divide by zero.
void TestDivisions::rienADiviserSansFraction()
{
    // Earlier tests have filled the global record, so the state before any draw has to be put back
    // by hand.
    exercice = Exercice{};
    ::premiereDivision();
    QVERIFY(exercice == Exercice{});
    // With a zero remainder there is no next division either, even when none came before.
    divisionSuivante();
    QVERIFY(exercice == Exercice{});
}

QTEST_APPLESS_MAIN(TestDivisions)
#include "test_divisions.moc"
