// SPDX-License-Identifier: GPL-3.0-or-later
#include "options.h"
#include "niveau.h"
#include "plateforme.h"

#include <QCommandLineParser>

#include <cstring>

namespace {

// The end of the line that refuses the fractions: nothing of the list is kept.
QString suiteRefusFractions()
{
    return QStringLiteral(" ; aucune fraction choisie : toutes seront tirées au hasard.");
}

// Each level on a line of the help, with its largest numbers.
QString lignesNiveaux()
{
    QStringList lignes;
    for (const Niveau niveau : tousLesNiveaux) {
        const Bornes bornes = bornesDuNiveau(niveau);
        // A term is the PGCD times a reduced term, so the product of the two maxima is the largest
        // number: 4459/2793, for instance, is 49 × 91 over 49 × 57.
        lignes << QStringLiteral("                     %1 : nombres jusqu'à %2")
                      .arg(QString::fromUtf8(nomNiveau(niveau)))
                      .arg(bornes.facteurMax * bornes.reduitMax);
    }
    // The lines carry their own indentation, since texteAide puts them at a %5 that starts its
    // line; the full stop closes the whole list.
    return lignes.join(QStringLiteral(",\n")) + u'.';
}

// Only a run without --zoom consults the saved zoom. A missing or unknown value gives the default
// Zoom instead, with one complaint, so a mistyped option never brings back the saved size.
Zoom zoomDe(const QCommandLineParser& analyse, const QCommandLineOption& option, bool sansValeur, QStringList& plaintes)
{
    if (sansValeur) {
        plaintes << QStringLiteral("nombrillon : --zoom attend une taille") + suiteRefus();
        return {};
    }
    if (!analyse.isSet(option)) {
        QString plainte;
        const Zoom enregistre = zoomEnregistre(&plainte);
        // Passed on only when filled: main prints every entry of plaintes as a line, and an empty
        // one would show as a blank line.
        if (!plainte.isEmpty())
            plaintes << plainte;
        return enregistre;
    }
    // If the option is repeated, value() gives the last one.
    const QString valeur = analyse.value(option);
    if (const auto zoom = lisZoom(valeur))
        return *zoom;
    plaintes << QStringLiteral("nombrillon : --zoom %1 n'est pas une taille connue").arg(valeurMontree(valeur))
                    + suiteRefus();
    return {};
}

// Follows the same three steps as zoomDe, with the school's level in place of the saved zoom: a
// --niveau on the line, even a refused one, means the school's setting is not read.
Niveau niveauDe(const QCommandLineParser& analyse, const QCommandLineOption& option, bool sansValeur,
                QStringList& plaintes)
{
    if (sansValeur) {
        plaintes << QStringLiteral("nombrillon : --niveau attend un niveau") + suiteRefusNiveau();
        return niveauComplet;
    }
    if (!analyse.isSet(option)) {
        QString plainte;
        const Niveau ecole = niveauEcole(&plainte);
        if (!plainte.isEmpty())
            plaintes << plainte;
        return ecole;
    }
    const QString valeur = analyse.value(option);
    if (const auto niveau = lisNiveau(valeur.toStdString()))
        return *niveau;
    plaintes << QStringLiteral("nombrillon : --niveau %1 n'est pas un niveau connu").arg(valeurMontree(valeur))
                    + suiteRefusNiveau();
    return niveauComplet;
}

// All or nothing: the fractions gathered so far are dropped at the first refusal, and the rest of
// the list is not examined, so a list yields at most one complaint. An empty result therefore
// stands for no option, no value or a refused list alike.
std::vector<Fraction> fractionsDe(const QCommandLineParser& analyse, const QCommandLineOption& option, bool sansValeur,
                                  QStringList& plaintes)
{
    if (sansValeur) {
        plaintes << QStringLiteral("nombrillon : --fractions attend des fractions, comme 4459/2793,84/120")
                        + suiteRefusFractions();
        return {};
    }
    if (!analyse.isSet(option))
        return {};
    std::vector<Fraction> fractions;
    // split keeps empty pieces, so "84/120," yields "84/120" and an empty text, and both go
    // through examineFraction.
    for (const QString& texte : analyse.value(option).split(u',')) {
        const Examen examen = examineFraction(texte.toStdString());
        if (examen.refus != fractionAcceptee) {
            plaintes << QStringLiteral("nombrillon : --fractions : « %1 » ne convient pas, %2")
                                .arg(valeurMontree(texte), QString::fromStdString(raisonRefus(examen)))
                            + suiteRefusFractions();
            return {};
        }
        fractions.push_back(examen.fraction);
    }
    return fractions;
}

} // namespace

// main prints this before it creates the QApplication, so whatever is called here must work
// without an application object.
QString texteAide()
{
    QStringList niveaux = textesNiveaux();
    const QString dernier = niveaux.takeLast();
    // The ranges quoted for --fractions are those of the full level, whichever --niveau is on the
    // line. The sample 84/120 has PGCD 12 and reduces to 7/10.
    const Bornes bornes = bornesDuNiveau(niveauComplet);
    // A single arg() call fills all the places in one pass, so a % sequence inside an inserted
    // path is not taken for a placeholder. %4 occurs twice and receives the same text both times;
    // adding a place means keeping the argument order in step.
    return QStringLiteral("Utilisation : nombrillon [--zoom TAILLE] [--niveau NIVEAU] [--fractions LISTE]\n"
                          "Rendre une fraction irréductible avec l'algorithme d'Euclide.\n"
                          "\n"
                          "Options :\n"
                          "  --zoom TAILLE      la taille de l'exercice et de la calculette pour cette fois :\n"
                          "                     %1 ou %2 (pour cent),\n"
                          "                     ou ajuster pour remplir la fenêtre.\n"
                          "                     Sans cette option, la taille choisie la dernière fois\n"
                          "                     (%3), sinon celle de l'école\n"
                          "                     (%4), sinon 100.\n"
                          "  --niveau NIVEAU    les fractions tirées :\n"
                          "%5\n"
                          "                     Sans cette option, le niveau de l'école (réglage niveau\n"
                          "                     de %4), sinon complet.\n"
                          "  --fractions LISTE  les fractions des premières consignes, dans l'ordre,\n"
                          "                     séparées par des virgules ; les suivantes sont tirées.\n"
                          "                     Chacune doit pouvoir être tirée : PGCD de 2 à %6,\n"
                          "                     fraction simplifiée aux termes de 2 à %7.\n"
                          "  -h, --help         affiche cette aide.\n"
                          "\n"
                          "La même fraction pour toute la classe, pour la corriger ensemble, par un raccourci\n"
                          "qui lance :\n"
                          "  nombrillon --fractions 4459/2793,84/120\n"
                          "donne 4459/2793 à la première « Nouvelle consigne », 84/120 à la deuxième,\n"
                          "puis des fractions tirées. De petits nombres : nombrillon --niveau facile.\n"
                          "\n"
                          "Dans la fenêtre, Ctrl++ agrandit, Ctrl+- réduit et Ctrl+0 revient à la taille\n"
                          "normale ; Ctrl et la molette de la souris agrandissent et réduisent aussi. Le clic\n"
                          "droit sur le fond de la fenêtre ouvre le menu de la taille.\n")
        .arg(niveaux.join(QStringLiteral(", ")), dernier, lieuReglagesEleve(), lieuReglagesEcole(), lignesNiveaux(),
             QString::number(bornes.facteurMax), QString::number(bornes.reduitMax));
}

// Compares the raw arguments without any Qt parsing. The match is exact and may be anywhere after
// the program name, even where another option's value would stand: "--zoom -h" asks for the help.
bool demandeAide(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

// Parses once, then lets the three readers share the result and append to plaintes. arguments must
// begin with the program name, as QCoreApplication::arguments() does: the parser skips that entry.
Depart departDe(const QStringList& arguments, QStringList& plaintes)
{
    QCommandLineParser analyse;
    // The third argument, the value name, is what makes the option expect a value.
    const QCommandLineOption optionZoom(QStringLiteral("zoom"), QString(), QStringLiteral("TAILLE"));
    const QCommandLineOption optionNiveau(QStringLiteral("niveau"), QString(), QStringLiteral("NIVEAU"));
    const QCommandLineOption optionFractions(QStringLiteral("fractions"), QString(), QStringLiteral("LISTE"));
    analyse.addOptions({optionZoom, optionNiveau, optionFractions,
                        QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")})});
    // parse() only reports a failure, where process() would print an error and end the program;
    // the run goes on with defaults instead.
    const bool lu = analyse.parse(arguments);
    // The names come back without their dashes, so these are put back by length: "x" is shown as
    // -x, "zom" as --zom. Letters behind a single dash are read as separate options, so -ab gives
    // two complaints.
    for (const QString& inconnue : analyse.unknownOptionNames())
        plaintes << QStringLiteral("nombrillon : option inconnue %1, laissée de côté ; nombrillon --help dit les "
                                   "options.")
                        .arg(valeurMontree(inconnue.size() == 1 ? QLatin1Char('-') + inconnue
                                                                : QStringLiteral("--") + inconnue));
    // The one other mistake the parser reports: an option last on the line, with nothing after it.
    const auto sansValeur = [&](const QCommandLineOption& option) {
        // The last argument alone is not enough: in "--zoom --niveau" the parser takes --niveau as
        // the value of --zoom and succeeds, so --niveau must not be reported as lacking a value.
        return !lu && arguments.last() == QStringLiteral("--") + option.names().constFirst();
    };
    // Braces evaluate their elements from left to right, so the complaints come out in a fixed
    // order: unknown options, zoom, level, fractions. The order must also match the fields of
    // Depart.
    return {zoomDe(analyse, optionZoom, sansValeur(optionZoom), plaintes),
            niveauDe(analyse, optionNiveau, sansValeur(optionNiveau), plaintes),
            fractionsDe(analyse, optionFractions, sansValeur(optionFractions), plaintes)};
}
