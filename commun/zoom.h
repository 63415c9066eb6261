// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The zoom of both windows, for projectors and for pupils who see poorly: every position, size and
// font is multiplied by one factor. At 100 % the windows are exactly as designed.

#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The levels a pupil steps through, in percent.
inline constexpr std::array<int, 8> niveauxZoom{100, 125, 150, 175, 200, 250, 300, 400};

// A chosen zoom: a level, or the largest factor at which the whole exercise fits the window.
struct Zoom {
    bool ajuste = false;
    int pourcent = 100;
    friend bool operator==(const Zoom&, const Zoom&) = default;
};

// "100" to "400" for a level, "ajuster" for fit to the window; anything else is not a zoom.
std::optional<Zoom> lisZoom(const QString& texte);
QString texteZoom(Zoom zoom);
// The levels as they are written: "100", "125"… "400".
QStringList textesNiveaux();
// The end of the line that refuses a value: the accepted ones, and the size taken instead.
QString suiteRefus();
// A refused value as its line shows it: control characters written as escapes (\n, \0, \x1b…) and cut after a
// few dozen characters with "…", so that whatever a file or a command line held, the line stays one readable line.
QString valeurMontree(const QString& valeur);

// The factor of fit mode and the levels' bounds.
inline constexpr double facteurMinimal = niveauxZoom.front() / 100.0;
inline constexpr double facteurMaximal = niveauxZoom.back() / 100.0;

// The next level above or below a factor, which need not be a level itself; the bound stays.
int niveauAuDessus(double facteur);
int niveauAuDessous(double facteur);

// The factor in force in both windows and their boxes.
double facteurZoom();
void poseFacteurZoom(double facteur);

// A length, a point or a rectangle of the design, at a factor.
int aEchelle(int longueur, double facteur);
QRect aEchelle(const QRect& dessin, double facteur);

// The zoom kept in the settings: the pupil's own, else the school's, else 100 %. They are kept in QSettings'
// default format, the system's own (a file under ~/.config and /etc/xdg on Linux, the registry's HKEY_CURRENT_USER
// and HKEY_LOCAL_MACHINE on Windows) unless the tests choose files. A value that is not a zoom counts as 100 %, and
// plainte receives a line saying so.
Zoom zoomEnregistre(QString* plainte = nullptr);
// Keeps the pupil's zoom for the next start.
void enregistreZoom(Zoom zoom);
