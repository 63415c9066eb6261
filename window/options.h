// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line: nombrillon [--zoom TAILLE] [--niveau NIVEAU] [--fractions LISTE] [--help].

#include "choix.h"
#include "niveaux.h"
#include "zoom.h"

#include <QStringList>

#include <vector>

// The help, in French.
QString texteAide();

// Whether the command line asks for the help; read before the application object exists, so that
// the help is printed even without a graphical screen.
bool demandeAide(int argc, const char* const* argv);

// What a run starts with.
struct Depart {
    Zoom zoom;
    Niveau niveau = niveauComplet;
    std::vector<Fraction> fractions; // the first statements, in order
};

// The start of this run. The zoom: --zoom, else the saved one (zoomEnregistre). The level: --niveau, else the
// school's (niveauEcole), else the full one. The fractions: --fractions, every one of them or, if one is refused,
// none. A refused option or setting counts as its default (100 %, the full level, no fraction); plaintes receives one
// French line for it, and one for each unknown option, which is left aside.
Depart departDe(const QStringList& arguments, QStringList& plaintes);
