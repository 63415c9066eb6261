// SPDX-License-Identifier: GPL-3.0-or-later
#include "consignes.h"

#include "exercice.h"

#include <cstddef>
#include <utility>

namespace {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the teacher's choices, kept for the whole run
Niveau niveauChoisi = niveauComplet;
std::vector<Fraction> fractionsChoisies;
// Index of the next fraction to give, from 0 up to the size of the list, where it stays once all
// are given.
std::size_t prochaine = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

} // namespace

void choisitConsignes(Niveau niveau, std::vector<Fraction> fractions)
{
    niveauChoisi = niveau;
    fractionsChoisies = std::move(fractions);
    // The new list starts from its first fraction; an index kept from a longer list could lie past
    // the end and miss the equality test in consigneSuivante.
    prochaine = 0;
}

void consigneSuivante()
{
    if (prochaine == fractionsChoisies.size()) {
        nouvelleFractionDuNiveau(niveauChoisi);
        return;
    }
    const Fraction& fraction = fractionsChoisies[prochaine++];
    exercice.facteur = fraction.facteur;
    exercice.numReduit = fraction.numReduit;
    exercice.denReduit = fraction.denReduit;
    // N and D are rebuilt from the factor: {2, 2, 3} gives 4/6.
    exercice.numerateur = std::int32_t{fraction.facteur} * fraction.numReduit;
    exercice.denominateur = std::int32_t{fraction.facteur} * fraction.denReduit;
}
