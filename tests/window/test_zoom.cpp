// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom: every control at its design geometry times the factor at every step of an exercise,
// the commands that choose it, fit mode, what a change keeps, the calculator and the boxes.

#include "boites.h"
#include "boites_modales.h"
#include "cadre.h"
#include "exercice.h"
#include "fenetre_test.h"
#include "machine.h"
#include "polices.h"
#include "reglages.h"
#include "zoom.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <functional>
#include <map>
#include <numeric>

namespace {

using Geometries = QMap<QString, QRect>;

QWidget* contenuDe(const TFm& fenetre)
{
    return controle(fenetre, QStringLiteral("contenu"));
}

QList<QWidget*> controlesDe(const TFm& fenetre)
{
    return contenuDe(fenetre)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

Geometries geometries(const TFm& fenetre)
{
    Geometries vues;
    for (const QWidget* c : controlesDe(fenetre))
        vues.insert(c->objectName(), c->geometry());
    return vues;
}

bool proche(int vu, int dessin, double facteur)
{
    return std::abs(vu - dessin * facteur) <= 1.0;
}

// The room a push button or a field leaves its text, as its style draws it.
int largeurTexte(const QWidget* c)
{
    if (const auto* bouton = qobject_cast<const QPushButton*>(c)) {
        QStyleOptionButton option;
        option.initFrom(bouton);
        return bouton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, bouton).width();
    }
    const auto* champ = qobject_cast<const QLineEdit*>(c);
    QStyleOptionFrame option;
    option.initFrom(champ);
    option.lineWidth = champ->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, champ);
    return champ->style()->subElementRect(QStyle::SE_LineEditContents, &option, champ).width();
}

// What differs, among the shown controls, from the design (dessin, the geometries at 100 %) times
// the factor: places and sizes within a pixel, the Comic font as many times taller, whole texts.
QString ecartEchelle(const TFm& fenetre, const Geometries& dessin, double facteur)
{
    QString ecart;
    const int police = qRound(16 * facteur);
    for (const QWidget* c : controlesDe(fenetre)) {
        if (!c->isVisibleTo(&fenetre))
            continue;
        const QString nom = c->objectName();
        const QRect vu = c->geometry();
        const QRect d = dessin.value(nom);
        const auto* label = qobject_cast<const QLabel*>(c);
        const bool place = proche(vu.x(), d.x(), facteur) && proche(vu.y(), d.y(), facteur);
        // Labels size themselves to their text; every other control, and a label with none, has
        // its design size.
        const bool taille = label != nullptr && !label->text().isEmpty()
                                ? vu.size() == label->sizeHint()
                                : proche(vu.width(), d.width(), facteur) && proche(vu.height(), d.height(), facteur);
        if (!place || !taille)
            ecart +=
                QStringLiteral("%1 at %2,%3 %4x%5; ").arg(nom).arg(vu.x()).arg(vu.y()).arg(vu.width()).arg(vu.height());
        if (c->font().pixelSize() != police)
            ecart += QStringLiteral("%1 font %2 px; ").arg(nom).arg(c->font().pixelSize());
        QString texte;
        if (const auto* bouton = qobject_cast<const QPushButton*>(c))
            texte = bouton->text();
        else if (const auto* champ = qobject_cast<const QLineEdit*>(c))
            texte = champ->text();
        if (!texte.isEmpty() && QFontMetrics(c->font()).horizontalAdvance(texte) > largeurTexte(c))
            ecart += QStringLiteral("%1 cuts \"%2\"; ").arg(nom, texte);
    }
    const auto* image = controle<QToolButton>(fenetre, QStringLiteral("SpeedButton1"));
    if (!proche(image->iconSize().width(), 68, facteur))
        ecart += QStringLiteral("drawing %1 px; ").arg(image->iconSize().width());
    return ecart;
}

#define VERIFIE_ECHELLE(fenetre, dessin, facteur, etape)                                                               \
    do {                                                                                                               \
        const QString ecart = ecartEchelle(fenetre, dessin, facteur);                                                  \
        QVERIFY2(ecart.isEmpty(), qPrintable(QStringLiteral(etape ": ") + ecart));                                     \
    } while (false)

QString nombre(long n)
{
    return QString::number(n);
}

double facteurAjuste(QSize client)
{
    return std::clamp(std::min(client.width() / 950.0, client.height() / 535.0), 1.0, 4.0);
}

void touche(QWidget* fenetre, int cle, Qt::KeyboardModifiers modificateurs = Qt::ControlModifier)
{
    QTest::keyClick(fenetre, Qt::Key(cle), modificateurs);
}

// Turns the wheel over a widget by angle eighths of a degree.
void molette(QWidget* sous, int angle, Qt::KeyboardModifiers modificateurs = Qt::ControlModifier)
{
    const QPointF centre = QRectF(sous->rect()).center();
    QWheelEvent roue(centre, sous->mapToGlobal(centre), {}, {0, angle}, Qt::NoButton, modificateurs, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(sous, &roue);
}

} // namespace

class TestZoom : public QObject {
    Q_OBJECT

    QTemporaryDir reglages;

    // A window of that client size, open, at 100 %, and the design geometries read from it.
    static void ouvreA(TFm& fenetre, QSize client, Geometries& dessin)
    {
        QVERIFY(ouvre(fenetre));
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        // Once the window is placed at its restored bounds, by its frame (then its watcher goes).
        QTRY_VERIFY(fenetre.findChild<QObject*>(QStringLiteral("nombrillon-cadre"), Qt::FindDirectChildrenOnly)
                    == nullptr);
        fenetre.resize(client);
        dessin = geometries(fenetre);
    }

    // The same, with its calculator shown; both are the program's windows.
    static void ouvreAvecCalculette(TFm& fenetre, Tcalc& calculette)
    {
        Fm = &fenetre;
        calc = &calculette;
        Geometries dessin;
        ouvreA(fenetre, QSize(1366, 745), dessin);
        calculette.show();
    }

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        substituePolices();
        // The pupil's choices are written here, not in the account running the tests.
        QVERIFY(reglages.isValid());
        reglagesDans(reglages.filePath("eleve"), reglages.filePath("ecole"));
    }
    void cleanup()
    {
        poseFacteurZoom(1.0);
        calc = nullptr;
        Fm = nullptr;
    }

    // A whole exercise at each zoom, on a laptop and on a projector: every shown control at its
    // place at every step; Ctrl+0 then brings back the design exactly.
    void exerciceZoome_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<QSize>("client");
        for (const QSize client : {QSize(1366, 745), QSize(1920, 1057)}) {
            for (const char* zoom : {"100", "150", "200", "300", "ajuster"})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 at %2x%3").arg(QLatin1String(zoom)).arg(client.width()).arg(client.height())))
                    << QString::fromLatin1(zoom) << client;
        }
    }
    void exerciceZoome()
    {
        QFETCH(QString, zoom);
        QFETCH(QSize, client);
        TFm fenetre;
        Fm = &fenetre;
        Geometries dessin;
        ouvreA(fenetre, client, dessin);
        const Zoom choisi = *lisZoom(zoom);
        fenetre.zoome(choisi);
        const double facteur = choisi.ajuste ? facteurAjuste(client) : choisi.pourcent / 100.0;
        QCOMPARE(facteurZoom(), facteur);
        VERIFIE_ECHELLE(fenetre, dessin, facteur, "start");

        const Commandes c(fenetre);
        semeHasard(7);
        repondAuxBoites([&] { c.demar->click(); });
        VERIFIE_ECHELLE(fenetre, dessin, facteur, "statement");
        const long n = exercice.numerateur, d = exercice.denominateur, g = std::gcd(n, d);
        repondAuxBoites([&] { c.lancer->click(); });
        long dividende = std::max(n, d), diviseur = std::min(n, d);
        for (std::size_t r = 0; diviseur != 0; ++r) {
            VERIFIE_ECHELLE(fenetre, dessin, facteur, "row");
            const long reste = dividende % diviseur;
            const std::array<long, 4> ligne{dividende, diviseur, dividende / diviseur, reste};
            for (std::size_t k = 0; k < 4; ++k)
                c.champsLigne[r][k]->setText(nombre(ligne[k]));
            VERIFIE_ECHELLE(fenetre, dessin, facteur, "row written");
            QVERIFY(repondAuxBoites([&] { c.boutonsSuite[r]->click(); }).isEmpty());
            dividende = diviseur;
            diviseur = reste;
        }
        VERIFIE_ECHELLE(fenetre, dessin, facteur, "conclusion");
        const std::array<QString, 5> conclusion{nombre(g), nombre(n / g) + 'x' + nombre(g),
                                                nombre(d / g) + 'x' + nombre(g), nombre(n / g), nombre(d / g)};
        for (std::size_t k = 0; k < conclusion.size(); ++k)
            c.champsConclusion[k]->setText(conclusion[k]);
        const auto boites = repondAuxBoites([&] { c.fin->click(); });
        QCOMPARE(boites.size(), 1);
        QCOMPARE(boites[0].texte, QStringLiteral("Bravo !"));
        VERIFIE_ECHELLE(fenetre, dessin, facteur, "conclusion written");

        touche(&fenetre, Qt::Key_0);
        QCOMPARE(fenetre.zoom(), Zoom{});
        VERIFIE_ECHELLE(fenetre, dessin, 1.0, "Ctrl+0");
        for (const QWidget* c : controlesDe(fenetre)) {
            if (!qobject_cast<const QLabel*>(c))
                QCOMPARE(c->geometry(), dessin.value(c->objectName()));
        }
        // The design's scrolling: 950 pixels across, nothing up and down.
        const QScrollBar* horizontale = fenetre.defilement->horizontalScrollBar();
        QTRY_COMPARE(horizontale->maximum(), std::max(0, largeurContenu - client.width()));
        QCOMPARE(fenetre.defilement->verticalScrollBar()->maximum(), 0);
        QCOMPARE(fenetre.defilement->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // Zoomed beyond the client area, both scroll bars reach every pixel of the content; fit mode
    // needs neither and fills the client area one way.
    void defilement_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<QSize>("client");
        QTest::newRow("200 on a laptop") << "200" << QSize(1366, 745);
        QTest::newRow("300 on a projector") << "300" << QSize(1920, 1057);
        QTest::newRow("fit on a laptop") << "ajuster" << QSize(1366, 745);
        QTest::newRow("fit on a projector") << "ajuster" << QSize(1920, 1057);
        QTest::newRow("fit in a small window") << "ajuster" << QSize(960, 700);
    }
    void defilement()
    {
        QFETCH(QString, zoom);
        QFETCH(QSize, client);
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, client, dessin);
        fenetre.zoome(*lisZoom(zoom));
        const double facteur = facteurZoom();
        const QSize contenu(qRound(950 * facteur), qRound(535 * facteur));
        QCOMPARE(contenuDe(fenetre)->size(), contenu);
        const QWidget* vue = fenetre.defilement->viewport();
        QTRY_COMPARE(fenetre.defilement->horizontalScrollBar()->maximum(), std::max(0, contenu.width() - vue->width()));
        QCOMPARE(fenetre.defilement->verticalScrollBar()->maximum(), std::max(0, contenu.height() - vue->height()));
        QTRY_COMPARE(fenetre.defilement->verticalScrollBar()->isVisible(), contenu.height() > vue->height());
        if (lisZoom(zoom)->ajuste && facteur > 1.0) {
            QCOMPARE(vue->size(), client);
            QVERIFY(contenu.width() >= client.width() - 1 || contenu.height() >= client.height() - 1);
        }
    }

    // Zoomed at start, as the settings or the option do it: the controls built after the first
    // frame are zoomed too. The opening offset counts in content pixels, but zoomed it never cuts
    // "Nouvelle consigne", which has the focus: it stays whole in view with its margin.
    void zoomAuDemarrage_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<QSize>("client");
        const QStringList zooms = textesNiveaux() << QStringLiteral("ajuster");
        for (const QSize client : {QSize(1366, 768), QSize(1024, 768), QSize(1920, 1057)}) {
            for (const QString& zoom : zooms)
                QTest::newRow(
                    qPrintable(QStringLiteral("%1 at %2x%3").arg(zoom).arg(client.width()).arg(client.height())))
                    << zoom << client;
        }
    }
    void zoomAuDemarrage()
    {
        QFETCH(QString, zoom);
        QFETCH(QSize, client);
        TFm normale;
        Geometries dessin;
        ouvreA(normale, client, dessin);
        TFm fenetre;
        // Placed by hand: no window manager here to report a frame.
        delete fenetre.findChild<QObject*>(QStringLiteral("nombrillon-cadre"), Qt::FindDirectChildrenOnly);
        fenetre.resize(client);
        fenetre.zoome(*lisZoom(zoom));
        const double facteur = lisZoom(zoom)->ajuste ? facteurAjuste(client) : zoom.toInt() / 100.0;
        QVERIFY(ouvre(fenetre));
        QScrollBar* horizontale = fenetre.defilement->horizontalScrollBar();
        QCoreApplication::processEvents();
        const int regle = std::min(aEchelle(decalageInitial(static_cast<int>(client.width() / facteur)), facteur),
                                   horizontale->maximum());
        if (facteur == 1.0) {
            QCOMPARE(horizontale->value(), regle);
        } else {
            QWidget* demar = controle(fenetre, QStringLiteral("demar"));
            QCOMPARE(fenetre.focusWidget(), demar);
            const QRect vu(demar->mapTo(fenetre.defilement->viewport(), QPoint()), demar->size());
            const int marge = aEchelle(8, facteur);
            QVERIFY2(vu.left() >= marge - 1 && vu.right() < fenetre.defilement->viewport()->width(),
                     qPrintable(QStringLiteral("offset %1: « Nouvelle consigne » at x %2")
                                    .arg(horizontale->value())
                                    .arg(vu.left())));
            // As far as the rule goes, short of that.
            QVERIFY(horizontale->value() <= regle);
            QVERIFY2(horizontale->value() == regle || std::abs(vu.left() - marge) <= 1,
                     qPrintable(QStringLiteral("offset %1, rule %2").arg(horizontale->value()).arg(regle)));
        }
        for (auto* c : controlesDe(fenetre))
            c->show();
        VERIFIE_ECHELLE(fenetre, dessin, facteur, "built after the first frame");
    }

    // At 200 % on a laptop the rule would scroll by 194 pixels and show "e consigne": the offset
    // stops where the button keeps its 16-pixel margin.
    void decalageBorneParLeFocus()
    {
        TFm fenetre;
        delete fenetre.findChild<QObject*>(QStringLiteral("nombrillon-cadre"), Qt::FindDirectChildrenOnly);
        fenetre.resize(1366, 768);
        fenetre.zoome({false, 200});
        QVERIFY(ouvre(fenetre));
        QTRY_COMPARE(fenetre.defilement->horizontalScrollBar()->value(), 2 * 32 - 16);
    }

    // A zoom change keeps the same part of the exercise in view.
    void placeGardee()
    {
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, QSize(1366, 745), dessin);
        fenetre.zoome({false, 200});
        QScrollBar* horizontale = fenetre.defilement->horizontalScrollBar();
        QScrollBar* verticale = fenetre.defilement->verticalScrollBar();
        horizontale->setValue(400);
        verticale->setValue(300);
        touche(&fenetre, Qt::Key_Plus);
        QCOMPARE(fenetre.zoom(), (Zoom{false, 250}));
        QCOMPARE(horizontale->value(), 500);
        QCOMPARE(verticale->value(), 375);
        touche(&fenetre, Qt::Key_Minus);
        QCOMPARE(horizontale->value(), 400);
        QCOMPARE(verticale->value(), 300);
    }

    // A tablet's on-screen keyboard takes the lower part of the page: the window gets shorter, and the field the
    // pupil writes in, low in the exercise, stays whole in view above it, at 100 % as zoomed, scrolled up or down
    // only. A field out of view before stays where it was.
    void champAuDessusDuClavier_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("clavier");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("enVue");
        QTest::newRow("100 % on a tablet held across") << 100 << QSize(1024, 715) << 330 << "reste8" << true;
        QTest::newRow("200 % on a tablet held upright") << 200 << QSize(768, 971) << 400 << "divid8" << true;
        QTest::newRow("out of view before") << 200 << QSize(768, 971) << 400 << "divid10" << false;
    }
    void champAuDessusDuClavier()
    {
        QFETCH(int, zoom);
        QFETCH(QSize, client);
        QFETCH(int, clavier);
        QFETCH(QString, nom);
        QFETCH(bool, enVue);
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, client, dessin);
        fenetre.zoome({false, zoom});
        QWidget* champ = controle(fenetre, nom);
        champ->show();
        champ->setFocus(Qt::MouseFocusReason);
        QScrollBar* horizontale = fenetre.defilement->horizontalScrollBar();
        QScrollBar* verticale = fenetre.defilement->verticalScrollBar();
        const QWidget* vue = fenetre.defilement->viewport();
        const auto place = [&] { return QRect(champ->mapTo(vue, QPoint()), champ->size()); };
        // The pupil scrolled away from it.
        if (!enVue)
            verticale->setValue(0);
        QCOMPARE(vue->rect().intersects(place()), enVue);
        const int x = horizontale->value(), y = verticale->value();
        fenetre.resize(client.width(), client.height() - clavier);
        QCoreApplication::processEvents();
        QCOMPARE(horizontale->value(), x);
        if (enVue)
            QVERIFY2(
                vue->rect().contains(place()),
                qPrintable(QStringLiteral("%1 at %2 in a view %3 high").arg(nom).arg(place().y()).arg(vue->height())));
        else
            QCOMPARE(verticale->value(), y);
    }

    // Fit mode follows the window; a level stays whatever the window does.
    void ajusteSuitLaFenetre()
    {
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, QSize(1366, 745), dessin);
        fenetre.zoome({true, 100});
        QCOMPARE(facteurZoom(), facteurAjuste(QSize(1366, 745)));
        fenetre.resize(1920, 1057);
        QCOMPARE(facteurZoom(), facteurAjuste(QSize(1920, 1057)));
        VERIFIE_ECHELLE(fenetre, dessin, facteurZoom(), "larger");
        fenetre.resize(702, 511);
        QCOMPARE(facteurZoom(), 1.0);
        VERIFIE_ECHELLE(fenetre, dessin, 1.0, "restored");
        fenetre.zoome({false, 150});
        fenetre.resize(1920, 1057);
        QCOMPARE(facteurZoom(), 1.5);
    }

    // Each key from each zoom: the next level up or down, the bounds kept, fit mode left for a level.
    void touches_data()
    {
        QTest::addColumn<QString>("depart");
        QTest::addColumn<int>("cle");
        QTest::addColumn<int>("modificateurs");
        QTest::addColumn<int>("arrivee");
        const int ctrl = Qt::ControlModifier, pave = Qt::ControlModifier | Qt::KeypadModifier;
        QTest::newRow("Ctrl++") << "100" << int(Qt::Key_Plus) << ctrl << 125;
        QTest::newRow("Ctrl+=") << "175" << int(Qt::Key_Equal) << ctrl << 200;
        QTest::newRow("keypad +") << "250" << int(Qt::Key_Plus) << pave << 300;
        QTest::newRow("Ctrl++ at the top") << "400" << int(Qt::Key_Plus) << ctrl << 400;
        QTest::newRow("Ctrl+-") << "125" << int(Qt::Key_Minus) << ctrl << 100;
        QTest::newRow("keypad -") << "300" << int(Qt::Key_Minus) << pave << 250;
        QTest::newRow("Ctrl+- at the bottom") << "100" << int(Qt::Key_Minus) << ctrl << 100;
        QTest::newRow("Ctrl+0") << "250" << int(Qt::Key_0) << ctrl << 100;
        QTest::newRow("keypad 0") << "ajuster" << int(Qt::Key_0) << pave << 100;
        // Fit gives 745 / 535 = 1.39 here.
        QTest::newRow("Ctrl++ from fit") << "ajuster" << int(Qt::Key_Plus) << ctrl << 150;
        QTest::newRow("Ctrl+- from fit") << "ajuster" << int(Qt::Key_Minus) << ctrl << 125;
    }
    void touches()
    {
        QFETCH(QString, depart);
        QFETCH(int, cle);
        QFETCH(int, modificateurs);
        QFETCH(int, arrivee);
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, QSize(1366, 745), dessin);
        fenetre.zoome(*lisZoom(depart));
        enregistreZoom(*lisZoom(depart));
        touche(controle(fenetre, QStringLiteral("demar")), cle, Qt::KeyboardModifiers(modificateurs));
        QCOMPARE(fenetre.zoom(), (Zoom{false, arrivee}));
        QCOMPARE(facteurZoom(), arrivee / 100.0);
        // Kept for the next start.
        QCOMPARE(zoomEnregistre(), (Zoom{false, arrivee}));
        VERIFIE_ECHELLE(fenetre, dessin, arrivee / 100.0, "after the key");
    }

    // The keys work while the calculator has the keyboard too.
    void touchesDansLaCalculette()
    {
        TFm fenetre;
        Tcalc calculette(&fenetre);
        ouvreAvecCalculette(fenetre, calculette);
        calculette.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&calculette));
        touche(calculette.findChild<QWidget*>(QStringLiteral("Edit1")), Qt::Key_Plus);
        QCOMPARE(fenetre.zoom(), (Zoom{false, 125}));
        QCOMPARE(calculette.findChild<QWidget*>(QStringLiteral("Edit1"))->geometry(),
                 aEchelle(QRect(8, 8, 193, 26), 1.25));
    }

    // Ctrl and the wheel, over a control or the calculator: a step a notch, small turns added up;
    // the wheel alone scrolls and never zooms.
    void molette_data()
    {
        QTest::addColumn<QList<int>>("angles");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<bool>("surCalculette");
        QTest::addColumn<int>("arrivee");
        QTest::newRow("one notch up") << QList<int>{120} << true << false << 125;
        QTest::newRow("two notches up") << QList<int>{240} << true << false << 150;
        QTest::newRow("touchpad") << QList<int>{40, 40, 30} << true << false << 100;
        QTest::newRow("touchpad, a notch") << QList<int>{40, 40, 40} << true << false << 125;
        QTest::newRow("up then down") << QList<int>{120, 120, -120} << true << false << 125;
        QTest::newRow("over the calculator") << QList<int>{120} << true << true << 125;
        QTest::newRow("no Ctrl") << QList<int>{120, 120} << false << false << 100;
    }
    void molette()
    {
        QFETCH(QList<int>, angles);
        QFETCH(bool, ctrl);
        QFETCH(bool, surCalculette);
        QFETCH(int, arrivee);
        TFm fenetre;
        Tcalc calculette(&fenetre);
        ouvreAvecCalculette(fenetre, calculette);
        QWidget* sous = surCalculette ? calculette.findChild<QWidget*>(QStringLiteral("Button1"))
                                      : controle(fenetre, QStringLiteral("Button2"));
        for (const int angle : angles)
            ::molette(sous, angle, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(fenetre.zoom(), (Zoom{false, arrivee}));
    }

    // The context menu of the window's background, by the mouse, the Menu key on a button, or
    // Shift+F10: its entries with their keys, and each one's effect.
    void menuContextuel_data()
    {
        QTest::addColumn<QString>("depart");
        QTest::addColumn<int>("entree");
        QTest::addColumn<QString>("arrivee");
        QTest::addColumn<QSize>("client");
        const QSize portable(1366, 745);
        QTest::newRow("Agrandir") << "150" << 0 << "175" << portable;
        QTest::newRow("Réduire") << "150" << 1 << "125" << portable;
        QTest::newRow("Taille normale") << "150" << 2 << "100" << portable;
        QTest::newRow("Ajuster à la fenêtre") << "150" << 4 << "ajuster" << portable;
        // Leaving fit keeps the largest level not above it: 1.39 gives 125 %, 1.5 exactly 150 %.
        QTest::newRow("Ajuster à la fenêtre again") << "ajuster" << 4 << "125" << portable;
        QTest::newRow("Ajuster at a level") << "ajuster" << 4 << "150" << QSize(1425, 900);
    }
    void menuContextuel()
    {
        QFETCH(QString, depart);
        QFETCH(int, entree);
        QFETCH(QString, arrivee);
        QFETCH(QSize, client);
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, client, dessin);
        fenetre.zoome(*lisZoom(depart));
        const QPoint fond(800, 600);
        QContextMenuEvent clic(QContextMenuEvent::Mouse, fond, contenuDe(fenetre)->mapToGlobal(fond));
        QApplication::sendEvent(contenuDe(fenetre), &clic);
        // The menu opens and the event's handler returns: no nested event loop waits for the choice.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QStringList lu;
        for (const QAction* action : menu->actions())
            lu << action->text() + u'\t' + action->shortcut().toString() + (action->isChecked() ? "*" : "");
        menu->actions().at(entree)->trigger();
        menu->close();
        const QString coche = depart == QLatin1String("ajuster") ? QStringLiteral("*") : QString();
        QCOMPARE(lu, (QStringList{"Agrandir\tCtrl++", "Réduire\tCtrl+-", "Taille normale\tCtrl+0", "\t",
                                  "Ajuster à la fenêtre\t" + coche}));
        QCOMPARE(fenetre.zoom(), *lisZoom(arrivee));
    }

    // Shift+F10 on a focused button opens the menu too (the window system turns the Menu key into
    // a context-menu event itself: the real-desktop test presses it).
    void menuAuClavier()
    {
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, QSize(1366, 745), dessin);
        QWidget* demar = controle(fenetre, QStringLiteral("demar"));
        demar->setFocus();
        QTest::keyClick(demar, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->actions().value(0)->text(), QStringLiteral("Agrandir"));
        menu->close();
    }

    // A zoom change keeps the pupil's text, the focus and the selection, and the focused control
    // in view.
    void saisieGardee()
    {
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, QSize(1366, 745), dessin);
        const Commandes c(fenetre);
        repondAuxBoites([&] { c.demar->click(); });
        repondAuxBoites([&] { c.lancer->click(); });
        // The remainder field, which leaves the client area from 300 % on.
        QLineEdit* champ = c.champsLigne[0][3];
        champ->setFocus();
        champ->setText(QStringLiteral("12345"));
        champ->setSelection(1, 3);
        const Exercice avant = exercice;
        for (const int cle : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus,
                              Qt::Key_Minus, Qt::Key_0}) {
            touche(champ, cle);
            QCOMPARE(QApplication::focusWidget(), champ);
            QCOMPARE(champ->text(), QStringLiteral("12345"));
            QCOMPARE(champ->selectedText(), QStringLiteral("234"));
            const QRect vue = fenetre.defilement->viewport()->rect();
            QVERIFY(vue.contains(QRect(champ->mapTo(fenetre.defilement->viewport(), QPoint()), champ->size())));
        }
        QCOMPARE(exercice, avant);
        VERIFIE_ETAT(fenetre, Etat::ligne, 1);
    }

    // The calculator grows with the window, from where it is, and stays on the screen.
    void calculette_data()
    {
        QTest::addColumn<double>("facteur");
        QTest::newRow("100") << 1.0;
        QTest::newRow("150") << 1.5;
        QTest::newRow("300") << 3.0;
    }
    void calculette()
    {
        QFETCH(double, facteur);
        Tcalc calculette;
        calculette.move(40, 30);
        calculette.zoome(facteur);
        const std::map<QString, std::pair<QRect, int>> dessin{{"Edit1", {{8, 8, 193, 26}, 13}},
                                                              {"Button1", {{16, 48, 33, 33}, 27}},
                                                              {"Button2", {{64, 48, 33, 33}, 27}},
                                                              {"Button3", {{112, 48, 33, 33}, 27}},
                                                              {"Button4", {{160, 48, 33, 33}, 27}}};
        for (const auto& [nom, attendu] : dessin) {
            const auto* c = calculette.findChild<QWidget*>(nom);
            QCOMPARE(c->geometry(), aEchelle(attendu.first, facteur));
            QCOMPARE(c->font().pixelSize(), qRound(attendu.second * facteur));
        }
        QCOMPARE(calculette.font().pixelSize(), qRound(13 * facteur));
        // Outer size: no window manager here, so the guessed frame.
        QCOMPARE(calculette.size().grownBy(cadreSuppose), QSize(qRound(215 * facteur), qRound(144 * facteur)));
        QCOMPARE(calculette.pos(), QPoint(40, 30));
        // Where the larger size would go beyond the screen, it comes back onto it.
        const QRect ecran = calculette.screen()->availableGeometry();
        calculette.move(ecran.right() - 300, ecran.bottom() - 200);
        calculette.zoome(facteur);
        const QRect exterieur(calculette.pos(), calculette.size().grownBy(cadreSuppose));
        if (facteur == 1.0)
            QCOMPARE(exterieur.topLeft(), QPoint(ecran.right() - 300, ecran.bottom() - 200));
        else
            QVERIFY2(ecran.contains(exterieur),
                     qPrintable(QStringLiteral("%1,%2").arg(exterieur.x()).arg(exterieur.y())));
    }

    // A calculator made while zoomed starts zoomed, and follows the window's changes.
    void calculetteSuitLaFenetre()
    {
        TFm fenetre;
        Geometries dessin;
        ouvreA(fenetre, QSize(1366, 745), dessin);
        fenetre.zoome({false, 200});
        Tcalc calculette(&fenetre);
        calc = &calculette;
        QCOMPARE(calculette.findChild<QWidget*>(QStringLiteral("Button4"))->geometry(), QRect(320, 96, 66, 66));
        touche(controle(fenetre, QStringLiteral("demar")), Qt::Key_0);
        QCOMPARE(calculette.findChild<QWidget*>(QStringLiteral("Button4"))->geometry(), QRect(160, 48, 33, 33));
        QCOMPARE(calculette.size().grownBy(cadreSuppose), QSize(215, 144));
    }

    // The boxes' text grows as the windows do.
    void boites()
    {
        QWidget fenetre;
        const auto tailleTexte = [&fenetre] {
            qreal taille = 0;
            repondAuxBoites([&fenetre] { afficheMessage(&fenetre, QStringLiteral("Bravo !")); },
                            [&taille] {
                                const QFont police = QApplication::activeModalWidget()
                                                         ->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
                                                         ->font();
                                taille = QFontInfo(police).pixelSize();
                            });
            return taille;
        };
        const qreal normale = tailleTexte();
        poseFacteurZoom(2.0);
        const qreal double_ = tailleTexte();
        QVERIFY2(std::abs(double_ - 2 * normale) <= 1, qPrintable(QStringLiteral("%1 %2").arg(normale).arg(double_)));
    }
};

QTEST_MAIN(TestZoom)
#include "test_zoom.moc"
