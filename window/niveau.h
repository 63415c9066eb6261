// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The level of the drawn fractions as a teacher gives it: the school's setting, and the end of the line that refuses
// a level.

#include "niveaux.h"

#include <QString>

// The end of the line that refuses a level: the accepted ones, and the level taken instead.
QString suiteRefusNiveau();

// The school's level (niveau=facile in its settings), else the full one. The pupil's settings are never read: a
// pupil does not lower their own level. A value that is not a level counts as the full level, and plainte receives a
// line saying so.
Niveau niveauEcole(QString* plainte = nullptr);
