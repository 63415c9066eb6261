// SPDX-License-Identifier: GPL-3.0-or-later
// Linux: the terminal is the program's own, and Qt tells the widgets of a locale change by itself.
#include "plateforme.h"

#include <QCoreApplication>

void rattacheConsole() {}

void ecrisTexte(std::FILE* flux, const QString& texte)
{
    std::fputs(texte.toUtf8().constData(), flux);
}

void suisReglagesRegionaux() {}

void ouvreAuxLecteursDEcran() {}

QString fichierProgramme()
{
    return QCoreApplication::applicationFilePath();
}

QString lieuReglagesEleve()
{
    return QStringLiteral("~/.config/nombrillon/nombrillon.conf");
}

QString lieuReglagesEcole()
{
    return QStringLiteral("/etc/xdg/nombrillon/nombrillon.conf");
}

bool gardeLesPlacesDuDessin()
{
    return true;
}

bool menuSousLaToucheMenu()
{
    return true;
}

void finSansRetour() {}
