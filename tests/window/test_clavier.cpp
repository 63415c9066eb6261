// SPDX-License-Identifier: GPL-3.0-or-later
// A whole exercise with the keyboard alone: Tab and Shift+Tab through the focus order, Enter or
// Space on the focused button, Enter or Escape on every message box. No mouse event at all. Zoomed
// on a laptop's screen, every control that takes the focus is scrolled into view.

#include "boites_modales.h"
#include "exercice.h"
#include "fenetre_test.h"
#include "machine.h"
#include "polices.h"

#include <QApplication>
#include <QMessageBox>
#include <QScrollArea>
#include <QTimer>

#include <numeric>

class TestClavier : public QObject {
    Q_OBJECT

    QStringList messages;
    int toucheBoite = Qt::Key_Return;

    static QWidget* focus() { return QApplication::focusWidget(); }
    static QString nomFocus() { return focus() ? focus()->objectName() : QStringLiteral("(none)"); }

    // Presses a key on the focused widget; a box it opens is read and closed with toucheBoite.
    void touche(int cle, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        QTimer repondeur;
        repondeur.setInterval(5);
        connect(&repondeur, &QTimer::timeout, this, [this] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (boite && boite->isVisible() && focus() && boite->isAncestorOf(focus())) {
                messages << boite->text();
                QTest::keyClick(focus(), Qt::Key(toucheBoite));
                // The other key next time: both must close the box.
                toucheBoite = toucheBoite == Qt::Key_Return ? Qt::Key_Escape : Qt::Key_Return;
            }
        });
        repondeur.start();
        const QWidget* avant = focus();
        QTest::keyClick(focus(), Qt::Key(cle), modificateurs);
        attendsSansBoite();
        repondeur.stop();
        // Once a box is closed the exercise window has the keyboard again.
        QCOMPARE(QApplication::activeWindow(), Fm);
        // Zoomed, a control that the focus moves to comes into view.
        const QWidget* vue = Fm->defilement->viewport();
        if (Fm->zoom().pourcent != 100 && focus() != avant)
            QVERIFY2(vue->rect().contains(QRect(focus()->mapTo(vue, QPoint()), focus()->size())),
                     qPrintable(nomFocus()));
    }

    void tabulations(int nombre, Qt::KeyboardModifiers modificateurs = Qt::NoModifier)
    {
        for (int k = 0; k < nombre; ++k)
            touche(Qt::Key_Tab, modificateurs);
    }

    void ecrit(const QString& texte) { QTest::keyClicks(focus(), texte); }

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        substituePolices();
    }

    void exerciceAuClavier_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("client");
        QTest::newRow("100 %") << 100 << QSize(1000, 600);
        QTest::newRow("200 % on a laptop") << 200 << QSize(1366, 745);
    }
    void exerciceAuClavier()
    {
        QFETCH(int, zoom);
        QFETCH(QSize, client);
        TFm fenetre;
        Tcalc calculette;
        Fm = &fenetre;
        calc = &calculette;
        fenetre.resize(client);
        fenetre.zoome({false, zoom});
        QVERIFY(ouvre(fenetre));
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        semeHasard(3);
        messages.clear();

        // The focus starts on the first control of the order.
        QCOMPARE(nomFocus(), QStringLiteral("demar"));
        touche(Qt::Key_Space);
        VERIFIE_ETAT(fenetre, Etat::consigne);
        const long n = exercice.numerateur, d = exercice.denominateur, g = std::gcd(n, d);

        tabulations(1);
        QCOMPARE(nomFocus(), QStringLiteral("lancer"));
        touche(Qt::Key_Return);
        QCOMPARE(messages.size(), 1);
        VERIFIE_ETAT(fenetre, Etat::ligne, 1);

        long dividende = std::max(n, d), diviseur = std::min(n, d);
        int i = 1;
        for (;; ++i) {
            // Hiding the focused button hands the focus on to the next control of the order.
            QCOMPARE(nomFocus(), nomLigne("divid", i));
            const long reste = dividende % diviseur;
            for (long nombre : {dividende, diviseur, dividende / diviseur, reste}) {
                ecrit(QString::number(nombre));
                tabulations(1);
            }
            QCOMPARE(nomFocus(), nomLigne("suite", i));
            touche(i % 2 ? Qt::Key_Return : Qt::Key_Space);
            dividende = diviseur;
            diviseur = reste;
            if (reste == 0)
                break;
            VERIFIE_ETAT(fenetre, Etat::ligne, i + 1);
        }
        VERIFIE_ETAT(fenetre, Etat::conclusion, i);
        QCOMPARE(messages.size(), 1);

        // The last "suite" hands the focus on to the PGCD field.
        QCOMPARE(nomFocus(), QStringLiteral("Edit1"));
        ecrit(QString::number(g));
        tabulations(1);
        ecrit(QStringLiteral("%1x%2").arg(n / g).arg(g));
        tabulations(1);
        ecrit(QStringLiteral("%1:%2").arg(d).arg(g));
        tabulations(3);
        QCOMPARE(nomFocus(), QStringLiteral("Edit4"));
        ecrit(QString::number(n / g));
        tabulations(1);
        ecrit(QString::number(d / g));
        tabulations(3, Qt::ShiftModifier);
        QCOMPARE(nomFocus(), QStringLiteral("fin"));
        touche(Qt::Key_Return);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.last(), QStringLiteral("L'étape intermédiaire n'est pas correcte."));

        // Mixed forms are refused: write the denominator as a product too, and validate again.
        tabulations(1, Qt::ShiftModifier);
        QCOMPARE(nomFocus(), QStringLiteral("Edit3"));
        QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
        ecrit(QStringLiteral("%1x%2").arg(d / g).arg(g));
        tabulations(1);
        touche(Qt::Key_Space);
        QCOMPARE(messages.size(), 3);
        QCOMPARE(messages.last(), QStringLiteral("Bravo !"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        Fm = nullptr;
        calc = nullptr;
    }
};

QTEST_MAIN(TestClavier)
#include "test_clavier.moc"
