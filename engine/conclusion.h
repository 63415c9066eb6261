// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The conclusion of an exercise: the PGCD, the numerator and the denominator written with it,
// and the irreducible fraction. The checks read the exercise and never change it.

#include <string>

// The one message answering the five conclusion texts, "Bravo !" when all are right.
std::string verifieConclusion(const std::string& t1, const std::string& t2, const std::string& t3,
                              const std::string& t4, const std::string& t5);

// True when the numerator and the denominator are both written as products with the PGCD
// (either order in each), or both as divisions by it.
bool verifieDecomposition(const std::string& t2, const std::string& t3);
