// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// Every label, field and button of both windows is drawn in this family; where it is missing the
// free look-alike "Comic Neue" stands in for it.
inline constexpr const char* familleComic = "Comic Sans MS";

// Installs the stand-in, loading it from the "polices" folder beside the program where it is not installed;
// call once after the application object exists.
void substituePolices();

// The font of the controls, pixelHauteur being the character height in pixels.
QFont policeComic(int pixelHauteur);
