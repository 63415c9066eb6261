// SPDX-License-Identifier: GPL-3.0-or-later
// In a browser: emscripten sends the standard streams to the browser's console, the zoom is kept in the browser's
// local storage (Qt's native settings there), and the program's main never returns, since the browser runs it.
#include "plateforme.h"

#include <emscripten.h>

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

void finSansRetour()
{
    // Ends the program there and then; Qt's loader tells the page, which says so and offers to start again.
    emscripten_force_exit(0);
}
