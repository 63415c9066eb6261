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

Chiffres chiffres(float valeur)
{
    const auto bits = std::bit_cast<std::uint32_t>(std::fabs(valeur));
    const std::uint32_t champExposant = bits >> 23;
    const std::uint32_t m = champExposant == 0 ? bits : (bits & 0x7fffffU) | 0x800000U;
    const int e = champExposant == 0 ? -149 : static_cast<int>(champExposant) - 150;
    const int log2 = e + std::bit_width(m) - 1;
    // floor(log2 × log10(2)) + 1: E itself, or one less.
    int E = ((log2 * 78913) >> 18) + 1;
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

// The eight digits of v < 10^8, all at once in the eight bytes of a 64-bit word: split into
// two numbers of four digits, each of those into two of two, each of those into two digits; the
// divisions by 100 and by 10 are multiplications exact over these ranges.
void ecrisHuit(std::uint32_t v, char* d)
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
    std::array<char, 48> zeroEtChiffres{};
    ecrisChiffres(arrondi.c, zeroEtChiffres.data());
    const char* const d = zeroEtChiffres.data() + 1;
    std::fill(zeroEtChiffres.begin() + 1 + chiffresAffiches, zeroEtChiffres.end(), '0');
    auto n = static_cast<int>(chiffresAffiches);
    while (d[n - 1] == '0') { // d[0] is not zero
        --n;
    }

    // The text with a one-byte stand-in for the separator, and room to spare past its end.
    std::array<char, 48> tampon{};
    char* p = tampon.data();
    char* place = nullptr;
    const auto separe = [&p, &place] {
        place = p++;
    };
    const auto copie = [&p](const char* source, int longueur) {
        std::copy_n(source, 16, p);
        p += longueur;
    };
    if (valeur < 0) {
        *p++ = '-';
    }
    if (E > 0 && E <= chiffresAffiches) {
        copie(d, E); // zeros past the significant digits
        if (n > E) {
            separe();
            copie(d + E, n - E);
        }
    } else if (E <= 0 && E >= -3) {
        *p++ = '0';
        separe();
        copie(d + chiffresAffiches, -E);
        copie(d, n);
    } else {
        *p++ = d[0];
        if (n > 1) {
            separe();
            copie(d + 1, n - 1);
        }
        *p++ = 'E';
        if (E < 1) {
            *p++ = '-';
        }
        const int exposant = std::abs(E - 1); // at most 45
        if (exposant >= 10) {
            *p++ = static_cast<char>('0' + exposant / 10);
        }
        *p++ = static_cast<char>('0' + exposant % 10);
    }
    if (place == nullptr) {
        return {tampon.data(), p};
    }
    if (separateur.size() == 1) {
        *place = separateur[0];
        return {tampon.data(), p};
    }
    std::string texte(tampon.data(), place);
    texte += separateur;
    texte.append(place + 1, p);
    return texte;
}
