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
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTimer>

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
    attendsSansBoite();
    return boite;
}

QString sansCoupures(QString texte)
{
    return texte.remove(QChar(0x200B));
}

// The label in which a message box shows its text, set to show it as the program's boxes do.
QLabel* etiquetteDe(QMessageBox& boite)
{
    boite.setTextFormat(Qt::PlainText);
    return boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

// The size texte takes in lines of largeur pixels, as a message box's label lays it out: its
// height, and the width of its widest piece that no line break divides.
QSize tailleDans(QLabel& etiquette, const QString& texte, int largeur)
{
    etiquette.setWordWrap(true);
    etiquette.setText(texte);
    return {etiquette.minimumSizeHint().width(), etiquette.heightForWidth(largeur)};
}

QString motif(const char* morceau, int fois)
{
    return QString::fromUtf8(morceau).repeated(fois);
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
    // line, and without its middle when it is too long for the box, measured as the box's label
    // lays it out, whatever blanks, marks or direction marks it holds.
    void texteAjuste_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("entier");

        QTest::newRow("court") << "Bravo !" << true;
        QTest::newRow("phrase") << "Le remplissage n'est pas correct.Recommencez." << true;
        QTest::newRow("mot de 120 chiffres")
            << "'" + QString(120, u'7') + "' is not a valid floating point value" << true;
        QTest::newRow("tableur de douze nombres") << QString("1234\t").repeated(12) << true;
        QTest::newRow("40000 caracteres en mots") << QString("12345 6789 ").repeated(3637).left(40000) << false;
        QTest::newRow("40000 chiffres") << QString(40000, u'1') << false;
        QTest::newRow("caracteres hors du plan de base") << QString::fromUtf8("\U0001D7D8").repeated(5000) << false;
        QTest::newRow("accents composes") << QString::fromUtf8("e\u0301").repeated(5000) << false;
        QTest::newRow("1000 tabulations") << "1" + QString(1000, u'\t') + "x" << false;
        QTest::newRow("chiffres et tabulations") << motif("1\t", 50000) << false;
        QTest::newRow("chiffres et retours chariot") << motif("1\r", 50000) << false;
        QTest::newRow("chiffres et separateurs de paragraphe") << motif("1\u2029", 50000) << false;
        QTest::newRow("chiffres et separateurs de ligne") << motif("1\u2028", 50000) << false;
        QTest::newRow("espaces insecables") << "1" + motif("\u00a0", 100000) + "x" << false;
        QTest::newRow("chiffres et espaces insecables") << motif("1\u00a0", 50000) << false;
        QTest::newRow("chiffres et espaces tabulaires") << motif("1\u2007", 50000) << false;
        QTest::newRow("chiffres et espaces fines insecables") << motif("1\u202f", 50000) << false;
        QTest::newRow("chiffres et cadratins") << motif("1\u2003", 50000) << false;
        QTest::newRow("chiffres et espaces ideographiques") << motif("1\u3000", 50000) << false;
        QTest::newRow("chiffres et marques droite a gauche") << motif("1\u200f", 50000) << false;
        QTest::newRow("hebreu et chiffres") << motif("\u05d0\u05d1 12 ", 20000) << false;
    }

    void texteAjuste()
    {
        QFETCH(QString, texte);
        QFETCH(bool, entier);
        QMessageBox boite;
        QLabel* etiquette = etiquetteDe(boite);
        QVERIFY(etiquette != nullptr);
        const int largeur = 300;
        const int hauteur = 200;

        const QString montre = ::texteAjuste(texte, *etiquette, largeur, hauteur);
        const QSize taille = tailleDans(*etiquette, montre, largeur);
        QVERIFY2(taille.height() <= hauteur, qPrintable(QString::number(taille.height())));
        QVERIFY2(taille.width() <= largeur, qPrintable(QString::number(taille.width())));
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
        QVERIFY(taille.height() > hauteur / 2);
        // Never a character cut in two.
        QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, texte);
        caracteres.setPosition(milieu);
        QVERIFY(caracteres.isAtBoundary());
        caracteres.setPosition(texte.size() - (lu.size() - milieu - 1));
        QVERIFY(caracteres.isAtBoundary());
    }

    // A character carrying more marks than any script puts on one keeps its first ones in a box,
    // then "…": Qt lays such a character out slowly.
    void caractereCharge_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("lu");

        const QString accent = QString::fromUtf8("\u0301");
        QTest::newRow("trois accents") << "e" + accent.repeated(3) + "x"
                                       << "e" + accent.repeated(3) + "x";
        QTest::newRow("31 accents") << "e" + accent.repeated(31) + "x"
                                    << "e" + accent.repeated(31) + "x";
        QTest::newRow("32 accents") << "e" + accent.repeated(32) + "x"
                                    << "e" + accent.repeated(31) + "…x";
        QTest::newRow("100000 accents") << "e" + accent.repeated(100000) + "x"
                                        << "e" + accent.repeated(31) + "…x";
        // U+1D167 MUSICAL SYMBOL COMBINING TREMOLO-1, two UTF-16 units, across the cut.
        QTest::newRow("marque hors du plan de base a la coupure")
            << "e" + accent.repeated(30) + motif("\U0001D167", 3) + "x"
            << "e" + accent.repeated(30) + "…x";
        // One character for Unicode: emoji joined by U+200D ZERO WIDTH JOINER.
        const QString emoji = motif("\U0001F468\u200D", 30000) + "x";
        QTest::newRow("30000 emoji joints") << emoji << emoji.left(32) + "…x";
    }

    void caractereCharge()
    {
        QFETCH(QString, texte);
        QFETCH(QString, lu);
        QMessageBox boite;
        QLabel* etiquette = etiquetteDe(boite);
        QVERIFY(etiquette != nullptr);
        QCOMPARE(sansCoupures(::texteAjuste(texte, *etiquette, 300, 200)), lu);
    }

    // A box belongs to the window it came from, is wide enough for its caption, and stays within
    // half the screen's width and the screen's height whatever its text.
    void tailleEtFenetre_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("court") << "Bravo !";
        QTest::newRow("mot de 120 chiffres") << QString(120, u'7');
        QTest::newRow("32767 caracteres en mots") << QString("12345 6789 ").repeated(2979).left(32767);
        QTest::newRow("1000 tabulations") << "1" + QString(1000, u'\t') + "x";
        QTest::newRow("chiffres et retours chariot") << motif("1\r", 50000);
        QTest::newRow("chiffres et separateurs de paragraphe") << motif("1\u2029", 50000);
        QTest::newRow("espaces insecables") << "1" + motif("\u00a0", 100000) + "x";
        QTest::newRow("100000 accents") << "e" + motif("\u0301", 100000) + "x";
        QTest::newRow("30000 emoji joints") << motif("\U0001F468\u200D", 30000) + "x";
        QTest::newRow("chiffres et marques droite a gauche") << motif("1\u200f", 50000);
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
