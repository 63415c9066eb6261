// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom a run starts with: the --zoom option, the pupil's settings, the school's default, and
// what a value that is not a zoom gives. The help.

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
void ecrit(const QString& dossier, const QString& valeur)
{
    QDir().mkpath(dossier + QStringLiteral("/nombrillon"));
    QFile fichier(dossier + fichierReglages);
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write("[General]\nzoom=" + valeur.toUtf8() + '\n');
}

const QString absent = QStringLiteral("(absent)");

} // namespace

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void zoomDeDepart_data()
    {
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
        QTest::newRow("pupil before school") << "125" << "300" << QStringList{} << "125" << "";
        QTest::newRow("option before both") << "125" << "300" << QStringList{"--zoom", "400"} << "400" << "";
        QTest::newRow("option fit") << nul << "300" << QStringList{"--zoom", "ajuster"} << "ajuster" << "";
        QTest::newRow("option with =") << nul << nul << QStringList{"--zoom=175"} << "175" << "";
        QTest::newRow("last option wins") << nul << nul << QStringList{"--zoom", "150", "--zoom", "250"} << "250" << "";
        QTest::newRow("files left aside") << nul << nul << QStringList{"exercice.txt"} << "100" << "";
        for (const char* mauvais : {"abc", "0", "-50", "1e9", "99999", "", "150abc", "150 ", " 150", "0150", "+150",
                                    "150%", "1.5", "Ajuster", "110"}) {
            const QString v = QString::fromLatin1(mauvais);
            QTest::newRow(qPrintable("option '" + v + "'")) << "200" << nul << QStringList{"--zoom", v} << "100"
                                                             << "--zoom " + v + " n'est pas une taille connue";
        }
        for (const char* mauvais : {"abc", "0", "-50", "1e9", "99999", "", "150abc", "12.5"}) {
            const QString v = QString::fromLatin1(mauvais);
            // The line names the file that holds the value.
            QTest::newRow(qPrintable("pupil '" + v + "'")) << v << "200" << QStringList{} << "100"
                                                            << "zoom=" + v + " de */eleve" + fichierReglages + " ";
            QTest::newRow(qPrintable("school '" + v + "'")) << nul << v << QStringList{} << "100"
                                                             << "zoom=" + v + " de */ecole" + fichierReglages + " ";
        }
        // Whatever a value holds, its line is one readable line: control characters escaped, a long value cut.
        // The file holds the value as a technician's editor may have written it (QSettings reads \0 and \n as
        // escapes).
        const QString long1Mo(1 << 20, u'1');
        const QString cut = QString(40, u'1') + u'…';
        struct Illisible {
            const char* nom;
            QString option, fichier, montre;
        };
        for (const Illisible& v : {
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
        QTest::newRow("unknown option, line break") << "150" << nul << QStringList{"--zo\nom"} << "150"
                                                    << "option inconnue --zo\\nom,";
        QTest::newRow("--zoom with nothing after") << "200" << nul << QStringList{"--zoom"} << "100"
                                                   << "--zoom attend une taille";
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
        // Fresh folders for each case: Qt caches a settings file by its name.
        QTemporaryDir dossiers;
        QVERIFY(dossiers.isValid());
        reglagesDans(dossiers.filePath("eleve"), dossiers.filePath("ecole"));
        for (const auto& [dossier, valeur] :
             {std::pair{dossiers.filePath("eleve"), eleve}, std::pair{dossiers.filePath("ecole"), ecole}}) {
            if (valeur != absent)
                ecrit(dossier, valeur);
        }
        QStringList plaintes;
        const Zoom zoom = ::zoomDeDepart(QStringList{QStringLiteral("nombrillon")} + ligne, plaintes);
        QCOMPARE(texteZoom(zoom), attendu);
        if (plainte.isEmpty()) {
            QCOMPARE(plaintes, QStringList());
        } else {
            // One line, in French, that names every accepted value.
            QCOMPARE(plaintes.size(), 1);
            QStringList morceaux = plainte.split(u'*');
            for (QString& morceau : morceaux)
                morceau = QRegularExpression::escape(morceau);
            const QString motif = morceaux.join(QLatin1String("\\S*"));
            QVERIFY2(plaintes[0].contains(QRegularExpression(motif)), qPrintable(plaintes[0]));
            QVERIFY2(plaintes[0].startsWith(QLatin1String("nombrillon : ")), qPrintable(plaintes[0]));
            const auto illisible = std::find_if(plaintes[0].cbegin(), plaintes[0].cend(), [](QChar c) {
                return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
                       || c.category() == QChar::Separator_Paragraph;
            });
            QVERIFY2(illisible == plaintes[0].cend(), qPrintable(plaintes[0].left(300)));
            // Short enough to read, the settings file's name aside (Wine's temporary folders are long).
            QVERIFY2(QString(plaintes[0]).remove(dossiers.path()).size() <= 240, qPrintable(plaintes[0].left(300)));
            if (!plainte.startsWith(QLatin1String("option inconnue")))
                QVERIFY2(plaintes[0].contains(QLatin1String("100, 125, 150, 175, 200, 250, 300, 400 ou ajuster")),
                         qPrintable(plaintes[0]));
        }
    }

    // The pupil's choice is written where the next start reads it; the school's file is never written.
    void enregistre()
    {
        QTemporaryDir dossiers;
        reglagesDans(dossiers.filePath("eleve"), dossiers.filePath("ecole"));
        ecrit(dossiers.filePath("ecole"), QStringLiteral("200"));
        for (const Zoom zoom : {Zoom{false, 300}, Zoom{true, 100}, Zoom{false, 100}}) {
            enregistreZoom(zoom);
            QCOMPARE(zoomEnregistre(), zoom);
        }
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
        QTest::newRow("a value that looks like it") << QStringList{"--zoom=--help"} << false;
    }
    void aide()
    {
        QFETCH(QStringList, ligne);
        QFETCH(bool, aide);
        QList<QByteArray> octets{"nombrillon"};
        for (const QString& argument : ligne)
            octets << argument.toUtf8();
        std::vector<const char*> argv;
        for (const QByteArray& argument : octets)
            argv.push_back(argument.constData());
        QCOMPARE(demandeAide(static_cast<int>(argv.size()), argv.data()), aide);
        const QString texte = texteAide();
        // The help names the places where the system keeps the pupil's and the school's zoom.
        const bool windows = QSysInfo::kernelType() == QLatin1String("winnt");
        const char* eleve =
            windows ? R"(HKEY_CURRENT_USER\Software\nombrillon\nombrillon)" : "~/.config/nombrillon/nombrillon.conf";
        const char* ecole =
            windows ? R"(HKEY_LOCAL_MACHINE\Software\nombrillon\nombrillon)" : "/etc/xdg/nombrillon/nombrillon.conf";
        for (const char* dit :
             {"--zoom TAILLE", "100, 125, 150, 175, 200, 250, 300 ou 400", "ajuster", eleve, ecole, "Ctrl+0"})
            QVERIFY2(texte.contains(QString::fromUtf8(dit)), dit);
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "test_options.moc"
