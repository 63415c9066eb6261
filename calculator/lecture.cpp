// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the entry field: our own grammar, checked in one pass, then one rounding to the nearest
// float, straight from the decimal digits.

#include "nombres.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int exposantMaximal = 4999;

// The calculator reads through the 80-bit extended format: a number that overflows it is no
// number at all, one that only overflows single precision is an overflow. Its values end at
// (2 - 2^-63) × 2^16383, and what rounds beyond it starts at the halfway point 2^16384 - 2^16319,
// an integer of 4933 digits: 0.1189... × 10^4933. Counted here rather than left to long double,
// which is that format on x86 only.
constexpr std::int64_t plafondEtendu = 4933;
constexpr std::int64_t plafondFloat = std::numeric_limits<float>::max_exponent10 + 1; // 0.340 × 10^39
// Below 10^-46, under half the smallest subnormal (0.70 × 10^-45): the value rounds to zero.
constexpr std::int64_t plancherFloat = -45;

// Every halfway point between two floats, and between two extended values of the order of
// 10^4933, has fewer significant digits than this; so the digits beyond it only matter through
// one non-zero digit put in their place.
constexpr std::size_t chiffresDecisifs = 5000;

// The decimal digits of 2^16384 - 2^16319, worked out once in base 10^9.
const std::string& milieuEtendu()
{
    static const std::string chiffres = [] {
        constexpr std::uint64_t base = 1'000'000'000;
        std::vector<std::uint64_t> a{1}; // little-endian
        const auto double_ = [&a](int fois) {
            std::uint64_t retenue = 0;
            for (std::uint64_t& m : a) {
                const std::uint64_t v = (m << fois) + retenue;
                m = v % base;
                retenue = v / base;
            }
            if (retenue != 0) {
                a.push_back(retenue);
            }
        };
        for (int reste = 16319; reste > 0; reste -= 29) {
            double_(std::min(reste, 29));
        }
        const std::vector<std::uint64_t> petit = a; // 2^16319
        double_(29);
        double_(29);
        double_(7); // 2^16384
        std::uint64_t emprunt = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::uint64_t retire = (i < petit.size() ? petit[i] : 0) + emprunt;
            emprunt = a[i] < retire ? 1 : 0;
            a[i] = a[i] + emprunt * base - retire;
        }
        std::string texte = std::to_string(a.back());
        for (auto m = a.rbegin() + 1; m != a.rend(); ++m) {
            const std::string bloc = std::to_string(*m);
            texte += std::string(9 - bloc.size(), '0') + bloc;
        }
        return texte;
    }();
    return chiffres;
}

// Whether 0.d1d2... × 10^4933, from its significant digits (d1 and the last one not zero), reaches
// the halfway point beyond the extended format's largest value, so rounding to it overflows (a tie
// goes to the even side, which is beyond).
bool depasseEtendu(std::string_view tete, std::string_view queue)
{
    const std::string& milieu = milieuEtendu();
    std::size_t i = 0;
    for (const std::string_view partie : {tete, queue}) {
        for (const char c : partie) {
            if (i == milieu.size()) {
                return true; // equal up to its last digit, and more non-zero digits after
            }
            if (c != milieu[i]) {
                return c > milieu[i];
            }
            ++i;
        }
    }
    // Every digit given is the halfway point's; it has more, and its last one is not zero.
    return i == milieu.size();
}

// A text that follows the grammar.
struct NombreLu {
    bool negatif = false;
    std::string_view entiers;   // the digits before the separator
    std::string_view decimales; // the digits after it
    int exposant = 0;
};

bool estChiffre(char c)
{
    return c >= '0' && c <= '9';
}

void passeBlancs(std::string_view texte, std::size_t& position)
{
    while (position < texte.size() && texte[position] == ' ') {
        ++position;
    }
}

std::string_view lisChiffres(std::string_view texte, std::size_t& position)
{
    const std::size_t debut = position;
    while (position < texte.size() && estChiffre(texte[position])) {
        ++position;
    }
    return texte.substr(debut, position - debut);
}

// A sign, if one stands at position; true for a minus.
bool lisSigne(std::string_view texte, std::size_t& position)
{
    if (position < texte.size() && (texte[position] == '+' || texte[position] == '-')) {
        return texte[position++] == '-';
    }
    return false;
}

std::optional<NombreLu> analyse(std::string_view texte, std::string_view separateur)
{
    NombreLu lu;
    std::size_t position = 0;
    passeBlancs(texte, position);
    lu.negatif = lisSigne(texte, position);
    lu.entiers = lisChiffres(texte, position);
    if (!separateur.empty() && texte.substr(position).starts_with(separateur)) {
        position += separateur.size();
        lu.decimales = lisChiffres(texte, position);
    } else if (lu.entiers.empty()) {
        return std::nullopt;
    }
    if (position < texte.size() && (texte[position] == 'E' || texte[position] == 'e')) {
        ++position;
        const bool negatif = lisSigne(texte, position);
        int grandeur = 0;
        for (const char c : lisChiffres(texte, position)) {
            grandeur = grandeur * 10 + (c - '0');
            if (grandeur > exposantMaximal) {
                return std::nullopt;
            }
        }
        lu.exposant = negatif ? -grandeur : grandeur;
    }
    passeBlancs(texte, position);
    if (position != texte.size()) {
        return std::nullopt;
    }
    return lu;
}

FauteCalcul pasUnNombre(std::string_view texte)
{
    return FauteCalcul("'" + std::string(texte) + "' is not a valid floating point value");
}

FauteCalcul depassement()
{
    return FauteCalcul("Floating point overflow");
}

std::string_view sansZerosFinaux(std::string_view chiffres)
{
    return chiffres.substr(0, chiffres.find_last_not_of('0') + 1); // npos + 1 == 0
}

// The nearest float to digits "e" exponent, whose value is 0.d1d2... × 10^E (E serves from_chars alone).
float versFloat(const std::string& normal, [[maybe_unused]] std::int64_t E)
{
#if defined(__cpp_lib_to_chars)
    float valeur = 0;
    if (std::from_chars(normal.data(), normal.data() + normal.size(), valeur).ec == std::errc::result_out_of_range) {
        // Left unset by from_chars: either beyond the largest float or rounded to zero.
        if (E > 0) {
            throw depassement();
        }
        valeur = 0;
    }
    return valeur;
#else
    // The browser's standard library has no floating-point from_chars yet; its C library (musl) rounds as
    // exactly. MinGW's strtof does not (a subnormal came back as the smallest normal), hence from_chars first.
    // The text has no separator, so the locale has nothing to read.
    const float valeur = std::strtof(normal.c_str(), nullptr);
    if (std::isinf(valeur)) {
        throw depassement();
    }
    return valeur;
#endif
}

// The magnitude of the number, rounded once to the nearest float.
float arrondi(const NombreLu& lu, std::string_view texte)
{
    // The significant digits, d1 not zero, and E with the value = 0.d1d2... × 10^E.
    std::string_view tete = lu.entiers.substr(std::min(lu.entiers.find_first_not_of('0'), lu.entiers.size()));
    std::string_view queue = lu.decimales;
    std::int64_t E = lu.exposant + static_cast<std::int64_t>(tete.size());
    if (tete.empty()) {
        const std::size_t zeros = std::min(queue.find_first_not_of('0'), queue.size());
        queue.remove_prefix(zeros);
        E -= static_cast<std::int64_t>(zeros);
    }
    queue = sansZerosFinaux(queue);
    if (queue.empty()) {
        tete = sansZerosFinaux(tete);
    }
    const std::size_t nombreDeChiffres = tete.size() + queue.size();
    if (nombreDeChiffres == 0 || E < plancherFloat) {
        return 0.0F;
    }
    if (E > plafondEtendu) {
        throw pasUnNombre(texte);
    }
    if (E == plafondEtendu) {
        if (depasseEtendu(tete, queue)) {
            throw pasUnNombre(texte);
        }
        throw depassement();
    }
    if (E > plafondFloat) {
        throw depassement();
    }

    // The same value as an integer times a power of ten, no separator, so no locale involved.
    std::string normal;
    normal.reserve(std::min(nombreDeChiffres, chiffresDecisifs + 1) + 8);
    normal += tete.substr(0, chiffresDecisifs);
    normal += queue.substr(0, chiffresDecisifs - normal.size());
    if (nombreDeChiffres > chiffresDecisifs) {
        normal += '1';
    }
    const auto exposantEntier = E - static_cast<std::int64_t>(normal.size());
    normal += 'e';
    normal += std::to_string(exposantEntier);

    return versFloat(normal, E);
}

} // namespace

float texteEnNombre(std::string_view texte, std::string_view separateur)
{
    const std::optional<NombreLu> lu = analyse(texte, separateur);
    if (!lu) {
        throw pasUnNombre(texte);
    }
    const float grandeur = arrondi(*lu, texte);
    return lu->negatif ? -grandeur : grandeur;
}
