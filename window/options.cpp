// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"
#include "plateforme.h"

#include <QCommandLineParser>

#include <cstring>

QString texteAide()
{
    QStringList niveaux = textesNiveaux();
    const QString dernier = niveaux.takeLast();
    return QStringLiteral("Utilisation : nombrillon [--zoom TAILLE]\n"
                          "Rendre une fraction irréductible avec l'algorithme d'Euclide.\n"
                          "\n"
                          "Options :\n"
                          "  --zoom TAILLE  la taille de l'exercice et de la calculette pour cette fois :\n"
                          "                 %1 ou %2 (pour cent),\n"
                          "                 ou ajuster pour remplir la fenêtre.\n"
                          "                 Sans cette option, la taille choisie la dernière fois\n"
                          "                 (%3), sinon celle de l'école\n"
                          "                 (%4), sinon 100.\n"
                          "  -h, --help     affiche cette aide.\n"
                          "\n"
                          "Dans la fenêtre, Ctrl++ agrandit, Ctrl+- réduit et Ctrl+0 revient à la taille\n"
                          "normale ; Ctrl et la molette de la souris agrandissent et réduisent aussi. Le clic\n"
                          "droit sur le fond de la fenêtre ouvre le menu de la taille.\n")
        .arg(niveaux.join(QStringLiteral(", ")), dernier, lieuReglagesEleve(), lieuReglagesEcole());
}

bool demandeAide(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

Zoom zoomDeDepart(const QStringList& arguments, QStringList& plaintes)
{
    QCommandLineParser analyse;
    const QCommandLineOption optionZoom(QStringLiteral("zoom"), QString(), QStringLiteral("TAILLE"));
    analyse.addOption(optionZoom);
    analyse.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    const bool lu = analyse.parse(arguments);
    for (const QString& inconnue : analyse.unknownOptionNames())
        plaintes << QStringLiteral("nombrillon : option inconnue %1, laissée de côté ; nombrillon --help dit les "
                                   "options.")
                        .arg(valeurMontree(inconnue.size() == 1 ? QLatin1Char('-') + inconnue
                                                                : QStringLiteral("--") + inconnue));
    // The one other mistake the parser reports: --zoom last, with nothing after it.
    if (!lu && analyse.unknownOptionNames().isEmpty()) {
        plaintes << QStringLiteral("nombrillon : --zoom attend une taille") + suiteRefus();
        return {};
    }
    if (analyse.isSet(optionZoom)) {
        const QString valeur = analyse.value(optionZoom);
        if (const auto zoom = lisZoom(valeur))
            return *zoom;
        plaintes << QStringLiteral("nombrillon : --zoom %1 n'est pas une taille connue").arg(valeurMontree(valeur))
                        + suiteRefus();
        return {};
    }
    QString plainte;
    const Zoom enregistre = zoomEnregistre(&plainte);
    if (!plainte.isEmpty())
        plaintes << plainte;
    return enregistre;
}
