// SPDX-License-Identifier: GPL-3.0-or-later
// In a browser: emscripten sends the standard streams to the browser's console, the zoom is kept in the browser's
// local storage (Qt's native settings there), the windows keep in the page what the pupil uses rather than the
// original's places (a tablet held upright is narrower than the exercise), and the program's main never returns,
// since the browser runs it: the page is told when the last window has closed.
#include "plateforme.h"

#include <emscripten/val.h>

#include <string>

void rattacheConsole() {}

void ecrisTexte(std::FILE* flux, const QString& texte)
{
    std::fputs(texte.toUtf8().constData(), flux);
}

void suisReglagesRegionaux() {}

QString fichierProgramme()
{
    // What the page loads; the program's own file system holds no file for it.
    return QStringLiteral("nombrillon.wasm");
}

QString lieuReglagesEleve()
{
    return QStringLiteral("le stockage local du navigateur");
}

QString lieuReglagesEcole()
{
    return QStringLiteral("aucun dans un navigateur");
}

bool gardeLesPlacesDuDessin()
{
    return false;
}

bool menuSousLaToucheMenu()
{
    return false;
}

void finSansRetour()
{
    // The program stays loaded, with no window: ending its runtime under Qt's still registered browser callbacks
    // would only raise errors in the page. The page hears it, says so and offers to start again.
    const emscripten::val page = emscripten::val::global("window");
    page.call<void>("dispatchEvent", emscripten::val::global("CustomEvent").new_(std::string("nombrillon-ferme")));
}
