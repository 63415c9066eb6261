// SPDX-License-Identifier: GPL-3.0-or-later
#include "divisions.h"

#include "exercice.h"
#include "texte.h"

namespace {

// A zero divisor only comes from a record that no fraction was ever drawn into:
// there is nothing to divide, and no division by zero.
void poseDivision(std::int32_t dividende, std::int32_t diviseur)
{
    exercice.dividende = dividende;
    exercice.diviseur = diviseur;
    exercice.quotient = diviseur == 0 ? 0 : dividende / diviseur;
    exercice.reste = diviseur == 0 ? 0 : dividende % diviseur;
}

} // namespace

std::int32_t maxi(std::int32_t a, std::int32_t b)
{
    return a > b ? a : b;
}

std::int32_t mini(std::int32_t a, std::int32_t b)
{
    return a < b ? a : b;
}

void premiereDivision()
{
    poseDivision(maxi(exercice.denominateur, exercice.numerateur), mini(exercice.denominateur, exercice.numerateur));
}

void divisionSuivante()
{
    // After the last division the divisor holds the PGCD, which the conclusion still needs.
    if (exercice.reste != 0) {
        poseDivision(exercice.diviseur, exercice.reste);
    }
}

Verdict verifieLigne(const Ligne& textes)
{
    // A number text is never empty, so an empty field is wrong like any other difference.
    if (textes[0] != texteNombre(exercice.dividende) || textes[1] != texteNombre(exercice.diviseur)
        || textes[2] != texteNombre(exercice.quotient) || textes[3] != texteNombre(exercice.reste)) {
        return ligneFausse;
    }
    return exercice.reste != 0 ? ligneJuste : pgcdTrouve;
}

Consequence traiteLigne(int i, const Ligne& textes)
{
    switch (verifieLigne(textes)) {
    case ligneJuste:
        divisionSuivante();
        if (i >= nombreLignes) {
            return {Consequence::message, "Situation imprevue ! Désolé. Cliquez sur Nouvelle consigne"};
        }
        return {Consequence::ligneSuivante, {}};
    case pgcdTrouve:
        return {Consequence::divisionsFinies, {}};
    case ligneFausse:
        break;
    }
    return {Consequence::message, "Le remplissage n'est pas correct.Recommencez."};
}
