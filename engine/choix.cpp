// SPDX-License-Identifier: GPL-3.0-or-later
#include "choix.h"

#include "niveaux.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <utility>

namespace {

// Turns the text of a chosen fraction into an Examen, and an Examen into its French explanation.
// examineFraction judges the characters first, then the written terms, then their arithmetic, and
// stops at the first refusal; later tests rely on the earlier ones having passed. raisonRefus
// works its figures out again from the terms kept in the Examen. Both use the limits of the full
// level, so an accepted fraction stays within what a draw can give.
constexpr Bornes bornes = bornesDuNiveau(niveauComplet);
constexpr std::int32_t termeMax = bornes.facteurMax * bornes.reduitMax;

bool contientBlanc(std::string_view texte)
{
    // French writes 4 459 with a no-break space, which a teacher may have copied from a document.
    return texte.find_first_of(" \t\n\r\v\f") != std::string_view::npos
           || texte.find("\xC2\xA0") != std::string_view::npos || texte.find("\xE2\x80\xAF") != std::string_view::npos;
}

bool estNombre(std::string_view terme)
{
    return !terme.empty() && std::ranges::all_of(terme, [](char c) { return c >= '0' && c <= '9'; });
}

// Counts Euclid's divisions, larger term by smaller, until one leaves no remainder: 12 and 8 give
// 12 % 8 = 4, then 8 % 4 = 0, so 2. Neither argument may be 0.
int nombreDivisions(std::int32_t a, std::int32_t b)
{
    std::int32_t dividende = std::max(a, b);
    std::int32_t diviseur = std::min(a, b);
    int divisions = 1;
    while (dividende % diviseur != 0) {
        // The new remainder is computed before exchange overwrites diviseur, whose old value
        // becomes the dividend.
        dividende = std::exchange(diviseur, dividende % diviseur);
        ++divisions;
    }
    return divisions;
}

Examen refuse(Refus refus, std::int32_t numerateur = 0, std::int32_t denominateur = 0)
{
    return {refus, numerateur, denominateur, {}};
}

} // namespace

Examen examineFraction(std::string_view texte)
{
    if (contientBlanc(texte)) {
        return refuse(avecBlanc);
    }
    if (texte.find_first_of("+-") != std::string_view::npos) {
        return refuse(avecSigne);
    }
    const auto barre = texte.find('/');
    if (barre == std::string_view::npos) {
        return refuse(pasUneFraction);
    }
    // A second "/" is not a digit of the denominator.
    const std::array<std::string_view, 2> termes{texte.substr(0, barre), texte.substr(barre + 1)};
    // An empty term fails here too, as in "3/", so the tests below may read a first character.
    if (!std::ranges::all_of(termes, estNombre)) {
        return refuse(pasUneFraction);
    }
    // Tested before leading zeros, so "00" counts as a zero term and "07" as a leading zero.
    if (std::ranges::any_of(termes, [](std::string_view t) { return t.find_first_not_of('0') == t.npos; })) {
        return refuse(termeNul);
    }
    if (std::ranges::any_of(termes, [](std::string_view t) { return t.front() == '0'; })) {
        return refuse(zeroEnTete);
    }
    std::array<std::int32_t, 2> valeurs{};
    for (std::size_t i = 0; i < termes.size(); ++i) {
        const auto [fin, erreur] = std::from_chars(termes[i].data(), termes[i].data() + termes[i].size(), valeurs[i]);
        // from_chars reports a number too long for 32 bits as an error, so a run of digits of any
        // length is refused here.
        if (erreur != std::errc{} || valeurs[i] > termeMax) {
            return refuse(termeTropGrand);
        }
    }
    const auto [n, d] = valeurs;
    const std::int32_t k = std::gcd(n, d);
    if (k == 1) {
        return refuse(fractionIrreductible, n, d);
    }
    // Neither term is 0 here, so both remainders are defined. Passing also means that n / k and d
    // / k are at least 2.
    if (n % d == 0 || d % n == 0) {
        return refuse(termeDiviseur, n, d);
    }
    if (nombreDivisions(n, d) > divisionsMax) {
        return refuse(tropDeDivisions, n, d);
    }
    if (k > bornes.facteurMax) {
        return refuse(facteurTropGrand, n, d);
    }
    if (std::max(n, d) / k > bornes.reduitMax) {
        return refuse(reduitTropGrand, n, d);
    }
    // The bounds just checked, 201 for k and 98 for the reduced terms, let the three values fit in
    // 8 bits.
    return {fractionAcceptee,
            n,
            d,
            {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(n / k), static_cast<std::uint8_t>(d / k)}};
}

// The refusals whose message is worked out from the terms carry both of them, non-zero, as
// nombreDivisions and the divisions by the PGCD need.
std::string raisonRefus(const Examen& examen)
{
    const std::int32_t n = examen.numerateur;
    const std::int32_t d = examen.denominateur;
    const auto texte = [](std::int32_t nombre) { return std::to_string(nombre); };
    switch (examen.refus) {
    case fractionAcceptee:
        return {};
    case avecBlanc:
        return "un nombre s'écrit sans blanc ni espace";
    case avecSigne:
        return "un nombre s'écrit sans signe";
    case pasUneFraction:
        return "ce n'est pas une fraction N/D de deux nombres entiers";
    case termeNul:
        return "un terme nul ne fait pas d'exercice";
    case zeroEnTete:
        return "un nombre s'écrit sans zéro en tête";
    case termeTropGrand:
        return "un terme dépasse " + texte(termeMax) + " (" + texte(bornes.facteurMax) + " × " + texte(bornes.reduitMax)
               + ")";
    case fractionIrreductible:
        return "elle est déjà irréductible";
    case termeDiviseur:
        return texte(std::min(n, d)) + " divise " + texte(std::max(n, d))
               + " : une seule division, il en faut 2 au moins";
    case tropDeDivisions:
        return "elle demande " + texte(nombreDivisions(n, d)) + " divisions, " + texte(divisionsMax) + " au plus";
    case facteurTropGrand:
        return "son PGCD, " + texte(std::gcd(n, d)) + ", dépasse " + texte(bornes.facteurMax);
    case reduitTropGrand:
        return "elle se simplifie en " + texte(n / std::gcd(n, d)) + "/" + texte(d / std::gcd(n, d))
               + ", et un terme réduit dépasse " + texte(bornes.reduitMax);
    }
    return {};
}
