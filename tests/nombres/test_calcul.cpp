// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's single-precision arithmetic and its faults.

#include <QTest>

#include <bit>
#include <cstdint>
#include <limits>

#include "nombres.h"

// Runs calcule over a table of operations and checks either the exact bits of the result or the
// text of the fault it throws. A row of calcul_data holds the operation, its left and right
// operands and both possible outcomes; an empty message marks a row that must give a number. Qt
// Test fills the table first, then calls calcul once per row. A last test follows a negative zero
// into nombreEnTexte.
class TestCalcul : public QObject {
    Q_OBJECT

private slots:
    void calcul_data();
    void calcul();
    void zeroFoisNegatifSEcritZero();
};

namespace {

constexpr float flottantMax = std::numeric_limits<float>::max();

void resultat(const char* nom, int operation, float operande, float valeur, float attendu)
{
    QTest::newRow(nom) << operation << operande << valeur << attendu << QByteArray();
}

void faute(const char* nom, int operation, float operande, float valeur, const char* message)
{
    // The 0.0F only fills the attendu column: calcul never gets as far as that comparison when a
    // message is set.
    QTest::newRow(nom) << operation << operande << valeur << 0.0F << QByteArray(message);
}

const char* const divisionParZero = "Floating point division by zero";
const char* const invalide = "Invalid floating point operation";
const char* const depassement = "Floating point overflow";

} // namespace

void TestCalcul::calcul_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<float>("operande");
    QTest::addColumn<float>("valeur");
    QTest::addColumn<float>("attendu");
    QTest::addColumn<QByteArray>("message");

    resultat("10 : 4", division, 10, 4, 2.5F);
    resultat("1 : 3 arrondi une fois", division, 1, 3, 0x1.555556p-2F);
    resultat("10 - 3", soustraction, 10, 3, 7);
    resultat("7 x 3", multiplication, 7, 3, 21);
    // 2^24 + 1 lies halfway between the floats 2^24 and 2^24 + 2, and the lower one has the even
    // significand; in the next row 2^24 + 3 is halfway again, and there the even one is 2^24 + 4.
    resultat("2^24 - -1 vers le pair", soustraction, 0x1p24F, -1, 0x1p24F);
    resultat("2^24 - -3 vers le pair", soustraction, 0x1p24F, -3, 0x1p24F + 4);
    resultat("0 - 0", soustraction, 0, 0, 0);
    resultat("-0 - 0", soustraction, -0.0F, 0, -0.0F);

    faute("5 : 0", division, 5, 0, divisionParZero);
    faute("-5 : -0", division, -5, -0.0F, divisionParZero);
    faute("plus petit : 0", division, 0x1p-149F, 0, divisionParZero);
    faute("0 : 0", division, 0, 0, invalide);
    faute("-0 : 0", division, -0.0F, 0, invalide);

    // FLT_MAX + 2^103 is the halfway point to 2^128, which rounds to even: infinity.
    faute("1E20 x 1E20", multiplication, 1e20F, 1e20F, depassement);
    faute("FLT_MAX : 0,5", division, flottantMax, 0.5F, depassement);
    faute("FLT_MAX - -FLT_MAX", soustraction, flottantMax, -flottantMax, depassement);
    faute("FLT_MAX - -2^103", soustraction, flottantMax, -0x1p103F, depassement);
    faute("-FLT_MAX - 2^103", soustraction, -flottantMax, 0x1p103F, depassement);
    // Floats just below 2^128 are 2^104 apart, so adding 2^102 is a quarter of a step and falls
    // back to FLT_MAX.
    resultat("FLT_MAX - -2^102", soustraction, flottantMax, -0x1p102F, flottantMax);
    resultat("FLT_MAX x 1", multiplication, flottantMax, 1, flottantMax);
    resultat("FLT_MAX : 1", division, flottantMax, 1, flottantMax);

    // Underflow is silent: subnormal or zero, ties to even.
    resultat("1E-20 x 1E-20 sous-normal", multiplication, 1e-20F, 1e-20F, 0x116c2p-149F);
    resultat("1E-30 x 1E-30", multiplication, 1e-30F, 1e-30F, 0);
    resultat("-1E-30 x 1E-30", multiplication, -1e-30F, 1e-30F, -0.0F);
    resultat("2^-149 : 2 vers zero", division, 0x1p-149F, 2, 0);
    resultat("3 x 2^-149 : 2 vers le pair", division, 0x3p-149F, 2, 0x1p-148F);
    resultat("2^-126 - 2^-149", soustraction, 0x1p-126F, 0x1p-149F, 0x0.fffffep-126F);

    // No operator: the value as it stands, without arithmetic and so without a fault.
    resultat("aucune operation", aucuneOperation, 5, 7, 7);
    resultat("aucune operation, rien a diviser", aucuneOperation, 0, 0, 0);
    // Codes 4 and 255 are expected to return valeur untouched, as aucuneOperation does.
    resultat("code 4", 4, 1, 0, 0);
    resultat("code 255", 255, flottantMax, flottantMax, flottantMax);
}

void TestCalcul::calcul()
{
    QFETCH(int, operation);
    QFETCH(float, operande);
    QFETCH(float, valeur);
    QFETCH(float, attendu);
    QFETCH(QByteArray, message);
    try {
        const float resultat = calcule(static_cast<std::uint8_t>(operation), operande, valeur);
        // Reached only when calcule threw nothing, so a row that expects a fault fails here.
        QVERIFY2(message.isEmpty(), "no fault");
        // Compared as bits, so that -0 differs from +0 and a result one unit off does not pass
        // through QCOMPARE's tolerance for floats.
        QCOMPARE(std::bit_cast<std::uint32_t>(resultat), std::bit_cast<std::uint32_t>(attendu));
    } catch (const FauteCalcul& faute) {
        // A row that expects a number has an empty message, so an unexpected fault fails on this
        // comparison.
        QCOMPARE(QByteArray::fromStdString(faute.message()), message);
    }
}

// The product is -0, and the calculator shows no negative zero.
void TestCalcul::zeroFoisNegatifSEcritZero()
{
    const float produit = calcule(multiplication, 0, -5);
    // By value -0 equals +0, so it is the text below that shows whether the sign is gone.
    QCOMPARE(produit, 0.0F);
    QCOMPARE(nombreEnTexte(produit, ","), std::string("0"));
}

QTEST_APPLESS_MAIN(TestCalcul)
#include "test_calcul.moc"
