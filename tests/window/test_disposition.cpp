// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window as it opens: every control in place, the fonts, the scrolling, the focus order.

#include "boites_modales.h"
#include "fenetre_test.h"
#include "machine.h"
#include "polices.h"
#include "ressources.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QInputMethodQueryEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Checks how the exercise window and its calculator open: positions, texts, fonts, accessible
// names, keyboard hints, scrolling and Tab order, against values written out in tables. Slots that
// only read share one window and one calculator, created in initTestCase and deleted in
// cleanupTestCase. Slots that resize, click or show hidden fields build a TFm of their own, so the
// shared window keeps its opening state for the others. A function ending in _data supplies the
// rows that Qt Test passes, one at a time, to the slot of the same name.
struct Attendu {
    const char* nom;
    int x, y, largeur, hauteur; // largeur 0: the label sizes itself to its text
    // Whether the control shows at opening; a hidden one is still checked for place, text and
    // font.
    bool visible;
    const char* texte;
    // An empty string means that the control must have no tooltip.
    const char* bulle;
};

// The statement, the commands, the conclusion and, for the rows, the first, second and last.
const Attendu controles[] = {
    {"consigne", 208, 56, 0, 0, false, "Rendre irréductible la fraction ", ""},
    {"Numer", 496, 43, 0, 0, false, "", ""},
    {"barre", 488, 51, 0, 0, false, "_______", ""},
    {"denom", 496, 77, 0, 0, false, "", ""},
    {"demar", 32, 24, 145, 33, true, "Nouvelle consigne", "Cliquez ici pour commencer une nouvelle recherche"},
    {"lancer", 32, 104, 145, 33, false, "Chercher le PGCD",
     "Cliquez ici pour chercher le PGCD des deux nombres qui composent la fraction"},
    {"Button2", 632, 16, 97, 25, true, "Quitter", ""},
    {"SpeedButton1", 704, 456, 73, 73, true, "", ""},
    {"fin", 696, 376, 73, 25, false, "Valider", ""},
    {"divid1", 181, 144, 60, 31, false, "", ""},
    {"Label2", 248, 148, 0, 0, false, "=", ""},
    {"divis1", 264, 144, 60, 31, false, "", ""},
    {"Label3", 330, 150, 0, 0, false, "x", ""},
    {"quot1", 344, 144, 60, 31, false, "", ""},
    {"Label4", 410, 149, 0, 0, false, "+", ""},
    {"reste1", 424, 144, 60, 31, false, "", ""},
    {"suite1", 496, 148, 45, 25, false, "suite", ""},
    {"divid2", 181, 184, 60, 31, false, "", ""},
    {"Label1", 248, 191, 0, 0, false, "=", ""},
    {"Label5", 330, 190, 0, 0, false, "x", ""},
    {"Label6", 410, 189, 0, 0, false, "+", ""},
    {"suite2", 496, 188, 45, 25, false, "suite", ""},
    {"Label7", 248, 231, 0, 0, false, "=", ""},
    {"Label8", 330, 230, 0, 0, false, "x", ""},
    {"Label9", 410, 229, 0, 0, false, "+", ""},
    {"reste10", 424, 504, 60, 31, false, "", ""},
    {"Label28", 248, 511, 0, 0, false, "=", ""},
    {"Label29", 330, 510, 0, 0, false, "x", ""},
    {"Label30", 410, 509, 0, 0, false, "+", ""},
    {"suite10", 496, 508, 45, 25, false, "suite", ""},
    {"Label32", 576, 144, 0, 0, false, "donc", ""},
    {"Label31", 624, 144, 0, 0, false, "", ""},
    {"Edit1", 816, 139, 49, 31, false, "", ""},
    {"Label35", 616, 244, 0, 0, false, "", ""},
    {"Label34", 608, 252, 0, 0, false, "______", ""},
    {"Label36", 616, 278, 0, 0, false, "", ""},
    {"Label37", 680, 258, 0, 0, false, "=", ""},
    {"Edit2", 694, 232, 75, 31, false, "", "Décomposez le numérateur en écrivant un produit"},
    {"Label33", 692, 251, 0, 0, false, "________", ""},
    {"Edit3", 694, 272, 75, 31, false, "", "Décomposez le dénominateur en écrivant un produit"},
    {"Label39", 776, 258, 0, 0, false, "=", ""},
    {"Edit4", 792, 232, 33, 31, false, "", ""},
    {"Label38", 789, 251, 0, 0, false, "____", ""},
    {"Edit5", 792, 272, 33, 31, false, "", ""},
};

// Reads the text of a control whatever its class, so that one table can describe them all.
// QAbstractButton covers both the push buttons and the picture button, which is a QToolButton.
QString texteDe(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    if (auto* bouton = qobject_cast<const QAbstractButton*>(w))
        return bouton->text();
    // For any other class the null string compares equal to an empty expected text.
    return {};
}

// QFontInfo gives the font really used, where QFont::family() would only repeat the name asked
// for. Either family passes, so the test holds on a machine that draws with the second one.
bool estComic(const QFont& police)
{
    const QString famille = QFontInfo(police).family();
    return famille == QLatin1String("Comic Sans MS") || famille == QLatin1String("Comic Neue");
}

} // namespace

class TestDisposition : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        // Comes before the windows are created, because the labels that size themselves take their
        // width from the font.
        substituePolices();
        // Fm and calc are not members but pointers declared outside this class; the objects belong
        // to this test until cleanupTestCase deletes them.
        Fm = new TFm;
        QVERIFY(ouvre(*Fm));
        calc = new Tcalc;
    }
    void cleanupTestCase()
    {
        delete calc;
        delete Fm;
    }

    void fenetre()
    {
        QCOMPARE(Fm->windowTitle(), QStringLiteral("NOMBRILLON"));
        // Both windows carry the window icon, not the program's own, at both of its sizes.
        for (const int cote : {32, 64}) {
            // The icons are compared as images, pixel by pixel, since QIcon has no equality
            // operator.
            const QImage fenetre = iconeFenetre().pixmap(cote).toImage();
            // If the two icons looked the same, the next two comparisons could not tell which one
            // a window carries.
            QVERIFY(fenetre != iconeProgramme().pixmap(cote).toImage());
            QCOMPARE(Fm->windowIcon().pixmap(cote).toImage(), fenetre);
            QCOMPARE(calc->windowIcon().pixmap(cote).toImage(), fenetre);
        }
        // This is the family asked for, not the one found, so it holds even where another font is
        // drawn in its place.
        QCOMPARE(Fm->font().family(), QStringLiteral("MS Sans Serif"));
        // pixelSize() is -1 for a font set in points, so this also proves that the size was given
        // in pixels.
        QCOMPARE(Fm->font().pixelSize(), 11);
        // The tag is 1 until "Nouvelle consigne" is clicked; the exercise tests expect 0 after
        // that.
        QCOMPARE(Fm->demarTag, 1);
        QVERIFY(calc->isHidden());
    }

    // Each row carries an index into controles, as an int needs no conversion to travel through
    // QTest. The row is named after the control, so a failure says at once which one is wrong.
    void controlesAuDepart_data()
    {
        QTest::addColumn<int>("indice");
        for (int k = 0; k < int(std::size(controles)); ++k)
            QTest::newRow(controles[k].nom) << k;
    }
    void controlesAuDepart()
    {
        QFETCH(int, indice);
        const Attendu& a = controles[indice];
        const QWidget* w = controle(*Fm, QLatin1String(a.nom));
        QCOMPARE(w->pos(), QPoint(a.x, a.y));
        // A self-sizing label has no fixed size to compare: "Label2" is checked for its position
        // only, "divid1" for 60 by 31 as well.
        if (a.largeur)
            QCOMPARE(w->size(), QSize(a.largeur, a.hauteur));
        // isVisibleTo asks whether the control would show when Fm does, so the answer does not
        // depend on the window being on screen.
        QCOMPARE(w->isVisibleTo(Fm), a.visible);
        // The table holds UTF-8 bytes; read as Latin-1, the accents of "irréductible" would not
        // match.
        QCOMPARE(texteDe(w), QString::fromUtf8(a.texte));
        QCOMPARE(w->toolTip(), QString::fromUtf8(a.bulle));
        QVERIFY2(estComic(w->font()), qPrintable(QFontInfo(w->font()).family()));
        QCOMPARE(w->font().pixelSize(), 16);
    }

    void etatDeDepart() { VERIFIE_ETAT(*Fm, Etat::depart); }

    // A label that sizes itself starts at its left edge and is as wide as its text.
    void etiquettesAjustees()
    {
        const auto* signe = controle<QLabel>(*Fm, "Label2");
        // A fixed width, or one left over from an earlier text, would differ from the size hint.
        QCOMPARE(signe->width(), signe->sizeHint().width());
    }

    // Whatever font stands in, the fraction bars keep their design width.
    void barresDeFraction_data()
    {
        // The design width comes to ten pixels for each underscore: seven in "barre" make 70, four
        // in "Label38" make 40.
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("largeur");
        QTest::newRow("enonce") << "barre" << 70;
        QTest::newRow("fraction donnee") << "Label34" << 60;
        QTest::newRow("decomposition") << "Label33" << 80;
        QTest::newRow("irreductible") << "Label38" << 40;
    }
    void barresDeFraction()
    {
        QFETCH(QString, nom);
        QFETCH(int, largeur);
        const auto* barre = controle<QLabel>(*Fm, nom);
        const int dessinee = QFontMetrics(barre->font()).horizontalAdvance(barre->text());
        // The tolerance is for the whole bar, not for each character: "barre" may measure from 68
        // to 72 pixels.
        QVERIFY2(std::abs(dessinee - largeur) <= 2, qPrintable(QString::number(dessinee)));
        QCOMPARE(barre->width(), barre->sizeHint().width());
    }

    void boutonImage()
    {
        auto* image = controle<QToolButton>(*Fm, "SpeedButton1");
        // Without focus by Tab or by click, the button stays out of the order that ordreDuFocus
        // expects.
        QCOMPARE(image->focusPolicy(), Qt::NoFocus);
        QVERIFY(image->text().isEmpty());
        QVERIFY(!image->icon().isNull());
        // The button shows only a picture, so this name is all that a screen reader can announce.
        QCOMPARE(image->accessibleName(), QStringLiteral("Calculette"));
    }

    // Each row's signs, found by the numbers they were given as they were added, read "=", "x"
    // and "+" from left to right, on the line of the row's fields and between them.
    void signesDesLignes()
    {
        const Commandes c(*Fm);
        // A row has four fields and three signs, so sign s stands between fields s and s + 1.
        for (std::size_t r = 0; r < 10; ++r) {
            const auto& champs = c.champsLigne[r];
            const auto& signes = c.signesLigne[r];
            QCOMPARE(signes[0]->text(), QStringLiteral("="));
            QCOMPARE(signes[1]->text(), QStringLiteral("x"));
            QCOMPARE(signes[2]->text(), QStringLiteral("+"));
            for (std::size_t s = 0; s < 3; ++s) {
                const QRect signe = signes[s]->geometry();
                // QRect::right() is the last pixel inside, x + width - 1. In row 1, "divid1" ends
                // at 181 + 60 - 1 = 240 and "divis1" starts at 264, so the "=" must lie from 240
                // to 264.
                QVERIFY2(signe.left() >= champs[s]->geometry().right() && signe.right() <= champs[s + 1]->x(),
                         qPrintable(signes[s]->objectName()));
                // Centres are compared because a label's height follows its font while the field's
                // is fixed. In row 1 the fields are centred at y = 159, so a sign may be centred
                // from 155 to 163.
                QVERIFY2(std::abs(signe.center().y() - champs[s]->geometry().center().y()) <= 4,
                         qPrintable(signes[s]->objectName()));
            }
        }
    }

    // The sample takes each of the five columns in a different row, the last row included, so a
    // wrong number in the name shows as well as a wrong word.
    void noms_accessibles_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("accessible");
        // clang-format off
        QTest::newRow("divid1") << "divid1" << "dividende, ligne 1";
        QTest::newRow("divis7") << "divis7" << "diviseur, ligne 7";
        QTest::newRow("quot10") << "quot10" << "quotient, ligne 10";
        QTest::newRow("reste2") << "reste2" << "reste, ligne 2";
        QTest::newRow("suite3") << "suite3" << "suite, ligne 3";
        QTest::newRow("Edit1") << "Edit1" << "PGCD";
        QTest::newRow("Edit2") << "Edit2" << "numérateur décomposé";
        QTest::newRow("Edit3") << "Edit3" << "dénominateur décomposé";
        QTest::newRow("Edit4") << "Edit4" << "numérateur irréductible";
        QTest::newRow("Edit5") << "Edit5" << "dénominateur irréductible";
        // clang-format on
    }
    void noms_accessibles()
    {
        QFETCH(QString, nom);
        QFETCH(QString, accessible);
        QCOMPARE(controle(*Fm, nom)->accessibleName(), accessible);
    }

    // What each field tells the input method, which on a touch screen chooses the keyboard it offers: digits for a
    // number, any text for a product (91x49), a number with its decimal separator in the calculator.
    void clavierDesChamps_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("indications");
        const int chiffres = Qt::ImhDigitsOnly;
        // clang-format off
        QTest::newRow("divid1") << "divid1" << chiffres;
        QTest::newRow("divis7") << "divis7" << chiffres;
        QTest::newRow("quot10") << "quot10" << chiffres;
        QTest::newRow("reste2") << "reste2" << chiffres;
        QTest::newRow("Edit1") << "Edit1" << chiffres;
        QTest::newRow("Edit2") << "Edit2" << int(Qt::ImhNone);
        QTest::newRow("Edit3") << "Edit3" << int(Qt::ImhNone);
        QTest::newRow("Edit4") << "Edit4" << chiffres;
        QTest::newRow("Edit5") << "Edit5" << chiffres;
        // The empty name stands for the calculator, whose field is also called "Edit1" and would
        // be confused with the one in the exercise window.
        QTest::newRow("calculator") << "" << int(Qt::ImhFormattedNumbersOnly);
        // clang-format on
    }
    void clavierDesChamps()
    {
        QFETCH(QString, nom);
        QFETCH(int, indications);
        QWidget* champ = nom.isEmpty() ? calc->findChild<QLineEdit*>(QStringLiteral("Edit1")) : controle(*Fm, nom);
        QInputMethodQueryEvent question(Qt::ImHints);
        // sendEvent returns once the field has handled the event, so the answer can be read from
        // question straight away. This is the way an input method asks.
        QCoreApplication::sendEvent(champ, &question);
        QCOMPARE(question.value(Qt::ImHints).toInt(), indications);
    }

    // A real window opened at several client widths: the scroll bar, the offset, no vertical scrolling.
    void defilement_data()
    {
        // The expected offset is 950 less the width, kept between 0 and 97: 900 gives 50, while
        // 400 would give 550 and is held at 97. The rows 853 and 854, then 949 and 950, stand on
        // either side of the two limits.
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("decalage");
        QTest::newRow("tres etroit") << 400 << 97;
        QTest::newRow("853") << 853 << 97;
        QTest::newRow("854") << 854 << 96;
        QTest::newRow("900") << 900 << 50;
        QTest::newRow("949") << 949 << 1;
        QTest::newRow("950") << 950 << 0;
        QTest::newRow("1366") << 1366 << 0;
    }
    // The controls hidden at opening are not part of the first frame: they are built once it has
    // been painted, and only once.
    void controlesCachesApresLaPremiereImage()
    {
        TFm fenetre;
        // The spy is connected before show(), so no emission can be missed.
        const QSignalSpy construits(&fenetre, &TFm::controlesConstruits);
        // Right after construction the hidden controls do not exist at all, so findChild returns
        // null.
        QVERIFY(!fenetre.findChild<QLineEdit*>(QStringLiteral("divid1")));
        QVERIFY(!fenetre.findChild<QLabel*>(QStringLiteral("consigne")));
        fenetre.resize(900, 560);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        // The window may be exposed before the controls are built, so this lets events run until
        // the signal arrives.
        QTRY_COMPARE(construits.count(), 1);
        VERIFIE_ETAT(fenetre, Etat::depart);
        // Neither a later frame nor a click builds them again.
        fenetre.repaint();
        controle<QPushButton>(fenetre, QStringLiteral("demar"))->click();
        // Gives any construction still queued the chance to happen before the count is read again.
        QCoreApplication::processEvents();
        QCOMPARE(construits.count(), 1);
        // Counting the fields themselves would reveal a second set built without the signal.
        QCOMPARE(fenetre.findChildren<QLineEdit*>(QStringLiteral("divid1")).size(), 1);
        VERIFIE_ETAT(fenetre, Etat::consigne);
    }

    // A click on "Nouvelle consigne" before the first frame builds what it shows.
    void nouvelleConsigneAvantLaPremiereImage()
    {
        TFm fenetre;
        // click() works on a window never shown, but "demar" must already exist at construction.
        controle<QPushButton>(fenetre, QStringLiteral("demar"))->click();
        VERIFIE_ETAT(fenetre, Etat::consigne);
        QVERIFY(!controle<QLabel>(fenetre, QStringLiteral("Numer"))->text().isEmpty());
    }

    void defilement()
    {
        QFETCH(int, largeur);
        QFETCH(int, decalage);
        // The calculation is checked by itself first, so a failure here is told apart from one in
        // the window below.
        QCOMPARE(::decalageInitial(largeur), decalage);
        TFm fenetre;
        fenetre.resize(largeur, 560);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        const QScrollBar* barreH = fenetre.defilement->horizontalScrollBar();
        QCOMPARE(barreH->isVisible(), largeur < largeurContenu);
        // Without the max, a window wider than its contents would give a negative range, which a
        // scroll bar does not have.
        QCOMPARE(barreH->maximum(), std::max(0, largeurContenu - largeur));
        QCOMPARE(barreH->value(), decalage);
        QCOMPARE(fenetre.defilement->verticalScrollBar()->maximum(), 0);
        // A wider window lowers the offset; a narrower one never raises it again.
        fenetre.resize(largeur + 40, 560);
        // With contents 950 wide, a window opened at 900 starts at 50; at 940 only 10 pixels are
        // left to scroll, so the value falls to 10.
        QCOMPARE(barreH->value(), std::min(decalage, std::max(0, largeurContenu - largeur - 40)));
        const int apres = barreH->value();
        // In the same example the window is now 860 wide and could scroll 90 pixels, yet the value
        // must stay at 10.
        fenetre.resize(largeur - 40, 560);
        QCOMPARE(barreH->value(), apres);
    }

    // Hidden controls are skipped; the picture button never takes the focus.
    void ordreDuFocus_data()
    {
        QTest::addColumn<bool>("toutVisible");
        QTest::addColumn<QStringList>("ordre");
        // The list ends on its first name, which proves that Tab comes back round to the start.
        QTest::newRow("depart") << false << QStringList{"demar", "Button2", "demar"};
        QStringList tout{"demar", "lancer"};
        for (int i = 1; i <= 10; ++i)
            tout << nomLigne("divid", i) << nomLigne("divis", i) << nomLigne("quot", i)
                 << nomLigne("reste", i)
                 // clang-format off
                 << nomLigne("suite", i);
        // The order is not that of the screen: "Edit4" and "Edit5" come after "fin" and "Button2",
        // just before the return to "demar".
        tout << "Edit1" << "Edit2" << "Edit3" << "fin" << "Button2" << "Edit4" << "Edit5" << "demar";
        QTest::newRow("tout visible") << true << tout;
        // clang-format on
    }
    void ordreDuFocus()
    {
        QFETCH(bool, toutVisible);
        QFETCH(QStringList, ordre);
        TFm fenetre;
        // The window must be open before the loops below, since findChildren cannot find fields
        // that are not built yet.
        QVERIFY(ouvre(fenetre));
        if (toutVisible) {
            for (auto* champ : fenetre.findChildren<QLineEdit*>())
                champ->show();
            for (auto* bouton : fenetre.findChildren<QPushButton*>())
                bouton->show();
        }
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        // focusWidget() is null while no window of the program is active, and the lines below use
        // it without a check.
        fenetre.activateWindow();
        controle(fenetre, "demar")->setFocus();
        // The starting point is read from the real focus, so a setFocus that had no effect shows
        // up in the comparison.
        QStringList vu{QApplication::focusWidget()->objectName()};
        // Starts at 1 because the first name is already recorded; each Tab goes to the control
        // that the previous one reached.
        for (int k = 1; k < ordre.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            vu << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(vu, ordre);
    }
};

QTEST_MAIN(TestDisposition)
#include "test_disposition.moc"
