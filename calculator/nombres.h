// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculator's numbers: reading and writing texts in the user's decimal separator, and
// single-precision arithmetic. Plain C++ so that it can be checked by tables and fuzzed.

#include "faute.h"

#include <cstdint>
#include <string>
#include <string_view>

// A fault of the calculator; message() is the whole message, without the full stop the fault box adds.
class FauteCalcul : public Faute {
public:
    using Faute::Faute;
};

// The whole text read as a decimal number rounded once to the nearest float (ties to even).
// texte is UTF-8; separateur is the decimal separator, one UTF-8 character.
// Throws FauteCalcul: "'<texte>' is not a valid floating point value" or "Floating point overflow".
float texteEnNombre(std::string_view texte, std::string_view separateur);

// The text of a result: 15 significant digits, fixed or scientific notation, "0" for both zeros.
std::string nombreEnTexte(float valeur, std::string_view separateur);

// The operator codes of the calculator.
enum : std::uint8_t { aucuneOperation = 0, division = 1, soustraction = 2, multiplication = 3 };

// operande (op) valeur in single precision; any other operation code gives valeur unchanged.
// Throws FauteCalcul: "Floating point division by zero", "Invalid floating point operation",
// "Floating point overflow".
float calcule(std::uint8_t operation, float operande, float valeur);
