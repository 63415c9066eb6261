// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator window itself: how it is made, the keyboard, closing, the regional separator.

#include "boites_modales.h"
#include "pilote.h"
#include "polices.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <memory>

class TestFenetre : public QObject {
    Q_OBJECT

    std::unique_ptr<Pilote> pilote;

    // The window is shown, active, and the field has the focus.
    bool champActif()
    {
        pilote->fenetre->activateWindow();
        if (!QTest::qWaitForWindowActive(pilote->fenetre.get()))
            return false;
        pilote->champ->setFocus(Qt::OtherFocusReason);
        return QApplication::focusWidget() == pilote->champ;
    }

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        substituePolices();
    }

    void init()
    {
        pilote = std::make_unique<Pilote>();
        QVERIFY(pilote->pret());
    }

    void cleanup() { pilote.reset(); }

    void creation()
    {
        const Tcalc fenetre;
        QVERIFY(fenetre.isHidden());
        QCOMPARE(fenetre.windowTitle(), QStringLiteral("Calculette"));
        QCOMPARE(fenetre.pos(), QPoint(694, 457));
        QCOMPARE(fenetre.size(), QSize(207, 117));
        QVERIFY(!fenetre.windowIcon().isNull());

        // A title bar without buttons or window menu, on a sizeable utility window: a secondary
        // window of the main window, which alone has a task-bar entry.
        const Qt::WindowFlags drapeaux = fenetre.windowFlags();
        QCOMPARE(drapeaux & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(drapeaux.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(drapeaux.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType absent :
             {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint, Qt::FramelessWindowHint,
              Qt::MSWindowsFixedSizeDialogHint})
            QVERIFY2(!drapeaux.testFlag(absent), qPrintable(QString::number(absent, 16)));

        const QFontInfo police(fenetre.font());
        QVERIFY2(QStringList({"Comic Sans MS", "Comic Neue"}).contains(police.family()), qPrintable(police.family()));
        QCOMPARE(police.pixelSize(), 13);
    }

    void controles_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("hauteurPolice");
        QTest::addColumn<QString>("nomParle");

        // clang-format off
        QTest::newRow("Edit1") << "Edit1" << "" << QRect(8, 8, 193, 26) << 13 << "nombre";
        QTest::newRow("Button1") << "Button1" << ":" << QRect(16, 48, 33, 33) << 27 << "diviser";
        QTest::newRow("Button2") << "Button2" << "-" << QRect(64, 48, 33, 33) << 27 << "soustraire";
        QTest::newRow("Button3") << "Button3" << "x" << QRect(112, 48, 33, 33) << 27 << "multiplier";
        QTest::newRow("Button4") << "Button4" << "=" << QRect(160, 48, 33, 33) << 27 << "égal";
        // clang-format on
    }

    void controles()
    {
        QFETCH(QString, nom);
        QFETCH(QString, texte);
        QFETCH(QRect, place);
        QFETCH(int, hauteurPolice);
        QFETCH(QString, nomParle);

        const auto* controle = pilote->fenetre->findChild<QWidget*>(nom);
        if (controle == nullptr)
            QFAIL("no such control");
        QVERIFY(controle->isVisible());
        QCOMPARE(controle->property("text").toString(), texte);
        QCOMPARE(controle->geometry(), place);
        const QFontInfo police(controle->font());
        QVERIFY2(QStringList({"Comic Sans MS", "Comic Neue"}).contains(police.family()), qPrintable(police.family()));
        QCOMPARE(police.pixelSize(), hauteurPolice);
        QCOMPARE(controle->accessibleName(), nomParle);
    }

    void fondBleuCiel()
    {
        const QImage image = pilote->fenetre->grab().toImage();
        // Below the buttons nothing covers the background.
        for (const QPoint point : {QPoint(2, 2), QPoint(4, 100), QPoint(200, 110)})
            QCOMPARE(image.pixelColor(point), QColor(0xA6, 0xCA, 0xF0));
    }

    void ordreDuFocus_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("ordre");
        QTest::newRow("au repos") << "" << QStringList{"Button1", "Button2", "Button3", "Button4", "Edit1"};
        QTest::newRow("boutons caches") << "[-]" << QStringList{"Button2", "Button4", "Edit1"};
    }

    void ordreDuFocus()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, ordre);

        pilote->joue(script);
        QVERIFY(champActif());
        QStringList suivis;
        for (qsizetype i = 0; i < ordre.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            suivis << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(suivis, ordre);
    }

    void toucheSurBouton_data()
    {
        QTest::addColumn<QString>("avant");
        QTest::addColumn<int>("bouton");
        QTest::addColumn<int>("touche");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("boutons");

        // clang-format off
        QTest::newRow("espace sur :") << "3" << 0 << int{Qt::Key_Space} << "3" << ":=";
        QTest::newRow("entree sur -") << "3" << 1 << int{Qt::Key_Enter} << "3" << "-=";
        QTest::newRow("retour sur x") << "3" << 2 << int{Qt::Key_Return} << "3" << "x=";
        QTest::newRow("espace sur =") << "10 [-] 3" << 3 << int{Qt::Key_Space} << "7" << ":-x=";
        QTest::newRow("entree sur =") << "10 [-] 3" << 3 << int{Qt::Key_Enter} << "7" << ":-x=";
        QTest::newRow("retour sur =") << "10 [-] 3" << 3 << int{Qt::Key_Return} << "7" << ":-x=";
        // clang-format on
    }

    void toucheSurBouton()
    {
        QFETCH(QString, avant);
        QFETCH(int, bouton);
        QFETCH(int, touche);
        QFETCH(QString, champ);
        QFETCH(QString, boutons);

        pilote->joue(avant);
        QVERIFY(champActif());
        QPushButton* cible = pilote->boutons.at(static_cast<std::size_t>(bouton));
        cible->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), cible);
        QTest::keyClick(cible, static_cast<Qt::Key>(touche));
        QCOMPARE(pilote->champ->text(), champ);
        QCOMPARE(pilote->boutonsVisibles(), boutons);
    }

    // Its main window is the window it belongs to.
    void fenetreSecondaire()
    {
        QWidget principale;
        const Tcalc fenetre(&principale);
        QCOMPARE(fenetre.parentWidget(), &principale);
        QVERIFY(fenetre.isWindow());
        QVERIFY(fenetre.isHidden());
    }

    // A paste is read whole, however long, nul characters included.
    void collage_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<float>("valeurAttendue");

        const QString virgule = QStringLiteral("'%1' is not a valid floating point value.");
        const QString nul = QStringLiteral("12") + QChar(0) + QStringLiteral("3");
        QTest::newRow("caractere nul") << nul << QStringList{virgule.arg(nul)} << 0.0F;
        // Exactly halfway between 1 and the next float, and just above it by a digit that stands
        // beyond the 32,767th character: rounded up, where a cut text would round to even.
        QTest::newRow("40000 caracteres") << QStringLiteral("1,000000059604644775390625") + QString(39973, u'0') + u'1'
                                          << QStringList{} << std::nextafter(1.0F, 2.0F);
    }

    void collage()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, messages);
        QFETCH(float, valeurAttendue);

        QGuiApplication::clipboard()->setText(texte);
        QStringList vus;
        for (const BoiteVue& boite : repondAuxBoites([this] { pilote->champ->paste(); }))
            vus << boite.texte;
        QCOMPARE(vus, messages);
        QCOMPARE(pilote->champ->text(), texte);
        QCOMPARE(valeur, valeurAttendue);
    }

    // What the calculator relies on: a different text is read at once, the same text is not.
    void texteModifieParLeProgramme()
    {
        pilote->champ->setText(QStringLiteral("12"));
        QCOMPARE(valeur, 12.0F);
        valeur = 99.0F;
        pilote->champ->setText(QStringLiteral("12"));
        QCOMPARE(valeur, 99.0F);
    }

    // The system's close command only hides it; shown again, it is as it was left.
    void fermetureCache()
    {
        pilote->joue(QStringLiteral("12 [x]"));
        QVERIFY(pilote->fenetre->windowHandle()->close());
        QVERIFY(pilote->fenetre->isHidden());
        pilote->fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(pilote->fenetre.get()));
        QCOMPARE(pilote->champ->text(), QStringLiteral("12"));
        QCOMPARE(pilote->boutonsVisibles(), QStringLiteral("x="));
        QCOMPARE(operande, 12.0F);
    }

    // Closing the main window ends the event loop even while the calculator is shown.
    void finAvecLaFenetrePrincipale()
    {
        QWidget principale;
        principale.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principale));
        QVERIFY(pilote->fenetre->isVisible());

        // Should the loop go on, this ends it with a failure instead of hanging.
        QTimer secours;
        secours.setSingleShot(true);
        connect(&secours, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        secours.start(5000);
        QTimer::singleShot(0, &principale, &QWidget::close);
        QCOMPARE(QApplication::exec(), 0);
    }

    // The first character of the setting, whole; a point when the setting gives none.
    void separateurDe_data()
    {
        QTest::addColumn<QString>("reglage");
        QTest::addColumn<QByteArray>("separateur");
        QTest::newRow("aucun") << "" << QByteArray(".");
        QTest::newRow("virgule") << "," << QByteArray(",");
        QTest::newRow("point") << "." << QByteArray(".");
        QTest::newRow("arabe") << QStringLiteral("\u066B") << QByteArray("\xd9\xab");
        QTest::newRow("plusieurs caracteres") << ",." << QByteArray(",");
        QTest::newRow("hors du plan de base")
            << QStringLiteral("\U0001D7D9\U0001D7D9") << QByteArray("\xf0\x9d\x9f\x99");
    }

    void separateurDe()
    {
        QFETCH(QString, reglage);
        QFETCH(QByteArray, separateur);
        QCOMPARE(QByteArray::fromStdString(::separateurDe(reglage)), separateur);
    }

    // The separator is read again when the regional settings change.
    void changementDeLocale()
    {
        QCOMPARE(separateur, std::string(","));
        separateur = std::string(".");
        QEvent changement(QEvent::LocaleChange);
        QCoreApplication::sendEvent(qApp, &changement);
        QCOMPARE(separateur, std::string(","));
        const QList<BoiteVue> boites = repondAuxBoites([this] { pilote->joue(QStringLiteral("2,5")); });
        QCOMPARE(boites, QList<BoiteVue>());
        QCOMPARE(valeur, 2.5F);
    }
};

int main(int argc, char** argv)
{
    return lanceSousLocaleFrancaise<TestFenetre>(argc, argv);
}

#include "test_fenetre.moc"
