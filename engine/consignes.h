// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What "Nouvelle consigne" gives: the teacher's chosen fractions in turn, then fractions drawn at the teacher's level.

#include "choix.h"
#include "niveaux.h"

#include <vector>

// The teacher's choices for the run. Until they are made: the full level and no chosen fraction, so that every
// exercise is drawn by nouvelleFraction.
void choisitConsignes(Niveau niveau, std::vector<Fraction> fractions);

// The next exercise: the next chosen fraction not yet given, else one drawn at the chosen level. The expected division
// values are left as they were, as by a draw.
void consigneSuivante();
