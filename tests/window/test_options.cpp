// SPDX-License-Identifier: GPL-3.0-or-later
// What a run starts with: the zoom (the --zoom option, the pupil's settings, the school's default), the level
// (--niveau, the school's default), the chosen fractions (--fractions), and what a value that is refused gives. The
// help.

#include "options.h"
#include "reglages.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

// Writes a settings file by hand, as a technician would, odd values and all.
void ecrit(const QString& dossier, const QString& valeur, const QByteArray& cle = "zoom")
{
    // Opening a file for writing does not create its folders, so the path is made first.
    // fichierReglages is joined without a separator, so it has to bring its own leading slash and
    // lie inside this nombrillon folder.
    QDir().mkpath(dossier + QStringLiteral("/nombrillon"));
    QFile fichier(dossier + fichierReglages);
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its caller
    // goes on to its next statement.
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    // The bytes are written directly because QSettings would escape or quote odd values. With
    // "zoom" and "200" the file is exactly "[General]\nzoom=200\n", which enregistre() compares
    // byte for byte. The file is not opened in text mode, so the line ends stay the same on
    // Windows.
    fichier.write("[General]\n" + cle + '=' + valeur.toUtf8() + '\n');
}

// Stands for "no settings file", which differs from an empty value: "" writes a line "zoom=" that
// is expected to be refused, while this one writes nothing and gives no complaint.
const QString absent = QStringLiteral("(absent)");

// Fresh settings folders for each case (Qt caches a settings file by its name), holding the pupil's and the school's
// values of one key unless they are absent.
void prepare(const QTemporaryDir& dossiers, const QString& eleve, const QString& ecole, const QByteArray& cle)
{
    QVERIFY(dossiers.isValid());
    // Both folders are redirected even when a value is absent, so that the settings of the account
    // running the tests cannot change a result. This has to come before departDe() is called.
    reglagesDans(dossiers.filePath("eleve"), dossiers.filePath("ecole"));
    for (const auto& [dossier, valeur] :
         {std::pair{dossiers.filePath("eleve"), eleve}, std::pair{dossiers.filePath("ecole"), ecole}}) {
        // An absent value leaves the folder itself uncreated, so the case also covers a first
        // start with no settings at all.
        if (valeur != absent)
            ecrit(dossier, valeur, cle);
    }
}

// No line when plainte is empty; else one readable French line that holds plainte ("*": any path) and then fin.
void verifiePlaintes(const QStringList& plaintes, const QString& plainte, const QString& fin,
                     const QTemporaryDir& dossiers)
{
    // Comparing with an empty list, rather than testing the size, makes a failure show the lines
    // that were not expected.
    if (plainte.isEmpty()) {
        QCOMPARE(plaintes, QStringList());
        return;
    }
    // Must stay ahead of the checks below, which all read plaintes[0]: QCOMPARE leaves the
    // function when the list is empty.
    QCOMPARE(plaintes.size(), 1);
    QStringList morceaux = plainte.split(u'*');
    for (QString& morceau : morceaux)
        morceau = QRegularExpression::escape(morceau);
    // "\S*" accepts a path without blanks. The dot does not match a line feed, so the complaint
    // and its ending must stand on the same line, in this order. An empty fin adds no condition.
    const QString motif = morceaux.join(QLatin1String("\\S*")) + QStringLiteral(".*") + QRegularExpression::escape(fin);
    // The match may start anywhere in the line, which is why the program's prefix has its own
    // check next. The message is cut at 300 characters because some cases pass a value of 1 MB,
    // which a faulty line could repeat in full.
    QVERIFY2(plaintes[0].contains(QRegularExpression(motif)), qPrintable(plaintes[0].left(300)));
    QVERIFY2(plaintes[0].startsWith(QLatin1String("nombrillon : ")), qPrintable(plaintes[0]));
    // The Unicode line separator U+2028 and paragraph separator U+2029 are not control characters,
    // so testing Other_Control alone would let them through. Accents, and spaces such as U+202F,
    // are accepted.
    const auto illisible = std::find_if(plaintes[0].cbegin(), plaintes[0].cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
               || c.category() == QChar::Separator_Paragraph;
    });
    QVERIFY2(illisible == plaintes[0].cend(), qPrintable(plaintes[0].left(300)));
    // Short enough to read, the settings file's name aside (Wine's temporary folders are long).
    QVERIFY2(QString(plaintes[0]).remove(dossiers.path()).size() <= 240, qPrintable(plaintes[0].left(300)));
}

// Ends with the level that results, so each refusal is also checked to announce the full level,
// whatever the school had set.
const QString finNiveau = QStringLiteral(" (facile, moyen ou complet) : niveau complet.");
const QString finFractions = QStringLiteral(" ; aucune fraction choisie : toutes seront tirées au hasard.");

// The chosen fractions as N/D, comma-separated.
QString texteFractions(const std::vector<Fraction>& fractions)
{
    QStringList textes;
    // A Fraction holds its reduced terms and their common factor, so the terms as typed are
    // products: 84/120 is 12 times 7/10, and 4459/2793 is 49 times 91/57. An empty vector gives an
    // empty text, the value expected when every fraction is dropped.
    for (const Fraction& f : fractions)
        textes << QStringLiteral("%1/%2").arg(f.facteur * f.numReduit).arg(f.facteur * f.denReduit);
    return textes.join(u',');
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once per row.
// The class has no fields: what could leak between rows is the settings location, so every test
// that calls departDe() first points it at its own temporary folders.
class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void zoomDeDepart_data()
    {
        // The column names and types must match the QFETCH calls in zoomDeDepart(), and the rows
        // must stream their values in this order. A plain literal streamed into a row is stored as
        // a QString.
        QTest::addColumn<QString>("eleve");     // the pupil's setting
        QTest::addColumn<QString>("ecole");     // the school's default
        QTest::addColumn<QStringList>("ligne"); // the arguments after the program's name
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("plainte"); // what the one complaint must contain ("*": any path), or nothing
        const QString nul = absent;
        // clang-format off
        QTest::newRow("nothing") << nul << nul << QStringList{} << "100" << "";
        QTest::newRow("pupil") << "150" << nul << QStringList{} << "150" << "";
        QTest::newRow("pupil fits") << "ajuster" << nul << QStringList{} << "ajuster" << "";
        QTest::newRow("school") << nul << "200" << QStringList{} << "200" << "";
        // The sources hold different values here and in the next row, so the result tells which
        // one won: 125 from the pupil over 300 from the school, then 400 from the option over
        // both.
        QTest::newRow("pupil before school") << "125" << "300" << QStringList{} << "125" << "";
        QTest::newRow("option before both") << "125" << "300" << QStringList{"--zoom", "400"} << "400" << "";
        QTest::newRow("option fit") << nul << "300" << QStringList{"--zoom", "ajuster"} << "ajuster" << "";
        QTest::newRow("option with =") << nul << nul << QStringList{"--zoom=175"} << "175" << "";
        QTest::newRow("last option wins") << nul << nul << QStringList{"--zoom", "150", "--zoom", "250"} << "250" << "";
        // An argument that is not an option changes nothing and brings no complaint.
        QTest::newRow("files left aside") << nul << nul << QStringList{"exercice.txt"} << "100" << "";
        // The pupil's file holds a valid 200, yet 100 is expected: a refused option does not fall
        // back on the settings. "0150" and "+150" would pass a plain conversion to a number, and
        // "110" is a well-formed number outside the list, so the text has to match an accepted
        // value exactly.
        for (const char* mauvais : {"abc", "0", "-50", "1e9", "99999", "", "150abc", "150 ", " 150", "0150", "+150",
                                    "150%", "1.5", "Ajuster", "110"}) {
            const QString v = QString::fromLatin1(mauvais);
            QTest::newRow(qPrintable("option '" + v + "'")) << "200" << nul << QStringList{"--zoom", v} << "100"
                                                             << "--zoom " + v + " n'est pas une taille connue";
        }
        // A refused setting stops the search as well: with a bad pupil's value and 200 from the
        // school, the result is 100 and not 200.
        for (const char* mauvais : {"abc", "0", "-50", "1e9", "99999", "", "150abc", "12.5"}) {
            const QString v = QString::fromLatin1(mauvais);
            // The line names the file that holds the value.
            QTest::newRow(qPrintable("pupil '" + v + "'")) << v << "200" << QStringList{} << "100"
                                                            << "zoom=" + v + " de */eleve" + fichierReglages + " ";
            // The blank after the file's name makes sure that the name ends there in the
            // complaint.
            QTest::newRow(qPrintable("school '" + v + "'")) << nul << v << QStringList{} << "100"
                                                             << "zoom=" + v + " de */ecole" + fichierReglages + " ";
        }
        // Whatever a value holds, its line is one readable line: control characters escaped, a long value cut.
        // The file holds the value as a technician's editor may have written it (QSettings reads \0 and \n as
        // escapes).
        const QString long1Mo(1 << 20, u'1');
        // A value too long to show is expected as its first 40 characters and an ellipsis,
        // whatever its full length.
        const QString cut = QString(40, u'1') + u'…';
        // One value in three spellings: option is the text given on the command line, fichier the
        // bytes put in the settings file, montre what the complaint must show. Both sources are
        // expected to show it alike.
        struct Illisible {
            const char* nom;
            QString option, fichier, montre;
        };
        for (const Illisible& v : {
                 // The explicit length of 6 keeps the NUL and the "abc" after it; without a length
                 // the text would stop at "15".
                 Illisible{"NUL", QString::fromLatin1("15\0abc", 6), QStringLiteral("15\\0abc"), QStringLiteral("15\\0abc")},
                 Illisible{"line break", QStringLiteral("150\nabc"), QStringLiteral("150\\nabc"), QStringLiteral("150\\nabc")},
                 Illisible{"escape", QStringLiteral("\x1b[31m150"), QStringLiteral("\x1b[31m150"), QStringLiteral("\\x1b[31m150")},
                 Illisible{"carriage return and tab", QStringLiteral("150\r\t"), QStringLiteral("150\\r\\t"), QStringLiteral("150\\r\\t")},
                 Illisible{"line separator", QStringLiteral("150\u2028abc"), QStringLiteral("150\u2028abc"), QStringLiteral("150\\u2028abc")},
                 Illisible{"1 MB", long1Mo, long1Mo, cut},
                 Illisible{"accents kept", QStringLiteral("cent cinquante à l'écran"), QStringLiteral("cent cinquante à l'écran"), QStringLiteral("cent cinquante à l'écran")},
             }) {
            QTest::newRow(qPrintable(QStringLiteral("option, ") + QLatin1String(v.nom))) << "200" << nul << QStringList{"--zoom", v.option} << "100"
                                                           << "--zoom " + v.montre + " n'est pas une taille connue";
            QTest::newRow(qPrintable(QStringLiteral("school, ") + QLatin1String(v.nom))) << nul << v.fichier << QStringList{} << "100"
                                                                         << "zoom=" + v.montre + " de */ecole" + fichierReglages + " ";
        }
        // An unknown option is reported but refuses no zoom, so the pupil's 150 stays, unlike a
        // bad --zoom value, which gives 100. The comma after the name checks that it is shown up
        // to its end.
        QTest::newRow("unknown option, line break") << "150" << nul << QStringList{"--zo\nom"} << "150"
                                                    << "option inconnue --zo\\nom,";
        // A missing value counts as a refused one: the result is 100, not the pupil's 200.
        QTest::newRow("--zoom with nothing after") << "200" << nul << QStringList{"--zoom"} << "100"
                                                   << "--zoom attend une taille";
        // Near spellings are not taken for --zoom. The "200" that follows is then an argument like
        // any other, and brings no second complaint.
        QTest::newRow("unknown option") << "150" << nul << QStringList{"--zom", "200"} << "150"
                                        << "option inconnue --zom";
        // clang-format on
    }
    void zoomDeDepart()
    {
        QFETCH(QString, eleve);
        QFETCH(QString, ecole);
        QFETCH(QStringList, ligne);
        QFETCH(QString, attendu);
        QFETCH(QString, plainte);
        QTemporaryDir dossiers;
        prepare(dossiers, eleve, ecole, "zoom");
        QStringList plaintes;
        // The list starts with the program's name, as a real command line does. The complaints
        // come back through plaintes, which starts empty so that their number can be checked.
        const Depart depart = departDe(QStringList{QStringLiteral("nombrillon")} + ligne, plaintes);
        QCOMPARE(texteZoom(depart.zoom), attendu);
        // A refused zoom changes neither the level nor the fractions.
        QCOMPARE(int(depart.niveau), int(niveauComplet));
        QVERIFY(depart.fractions.empty());
        // One line, in French, that names every accepted value.
        const bool inconnue = plainte.startsWith(QLatin1String("option inconnue"));
        // The complaint about an unknown option is not expected to list the zooms, so its ending
        // is left empty.
        verifiePlaintes(plaintes, plainte,
                        inconnue ? QString() : QStringLiteral("100, 125, 150, 175, 200, 250, 300, 400 ou ajuster"),
                        dossiers);
    }

    // The level: --niveau, else the school's setting, else the full one; the pupil's setting is never read.
    void niveauDeDepart_data()
    {
        QTest::addColumn<QString>("eleve");     // a niveau= in the pupil's settings
        QTest::addColumn<QString>("ecole");     // the school's
        QTest::addColumn<QStringList>("ligne"); // the arguments after the program's name
        QTest::addColumn<QString>("attendu");
        QTest::addColumn<QString>("plainte"); // what the one complaint must contain ("*": any path), or nothing
        const QString nul = absent;
        // clang-format off
        QTest::newRow("nothing") << nul << nul << QStringList{} << "complet" << "";
        QTest::newRow("school facile") << nul << "facile" << QStringList{} << "facile" << "";
        QTest::newRow("school moyen") << nul << "moyen" << QStringList{} << "moyen" << "";
        QTest::newRow("school complet") << nul << "complet" << QStringList{} << "complet" << "";
        QTest::newRow("pupil never") << "facile" << nul << QStringList{} << "complet" << "";
        QTest::newRow("pupil never, school kept") << "facile" << "moyen" << QStringList{} << "moyen" << "";
        // Neither used nor complained about: a level in the pupil's file has no effect, even when
        // it is not a level at all.
        QTest::newRow("pupil's odd value never read") << "difficile" << nul << QStringList{} << "complet" << "";
        QTest::newRow("option") << nul << nul << QStringList{"--niveau", "moyen"} << "moyen" << "";
        // "complet" is also the default, so the school's "facile" is needed here: it would be the
        // result if the option were ignored.
        QTest::newRow("option before school") << nul << "facile" << QStringList{"--niveau", "complet"} << "complet" << "";
        QTest::newRow("option with =") << nul << nul << QStringList{"--niveau=facile"} << "facile" << "";
        QTest::newRow("last option wins") << nul << nul << QStringList{"--niveau", "facile", "--niveau", "moyen"} << "moyen" << "";
        // Once the option gives a level, the school's bad value brings no complaint, since it
        // plays no part in the result.
        QTest::newRow("option before a refused school") << nul << "difficile" << QStringList{"--niveau", "facile"} << "facile" << "";
        // As for the zoom, a refused option does not fall back on the school's "facile". The names
        // are matched exactly: case, outer blanks and shortened forms all count, and a list of two
        // levels is refused.
        for (const char* mauvais : {"Facile", "FACILE", "", " facile", "facile ", "facil", "difficile", "1", "3",
                                    "facile,moyen", "normal"}) {
            const QString v = QString::fromLatin1(mauvais);
            QTest::newRow(qPrintable("option '" + v + "'")) << nul << "facile" << QStringList{"--niveau", v} << "complet"
                                                             << "--niveau " + v + " n'est pas un niveau connu";
        }
        // A settings file's values lose their outer blanks, and a comma makes a list.
        for (const char* mauvais : {"Facile", "", "facil", "difficile", "1", "normal"}) {
            const QString v = QString::fromLatin1(mauvais);
            QTest::newRow(qPrintable("school '" + v + "'")) << "facile" << v << QStringList{} << "complet"
                                                             << "niveau=" + v + " de */ecole" + fichierReglages + " ";
        }
        QTest::newRow("option, line break") << nul << nul << QStringList{"--niveau", "facile\nmoyen"} << "complet"
                                            << "--niveau facile\\nmoyen n'est pas un niveau connu";
        QTest::newRow("option, 1 MB") << nul << nul << QStringList{"--niveau", QString(1 << 20, u'f')} << "complet"
                                      << "--niveau " + QString(40, u'f') + "… n'est pas un niveau connu";
        QTest::newRow("--niveau with nothing after") << nul << "facile" << QStringList{"--niveau"} << "complet"
                                                     << "--niveau attend un niveau";
        // The zoom before it is valid, so the single complaint must be about the level: the end of
        // the command line is not taken as a value.
        QTest::newRow("--niveau with nothing after, after a --zoom") << nul << nul << QStringList{"--zoom", "200", "--niveau"}
                                                                     << "complet" << "--niveau attend un niveau";
        // clang-format on
    }
    void niveauDeDepart()
    {
        QFETCH(QString, eleve);
        QFETCH(QString, ecole);
        QFETCH(QStringList, ligne);
        QFETCH(QString, attendu);
        QFETCH(QString, plainte);
        QTemporaryDir dossiers;
        prepare(dossiers, eleve, ecole, "niveau");
        QStringList plaintes;
        const Depart depart = departDe(QStringList{QStringLiteral("nombrillon")} + ligne, plaintes);
        QCOMPARE(QString::fromUtf8(nomNiveau(depart.niveau)), attendu);
        QVERIFY(depart.fractions.empty());
        // finNiveau is passed for every row, as it is not looked at when no complaint is expected.
        verifiePlaintes(plaintes, plainte, finNiveau, dossiers);
    }

    // The chosen fractions: every one, in order, or none at all with one line naming the first that is refused.
    void fractionsDeDepart_data()
    {
        QTest::addColumn<QStringList>("ligne");
        QTest::addColumn<QString>("attendu"); // the fractions kept, as N/D,N/D…
        QTest::addColumn<QString>("plainte");
        // clang-format off
        QTest::newRow("none") << QStringList{} << "" << "";
        QTest::newRow("one") << QStringList{"--fractions", "84/120"} << "84/120" << "";
        // The order typed is kept, not sorted, and 4/6 stays 4/6 instead of being shown reduced.
        QTest::newRow("several") << QStringList{"--fractions", "4459/2793,84/120,4/6"} << "4459/2793,84/120,4/6" << "";
        QTest::newRow("the same twice") << QStringList{"--fractions", "84/120,84/120"} << "84/120,84/120" << "";
        QTest::newRow("with =") << QStringList{"--fractions=4459/2793,84/120"} << "4459/2793,84/120" << "";
        QTest::newRow("300/450") << QStringList{"--fractions", "300/450"} << "300/450" << "";
        // The second list replaces the first; the two are not added together.
        QTest::newRow("last option wins") << QStringList{"--fractions", "84/120", "--fractions", "4/6"} << "4/6" << "";
        // A chosen fraction is not held to the level: the help gives 81 as the largest number for
        // facile, and 4459/2793 is still accepted.
        QTest::newRow("with a level") << QStringList{"--niveau", "facile", "--fractions", "4459/2793"} << "4459/2793" << "";
        // The valid fractions on both sides are dropped too. 36 = 3 × 12 + 0 ends Euclid's
        // algorithm in one division, where two are the least accepted; 300/450 above takes exactly
        // two.
        QTest::newRow("a divisor, second") << QStringList{"--fractions", "84/120,12/36,4/6"} << ""
                                            << "--fractions : « 12/36 » ne convient pas, 12 divise 36 : une seule division, il en faut 2 au moins";
        // 25 = 2 × 12 + 1, then 12 = 12 × 1 + 0: two divisions are enough, so only the common
        // divisor of 1 is at fault.
        QTest::newRow("irreducible") << QStringList{"--fractions", "12/25"} << ""
                                     << "« 12/25 » ne convient pas, elle est déjà irréductible";
        // From 288 = 1 × 178 + 110 down to 4 = 2 × 2 + 0 there are ten divisions. The reduced
        // form, 89/144, also goes beyond 98, so this row fixes which of the two reasons is given.
        QTest::newRow("too many divisions") << QStringList{"--fractions", "84/120,178/288"} << ""
                                            << "« 178/288 » ne convient pas, elle demande 10 divisions, 9 au plus";
        // 606 = 404 + 202, then 404 = 2 × 202: the common divisor is just one above the limit,
        // while the reduced 2/3 and the two divisions are acceptable.
        QTest::newRow("PGCD beyond") << QStringList{"--fractions", "404/606"} << ""
                                     << "« 404/606 » ne convient pas, son PGCD, 202, dépasse 201";
        // The common divisor is 2 and two divisions are made, both accepted, but 99 is one more
        // than the largest reduced term, 98.
        QTest::newRow("reduced term beyond") << QStringList{"--fractions", "198/4"} << ""
                                             << "« 198/4 » ne convient pas, elle se simplifie en 99/2";
        QTest::newRow("a sign") << QStringList{"--fractions=84/120,-4/6"} << ""
                                << "« -4/6 » ne convient pas, un nombre s'écrit sans signe";
        // The items are not trimmed: of the two blanks after the opening quotation mark, one
        // belongs to the quotation and the other to the value.
        QTest::newRow("a blank after the comma") << QStringList{"--fractions", "84/120, 4/6"} << ""
                                                 << "«  4/6 » ne convient pas, un nombre s'écrit sans blanc ni espace";
        // U+202F, the narrow space French uses between thousands, is shown as it is: it is a
        // space, not a control character to be escaped.
        QTest::newRow("French thousands") << QStringList{"--fractions", "4\u202F459/2793"} << ""
                                          << "« 4\u202F459/2793 » ne convient pas, un nombre s'écrit sans blanc ni espace";
        QTest::newRow("a zero") << QStringList{"--fractions", "0/120"} << ""
                                << "« 0/120 » ne convient pas, un terme nul";
        QTest::newRow("a leading zero") << QStringList{"--fractions", "084/120"} << ""
                                        << "« 084/120 » ne convient pas, un nombre s'écrit sans zéro en tête";
        // The last comma leaves an empty item after it, which is refused like any other bad item
        // and takes the valid 84/120 with it.
        QTest::newRow("a comma too many") << QStringList{"--fractions", "84/120,"} << ""
                                          << "«  » ne convient pas, ce n'est pas une fraction N/D";
        // An empty value is read as one empty item, so it is refused aloud rather than taken for
        // "no fraction chosen".
        QTest::newRow("empty") << QStringList{"--fractions", ""} << "" << "«  » ne convient pas, ce n'est pas une fraction N/D";
        QTest::newRow("a semicolon") << QStringList{"--fractions", "84/120;4/6"} << ""
                                     << "« 84/120;4/6 » ne convient pas, ce n'est pas une fraction N/D";
        // A comma separates items wherever it stands, so this reads as "8" and "4/12". Only "8" is
        // named: 4/12 would be refused too, as 4 divides 12, but it comes second.
        QTest::newRow("a decimal comma") << QStringList{"--fractions", "8,4/12"} << ""
                                         << "« 8 » ne convient pas, ce n'est pas une fraction N/D";
        // More than a million digits fit no integer type, so the term has to be refused without
        // relying on its converted value. The limit quoted, 19698, is 201 × 98, the largest
        // divisor times the largest reduced term.
        QTest::newRow("an absurd length") << QStringList{"--fractions", QString(1 << 20, u'9') + "/120"} << ""
                                          << "« " + QString(40, u'9') + "… » ne convient pas, un terme dépasse 19698";
        // The bad item comes after 100000 good ones, so the whole list must be read, and still
        // gives one line. 1/2 both divides in one step and is irreducible; the second reason is
        // the one expected.
        QTest::newRow("an absurd list") << QStringList{"--fractions", QStringList(100000, QStringLiteral("84/120")).join(u',') + ",1/2"} << ""
                                        << "« 1/2 » ne convient pas, elle est déjà irréductible";
        QTest::newRow("control characters") << QStringList{"--fractions", "84/120\x1b[31m"} << ""
                                            << "« 84/120\\x1b[31m » ne convient pas, ce n'est pas une fraction N/D";
        QTest::newRow("--fractions with nothing after") << QStringList{"--fractions"} << ""
                                                        << "--fractions attend des fractions";
        // clang-format on
    }
    void fractionsDeDepart()
    {
        QFETCH(QStringList, ligne);
        QFETCH(QString, attendu);
        QFETCH(QString, plainte);
        QTemporaryDir dossiers;
        // No settings file is written, so the key given here has no effect.
        prepare(dossiers, absent, absent, "zoom");
        QStringList plaintes;
        const Depart depart = departDe(QStringList{QStringLiteral("nombrillon")} + ligne, plaintes);
        QCOMPARE(texteFractions(depart.fractions), attendu);
        verifiePlaintes(plaintes, plainte, finFractions, dossiers);
    }

    // Each option is refused on its own: what the others give stays, one line for each refusal.
    void refusSepares()
    {
        QTemporaryDir dossiers;
        // The school's valid "moyen" is there to show that the refused --niveau below gives
        // complet, not the school's level.
        prepare(dossiers, absent, QStringLiteral("moyen"), "niveau");
        QStringList plaintes;
        // Three of the four options are refused, and the valid --zoom keeps its effect. The
        // unknown one is last on the line.
        const QStringList ligne{"nombrillon", "--zoom", "150", "--fractions", "84/120,1/2", "--niveau", "dur", "--zom"};
        const Depart depart = departDe(ligne, plaintes);
        QCOMPARE(texteZoom(depart.zoom), QStringLiteral("150"));
        QCOMPARE(int(depart.niveau), int(niveauComplet));
        QVERIFY(depart.fractions.empty());
        QCOMPARE(plaintes.size(), 3);
        // The complaints do not follow the command line: --zom, typed last, is reported first,
        // then the level, then the fractions, although --fractions was typed before --niveau.
        QVERIFY2(plaintes[0].contains(QLatin1String("option inconnue --zom")), qPrintable(plaintes[0]));
        QVERIFY2(plaintes[1].contains(QLatin1String("--niveau dur")), qPrintable(plaintes[1]));
        QVERIFY2(plaintes[2].contains(QStringLiteral("« 1/2 »")), qPrintable(plaintes[2]));
    }

    // The pupil's choice is written where the next start reads it; the school's file is never written.
    void enregistre()
    {
        QTemporaryDir dossiers;
        reglagesDans(dossiers.filePath("eleve"), dossiers.filePath("ecole"));
        ecrit(dossiers.filePath("ecole"), QStringLiteral("200"));
        // The three are saved in turn to the same file, so each must replace the one before. The
        // last is 100, the zoom of a start with no settings: if it were skipped as a default, the
        // previous choice would be read back.
        for (const Zoom zoom : {Zoom{false, 300}, Zoom{true, 100}, Zoom{false, 100}}) {
            enregistreZoom(zoom);
            QCOMPARE(zoomEnregistre(), zoom);
        }
        // The bytes are compared, not the value read through QSettings, so even a rewrite that
        // kept 200 but changed the layout would be noticed.
        QFile ecole(dossiers.filePath("ecole") + fichierReglages);
        QVERIFY(ecole.open(QIODevice::ReadOnly));
        QCOMPARE(ecole.readAll(), QByteArray("[General]\nzoom=200\n"));
    }

    void aide_data()
    {
        QTest::addColumn<QStringList>("ligne");
        QTest::addColumn<bool>("aide");
        QTest::newRow("--help") << QStringList{"--help"} << true;
        QTest::newRow("-h after another") << QStringList{"--zoom", "200", "-h"} << true;
        QTest::newRow("none") << QStringList{"--zoom", "200"} << false;
        // Only a separate argument asks for help; here the text is part of the value attached to
        // --zoom.
        QTest::newRow("a value that looks like it") << QStringList{"--zoom=--help"} << false;
    }
    void aide()
    {
        QFETCH(QStringList, ligne);
        QFETCH(bool, aide);
        // octets owns the bytes and argv only points into them, so it is filled completely first
        // and must outlive the call below.
        QList<QByteArray> octets{"nombrillon"};
        for (const QString& argument : ligne)
            octets << argument.toUtf8();
        std::vector<const char*> argv;
        for (const QByteArray& argument : octets)
            argv.push_back(argument.constData());
        // Unlike the array main() receives, argv has no null pointer at its end, so demandeAide()
        // must stop at the count it is given.
        QCOMPARE(demandeAide(static_cast<int>(argv.size()), argv.data()), aide);
        const QString texte = texteAide();
        // The help names the places where the system keeps the pupil's and the school's zoom.
        const bool windows = QSysInfo::kernelType() == QLatin1String("winnt");
        // These are the places QSettings uses for its native format: the registry on Windows,
        // .conf files elsewhere. The kernel is asked at run time, and the raw strings keep the
        // registry's backslashes single.
        const char* eleve =
            windows ? R"(HKEY_CURRENT_USER\Software\nombrillon\nombrillon)" : "~/.config/nombrillon/nombrillon.conf";
        const char* ecole =
            windows ? R"(HKEY_LOCAL_MACHINE\Software\nombrillon\nombrillon)" : "/etc/xdg/nombrillon/nombrillon.conf";
        // The limits are written out again here, so a change to a level, to the zooms or to the
        // accepted fractions must be made in this list too. On failure the message is the missing
        // text itself.
        for (const char* dit :
             {"--zoom TAILLE", "100, 125, 150, 175, 200, 250, 300 ou 400", "ajuster", eleve, ecole, "Ctrl+0",
              "--niveau NIVEAU", "facile : nombres jusqu'à 81", "moyen : nombres jusqu'à 900",
              "complet : nombres jusqu'à 19698", "--fractions LISTE", "PGCD de 2 à 201", "de 2 à 98",
              "nombrillon --fractions 4459/2793,84/120", "nombrillon --niveau facile"})
            QVERIFY2(texte.contains(QString::fromUtf8(dit)), dit);
    }
};

// Provides a main() with a QCoreApplication, so the tests run without a display. The .moc file is
// included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
