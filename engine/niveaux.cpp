// SPDX-License-Identifier: GPL-3.0-or-later
#include "niveaux.h"

#include "exercice.h"

std::string_view nomNiveau(Niveau niveau)
{
    switch (niveau) {
    case niveauFacile:
        return "facile";
    case niveauMoyen:
        return "moyen";
    case niveauComplet:
        break;
    }
    return "complet";
}

std::optional<Niveau> lisNiveau(std::string_view texte)
{
    for (const Niveau niveau : tousLesNiveaux) {
        if (texte == nomNiveau(niveau)) {
            return niveau;
        }
    }
    return std::nullopt;
}

void nouvelleFractionDuNiveau(Niveau niveau)
{
    // The full level is the program's own draw, so that it gives exactly the same exercises for the same random
    // numbers; the others draw the same way within smaller bounds.
    if (niveau == niveauComplet) {
        nouvelleFraction();
        return;
    }
    const Bornes bornes = bornesDuNiveau(niveau);
    exercice.facteur = tirage(static_cast<std::uint8_t>(bornes.facteurMax - 1));
    do {
        exercice.numReduit = tirage(static_cast<std::uint8_t>(bornes.reduitMax - 1));
        exercice.denReduit = tirage(static_cast<std::uint8_t>(bornes.reduitMax - 1));
    } while (pgcd(exercice.numReduit, exercice.denReduit) != 1);
    exercice.numerateur = std::int32_t{exercice.facteur} * exercice.numReduit;
    exercice.denominateur = std::int32_t{exercice.facteur} * exercice.denReduit;
}
