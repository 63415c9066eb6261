// SPDX-License-Identifier: GPL-3.0-or-later
// How long the calculator's reading takes at its worst: a number of a million characters read,
// accepted or refused. Each should stay well under 50 ms.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>

#include "nombres.h"

namespace {

using Horloge = std::chrono::steady_clock;

// The best of a few runs, in milliseconds, by the wall clock and in processor time (which a
// busy machine does not inflate as much).
struct Mesure {
    double murale = 1e300;
    double processeur = 1e300;
};

template <typename Travail>
Mesure mesure(Travail travail)
{
    Mesure meilleure;
    for (int i = 0; i < 5; ++i) {
        const auto debut = Horloge::now();
        const std::clock_t debutProcesseur = std::clock();
        travail();
        const double processeur = 1000.0 * static_cast<double>(std::clock() - debutProcesseur) / CLOCKS_PER_SEC;
        meilleure.murale =
            std::min(meilleure.murale, std::chrono::duration<double, std::milli>(Horloge::now() - debut).count());
        meilleure.processeur = std::min(meilleure.processeur, processeur);
    }
    return meilleure;
}

void affiche(const char* quoi, const Mesure& m)
{
    std::printf("%-46s %8.3f ms wall, %8.3f ms processor\n", quoi, m.murale, m.processeur);
}

} // namespace

int main()
{
    constexpr std::size_t million = 1000000;
    std::mt19937 hasard(1);

    // A long mantissa with an exponent: every digit is looked at, 5000 of them are converted.
    const std::string debut = "  -0,";
    const std::string fin = "E+2  ";
    std::string valide = debut;
    while (valide.size() < million - fin.size()) {
        valide += static_cast<char>('0' + hasard() % 10);
    }
    valide += fin;
    float lu = 0;
    affiche("read a valid number of 1000000 characters", mesure([&] { lu = texteEnNombre(valide, ","); }));

    // Refused at its very last character.
    std::string invalide = valide;
    invalide.back() = 'x';
    std::size_t message = 0;
    const Mesure refus = mesure([&] {
        try {
            texteEnNombre(invalide, ",");
        } catch (const FauteCalcul& faute) {
            message = faute.message().size();
        }
    });
    affiche("refuse an invalid text of 1000000 characters", refus);

    std::printf("(read %g; message of %zu characters)\n", static_cast<double>(lu), message);
    return 0;
}
