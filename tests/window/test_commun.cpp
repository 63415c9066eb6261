// The application title rule and the fault box's full stop.

#include "boites.h"
#include "titre.h"

#include <QTest>

// Checks two text rules, each with a table of inputs and expected results: the title drawn from a
// program's path, and the full stop added to a fault message. Qt Test runs each _data slot first,
// then the slot of the same name once per row.
class TestCommun : public QObject {
    Q_OBJECT

private slots:
    void titre_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("titre");
        QTest::newRow("exe en capitales") << "FRACTIONS.EXE" << "Fractions";
        // Only the letters after the first are lowered; the first is kept as it is, so a small
        // initial stays small.
        QTest::newRow("chemin absolu, premiere lettre telle quelle") << "/usr/bin/nombrillon" << "nombrillon";
        QTest::newRow("capitales sans extension") << "/opt/NOMBRILLON" << "Nombrillon";
        QTest::newRow("premier point") << "/x/Mon.Programme.bin" << "Mon";
        // The folder has to go before the cut at the first point: cutting "/x.y/AB" first would
        // lose the name AB.
        QTest::newRow("point dans le dossier") << "/x.y/AB" << "Ab";
        QTest::newRow("premiere minuscule gardee") << "nOMBRE" << "nombre";
        QTest::newRow("accent") << "/x/ÉCOLE.bin" << "École";
        QTest::newRow("une lettre") << "Z" << "Z";
        QTest::newRow("commence par un point") << "/x/.cache" << "";
        QTest::newRow("vide") << "" << "";
    }
    void titre()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, titre);
        QCOMPARE(titreDepuisFichier(chemin), titre);
    }

    void pointFinal_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("texte");
        // The rows fit a rule on the last character's code: above that of "." a full stop is
        // added, even after "?" or ":", otherwise the text is left alone. "/" comes right after
        // "." in ASCII and "-" right before it, so those two rows pin the limit.
        QTest::newRow("lettre") << "Floating point overflow" << "Floating point overflow.";
        QTest::newRow("chiffre") << "valeur 3" << "valeur 3.";
        QTest::newRow("point d'interrogation") << "quoi ?" << "quoi ?.";
        QTest::newRow("deux-points") << "ainsi :" << "ainsi :.";
        QTest::newRow("barre oblique") << "a/" << "a/.";
        QTest::newRow("lettre accentuee") << "fenêtre é" << "fenêtre é.";
        QTest::newRow("point") << "Fini." << "Fini.";
        QTest::newRow("exclamation") << "Bravo !" << "Bravo !";
        QTest::newRow("parenthese") << "(a)" << "(a)";
        QTest::newRow("apostrophe") << "'x'" << "'x'";
        QTest::newRow("guillemet") << "\"x\"" << "\"x\"";
        QTest::newRow("tiret") << "a-" << "a-";
        QTest::newRow("virgule") << "a," << "a,";
        QTest::newRow("blanc") << "a " << "a ";
        QTest::newRow("vide") << "" << "";
    }
    void pointFinal()
    {
        QFETCH(QString, message);
        QFETCH(QString, texte);
        QCOMPARE(texteFaute(message), texte);
    }
};

QTEST_MAIN(TestCommun)
#include "test_commun.moc"
