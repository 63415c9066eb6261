// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The successive Euclidean divisions that lead the pupil to the PGCD, one row at a time:
// dividend = divisor x quotient + remainder.

#include <array>
#include <cstdint>
#include <string>

// The number of division rows on screen.
inline constexpr int nombreLignes = 10;

// The four texts of one row: dividend, divisor, quotient, remainder.
using Ligne = std::array<std::string, 4>;

enum Verdict : std::uint8_t {
    ligneJuste = 1, // all right, the remainder is not zero: another division follows
    pgcdTrouve = 2, // all right, the remainder is zero: the divisor is the PGCD
    ligneFausse = 3 // a text is empty or differs from the expected value
};

// What follows a submitted row.
struct Consequence {
    enum Genre : std::uint8_t {
        ligneSuivante,   // show the next row
        divisionsFinies, // the divisions end at this row; exercice.diviseur is the PGCD
        message          // show texte
    };
    Genre genre;
    std::string texte; // empty unless genre is message

    bool operator==(const Consequence&) const = default;
};

std::int32_t maxi(std::int32_t a, std::int32_t b);
std::int32_t mini(std::int32_t a, std::int32_t b);

// The first division of the exercise: the larger of N and D divided by the smaller.
void premiereDivision();

// The next Euclidean step. Once the remainder is zero there is none, and nothing changes.
void divisionSuivante();

// Compares the texts, exactly, with the expected values of the current division.
Verdict verifieLigne(const Ligne& textes);

// Judges row i (1 to nombreLignes) and moves on to the next division when it is right.
Consequence traiteLigne(int i, const Ligne& textes);
