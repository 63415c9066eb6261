// Writing a result as the calculator shows it: 15 significant digits, fixed or scientific.

#include "nombres.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

__extension__ typedef unsigned __int128 Entier128;

// 5^k for k <= 55 fits in 128 bits.
constexpr int plusGrandeCinqCourte = 55;
constexpr auto puissancesDeCinq = [] {
    std::array<Entier128, plusGrandeCinqCourte + 1> p{};
    p[0] = 1;
    for (std::size_t k = 1; k != p.size(); ++k) {
        p[k] = p[k - 1] * 5;
    }
    return p;
}();

constexpr std::uint64_t dixPuissance(int n)
{
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

constexpr int chiffresIntermediaires = 18; // the first rounding
constexpr int chiffresAffiches = 15;       // the rounding that is shown
constexpr std::uint64_t dixPuissance18 = dixPuissance(chiffresIntermediaires);
constexpr std::uint64_t chiffresRetires = dixPuissance(chiffresIntermediaires - chiffresAffiches);

// floor(v × 10^k) and whether the part cut off is at least one half, exactly, for v = m × 2^e.
struct Echelle {
    std::uint64_t entier;
    bool moitie;
};

// A 192-bit product: haut × 2^128 + bas.
struct Entier192 {
    std::uint64_t haut;
    Entier128 bas;
};

Entier192 multiplie(std::uint64_t a, Entier128 b)
{
    const Entier128 faible = static_cast<Entier128>(a) * static_cast<std::uint64_t>(b);
    const Entier128 fort = static_cast<Entier128>(a) * static_cast<std::uint64_t>(b >> 64);
    const Entier128 bas = faible + (fort << 64);
    const std::uint64_t retenue = bas < faible ? 1 : 0;
    return {static_cast<std::uint64_t>(fort >> 64) + retenue, bas};
}

bool bit(const Entier192& n, int rang)
{
    return rang < 128 ? ((n.bas >> rang) & 1) != 0 : ((n.haut >> (rang - 128)) & 1) != 0;
}

std::uint64_t decale(const Entier192& n, int s) // n >> s for s > 0, known to fit in 64 bits
{
    if (s >= 128) {
        return n.haut >> (s - 128);
    }
    return static_cast<std::uint64_t>((n.bas >> s) | (static_cast<Entier128>(n.haut) << (128 - s)));
}

// 1/5^j rounded up to 128 significant bits: 5^-j = inverse × 2^-(127 + longueur).
struct Inverse {
    Entier128 inverse;
    int longueur; // of 5^j in bits
};

constexpr int plusGrandeDivision = 21; // 10^18 × 10^21 > the largest float

constexpr auto inversesDeCinq = [] {
    std::array<Inverse, plusGrandeDivision + 1> inverses{};
    for (std::size_t j = 1; j != inverses.size(); ++j) {
        const Entier128 d = puissancesDeCinq[j];
        int longueur = 0;
        while ((d >> longueur) != 0) {
            ++longueur;
        }
        // Long division of 2^(127 + longueur) by d, bit by bit.
        Entier128 quotient = 0;
        Entier128 reste = 0;
        for (int rang = 127 + longueur; rang >= 0; --rang) {
            reste = 2 * reste + (rang == 127 + longueur ? 1 : 0);
            quotient = 2 * quotient + (reste >= d ? 1 : 0);
            reste -= reste >= d ? d : 0;
        }
        inverses[j] = {quotient + (reste != 0 ? 1 : 0), longueur};
    }
    return inverses;
}();

Echelle echelle(std::uint32_t m, int e, int k)
{
    if (k < 0) {
        // v × 10^k = m × 2^(e+k) / 5^-k, with e + k >= 0 since v >= 10^18 here. The inverse is
        // too large by less than 2^-63 of the result, while the part cut off, a multiple of
        // 5^k, is either zero or at least 5^k / 2 away from 0, one half and 1.
        const Inverse& inverse = inversesDeCinq[static_cast<std::size_t>(-k)];
        const Entier192 produit = multiplie(m, inverse.inverse);
        const int s = 127 + inverse.longueur - (e + k);
        return {decale(produit, s), bit(produit, s - 1)};
    }
    // v × 10^k = m × 5^k × 2^(e+k), exactly; m × 5^(k-55) still fits in 64 bits for every float.
    const int courte = k < plusGrandeCinqCourte ? k : plusGrandeCinqCourte;
    const auto facteur = static_cast<std::uint64_t>(m * puissancesDeCinq[static_cast<std::size_t>(k - courte)]);
    const Entier192 produit = multiplie(facteur, puissancesDeCinq[static_cast<std::size_t>(courte)]);
    const int s = -(e + k);
    if (s <= 0) {
        return {static_cast<std::uint64_t>(produit.bas) << -s, false};
    }
    return {decale(produit, s), bit(produit, s - 1)};
}

// The value as c × 10^(E-15) with 10^14 <= c < 10^15, rounded as shown: to 18 digits (to
// nearest), then up when the 16th of those digits is 5 or more.
struct Chiffres {
    std::uint64_t c;
    int E; // the value is 0.d1d2... × 10^E
};

struct Binaire {
    std::uint32_t m;
    int e; // the value is m × 2^e
};

Binaire binaire(float valeur)
{
    const auto bits = std::bit_cast<std::uint32_t>(std::fabs(valeur));
    const std::uint32_t champExposant = bits >> 23;
    const std::uint32_t m = champExposant == 0 ? bits : (bits & 0x7fffffU) | 0x800000U;
    const int e = champExposant == 0 ? -149 : static_cast<int>(champExposant) - 150;
    return {m, e};
}

// floor(log2 × log10(2)) + 1 for the value's leading bit: E itself, or one less.
int estimeE(std::uint32_t m, int e)
{
    const int log2 = e + std::bit_width(m) - 1;
    return ((log2 * 78913) >> 18) + 1;
}

// The exact rounding, with up to 192-bit products.
Chiffres chiffresExacts(std::uint32_t m, int e)
{
    int E = estimeE(m, e);
    Echelle z = echelle(m, e, chiffresIntermediaires - E);
    if (z.entier >= dixPuissance18) {
        // One digit too many: the cut-off part is at least one half when the last digit is 5 or more.
        ++E;
        z = {z.entier / 10, z.entier % 10 >= 5};
    }
    const std::uint64_t retires = z.entier % chiffresRetires;
    const bool haut = retires >= chiffresRetires / 2 || (retires == chiffresRetires / 2 - 1 && z.moitie);
    // No float but a power of ten itself lies within 10^-15 of one (relatively), so this never
    // carries into a sixteenth digit.
    return {z.entier / chiffresRetires + (haut ? 1 : 0), E};
}

// The two roundings in one: the 16th digit of the 18-digit rounding is 5 or more exactly when
// the part of y = v × 10^(15-E) after the point is at least 0.4995 (a tie at 18 digits cannot
// change the outcome), so c = floor(y + 0.5005).

// 10^q for every q the floats need, as t × 2^b with 2^63 <= t < 2^64, t rounded down.
struct Puissance {
    std::uint64_t t;
    int b;
};

// The largest float is below 10^39; one more for the candidate E + 1 of the fast path.
constexpr int plusPetitQ = chiffresAffiches - 40;
constexpr int plusGrandQ = chiffresAffiches + 44; // the smallest one is at least 10^-45

constexpr int longueurBinaire(Entier128 n)
{
    int longueur = 0;
    while (longueur < 128 && (n >> longueur) != 0) {
        ++longueur;
    }
    return longueur;
}

constexpr auto puissancesDeDix = [] {
    std::array<Puissance, plusGrandQ - plusPetitQ + 1> p{};
    for (int q = plusPetitQ; q <= plusGrandQ; ++q) {
        Puissance& x = p[static_cast<std::size_t>(q - plusPetitQ)];
        if (q < 0) {
            // 2^(63 + longueur) / 5^-q lies between 2^63 and 2^64.
            const Entier128 d = puissancesDeCinq[static_cast<std::size_t>(-q)];
            const int longueur = longueurBinaire(d);
            x = {static_cast<std::uint64_t>((static_cast<Entier128>(1) << (63 + longueur)) / d), q - 63 - longueur};
            continue;
        }
        // 5^q = haut × 2^128 + bas, then its leading 64 bits.
        const int courte = q < plusGrandeCinqCourte ? q : plusGrandeCinqCourte;
        Entier128 bas = puissancesDeCinq[static_cast<std::size_t>(courte)];
        std::uint64_t haut = 0;
        for (int i = courte; i < q; ++i) {
            const Entier128 faible = static_cast<Entier128>(static_cast<std::uint64_t>(bas)) * 5;
            const Entier128 fort = static_cast<Entier128>(static_cast<std::uint64_t>(bas >> 64)) * 5 + (faible >> 64);
            haut = haut * 5 + static_cast<std::uint64_t>(fort >> 64);
            bas = (fort << 64) | static_cast<std::uint64_t>(faible);
        }
        const int longueur = haut != 0 ? 128 + longueurBinaire(haut) : longueurBinaire(bas);
        const int s = longueur - 64;
        std::uint64_t t = 0;
        if (s <= 0) {
            t = static_cast<std::uint64_t>(bas) << -s;
        } else if (s < 128) {
            t = static_cast<std::uint64_t>((bas >> s) | (s == 0 ? 0 : static_cast<Entier128>(haut) << (128 - s)));
        } else {
            t = haut >> (s - 128);
        }
        x = {t, q + s};
    }
    return p;
}();

// The fast path: y = m × 2^e × t × 2^b, computed as m × 2^(64-s) × t with its point at bit 64.
// That product is too small by less than m × 2^(64-s) < 2^51, so floor(y + 0.5005) is certain
// unless y + 0.5005 comes within 2^-12 of an integer; false then, for the exact path to decide.
bool chiffresRapides(std::uint32_t m, int e, Chiffres& resultat)
{
    constexpr std::uint64_t dixPuissance15 = dixPuissance(chiffresAffiches);
    constexpr std::uint64_t cinqCentCinq = 0x8020C49BA5E353F8U; // 0.5005 × 2^64, rounded up
    constexpr std::uint64_t ecart = std::uint64_t{1} << 52;
    const int decalage = std::countl_zero(m) - 8; // m to 24 bits
    m <<= decalage;
    e -= decalage;
    // Both candidates for E at once: a mispredicted branch costs more than a multiplication.
    int E = estimeE(m, e);
    const auto indice = static_cast<std::size_t>(chiffresAffiches - E - plusPetitQ);
    const Puissance& p = puissancesDeDix[indice];
    const Puissance& pSuivante = puissancesDeDix[indice - 1];
    // 64 - s is between 23 and 27: m × 2^(64-s) fits in 64 bits.
    const Entier128 produit = static_cast<Entier128>(p.t) * (std::uint64_t{m} << (64 + e + p.b));
    const Entier128 produitSuivant = static_cast<Entier128>(pSuivante.t) * (std::uint64_t{m} << (64 + e + pSuivante.b));
    const bool suivant = static_cast<std::uint64_t>(produit >> 64) >= dixPuissance15;
    E += suivant ? 1 : 0;
    // Chosen by a mask, which the compiler does not turn back into a branch.
    const std::uint64_t choix = 0 - static_cast<std::uint64_t>(suivant);
    const auto choisis = [choix](Entier128 a, Entier128 b, int rang) {
        return (static_cast<std::uint64_t>(a >> rang) & ~choix) | (static_cast<std::uint64_t>(b >> rang) & choix);
    };
    const std::uint64_t fraction = choisis(produit, produitSuivant, 0);
    const std::uint64_t z = fraction + cinqCentCinq;
    if (z < ecart || z > ~ecart) {
        return false;
    }
    std::uint64_t c = choisis(produit, produitSuivant, 64) + (z < fraction ? 1 : 0);
    if (c == dixPuissance15) {
        c /= 10;
        ++E;
    }
    resultat = {c, E};
    return true;
}

Chiffres chiffres(float valeur)
{
    const Binaire v = binaire(valeur);
    Chiffres resultat{};
    if (chiffresRapides(v.m, v.e, resultat)) {
        return resultat;
    }
    return chiffresExacts(v.m, v.e);
}

// The eight digits of v < 10^8, all at once in the eight bytes of a 64-bit word: split into
// two numbers of four digits, each of those into two of two, each of those into two digits; the
// divisions by 100 and by 10 are multiplications exact over these ranges.
inline void ecrisHuit(std::uint32_t v, char* d)
{
    static_assert(std::endian::native == std::endian::little, "the first digit goes to the lowest byte");
    std::uint64_t x = v / 10000 | std::uint64_t{v % 10000} << 32;
    std::uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007FU;
    x = q | (x - q * 100) << 16;
    q = ((x * 103) >> 10) & 0x000F000F000F000FU;
    x = q | (x - q * 10) << 8;
    x |= 0x3030303030303030U; // '0' in every byte
    std::memcpy(d, &x, sizeof x);
}

// 10^14 <= c < 10^15 as 16 digits, the first of them 0.
void ecrisChiffres(std::uint64_t c, char* d)
{
    constexpr std::uint64_t huitChiffres = 100000000;
    ecrisHuit(static_cast<std::uint32_t>(c / huitChiffres), d);
    ecrisHuit(static_cast<std::uint32_t>(c % huitChiffres), d + 8);
}

// "00" to "99".
constexpr auto paires = [] {
    std::array<char, 200> p{};
    for (std::size_t i = 0; i != 100; ++i) {
        p[2 * i] = static_cast<char>('0' + i / 10);
        p[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return p;
}();

} // namespace

std::string nombreEnTexte(float valeur, std::string_view separateur)
{
    if (valeur == 0) {
        return "0";
    }
    if (std::isnan(valeur)) {
        return "NAN";
    }
    if (std::isinf(valeur)) {
        return valeur < 0 ? "-INF" : "INF";
    }
    const Chiffres arrondi = chiffres(valeur);
    const int E = arrondi.E;
    // The digits, then zeros: any piece of them may be copied 16 bytes at a time.
    std::array<char, 48> zeroEtChiffres; // NOLINT(cppcoreguidelines-pro-type-member-init): all written next
    ecrisChiffres(arrondi.c, zeroEtChiffres.data());
    const char* const d = zeroEtChiffres.data() + 1;
    std::fill(zeroEtChiffres.begin() + 1 + chiffresAffiches, zeroEtChiffres.end(), '0');
    // The trailing zeros from the last digit's byte down: d[0] is not zero.
    std::uint64_t premiers = 0;
    std::uint64_t derniers = 0;
    std::memcpy(&premiers, zeroEtChiffres.data(), sizeof premiers);
    std::memcpy(&derniers, zeroEtChiffres.data() + sizeof premiers, sizeof derniers);
    constexpr std::uint64_t zeros = 0x3030303030303030U;
    const int zerosFinaux = derniers != zeros ? std::countl_zero(derniers ^ zeros) / 8
                                              : 8 + std::countl_zero(premiers ^ zeros) / 8;
    const int n = chiffresAffiches - zerosFinaux;

    // The text, with a one-byte separator in place (a stand-in for a longer one), written
    // 16 bytes at a time past its end and with as few branches as the layouts allow: random
    // values would mispredict them.
    const bool separateurCourt = separateur.size() == 1;
    const char unSeparateur = separateurCourt ? separateur[0] : '.';
    std::array<char, 64> tampon; // NOLINT(cppcoreguidelines-pro-type-member-init): read only up to p
    char* p = tampon.data();
    *p = '-';
    p += std::signbit(valeur) ? 1 : 0;
    char* place = nullptr;
    const auto copie = [](const char* source, char* destination) { std::copy_n(source, 16, destination); };
    if (E > 0 && E <= chiffresAffiches) {
        copie(d, p); // zeros past the significant digits
        place = n > E ? p + E : nullptr;
        p[E] = unSeparateur;
        copie(d + E, p + E + 1);
        p += n > E ? n + 1 : E;
    } else if (E <= 0 && E >= -3) {
        p[0] = '0';
        place = p + 1;
        p[1] = unSeparateur;
        copie(d + chiffresAffiches, p + 2);
        copie(d, p + 2 - E);
        p += 2 - E + n;
    } else {
        p[0] = d[0];
        place = n > 1 ? p + 1 : nullptr;
        p[1] = unSeparateur;
        copie(d + 1, p + 2);
        p += n > 1 ? n + 1 : 1;
        p[0] = 'E';
        p[1] = '-';
        p += E < 1 ? 2 : 1;
        const auto exposant = static_cast<std::size_t>(std::abs(E - 1)); // at most 45
        const std::size_t unChiffre = exposant < 10 ? 1 : 0;
        p[0] = paires[2 * exposant + unChiffre];
        p[1] = paires[2 * exposant + 1];
        p += 2 - unChiffre;
    }
    if (place == nullptr || separateurCourt) {
        return {tampon.data(), p};
    }
    std::string texte(tampon.data(), place);
    texte += separateur;
    texte.append(place + 1, p);
    return texte;
}
