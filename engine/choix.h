// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fraction a teacher chooses for the class, checked as the exercise needs it: a chosen fraction has the same bounds
// as a drawn one. N = k × p and D = k × q with k = PGCD(N, D) from 2 to 201 and p, q from 2 to 98, so that neither
// term divides the other and the divisions take 2 to 9 rows.

#include <cstdint>
#include <string>
#include <string_view>

// A fraction the exercise can be made with: (k × p) / (k × q), p and q coprime.
struct Fraction {
    std::uint8_t facteur = 0;
    std::uint8_t numReduit = 0;
    std::uint8_t denReduit = 0;

    bool operator==(const Fraction&) const = default;
};

// What is wrong with a chosen fraction; the first that applies, in this order.
enum Refus : std::uint8_t {
    fractionAcceptee = 0,
    avecBlanc,            // a blank anywhere, the no-break spaces of French numbers included
    avecSigne,            // a + or a -
    pasUneFraction,       // anything but two runs of digits around one "/"
    termeNul,             // a term is 0
    zeroEnTete,           // a term written with a leading zero
    termeTropGrand,       // a term beyond the largest of a drawn exercise, however long
    fractionIrreductible, // PGCD 1
    termeDiviseur,        // a term divides the other: one division would do
    tropDeDivisions,      // more than divisionsMax
    facteurTropGrand,     // the PGCD beyond the drawn factors
    reduitTropGrand       // a reduced term beyond the drawn ones
};

// The most divisions a chosen fraction may take: the most a drawn one takes (55 and 89).
inline constexpr int divisionsMax = 9;

// One chosen fraction checked: the refusal, the two terms once read, and the fraction once accepted.
struct Examen {
    Refus refus = pasUneFraction;
    std::int32_t numerateur = 0;
    std::int32_t denominateur = 0;
    Fraction fraction;
};

// Checks a fraction written N/D, exactly as the exercise shows it: plain digits, no sign, blank or leading zero.
Examen examineFraction(std::string_view texte);

// What is wrong, in French, as the line that refuses the fraction says it; empty for an accepted fraction.
std::string raisonRefus(const Examen& examen);
