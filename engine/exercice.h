// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The current exercise: a fraction N/D made reducible by a known common factor, and the
// expected values of the Euclidean division the pupil is writing. Drawing a new exercise.

#include <cstdint>

struct Exercice {
    std::uint8_t facteur = 0;      // common factor k, 2 to 201
    std::uint8_t numReduit = 0;    // numerator p of the irreducible fraction, 2 to 98
    std::uint8_t denReduit = 0;    // denominator q of the irreducible fraction, 2 to 98
    std::int32_t numerateur = 0;   // shown numerator N = k × p
    std::int32_t denominateur = 0; // shown denominator D = k × q
    std::int32_t dividende = 0;    // expected dividend of the current division row
    std::int32_t diviseur = 0;     // expected divisor; the PGCD once the divisions are finished
    std::int32_t quotient = 0;     // expected quotient of the current division row
    std::int32_t reste = 0;        // expected remainder of the current division row

    bool operator==(const Exercice&) const = default;
};

// The one exercise of the program, all zero until the first draw.
extern Exercice exercice;

// Seeds the random generator behind every draw: from the clock in the program, fixed in tests.
void semeHasard(std::uint32_t graine);

// A uniformly drawn integer in [2, n + 1].
// Precondition: 1 <= n <= 254 (n = 0 leaves nothing to draw from, n = 255 would give 256);
// checked by an assertion in debug builds.
std::uint8_t tirage(std::uint8_t n);

// Greatest common divisor by recursive remainder. Precondition: b is not zero (asserted).
std::uint8_t pgcd(std::uint8_t a, std::uint8_t b);

// Draws a new exercise: the factor once, then coprime reduced terms, then N and D.
// The expected division values are left as they were.
void nouvelleFraction();
