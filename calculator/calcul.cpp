// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's single-precision arithmetic and its faults.

#include "nombres.h"

#include <cmath>

namespace {

// Halfway between the largest float and 2^128: from here on the rounding to single precision
// (ties to even) goes to infinity.
constexpr double seuilDepassement = 0x1.ffffffp127;

constexpr const char* operationInvalide = "Invalid floating point operation";

} // namespace

float calcule(std::uint8_t operation, float operande, float valeur)
{
    // In double the one operation is exact enough that rounding its result to single precision
    // gives exactly the single-precision result.
    double exact = 0;
    switch (operation) {
    case division:
        if (valeur == 0) {
            // 0 : 0 has no value at all; any other number : 0 is infinite.
            throw FauteCalcul(operande == 0 || std::isnan(operande) ? operationInvalide
                                                                    : "Floating point division by zero");
        }
        exact = static_cast<double>(operande) / valeur;
        break;
    case soustraction:
        exact = static_cast<double>(operande) - valeur;
        break;
    case multiplication:
        exact = static_cast<double>(operande) * valeur;
        break;
    default:
        return valeur;
    }
    if (std::isnan(exact)) {
        throw FauteCalcul(operationInvalide);
    }
    if (std::fabs(exact) >= seuilDepassement) {
        throw FauteCalcul("Floating point overflow");
    }
    return static_cast<float>(exact);
}
