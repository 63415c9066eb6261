// SPDX-License-Identifier: GPL-3.0-or-later
#include "niveau.h"

#include "parametres.h"
#include "zoom.h"

#include <QStringList>

namespace {

// Reads the school's level from the system-scope settings and words the refusal of a value that
// lisNiveau does not recognise. niveauEcole falls back to niveauComplet in two cases: silently
// when the key is absent, and with a complaint when its value is unknown. That complaint ends with
// suiteRefusNiveau, so the level named there must stay the one returned here.
QString texteNiveau(Niveau niveau)
{
    return QString::fromUtf8(nomNiveau(niveau));
}

// "facile, moyen ou complet".
QString textesNiveauxConnus()
{
    QStringList noms;
    for (const Niveau niveau : tousLesNiveaux)
        noms << texteNiveau(niveau);
    // Taken out before the join, so that commas fall only between the other names.
    const QString dernier = noms.takeLast();
    return noms.join(QStringLiteral(", ")) + QStringLiteral(" ou ") + dernier;
}

} // namespace

QString suiteRefusNiveau()
{
    return QStringLiteral(" (%1) : niveau %2.").arg(textesNiveauxConnus(), texteNiveau(niveauComplet));
}

Niveau niveauEcole(QString* plainte)
{
    const auto lus = parametres(QSettings::SystemScope);
    const QString cle = QStringLiteral("niveau");
    if (!lus->contains(cle))
        return niveauComplet;
    const QString texte = lus->value(cle).toString();
    if (const auto niveau = lisNiveau(texte.toStdString()))
        return *niveau;
    if (plainte != nullptr)
        *plainte = QStringLiteral("nombrillon : le réglage niveau=%1 de %2 n'est pas un niveau connu")
                       .arg(valeurMontree(texte), lus->fileName())
                   + suiteRefusNiveau();
    return niveauComplet;
}
