// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What differs between Linux, Windows and a browser, each in one function. The build takes plateforme_linux.cpp,
// plateforme_windows.cpp or plateforme_web.cpp; the fonts and the settings' place need none (see polices.cpp and
// zoom.cpp).

#include <QString>

#include <cstdio>

// Call first thing in main: the help and the refusal lines reach the console the program was started from.
void rattacheConsole();
// Writes text to stdout or stderr, accents intact, whether they go to a console, a file or a pipe.
void ecrisTexte(std::FILE* flux, const QString& texte);
// Call once the application object exists: the windows then hear of a change of the regional settings,
// which gives the calculator its decimal separator.
void suisReglagesRegionaux();
// Call once the application object exists: screen readers then read the windows. The desktop's own accessibility
// bridges do it everywhere but in a browser, where the page's elements are what a screen reader reads.
void ouvreAuxLecteursDEcran();
// The program's file, whose name captions the message boxes.
QString fichierProgramme();
// Where the pupil's and the school's zoom are kept, as the help names them.
QString lieuReglagesEleve();
QString lieuReglagesEcole();
// Whether the windows keep the original's places at 100 % even on a screen too small for them, as the desktop program
// does. A page, often on a tablet narrower than the exercise, keeps in view what the pupil uses instead, as zoomed
// windows do everywhere: "Nouvelle consigne" whole at opening, the calculator inside the page.
bool gardeLesPlacesDuDessin();
// Whether the platform asks the focused control for its context menu when the Menu key is pressed, as the desktop's
// do; Qt for the browser gives the key to the control and nothing more.
bool menuSousLaToucheMenu();
// Call once the last window has closed. A program's main then returns, except in a browser, where it never does:
// there the page is told, and shows that the program has ended.
void finSansRetour();
