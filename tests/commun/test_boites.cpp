// SPDX-License-Identifier: GPL-3.0-or-later
// The application title rule, the fault box's full stop, and the boxes' size, text, owner and what they present
// to assistive technologies.

#include "boites.h"
#include "boites_modales.h"
#include "titre.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <climits>
#include <functional>

namespace {

// What a box showed: its text, its size, the window it belongs to; and what it presented to assistive
// technologies: its role, the text of what labels it, whether that label names the box in turn, its description.
struct Boite {
    QString texte;
    QAccessible::Role role = QAccessible::NoRole;
    QString libelle;
    bool libelleReciproque = false;
    QString description;
    QSize taille;
    QWidget* fenetre = nullptr;
    bool vue = false;
};

// Runs action, which opens one message box, and answers it.
Boite ouvre(const std::function<void()>& action)
{
    Boite boite;
    QTimer veilleur;
    veilleur.setInterval(10);
    QObject::connect(&veilleur, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (modal == nullptr || !modal->isVisible())
            return;
        const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(modal);
        boite = Boite{};
        boite.texte = modal->text();
        boite.role = accessible->role();
        boite.description = accessible->text(QAccessible::Description);
        boite.taille = modal->size();
        boite.fenetre = modal->parentWidget();
        boite.vue = true;
        for (const auto& [libelle, relation] : accessible->relations(QAccessible::Label)) {
            boite.libelle += libelle->text(QAccessible::Name);
            for (const auto& [nomme, retour] : libelle->relations(QAccessible::Labelled))
                boite.libelleReciproque |= nomme->object() == modal;
        }
        modal->button(QMessageBox::Ok)->click();
    });
    veilleur.start();
    action();
    return boite;
}

QString sansCoupures(QString texte)
{
    return texte.remove(QChar(0x200B));
}

// The height of texte in lines of largeur pixels, broken where the box would break them.
int hauteurDe(const QString& texte, const QFont& police, int largeur)
{
    return QFontMetrics(police).boundingRect(QRect(0, 0, largeur, INT_MAX), Qt::TextWordWrap, texte).height();
}

} // namespace

class TestCommun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { filtreMessagesOffscreen(); }

    void titre_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("titre");
        // clang-format off
        QTest::newRow("exe en capitales") << "FRACTIONS.EXE" << "Fractions";
        QTest::newRow("chemin absolu, premiere lettre telle quelle") << "/usr/bin/nombrillon" << "nombrillon";
        QTest::newRow("capitales sans extension") << "/opt/NOMBRILLON" << "Nombrillon";
        QTest::newRow("premier point") << "/x/Mon.Programme.bin" << "Mon";
        QTest::newRow("point dans le dossier") << "/x.y/AB" << "Ab";
        QTest::newRow("premiere minuscule gardee") << "nOMBRE" << "nombre";
        QTest::newRow("accent") << "/x/ÉCOLE.bin" << "École";
        QTest::newRow("une lettre") << "Z" << "Z";
        QTest::newRow("commence par un point") << "/x/.cache" << "";
        QTest::newRow("vide") << "" << "";
        // clang-format on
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
        // clang-format off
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
        // clang-format on
    }
    void pointFinal()
    {
        QFETCH(QString, message);
        QFETCH(QString, texte);
        QCOMPARE(texteFaute(message), texte);
    }

    // What a box shows of a text: all of it when it fits, broken inside words too long for a
    // line, and without its middle when it is too long for the box.
    void texteAjuste_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("entier");

        QTest::newRow("court") << "Bravo !" << true;
        QTest::newRow("phrase") << "Le remplissage n'est pas correct.Recommencez." << true;
        QTest::newRow("mot de 120 chiffres")
            << "'" + QString(120, u'7') + "' is not a valid floating point value" << true;
        QTest::newRow("40000 caracteres en mots") << QString("12345 6789 ").repeated(3637).left(40000) << false;
        QTest::newRow("40000 chiffres") << QString(40000, u'1') << false;
        QTest::newRow("caracteres hors du plan de base") << QString::fromUtf8("\U0001D7D8").repeated(5000) << false;
        QTest::newRow("accents composes") << QString::fromUtf8("e\u0301").repeated(5000) << false;
    }

    void texteAjuste()
    {
        QFETCH(QString, texte);
        QFETCH(bool, entier);
        const QFont police = QApplication::font();
        const int largeur = 300;
        const int hauteur = 200;

        const QString montre = ::texteAjuste(texte, police, largeur, hauteur);
        QVERIFY(hauteurDe(montre, police, largeur) <= hauteur);
        QVERIFY(QFontMetrics(police).boundingRect(QRect(0, 0, largeur, INT_MAX), Qt::TextWordWrap, montre).width()
                <= largeur);
        const QString lu = sansCoupures(montre);
        if (entier) {
            QCOMPARE(lu, texte);
            return;
        }
        const qsizetype milieu = lu.indexOf(QChar(0x2026));
        QVERIFY(milieu > 0);
        QVERIFY(texte.startsWith(lu.left(milieu)));
        QVERIFY(texte.endsWith(lu.mid(milieu + 1)));
        // As much as fits: twice as many lines are kept as a third of the box would hold.
        QVERIFY(hauteurDe(montre, police, largeur) > hauteur / 2);
        // Never a character cut in two.
        QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, texte);
        QVERIFY(caracteres.isAtBoundary() || milieu == 0);
        caracteres.setPosition(milieu);
        QVERIFY(caracteres.isAtBoundary());
        caracteres.setPosition(texte.size() - (lu.size() - milieu - 1));
        QVERIFY(caracteres.isAtBoundary());
    }

    // A box belongs to the window it came from, is wide enough for its caption, and stays within
    // half the screen's width and the screen's height whatever its text.
    void tailleEtFenetre_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("court") << "Bravo !";
        QTest::newRow("mot de 120 chiffres") << QString(120, u'7');
        QTest::newRow("32767 caracteres en mots") << QString("12345 6789 ").repeated(2979).left(32767);
    }

    void tailleEtFenetre()
    {
        QFETCH(QString, texte);
        QWidget fenetre;
        auto* bouton = new QWidget(&fenetre);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

        const Boite boite = ouvre([bouton, &texte] { afficheMessage(bouton, texte); });
        QVERIFY(boite.vue);
        QCOMPARE(boite.fenetre, &fenetre);
        QFont gras = QApplication::font();
        gras.setBold(true);
        QVERIFY2(boite.taille.width() >= QFontMetrics(gras).horizontalAdvance(titreApplication()) + 100,
                 qPrintable(QString::number(boite.taille.width())));
        const QRect ecran = fenetre.screen()->availableGeometry();
        QVERIFY2(boite.taille.width() <= ecran.width() / 2, qPrintable(QString::number(boite.taille.width())));
        QVERIFY2(boite.taille.height() <= ecran.height() - 40, qPrintable(QString::number(boite.taille.height())));
    }

    // A box is an alert labelled by its whole text, as shown: screen readers speak the label once
    // and put it on the braille line, short or long. The label names the box in turn, so that it is
    // not read again among the box's other labels, and nothing repeats it as a description.
    void presentationAccessible_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("faute");
        // clang-format off
        QTest::newRow("Bravo !") << "Bravo !" << false;
        QTest::newRow("phrase") << "Le remplissage n'est pas correct.Recommencez." << false;
        QTest::newRow("esperluette") << "1&2 & &a" << false;
        QTest::newRow("mot de 120 chiffres") << QString(120, u'7') << false;
        QTest::newRow("faute") << "Floating point division by zero" << true;
        // clang-format on
    }
    void presentationAccessible()
    {
        QFETCH(QString, texte);
        QFETCH(bool, faute);
        const Boite boite = ouvre([&] { faute ? afficheFaute(nullptr, texte) : afficheMessage(nullptr, texte); });
        QVERIFY(boite.vue);
        QCOMPARE(boite.role, QAccessible::AlertMessage);
        QCOMPARE(boite.libelle, boite.texte);
        QCOMPARE(sansCoupures(boite.libelle), faute ? texteFaute(texte) : texte);
        QVERIFY(boite.libelleReciproque);
        QCOMPARE(boite.description, QString());
    }

    // A fault's whole message reaches the box, nul characters included, with its full stop.
    void faute()
    {
        const std::string message = std::string("'12") + '\0' + "3' is not a valid floating point value";
        const QList<BoiteVue> boites =
            repondAuxBoites([&message] { garde(nullptr, [&message] { throw Faute(message); }); });
        QCOMPARE(boites.size(), 1);
        QCOMPARE(boites.front().texte, QString::fromStdString(message) + u'.');
        QCOMPARE(boites.front().icone, QMessageBox::Critical);
    }
};

QTEST_MAIN(TestCommun)
#include "test_boites.moc"
