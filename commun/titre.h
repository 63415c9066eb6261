// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The application title is made from the executable's file name: without its folder, cut at the
// first full stop, every character after the first in lower case (FRACTIONS.EXE gives Fractions).
QString titreDepuisFichier(const QString& chemin);

// The title of this run: the caption of every message box and of the fault box.
QString titreApplication();
