// SPDX-License-Identifier: GPL-3.0-or-later
#include "exercice.h"

#include <cassert>
#include <random>

Exercice exercice; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the one exercise of the run

namespace {

std::mt19937& generateur()
{
    static std::mt19937 moteur;
    return moteur;
}

} // namespace

void semeHasard(std::uint32_t graine)
{
    generateur().seed(graine);
}

std::uint8_t tirage(std::uint8_t n)
{
    assert(n >= 1 && n <= 254);
    std::uniform_int_distribution<int> loi(2, n + 1);
    return static_cast<std::uint8_t>(loi(generateur()));
}

// NOLINTNEXTLINE(misc-no-recursion): recursive remainder, a few steps deep on 8-bit values
std::uint8_t pgcd(std::uint8_t a, std::uint8_t b)
{
    assert(b != 0);
    const auto r = static_cast<std::uint8_t>(a % b);
    return r == 0 ? b : pgcd(b, r);
}

void nouvelleFraction()
{
    exercice.facteur = tirage(200);
    do {
        // Both terms are drawn again, the numerator first, until they are coprime.
        exercice.numReduit = tirage(97);
        exercice.denReduit = tirage(97);
    } while (pgcd(exercice.numReduit, exercice.denReduit) != 1);
    exercice.numerateur = std::int32_t{exercice.facteur} * exercice.numReduit;
    exercice.denominateur = std::int32_t{exercice.facteur} * exercice.denReduit;
}
