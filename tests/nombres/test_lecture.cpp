// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a number from the entry field: the grammar, the faults, the one rounding to a float.

#include <QTest>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "milieu_etendu.h"
#include "nombres.h"
#include "oracle_lecture.h"

// Checks texteEnNombre through oracle::lecture, which turns its result or its fault into one value
// that can be compared. The table covers the grammar and the edges of the float and 80-bit ranges
// with outcomes written by hand; the two other tests generate texts and take the expected outcome
// from the C library through oracle::attendu. Two limits matter throughout: a value too large for
// a float is an overflow, but one too large for the extended format is refused as not a number.
// Floats are compared bit for bit.
class TestLecture : public QObject {
    Q_OBJECT

private slots:
    void lecture_data();
    void lecture();
    void commeLaBibliothequeC();
    void pointsMilieux();
};

namespace {

const QByteArray virgule = ",";
const QByteArray point = ".";
const QByteArray arabe = "\xd9\xab"; // U+066B ARABIC DECIMAL SEPARATOR

// Expected outcome of a table row, which lecture turns into an oracle::Issue: refus becomes the
// message that quotes the text, depassement the overflow message.
enum Issue { nombre, refus, depassement };

void ligne(const char* nom, const QByteArray& texte, const QByteArray& separateur, Issue issue, float valeur = 0)
{
    QTest::newRow(nom) << texte << separateur << static_cast<int>(issue) << valeur;
}

QByteArray zeros(int n)
{
    return QByteArray(n, '0');
}

// Gives 0 to n - 1, so n must be at least 1. std::mt19937 yields the same numbers everywhere, but
// the distribution may differ between standard libraries, and with it the generated texts.
int tirage(std::mt19937& hasard, int n)
{
    return std::uniform_int_distribution<int>(0, n - 1)(hasard);
}

std::string chiffresAuHasard(std::mt19937& hasard, int longueur)
{
    std::string chiffres;
    for (int i = 0; i < longueur; ++i) {
        // A quarter of the digits are forced to zero; with the ordinary draw that makes 1/4 + 3/4
        // × 1/10, or 32.5 % zeros, so zeros at either end come up often.
        chiffres += static_cast<char>('0' + (tirage(hasard, 4) == 0 ? 0 : tirage(hasard, 10)));
    }
    return chiffres;
}

int longueurAuHasard(std::mt19937& hasard)
{
    // Four equally likely classes: no digits, 1 to 3, 4 to 25, and 26 to 200, the last far more
    // than a float can hold.
    switch (tirage(hasard, 4)) {
    case 0:
        return 0;
    case 1:
        return 1 + tirage(hasard, 3);
    case 2:
        return 4 + tirage(hasard, 22);
    default:
        return 26 + tirage(hasard, 175);
    }
}

// A well-formed text whose value mostly lies within the range of floats, sometimes anywhere.
std::string texteAuHasard(std::mt19937& hasard, std::string_view separateur)
{
    std::string entiers = chiffresAuHasard(hasard, longueurAuHasard(hasard));
    std::string decimales = chiffresAuHasard(hasard, longueurAuHasard(hasard));
    if (tirage(hasard, 5) == 0) {
        decimales.insert(0, static_cast<std::size_t>(30 + tirage(hasard, 60)), '0');
    }
    // An empty integer part requires the separator even with no decimals, since a separator alone
    // reads as zero; integer digits alone may go without it.
    const bool avecSeparateur = entiers.empty() || !decimales.empty() || tirage(hasard, 2) == 0;
    // E of the digits alone, for a value 0.d1d2... × 10^E.
    int E = 0;
    if (const auto p = entiers.find_first_not_of('0'); p != std::string::npos) {
        // Leading zeros do not count: "00123" gives 5 - 2 = 3. For decimals alone, "0045" gives
        // -2, as 0.0045 is 0.45 × 10^-2.
        E = static_cast<int>(entiers.size() - p);
    } else if (const auto q = decimales.find_first_not_of('0'); q != std::string::npos) {
        E = -static_cast<int>(q);
    }
    std::string texte(static_cast<std::size_t>(tirage(hasard, 3)), ' ');
    if (const int signe = tirage(hasard, 3); signe > 0) {
        texte += signe == 1 ? '+' : '-';
    }
    texte += entiers;
    if (avecSeparateur) {
        texte += separateur;
        texte += decimales;
    }
    switch (tirage(hasard, 4)) {
    case 0:
        break;
    case 1:
        texte += tirage(hasard, 2) == 0 ? "E" : "e-";
        break;
    default: {
        // cible is the E wanted for the whole value: usually -48 to 41, around the range of
        // floats, and once in twenty -5100 to 5099, which goes past the extended range.
        const int cible = tirage(hasard, 20) == 0 ? tirage(hasard, 10200) - 5100 : tirage(hasard, 90) - 48;
        // The digits "123" have E = 3, so a target of 10 needs the exponent 7. The clamp stays
        // within the largest exponent that the reading accepts, as 5000 is refused even for zero.
        const int exposant = std::clamp(cible - E, -4999, 4999);
        texte += tirage(hasard, 2) == 0 ? 'E' : 'e';
        texte += exposant < 0 ? "-" : (tirage(hasard, 2) == 0 ? "+" : "");
        texte += std::string(static_cast<std::size_t>(tirage(hasard, 3)), '0') + std::to_string(std::abs(exposant));
    }
    }
    texte += std::string(static_cast<std::size_t>(tirage(hasard, 3)), ' ');
    return texte;
}

const std::string_view separateurs[] = {",", ".", "\xd9\xab"};

} // namespace

void TestLecture::lecture_data()
{
    QTest::addColumn<QByteArray>("texte");
    QTest::addColumn<QByteArray>("separateur");
    QTest::addColumn<int>("issue");
    QTest::addColumn<float>("valeur");

    // The grammar.
    ligne("fraction", "2,5", virgule, nombre, 2.5F);
    ligne("point", "2.5", point, nombre, 2.5F);
    ligne("blancs autour", "   -3,25E1  ", virgule, nombre, -32.5F);
    ligne("plus", "+7", virgule, nombre, 7);
    ligne("separateur seul", ",", virgule, nombre, 0);
    ligne("moins separateur", "-,", virgule, nombre, -0.0F);
    ligne("separateur final", "5,", virgule, nombre, 5);
    ligne("separateur en tete", ",5", virgule, nombre, 0.5F);
    ligne("separateur puis exposant", ",E5", virgule, nombre, 0);
    ligne("zeros en tete", "000012", virgule, nombre, 12);
    ligne("moins zero", "-0", virgule, nombre, -0.0F);
    ligne("exposant", "1E5", virgule, nombre, 100000);
    ligne("exposant minuscule negatif", "25e-1", virgule, nombre, 2.5F);
    ligne("exposant signe plus", "1E+2", virgule, nombre, 100);
    ligne("exposant sans chiffres", "3E", virgule, nombre, 3);
    ligne("exposant signe sans chiffres", "3e- ", virgule, nombre, 3);
    ligne("exposant zeros en tete", "1E0000000000000000000000000003", virgule, nombre, 1000);
    // The limit is on the written exponent, not on the value: 0E4999 reads as zero, while 0E5000
    // further down is refused.
    ligne("exposant 4999 de zero", "0E4999", virgule, nombre, 0);
    ligne("exposant -4999", "1E-4999", virgule, nombre, 0);
    ligne("separateur arabe",
          "3\xd9\xab"
          "5",
          arabe, nombre, 3.5F);
    ligne("separateur arabe final", "3\xd9\xab", arabe, nombre, 3);
    ligne("vide", "", virgule, refus);
    ligne("blancs seuls", "   ", virgule, refus);
    ligne("moins seul", "-", virgule, refus);
    ligne("exposant seul", "E5", virgule, refus);
    ligne("e seul", "e", virgule, refus);
    ligne("point sous la virgule", "2.5", virgule, refus);
    ligne("virgule sous le point", "2,5", point, refus);
    ligne("virgule sous l'arabe", "2,5", arabe, refus);
    ligne("separateur arabe tronque", "3\xd9", arabe, refus);
    ligne("deux separateurs", "1,2,3", virgule, refus);
    ligne("tabulation", "\t2", virgule, refus);
    ligne("blanc dedans", "2 5", virgule, refus);
    ligne("blanc apres le signe", "- 2", virgule, refus);
    ligne("blanc avant l'exposant", "2 E5", virgule, refus);
    ligne("deux signes", "+-2", virgule, refus);
    ligne("separateur dans l'exposant", "1E2,5", virgule, refus);
    ligne("deux exposants", "1E2E3", virgule, refus);
    ligne("exposant 5000", "0E5000", virgule, refus);
    ligne("exposant -5000 zeros en tete", "1E-0005000", virgule, refus);
    ligne("hexadecimal", "0x10", virgule, refus);
    ligne("infini", "inf", virgule, refus);
    ligne("chiffre pleine chasse", "\xef\xbc\x91", virgule, refus);

    // Single-precision range: FLT_MAX, and the halfway point to 2^128, which rounds to even.
    ligne("FLT_MAX", "340282346638528859811704183484516925440", virgule, nombre, std::numeric_limits<float>::max());
    // The halfway point is FLT_MAX + 2^103; a value below it, even by 0.01, rounds down to
    // FLT_MAX.
    ligne("sous le milieu", "340282356779733661637539395458142568447,99", virgule, nombre,
          std::numeric_limits<float>::max());
    ligne("milieu", "340282356779733661637539395458142568448", virgule, depassement);
    ligne("milieu negatif", "-3,40282356779733661637539395458142568448E38", virgule, depassement);
    ligne("1E39", "1E39", virgule, depassement);
    ligne("1E38", "1E38", virgule, nombre, 0x1.2ced32p126F);
    ligne("1E4932", "1E4932", virgule, depassement);
    ligne("1E-40 sous-normal", "1E-40", virgule, nombre, 0x116c2p-149F);
    ligne("1E-50", "1E-50", virgule, nombre, 0);
    ligne("-1E-50", "-1E-50", virgule, nombre, -0.0F);
    ligne("plus petit sous-normal", "1,4E-45", virgule, nombre, 0x1p-149F);
    // This is exactly 2^-150, halfway between 0 and the smallest subnormal, 2^-149, and the even
    // side is 0. The next row ends in one more digit, a 1, which tips it up.
    ligne(
        "moitie du plus petit, vers zero",
        "7,00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625E-46",
        virgule, nombre, 0);
    ligne(
        "a peine plus que la moitie",
        "7,006492321624085354618647916449580656401309709382578858785341419448955413429303007433190941810607910156251E-46",
        virgule, nombre, 0x1p-149F);
    // 3 × 2^-150 lies halfway between one and two units of 2^-149, and two is the even one.
    ligne(
        "trois moities, vers le pair",
        "2,101947696487225606385594374934874196920392912814773657635602425834686624028790902229957282543182373046875E-45",
        virgule, nombre, 0x1p-148F);

    // The 80-bit extended range: its largest value is about 1.18973149535723176502E4932 and the
    // halfway point beyond it 1.1897314953572317650535115898294886679662540...E4932.
    ligne("plus grand etendu", "1,18973149535723176502E4932", virgule, depassement);
    ligne("juste sous le milieu etendu", "1,189731495357231765053511589829488667966254E4932", virgule, depassement);
    ligne("juste au-dessus du milieu etendu", "1,1897314953572317650535115898294886679662541E4932", virgule, refus);
    // Exactly at it, the tie goes to the even side, beyond the format; one below, it rounds back into it.
    const QByteArray milieu = milieuEtendu;
    QByteArray sousLeMilieu = milieu;
    // Lowering the last character takes one off the integer only while that digit is not 0.
    sousLeMilieu.back() = static_cast<char>(sousLeMilieu.back() - 1);
    ligne("milieu etendu exact", milieu, virgule, refus);
    ligne("milieu etendu exact, zeros decimaux", milieu + ",000", virgule, refus);
    ligne("milieu etendu moins un", sousLeMilieu, virgule, depassement);
    ligne("milieu etendu moins un, decimales", sousLeMilieu + ",999", virgule, depassement);
    ligne("milieu etendu et une decimale", milieu + ",001", virgule, refus);
    ligne("neuf E4932", "-9E4932", virgule, refus);
    ligne("1E4933", "1E4933", virgule, refus);
    ligne("1E4999", "1E4999", virgule, refus);

    // Long mantissas: their E counts, not their exponent alone; digits far out still round.
    ligne("zeros puis exposant 4999", "0," + zeros(4998) + "1E4999", virgule, nombre, 1);
    ligne("zeros puis 1E4932", "0," + zeros(66) + "1E4999", virgule, depassement);
    ligne("zeros puis 1E4938", "0," + zeros(60) + "1E4999", virgule, refus);
    // 10^5100 × 10^-4999 = 10^101 is too large for a float only; the next row comes to 10^5001,
    // too large for the extended format as well.
    ligne("entier long puis exposant negatif", "1" + zeros(5100) + "E-4999", virgule, depassement);
    ligne("entier long au-dela de l'etendu", "1" + zeros(10000) + "E-4999", virgule, refus);
    // 1 + 2^-24 is halfway between 1 and the next float. The 6000 zeros leave the tie, which goes
    // to the even 1, while the final 1 of the next row breaks it upward.
    ligne("egalite au milieu apres 1", "1,000000059604644775390625" + zeros(6000), virgule, nombre, 1);
    ligne("chiffre lointain apres le milieu", "1,000000059604644775390625" + zeros(6000) + "1", virgule, nombre,
          0x1.000002p0F);
    ligne("million de chiffres", "0," + QByteArray(1000000, '3'), virgule, nombre, 0x1.555556p-2F);
}

void TestLecture::lecture()
{
    QFETCH(QByteArray, texte);
    QFETCH(QByteArray, separateur);
    QFETCH(int, issue);
    QFETCH(float, valeur);

    const oracle::Issue attendu = issue == nombre  ? oracle::Issue(valeur)
                                  : issue == refus ? oracle::pasUnNombre(texte.toStdString())
                                                   : std::string("Floating point overflow");
    const oracle::Issue lu = oracle::lecture(texte.toStdString(), separateur.toStdString());
    QVERIFY2(oracle::memeIssue(lu, attendu), (oracle::enClair(lu) + " instead of " + oracle::enClair(attendu)).c_str());
}

// Thousands of well-formed texts read as the C library reads them.
void TestLecture::commeLaBibliothequeC()
{
    std::mt19937 hasard(20240611);
    for (int i = 0; i < 20000; ++i) {
        const std::string_view separateur = separateurs[i % 3];
        const std::string texte = texteAuHasard(hasard, separateur);
        const oracle::Issue lu = oracle::lecture(texte, separateur);
        const oracle::Issue attendu = oracle::attendu(texte, separateur);
        QVERIFY2(oracle::memeIssue(lu, attendu),
                 ("'" + texte + "': " + oracle::enClair(lu) + " instead of " + oracle::enClair(attendu)).c_str());
    }
}

// The exact halfway points between neighbouring floats, just below and just above them.
void TestLecture::pointsMilieux()
{
    std::mt19937 hasard(7);
    for (int i = 0; i < 5000; ++i) {
        // The remainder is at most 0x7f7ffffe, the bits of the float just below FLT_MAX, so bas is
        // zero or positive and its upper neighbour is finite.
        const auto bas = std::bit_cast<float>(static_cast<std::uint32_t>(hasard() % 0x7f7fffffU));
        // The midpoint needs at most one bit more than a float's 24, which a double holds exactly.
        const double milieu =
            (static_cast<double>(bas) + std::nextafter(bas, std::numeric_limits<float>::infinity())) / 2;
        char exact[256];
        // 151 digits are more than an exact midpoint takes here, so nothing is rounded and the end
        // is filled with zeros.
        const auto fin = std::to_chars(exact, exact + sizeof exact, milieu, std::chars_format::scientific, 150).ptr;
        std::string mantisse(exact, static_cast<std::size_t>(std::find(exact, fin, 'e') - exact));
        const std::string exposant(std::find(exact, fin, 'e'), fin);
        switch (i % 3) {
        case 0:
            break;
        case 1:
            // Cuts 0 to 139 of the 152 characters, which brings the value below the midpoint
            // unless only zeros go. At least 13 characters stay, so the point is still at index 1.
            mantisse.resize(mantisse.size() - static_cast<std::size_t>(tirage(hasard, 140)));
            break;
        default:
            // Puts the value just above the midpoint; in one of five such texts the deciding 1
            // comes after 6000 more zeros.
            mantisse += std::string(static_cast<std::size_t>(i % 15 == 2 ? 6000 : tirage(hasard, 10)), '0') + "1";
        }
        const std::string_view separateur = separateurs[i % 3 == 0 ? 2 : 0];
        // The single character of the point gives way to a separator of one or two bytes; the
        // exact midpoints get the Arabic one.
        mantisse.replace(1, 1, separateur);
        const std::string texte = (i % 2 == 0 ? "-" : "") + mantisse + exposant;
        const oracle::Issue lu = oracle::lecture(texte, separateur);
        const oracle::Issue attendu = oracle::attendu(texte, separateur);
        QVERIFY2(oracle::memeIssue(lu, attendu),
                 ("'" + texte + "': " + oracle::enClair(lu) + " instead of " + oracle::enClair(attendu)).c_str());
    }
}

// No application object is created: on Unix it would set the locale from the environment, and the
// oracle's strtof reads by the current locale.
QTEST_APPLESS_MAIN(TestLecture)
#include "test_lecture.moc"
