// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line: nombrillon [--zoom TAILLE] [--help].

#include "zoom.h"

#include <QStringList>

// The help, in French.
QString texteAide();

// Whether the command line asks for the help; read before the application object exists, so that
// the help is printed even without a graphical screen.
bool demandeAide(int argc, const char* const* argv);

// The zoom of this run: the --zoom option, else the saved one (zoomEnregistre). An option or a
// setting that is not a zoom counts as 100 %; plaintes receives one French line for it, and one
// for each unknown option, which is left aside.
Zoom zoomDeDepart(const QStringList& arguments, QStringList& plaintes);
