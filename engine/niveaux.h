// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The levels a teacher chooses from: the full range of drawn fractions, and two with smaller numbers and fewer
// divisions for a class that is starting. Every level draws as nouvelleFraction does, within its own bounds, so that
// its fractions keep the invariants of a drawn exercise: reducible by exactly k, neither term dividing the other,
// 2 to 9 divisions.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum Niveau : std::uint8_t {
    niveauFacile = 1, // within the times tables: N and D at most 81, 2 to 4 divisions
    niveauMoyen = 2,  // N and D at most 900, 2 to 6 divisions
    niveauComplet = 3 // nouvelleFraction itself: N and D at most 19,698, 2 to 9 divisions
};

inline constexpr std::array<Niveau, 3> tousLesNiveaux{niveauFacile, niveauMoyen, niveauComplet};

// A level's fractions are (k × p) / (k × q) with k from 2 to facteurMax and p, q coprime from 2 to reduitMax.
struct Bornes {
    int facteurMax;
    int reduitMax;
};

constexpr Bornes bornesDuNiveau(Niveau niveau)
{
    switch (niveau) {
    case niveauFacile:
        return {9, 9};
    case niveauMoyen:
        return {30, 30};
    case niveauComplet:
        break;
    }
    return {201, 98};
}

// The level as a teacher writes it: "facile", "moyen" or "complet".
std::string_view nomNiveau(Niveau niveau);
// The level written exactly so, and nothing for any other text.
std::optional<Niveau> lisNiveau(std::string_view texte);

// Draws a new exercise at that level, leaving the expected division values as they were.
void nouvelleFractionDuNiveau(Niveau niveau);
