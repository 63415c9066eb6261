// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a result as the calculator shows it: 15 significant digits, fixed or scientific.

#include "nombres.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr int chiffresIntermediaires = 18; // the first rounding, to nearest
constexpr int chiffresAffiches = 15;       // then up from a 16th digit of 5, down otherwise

} // namespace

std::string nombreEnTexte(float valeur, std::string_view separateur)
{
    if (valeur == 0.0F)
        return "0";
    // "d.ddddddddddddddddde±xx": 18 significant digits of the exact value, correctly rounded.
    std::array<char, 32> tampon{};
    std::to_chars(tampon.begin(), tampon.end(), std::fabs(static_cast<double>(valeur)), std::chars_format::scientific,
                  chiffresIntermediaires - 1);
    std::string chiffres(1, tampon[0]);
    chiffres.append(&tampon[2], &tampon[1 + chiffresIntermediaires]);
    // The value is 0.d1d2... × 10^E.
    int E = std::atoi(&tampon[2 + chiffresIntermediaires]) + 1;

    const bool versLeHaut = chiffres[chiffresAffiches] >= '5';
    chiffres.resize(chiffresAffiches);
    if (versLeHaut) {
        auto i = chiffres.size();
        while (i > 0 && chiffres[i - 1] == '9')
            chiffres[--i] = '0';
        if (i == 0) {
            chiffres.insert(chiffres.begin(), '1');
            chiffres.pop_back();
            ++E;
        } else {
            ++chiffres[i - 1];
        }
    }
    chiffres.erase(chiffres.find_last_not_of('0') + 1);
    const auto n = static_cast<int>(chiffres.size());

    std::string texte = valeur < 0 ? "-" : "";
    if (E > 0 && E <= chiffresAffiches) {
        texte += chiffres.substr(0, static_cast<std::size_t>(std::min(E, n)));
        texte.append(static_cast<std::size_t>(std::max(E - n, 0)), '0');
        if (n > E)
            texte.append(separateur).append(chiffres, static_cast<std::size_t>(E));
    } else if (E <= 0 && E >= -3) {
        texte.append("0").append(separateur).append(static_cast<std::size_t>(-E), '0').append(chiffres);
    } else {
        texte += chiffres[0];
        if (n > 1)
            texte.append(separateur).append(chiffres, 1);
        texte += 'E';
        texte += std::to_string(E - 1);
    }
    return texte;
}
