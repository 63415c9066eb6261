// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The C library's reading (strtof, correctly rounded in glibc and in MinGW-w64's own) as the reference for ours, and
// what our reading gives, in the same form: the float, or the message of its fault.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "nombres.h"

namespace oracle {

using Issue = std::variant<float, std::string>;

inline std::string pasUnNombre(std::string_view texte)
{
    return "'" + std::string(texte) + "' is not a valid floating point value";
}

// An accepted text in the C library's form: no blanks, a point, and digits before the point and
// after the exponent letter whenever they are there.
inline std::string formeC(std::string_view texte, std::string_view separateur)
{
    const auto debut = std::min(texte.find_first_not_of(' '), texte.size());
    std::string c(texte.substr(debut, texte.find_last_not_of(' ') + 1 - debut));
    if (const auto point = c.find(separateur); point != std::string::npos) {
        c.replace(point, separateur.size(), ".");
    }
    const auto lettre = std::min(c.find_first_of("Ee"), c.size());
    std::string mantisse = c.substr(0, lettre);
    std::string exposant = c.substr(lettre);
    if (mantisse.find_first_of("0123456789") == std::string::npos) {
        mantisse.insert(mantisse.find('.'), "0");
    }
    if (exposant.find_first_of("0123456789") == std::string::npos) {
        exposant.clear();
    }
    return mantisse + exposant;
}

// What reading an accepted text must give, after the C library. It reads in the "C" locale that every program
// starts in: the number tests and the fuzzer never set another (no Qt application object, which would).
inline Issue attendu(std::string_view texte, std::string_view separateur)
{
    const std::string c = formeC(texte, separateur);
    char* fin = nullptr;
    const float f = std::strtof(c.c_str(), &fin);
    if (fin != c.c_str() + c.size()) {
        return "the C library does not read '" + c + "'";
    }
    if (!std::isinf(f)) {
        return f;
    }
    // The calculator reads through the 80-bit extended format.
    if (std::isinf(std::strtold(c.c_str(), nullptr))) {
        return pasUnNombre(texte);
    }
    return std::string("Floating point overflow");
}

inline Issue lecture(std::string_view texte, std::string_view separateur)
{
    try {
        return texteEnNombre(texte, separateur);
    } catch (const FauteCalcul& faute) {
        return faute.message();
    }
}

// Floats compare bit for bit, so that -0 differs from +0.
inline bool memeIssue(const Issue& a, const Issue& b)
{
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* f = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

inline std::string enClair(const Issue& issue)
{
    if (const float* f = std::get_if<float>(&issue)) {
        char tampon[64];
        std::snprintf(tampon, sizeof tampon, "%a", static_cast<double>(*f));
        return tampon;
    }
    return std::get<std::string>(issue);
}

} // namespace oracle
