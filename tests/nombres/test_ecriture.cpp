// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a result: 15 significant digits, fixed or scientific notation, the user's separator.

#include <QTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "nombres.h"

// Checks nombreEnTexte in three ways: against a table of exact texts, against digits that the
// standard library computes, and by reading the text back with texteEnNombre. The table pins the
// edges between fixed and scientific notation, while the two other tests draw 100000 random floats
// each from a generator with a fixed seed, so that a failure comes back on the next run. For the
// digit test, decompose reduces a text to its significant digits and power of ten, which makes
// both notations comparable.
class TestEcriture : public QObject {
    Q_OBJECT

private slots:
    void ecriture_data();
    void ecriture();
    void chiffresExacts();
    void allerRetour();
};

namespace {

const QByteArray point = ".";

float depuisBits(std::uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

// Random finite floats of every sign and magnitude.
float auHasard(std::mt19937& hasard)
{
    float f = 0;
    do {
        f = depuisBits(static_cast<std::uint32_t>(hasard()));
    } while (!std::isfinite(f));
    return f;
}

// The digits of the text with no zeros at either end, and E for the value 0.d1d2... × 10^E.
struct Decimal {
    std::string chiffres;
    int E = 0;
};

// Needs a nonzero value: with zeros alone there is no first digit, and substr would throw. In
// fixed notation E is the number of digits before the point less the leading zeros: "0.00012" has
// its point at 1 and four leading zeros, so E is -3, for 0.12 × 10^-3. In scientific notation the
// written exponent belongs to d.ddd, so "1.5E15" gives E = 16.
Decimal decompose(const std::string& texte)
{
    const auto lettre = texte.find('E');
    const std::string mantisse = texte.substr(0, lettre);
    const auto separation = std::min(mantisse.find('.'), mantisse.size());
    // Without a point, separation is the length of the mantissa and the second piece is empty; the
    // min keeps substr within bounds.
    std::string chiffres = mantisse.substr(0, separation) + mantisse.substr(std::min(separation + 1, mantisse.size()));
    if (chiffres.front() == '-') {
        chiffres.erase(0, 1);
    }
    const auto premier = chiffres.find_first_not_of('0');
    // The minus sign counts in separation but was erased from chiffres, hence the one taken off:
    // "-2.5" gives 2 - (0 + 1) = 1.
    int E = lettre == std::string::npos ? static_cast<int>(separation) - static_cast<int>(premier + (texte[0] == '-'))
                                        : std::stoi(texte.substr(lettre + 1)) + 1;
    chiffres = chiffres.substr(premier);
    chiffres.erase(chiffres.find_last_not_of('0') + 1);
    return {chiffres, E};
}

} // namespace

void TestEcriture::ecriture_data()
{
    QTest::addColumn<float>("valeur");
    QTest::addColumn<QByteArray>("separateur");
    QTest::addColumn<QByteArray>("texte");

    QTest::newRow("zero") << 0.0F << point << QByteArray("0");
    QTest::newRow("zero negatif") << -0.0F << point << QByteArray("0");
    QTest::newRow("7 x 3") << 21.0F << point << QByteArray("21");
    QTest::newRow("10 : 4") << 2.5F << QByteArray(",") << QByteArray("2,5");
    QTest::newRow("negatif") << -2.5F << QByteArray(",") << QByteArray("-2,5");
    // The literal is cut after \xab because a hex escape takes in every hex digit that follows,
    // and would swallow the 5.
    QTest::newRow("separateur arabe") << 2.5F << QByteArray("\xd9\xab")
                                      << QByteArray("2\xd9\xab"
                                                    "5");
    QTest::newRow("cent") << 100.0F << point << QByteArray("100");
    QTest::newRow("1E10") << 1e10F << point << QByteArray("10000000000");
    QTest::newRow("1 : 3") << 1.0F / 3 << point << QByteArray("0.333333343267441");
    QTest::newRow("-1 : 3") << -1.0F / 3 << point << QByteArray("-0.333333343267441");
    QTest::newRow("0,1") << 0.1F << point << QByteArray("0.100000001490116");
    QTest::newRow("0,001") << 0.001F << point << QByteArray("0.00100000004749745");
    QTest::newRow("2^-13 fixe") << 0x1p-13F << point << QByteArray("0.0001220703125");
    QTest::newRow("2^-13 arabe") << 0x1p-13F << QByteArray("\xd9\xab")
                                 << QByteArray("0\xd9\xab"
                                               "0001220703125");
    QTest::newRow("2^-14 scientifique") << 0x1p-14F << point << QByteArray("6.103515625E-5");
    // The float nearest to 0.0001 is slightly below it and goes scientific; the next float up is
    // above it and stays fixed.
    QTest::newRow("0,0001 juste dessous") << 0.0001F << point << QByteArray("9.99999974737875E-5");
    QTest::newRow("0,0001 juste dessus") << std::nextafter(0.0001F, 1.0F) << point
                                         << QByteArray("0.000100000004749745");
    QTest::newRow("1E-5") << 1e-5F << point << QByteArray("9.99999974737875E-6");
    QTest::newRow("2^49, 15 chiffres") << 0x1p49F << point << QByteArray("562949953421312");
    // The float nearest to 10^15 is 999999986991104, which still has 15 digits before the point;
    // the next one, 67108864 higher, passes 10^15 and goes scientific.
    QTest::newRow("1E15 fixe") << 1e15F << point << QByteArray("999999986991104");
    QTest::newRow("apres 1E15") << std::nextafter(1e15F, 2e15F) << point << QByteArray("1.00000005409997E15");
    QTest::newRow("2^50") << 0x1p50F << point << QByteArray("1.12589990684262E15");
    QTest::newRow("1E16") << 1e16F << point << QByteArray("1.00000002725642E16");
    QTest::newRow("2^70") << 0x1p70F << point << QByteArray("1.18059162071741E21");
    QTest::newRow("FLT_MAX") << std::numeric_limits<float>::max() << point << QByteArray("3.40282346638529E38");
    QTest::newRow("-FLT_MAX") << -std::numeric_limits<float>::max() << point << QByteArray("-3.40282346638529E38");
    QTest::newRow("FLT_MIN") << std::numeric_limits<float>::min() << point << QByteArray("1.17549435082229E-38");
    QTest::newRow("plus petit sous-normal") << 0x1p-149F << point << QByteArray("1.40129846432482E-45");
    QTest::newRow("plus petit sous-normal negatif")
        << -0x1p-149F << QByteArray(",") << QByteArray("-1,40129846432482E-45");
    // 169.4293212890625: the 16th digit is an exact 5, which goes up.
    QTest::newRow("cinq exact") << 169.4293212890625F << point << QByteArray("169.429321289063");
    // 7.654658699431104995625...E-13: 18 digits give ...1105, so the shown digits go up.
    QTest::newRow("double arrondi") << depuisBits(0x2b5775a1) << point << QByteArray("7.65465869943111E-13");
}

void TestEcriture::ecriture()
{
    QFETCH(float, valeur);
    QFETCH(QByteArray, separateur);
    QFETCH(QByteArray, texte);
    QCOMPARE(QByteArray::fromStdString(nombreEnTexte(valeur, separateur.toStdString())), texte);
}

// The shown digits against the 18 digits that std::to_chars rounds from the exact binary value:
// the first 15 of them, one more when the 16th is 5 or more.
void TestEcriture::chiffresExacts()
{
    std::mt19937 hasard(2024);
    for (int i = 0; i < 100000; ++i) {
        const float f = auHasard(hasard);
        // Zero has no significant digit, which decompose cannot handle.
        if (f == 0) {
            continue;
        }
        char tampon[64];
        // Precision 17 gives 18 digits, and fabs removes the sign, so the positions are fixed: the
        // first digit at 0, the point at 1, the other digits from 2 to 18, the e at 19 and the
        // exponent from 20.
        const auto fin = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(static_cast<double>(f)),
                                       std::chars_format::scientific, 17)
                             .ptr;
        const std::string dixHuit = std::string(1, tampon[0]) + std::string(tampon + 2, tampon + 19);
        const std::string quinze = std::to_string(std::stoll(dixHuit.substr(0, 15)) + (dixHuit[15] >= '5' ? 1 : 0));
        // The 1 turns d.ddd into 0.dddd. When the rounding carries, as from 999999999999999 to
        // 1000000000000000, quinze has 16 digits and its size adds the missing power of ten.
        const int E = std::stoi(std::string(tampon + 20, fin)) + 1 + static_cast<int>(quinze.size()) - 15;

        const Decimal ecrit = decompose(nombreEnTexte(f, "."));
        QCOMPARE(ecrit.chiffres, quinze.substr(0, quinze.find_last_not_of('0') + 1));
        QCOMPARE(ecrit.E, E);
    }
}

// Fifteen digits are more than the nine a float needs: what is written reads back the same.
void TestEcriture::allerRetour()
{
    std::mt19937 hasard(99);
    for (int i = 0; i < 100000; ++i) {
        const float f = auHasard(hasard);
        const std::string separateur = i % 2 == 0 ? "," : "\xd9\xab";
        const std::string texte = nombreEnTexte(f, separateur);
        const float relu = texteEnNombre(texte, separateur);
        // -0 is written as "0" and reads back as +0, so the sign counts only for nonzero values.
        QVERIFY2(relu == f && (std::signbit(relu) == std::signbit(f) || f == 0), texte.c_str());
    }
}

QTEST_APPLESS_MAIN(TestEcriture)
#include "test_ecriture.moc"
