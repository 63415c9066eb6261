// SPDX-License-Identifier: GPL-3.0-or-later
// A fraction chosen by a teacher: what is refused and why, and that exactly the fractions a draw can give are taken.

#include <QTest>

#include <algorithm>
#include <numeric>
#include <string>

#include "choix.h"
#include "outils.h"

// Checks examineFraction from two directions. The tables feed it written fractions and compare the
// refusal code, the sentence raisonRefus builds from the same result, and the k, p and q read. The
// two sweeps need no table: one builds fractions from k, p and q and expects each back, the other
// walks plain pairs of terms and works out independently which should pass. Together they catch
// both a drawable fraction refused and an undrawable one taken. Refus is made a metatype here
// because the refusal table has a column of that type.
Q_DECLARE_METATYPE(Refus)

class TestChoix : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs each _data slot with the slot of the same name and runs the latter once per
    // row; the two sweeps have no _data slot and run once.
    void refusees_data();
    void refusees();
    void acceptees_data();
    void acceptees();
    void touteFractionTirable();
    void seulesLesFractionsTirables();
};

void TestChoix::refusees_data()
{
    QTest::addColumn<std::string>("texte");
    QTest::addColumn<Refus>("refus");
    QTest::addColumn<std::string>("raison");
    const std::string pasFraction = "ce n'est pas une fraction N/D de deux nombres entiers";
    const std::string blanc = "un nombre s'écrit sans blanc ni espace";
    const std::string signe = "un nombre s'écrit sans signe";
    const std::string nul = "un terme nul ne fait pas d'exercice";
    const std::string zero = "un nombre s'écrit sans zéro en tête";
    const std::string tropGrand = "un terme dépasse 19698 (201 × 98)";
    const std::string irreductible = "elle est déjà irréductible";
    // Taking std::string parameters turns the literals into the columns' type; a bare literal
    // streamed into a row would be stored as a QString and not match the column.
    auto ligne = [](const char* nom, const std::string& texte, Refus refus, const std::string& raison) {
        QTest::newRow(nom) << texte << refus << raison;
    };
    // clang-format off
    ligne("vide", "", pasUneFraction, pasFraction);
    ligne("un nombre", "84", pasUneFraction, pasFraction);
    ligne("sans denominateur", "84/", pasUneFraction, pasFraction);
    ligne("sans numerateur", "/120", pasUneFraction, pasFraction);
    ligne("barre seule", "/", pasUneFraction, pasFraction);
    ligne("trois nombres", "84/120/6", pasUneFraction, pasFraction);
    ligne("deux barres", "84//120", pasUneFraction, pasFraction);
    ligne("deux-points", "84:120", pasUneFraction, pasFraction);
    ligne("lettres", "a/b", pasUneFraction, pasFraction);
    ligne("decimal", "8,4/12", pasUneFraction, pasFraction);
    ligne("point", "8.4/12", pasUneFraction, pasFraction);
    ligne("exposant", "1e3/120", pasUneFraction, pasFraction);
    ligne("chiffres pleine chasse", "\xEF\xBC\x98\xEF\xBC\x94/120", pasUneFraction, pasFraction);
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // 120 would be read as part of \x84.
    ligne("barre de fraction", "84\xE2\x81\x84" "120", pasUneFraction, pasFraction);
    // The explicit length 7 keeps what follows the NUL, and the split stops \0 and 0 from merging
    // into one octal escape.
    ligne("NUL", std::string("84/12\0" "0", 7), pasUneFraction, pasFraction);
    ligne("plus", "+84/120", avecSigne, signe);
    ligne("moins au denominateur", "84/-120", avecSigne, signe);
    ligne("moins partout", "-84/-120", avecSigne, signe);
    ligne("blanc devant", " 84/120", avecBlanc, blanc);
    ligne("blanc derriere", "84/120 ", avecBlanc, blanc);
    ligne("blancs autour de la barre", "84 / 120", avecBlanc, blanc);
    ligne("milliers", "4 459/2 793", avecBlanc, blanc);
    ligne("espace insecable", "4\xC2\xA0" "459/2793", avecBlanc, blanc);
    ligne("espace fine insecable", "4459/2\xE2\x80\xAF" "793", avecBlanc, blanc);
    ligne("tabulation", "84/\t120", avecBlanc, blanc);
    ligne("fin de ligne", "84/120\n", avecBlanc, blanc);
    // Both a sign and a blank: the blank is the fault reported.
    ligne("blanc et signe", "- 84/120", avecBlanc, blanc);
    ligne("numerateur nul", "0/120", termeNul, nul);
    ligne("denominateur nul", "84/0", termeNul, nul);
    // Zero terms that also have leading zeros: the zero term is named first.
    ligne("zeros", "00/000", termeNul, nul);
    ligne("zero en tete", "084/120", zeroEnTete, zero);
    ligne("zeros en tete", "84/000120", zeroEnTete, zero);
    // One above 201 × 98 = 19698. The terms are also coprime, yet the size is what gets reported.
    ligne("juste au-dessus", "19699/19698", termeTropGrand, tropGrand);
    // Twenty digits do not fit in 64 bits either; the answer must still be "too large", not a
    // wrapped value.
    ligne("hors des 32 bits", "84/99999999999999999999", termeTropGrand, tropGrand);
    ligne("un million de chiffres", std::string(1'000'000, '9') + "/120", termeTropGrand, tropGrand);
    // 1 also divides 1, but the irreducible refusal comes before the divisor one.
    ligne("un sur un", "1/1", fractionIrreductible, irreductible);
    ligne("deja irreductible", "12/25", fractionIrreductible, irreductible);
    ligne("Fibonacci irreductible", "89/55", fractionIrreductible, irreductible);
    ligne("numerateur diviseur", "12/36", termeDiviseur, "12 divise 36 : une seule division, il en faut 2 au moins");
    ligne("denominateur diviseur", "36/12", termeDiviseur, "12 divise 36 : une seule division, il en faut 2 au moins");
    ligne("egaux", "7/7", termeDiviseur, "7 divise 7 : une seule division, il en faut 2 au moins");
    // The reduced form, 9849/1, is far over 98 as well; the dividing term is named first.
    ligne("entier", "19698/2", termeDiviseur, "2 divise 19698 : une seule division, il en faut 2 au moins");
    // Divisions are counted from the larger term over the smaller: 288 by 178, 178 by 110, and so
    // on to 4 by 2, ten in all. The reduced 89/144 is over 98 too, but the count is reported
    // first.
    ligne("dix divisions", "178/288", tropDeDivisions, "elle demande 10 divisions, 9 au plus");
    ligne("onze divisions", "466/288", tropDeDivisions, "elle demande 11 divisions, 9 au plus");
    ligne("PGCD 202", "404/606", facteurTropGrand, "son PGCD, 202, dépasse 201");
    ligne("PGCD 1500", "3000/4500", facteurTropGrand, "son PGCD, 1500, dépasse 201");
    ligne("reduit 99", "198/4", reduitTropGrand, "elle se simplifie en 99/2, et un terme réduit dépasse 98");
    ligne("reduit 99 en bas", "4/198", reduitTropGrand, "elle se simplifie en 2/99, et un terme réduit dépasse 98");
    // clang-format on
}

// Each refusal, whatever else is wrong further on, names the first fault in the order of the codes.
void TestChoix::refusees()
{
    QFETCH(std::string, texte);
    QFETCH(Refus, refus);
    QFETCH(std::string, raison);
    const Examen examen = examineFraction(texte);
    QCOMPARE(int(examen.refus), int(refus));
    QCOMPARE(raisonRefus(examen), raison);
    // A refused fraction leaves the default value, so no partly read terms reach the caller.
    QVERIFY(examen.fraction == Fraction{});
}

void TestChoix::acceptees_data()
{
    QTest::addColumn<std::string>("texte");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("q");
    QTest::newRow("de l'aide") << std::string("4459/2793") << 49 << 91 << 57;
    QTest::newRow("au tableau") << std::string("84/120") << 12 << 7 << 10;
    QTest::newRow("la plus petite") << std::string("4/6") << 2 << 2 << 3;
    QTest::newRow("PGCD 201") << std::string("402/603") << 201 << 2 << 3;
    // 150 × 2 over 150 × 3: a draw gives it as well as any other.
    QTest::newRow("300/450") << std::string("300/450") << 150 << 2 << 3;
    QTest::newRow("les plus grands termes") << std::string("19698/19497") << 201 << 98 << 97;
    // One step down the same chain as 178/288: 178 by 110 through 4 by 2 makes nine divisions, the
    // most allowed.
    QTest::newRow("neuf divisions") << std::string("110/178") << 2 << 55 << 89;
    QTest::newRow("neuf divisions, PGCD 201") << std::string("17889/11055") << 201 << 89 << 55;
}

void TestChoix::acceptees()
{
    QFETCH(std::string, texte);
    QFETCH(int, k);
    QFETCH(int, p);
    QFETCH(int, q);
    const Examen examen = examineFraction(texte);
    QCOMPARE(int(examen.refus), int(fractionAcceptee));
    QCOMPARE(raisonRefus(examen), std::string());
    // The casts make a mismatch print as numbers, since the fields are 8-bit.
    QCOMPARE(int(examen.fraction.facteur), k);
    QCOMPARE(int(examen.fraction.numReduit), p);
    QCOMPARE(int(examen.fraction.denReduit), q);
}

// Every fraction a draw can give, written as the window shows it, is taken back as the same k, p and q.
void TestChoix::touteFractionTirable()
{
    long prises = 0;
    for (int p = 2; p <= 98; ++p) {
        for (int q = 2; q <= 98; ++q) {
            // Skips pairs that reduce further, p equal to q included; their k would not be the GCD
            // of the terms.
            if (std::gcd(p, q) != 1) {
                continue;
            }
            for (int k = 2; k <= 201; ++k) {
                const Examen examen = examineFraction(std::to_string(k * p) + "/" + std::to_string(k * q));
                const Fraction attendue{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(p),
                                        static_cast<std::uint8_t>(q)};
                if (examen.refus != fractionAcceptee || !(examen.fraction == attendue)) {
                    // QFAIL returns from the slot, so the sweep stops at its first wrong fraction.
                    QFAIL(qPrintable(
                        QStringLiteral("k=%1 p=%2 q=%3: refusal %4").arg(k).arg(p).arg(q).arg(examen.refus)));
                }
                ++prises;
            }
        }
    }
    // 5692 ordered coprime pairs within 2 to 98, times the 200 values of k from 2 to 201. The
    // exact total shows that the loops covered the whole range.
    QCOMPARE(prises, 5692L * 200);
}

// Over every pair of terms up to 800 (factors beyond 201 among them), a fraction is taken exactly when a draw could
// give it, and a refused one is never half read.
void TestChoix::seulesLesFractionsTirables()
{
    long prises = 0;
    for (int n = 0; n <= 800; ++n) {
        for (int d = 0; d <= 800; ++d) {
            const Examen examen = examineFraction(std::to_string(n) + "/" + std::to_string(d));
            const int k = std::gcd(n, d);
            // The tests for zero come first because gcd(0, 0) is 0 and n / k would divide by it.
            // The limit of nine divisions needs no condition: ten would take reduced terms of at
            // least 89 and 144, beyond 98. For 404/606, k is 202, so it is not drawable.
            const bool tirable =
                n > 0 && d > 0 && k >= 2 && k <= 201 && n / k >= 2 && n / k <= 98 && d / k >= 2 && d / k <= 98;
            if ((examen.refus == fractionAcceptee) != tirable || (!tirable && !(examen.fraction == Fraction{}))) {
                QFAIL(qPrintable(QStringLiteral("%1/%2: refusal %3").arg(n).arg(d).arg(examen.refus)));
            }
            prises += tirable ? 1 : 0;
        }
    }
    // Guards against a sweep that passes because almost nothing counted as drawable.
    QVERIFY(prises > 1000);
}

QTEST_APPLESS_MAIN(TestChoix)
#include "test_choix.moc"
