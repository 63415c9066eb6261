// SPDX-License-Identifier: GPL-3.0-or-later
#include "polices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

void substituePolices()
{
    const QString comic = QString::fromLatin1(familleComic);
    // A Windows folder brings its stand-in beside the program, and so does the web page, in the program's own file
    // system; a Linux system has it installed, and the folder is then missing. The stand-in is loaded whether or
    // not "Comic Sans MS" is installed, since Qt only turns to a substitute for a family it does not have: asking
    // the font database first would make Qt read every font of the system before the window shows.
    const QDir polices(QCoreApplication::applicationDirPath() + QStringLiteral("/polices"));
    for (const QString& fichier : polices.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(polices.filePath(fichier));
    QFont::insertSubstitution(comic, QStringLiteral("Comic Neue"));
}

QFont policeComic(int pixelHauteur)
{
    QFont police(QString::fromLatin1(familleComic));
    police.setPixelSize(pixelHauteur);
    return police;
}
