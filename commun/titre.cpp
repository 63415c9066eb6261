// SPDX-License-Identifier: GPL-3.0-or-later
#include "titre.h"
#include "plateforme.h"

QString titreDepuisFichier(const QString& chemin)
{
    QString nom = chemin.mid(chemin.lastIndexOf(u'/') + 1);
    const qsizetype point = nom.indexOf(u'.');
    if (point >= 0)
        nom.truncate(point);
    if (nom.isEmpty())
        return nom;
    // Count the first character as a whole, even outside the Basic Multilingual Plane.
    const qsizetype premier = nom.at(0).isHighSurrogate() && nom.size() > 1 ? 2 : 1;
    return nom.left(premier) + nom.mid(premier).toLower();
}

QString titreApplication()
{
    return titreDepuisFichier(fichierProgramme());
}
