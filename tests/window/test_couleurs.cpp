// SPDX-License-Identifier: GPL-3.0-or-later
// Readable under every colour scheme a pupil's desktop may have: light, dark and high contrast.
// Every text and drawing of both windows and of a box stands out from the pixels around it by
// WCAG 2's contrast ratio, read off what the widgets draw.

#include "boites.h"
#include "boites_modales.h"
#include "fenetre_test.h"
#include "machine.h"
#include "polices.h"
#include "zoom.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// WCAG 2's relative luminance of a colour on an sRGB screen.
double luminance(QRgb couleur)
{
    const auto lineaire = [](int canal) {
        const double v = canal / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineaire(qRed(couleur)) + 0.7152 * lineaire(qGreen(couleur)) + 0.0722 * lineaire(qBlue(couleur));
}

double contraste(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of what is drawn in zone of a widget's picture: the ground is the most frequent colour
// of the zone's edge, and the ink the pixel that stands out most from it (a glyph's edges are blended
// with the ground, its middle is not).
double contrasteEncre(const QImage& image, const QRect& zone)
{
    QHash<QRgb, int> bord;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x) {
            if (y == zone.top() || y == zone.bottom() || x == zone.left() || x == zone.right())
                ++bord[image.pixel(x, y)];
        }
    const QRgb fond = std::max_element(bord.keyValueBegin(), bord.keyValueEnd(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    double meilleur = 1.0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            meilleur = std::max(meilleur, contraste(image.pixel(x, y), fond));
    return meilleur;
}

// Where a control shows its text or drawing, in its own coordinates: inside a button's or a field's
// frame, the icon of the picture button, the whole of a label.
QRect zoneTexte(const QWidget* c)
{
    if (const auto* bouton = qobject_cast<const QPushButton*>(c)) {
        QStyleOptionButton option;
        option.initFrom(bouton);
        return bouton->style()->subElementRect(QStyle::SE_PushButtonContents, &option, bouton);
    }
    if (const auto* champ = qobject_cast<const QLineEdit*>(c)) {
        QStyleOptionFrame option;
        option.initFrom(champ);
        option.lineWidth = champ->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, champ);
        return champ->style()->subElementRect(QStyle::SE_LineEditContents, &option, champ);
    }
    if (const auto* image = qobject_cast<const QToolButton*>(c)) {
        QRect icone(QPoint(), image->iconSize());
        icone.moveCenter(image->rect().center());
        return icone;
    }
    return c->rect();
}

bool montreQuelqueChose(const QWidget* c)
{
    if (const auto* label = qobject_cast<const QLabel*>(c))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    if (const auto* bouton = qobject_cast<const QAbstractButton*>(c))
        return !bouton->text().isEmpty() || !bouton->icon().isNull();
    if (const auto* champ = qobject_cast<const QLineEdit*>(c))
        return !champ->text().isEmpty();
    return false;
}

// Texts and our drawing need 4.5 : 1. A fraction bar, a row of underscores, is a line; the style's
// icon beside a box's text is a graphic: 3 : 1 is enough for them, as for any graphic.
double contrasteVoulu(const QWidget* c)
{
    const auto* label = qobject_cast<const QLabel*>(c);
    if (label == nullptr)
        return 4.5;
    const bool barre = !label->text().isEmpty() && label->text().count(u'_') == label->text().size();
    return barre || label->text().isEmpty() ? 3.0 : 4.5;
}

// What falls short, among the shown controls of a window or a box, each grabbed as it draws itself.
QString ecartsContraste(const QList<QWidget*>& controles)
{
    QString ecarts;
    for (QWidget* c : controles) {
        if (!c->isVisible() || !montreQuelqueChose(c))
            continue;
        const QImage image = c->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = image.devicePixelRatio();
        const QRect zone = zoneTexte(c);
        const QRect pixels(qRound(zone.x() * ratio), qRound(zone.y() * ratio), qRound(zone.width() * ratio),
                           qRound(zone.height() * ratio));
        const double vu = contrasteEncre(image, pixels.intersected(image.rect()));
        const double voulu = contrasteVoulu(c);
        if (vu < voulu)
            ecarts += QStringLiteral("%1 %2 : 1; ").arg(c->objectName()).arg(vu, 0, 'f', 2);
    }
    return ecarts;
}

// A palette from its grounds and inks: the window and the buttons, the fields.
QPalette palette(QColor fond, QColor encre, QColor champ, QColor encreChamp, QColor bouton, QColor encreBouton)
{
    QPalette p(bouton, fond);
    for (const auto groupe : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(groupe, QPalette::WindowText, encre);
        p.setColor(groupe, QPalette::Base, champ);
        p.setColor(groupe, QPalette::Text, encreChamp);
        p.setColor(groupe, QPalette::ButtonText, encreBouton);
        p.setColor(groupe, QPalette::Highlight, encreChamp);
        p.setColor(groupe, QPalette::HighlightedText, champ);
    }
    return p;
}

} // namespace

class TestCouleurs : public QObject {
    Q_OBJECT

    QPalette origine;

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        substituePolices();
        origine = QApplication::palette();
    }
    void cleanup()
    {
        QApplication::setPalette(origine);
        poseFacteurZoom(1.0);
        calc = nullptr;
        Fm = nullptr;
    }

    void contrastes_data()
    {
        QTest::addColumn<QPalette>("couleurs");
        QTest::addColumn<int>("zoom");
        const QColor noir(Qt::black);
        const QColor blanc(Qt::white);
        const QColor jaune(0xff, 0xff, 0x00);
        const QColor marine(0x00, 0x00, 0x80);
        const QList<std::pair<const char*, QPalette>> palettes{
            {"default", QApplication::style()->standardPalette()},
            {"dark", palette(QColor(0x35, 0x35, 0x35), blanc, QColor(0x23, 0x23, 0x23), blanc, QColor(0x35, 0x35, 0x35),
                             blanc)},
            {"black on white", palette(blanc, noir, blanc, noir, blanc, noir)},
            {"white on black", palette(noir, blanc, noir, blanc, noir, blanc)},
            {"yellow on navy", palette(marine, jaune, noir, jaune, marine, jaune)},
        };
        for (const auto& [nom, couleurs] : palettes) {
            for (const int zoom : {100, 200})
                QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(nom)).arg(zoom)))
                    << couleurs << zoom;
        }
    }
    void contrastes()
    {
        QFETCH(QPalette, couleurs);
        QFETCH(int, zoom);
        QApplication::setPalette(couleurs);
        TFm fenetre;
        Fm = &fenetre;
        Tcalc calculette(&fenetre);
        calc = &calculette;
        fenetre.resize(1366, 768);
        fenetre.zoome({false, zoom});
        QVERIFY(ouvre(fenetre));
        calculette.show();
        QVERIFY(QTest::qWaitForWindowExposed(&calculette));

        // A statement, then every control of the exercise shown at once, every field holding a number.
        controle<QPushButton>(fenetre, QStringLiteral("demar"))->click();
        QWidget* contenu = controle(fenetre, QStringLiteral("contenu"));
        const QList<QWidget*> controles = contenu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* c : controles) {
            c->show();
            if (auto* champ = qobject_cast<QLineEdit*>(c))
                champ->setText(QStringLiteral("12"));
        }
        calculette.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("35"));
        QString ecarts = ecartsContraste(controles);
        ecarts += ecartsContraste(calculette.findChildren<QWidget*>());

        // A message box and a fault box, with their icon, text and button.
        const auto boite = [&ecarts] {
            auto* modale = QApplication::activeModalWidget();
            QVERIFY(modale != nullptr);
            ecarts += ecartsContraste(modale->findChildren<QWidget*>());
        };
        repondAuxBoites([&fenetre] { afficheMessage(&fenetre, QStringLiteral("Bravo !")); }, boite);
        repondAuxBoites([&fenetre] { afficheFaute(&fenetre, QStringLiteral("Floating point division by zero")); },
                        boite);
        QVERIFY2(ecarts.isEmpty(), qPrintable(ecarts));
    }

    // A desktop turned dark while the program runs: the picture button's drawing follows it.
    void paletteChangee()
    {
        TFm fenetre;
        fenetre.resize(1366, 768);
        QVERIFY(ouvre(fenetre));
        QApplication::setPalette(palette(Qt::black, Qt::white, Qt::black, Qt::white, Qt::black, Qt::white));
        QCoreApplication::processEvents();
        const QString ecarts = ecartsContraste({controle(fenetre, QStringLiteral("SpeedButton1"))});
        QVERIFY2(ecarts.isEmpty(), qPrintable(ecarts));
    }
};

QTEST_MAIN(TestCouleurs)
#include "test_couleurs.moc"
