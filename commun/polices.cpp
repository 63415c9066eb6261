// SPDX-License-Identifier: GPL-3.0-or-later
#include "polices.h"

void substituePolices()
{
    QFont::insertSubstitution(QString::fromLatin1(familleComic), QStringLiteral("Comic Neue"));
}

QFont policeComic(int pixelHauteur)
{
    QFont police(QString::fromLatin1(familleComic));
    police.setPixelSize(pixelHauteur);
    return police;
}
