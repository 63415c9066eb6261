// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures: sizes, colours, the panel that tells the two icons apart, the calculator's
// transparent white, and the 2× versions that a screen scaled by 2 gets.
#include "ressources.h"

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QtTest>

namespace {

// The scale that the test was started with (QT_SCALE_FACTOR), which the application must honour.
qreal echelleDemandee()
{
    const QByteArray facteur = qgetenv("QT_SCALE_FACTOR");
    return facteur.isEmpty() ? 1.0 : facteur.toDouble();
}

QImage image(const QString& fichier)
{
    QImage lue(QStringLiteral(":/nombrillon/") + fichier);
    if (lue.isNull())
        qFatal("image introuvable : %s", qPrintable(fichier));
    return lue;
}

// The middle of the icons, where the program icon has its dark panel, at the given size.
QRect milieu(int cote)
{
    const int f = cote / 32;
    return {10 * f, 11 * f, 12 * f, 11 * f};
}

bool sombre(QRgb pixel)
{
    return qAlpha(pixel) == 255 && qGray(pixel) < 80;
}

int pixelsSombres(const QImage& icone, const QRect& zone)
{
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += sombre(icone.pixel(x, y)) ? 1 : 0;
    return n;
}

// What is wrong with a drawing as the button shows it, or nothing: every pixel opaque black or transparent, and
// enough of them black to be a drawing.
QString defautNoirEtTransparent(const QPixmap& dessin)
{
    const QImage montre = dessin.toImage().convertToFormat(QImage::Format_ARGB32);
    int noirs = 0;
    for (int y = 0; y < montre.height(); ++y)
        for (int x = 0; x < montre.width(); ++x) {
            const QRgb p = montre.pixel(x, y);
            if (p != qRgba(0, 0, 0, 255) && qAlpha(p) != 0)
                return QStringLiteral("pixel (%1, %2) : %3").arg(x).arg(y).arg(p, 8, 16, QLatin1Char('0'));
            noirs += qAlpha(p) == 255 ? 1 : 0;
        }
    if (noirs <= montre.width() * montre.height() / 20)
        return QStringLiteral("%1 pixels noirs seulement").arg(noirs);
    return {};
}

} // namespace

class TestRessources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), echelleDemandee()); }

    void icones16Couleurs_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<int>("cote");
        QTest::newRow("fenetre") << "fenetre.png" << 32;
        QTest::newRow("fenetre 2x") << "fenetre@2x.png" << 64;
        QTest::newRow("programme") << "programme.png" << 32;
        QTest::newRow("programme 2x") << "programme@2x.png" << 64;
    }

    void icones16Couleurs()
    {
        QFETCH(QString, fichier);
        QFETCH(int, cote);
        const QImage icone = image(fichier);
        QCOMPARE(icone.size(), QSize(cote, cote));
        QCOMPARE(icone.format(), QImage::Format_Indexed8);
        QVERIFY2(icone.colorCount() <= 16, qPrintable(QString::number(icone.colorCount())));
        // Classic icon transparency: a pixel is either fully opaque or fully transparent.
        for (const QRgb couleur : icone.colorTable())
            QVERIFY(qAlpha(couleur) == 0 || qAlpha(couleur) == 255);
        QCOMPARE(qAlpha(icone.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(icone.pixel(cote / 2, cote / 4)), 255);
    }

    void panneauDuProgramme_data()
    {
        QTest::addColumn<QString>("suffixe");
        QTest::addColumn<int>("cote");
        QTest::newRow("1x") << "" << 32;
        QTest::newRow("2x") << "@2x" << 64;
    }

    // The program icon is the window icon with a small dark panel over its middle, and nothing else.
    void panneauDuProgramme()
    {
        QFETCH(QString, suffixe);
        QFETCH(int, cote);
        const QImage fenetre = image("fenetre" + suffixe + ".png").convertToFormat(QImage::Format_ARGB32);
        const QImage programme = image("programme" + suffixe + ".png").convertToFormat(QImage::Format_ARGB32);
        const QRect zone = milieu(cote);
        for (int y = 0; y < cote; ++y)
            for (int x = 0; x < cote; ++x)
                if (!zone.contains(x, y) && fenetre.pixel(x, y) != programme.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) différent hors du panneau").arg(x).arg(y)));
        const int aire = zone.width() * zone.height();
        QVERIFY2(pixelsSombres(programme, zone) > aire / 2, "le panneau du programme n'est pas sombre");
        QVERIFY2(pixelsSombres(fenetre, zone) < aire / 4, "la fenêtre a un panneau sombre");
    }

    // Each icon serves 32 pixels on a plain screen and 64 on a screen scaled by 2.
    void iconesAuxDeuxEchelles_data()
    {
        QTest::addColumn<QIcon>("icone");
        QTest::newRow("fenetre") << iconeFenetre();
        QTest::newRow("programme") << iconeProgramme();
    }

    void iconesAuxDeuxEchelles()
    {
        QFETCH(QIcon, icone);
        QCOMPARE(icone.availableSizes(), (QList<QSize>{{32, 32}, {64, 64}}));
        for (const qreal echelle : {1.0, 2.0}) {
            const QPixmap p = icone.pixmap(QSize(32, 32), echelle);
            QCOMPARE(p.size(), QSize(32, 32) * echelle);
            QCOMPARE(p.devicePixelRatio(), echelle);
        }
        // Without being told, the icon follows the application's scale.
        const QPixmap p = icone.pixmap(32);
        QCOMPARE(p.devicePixelRatio(), echelleDemandee());
        QCOMPARE(p.size(), QSize(32, 32) * echelleDemandee());
    }

    void calculetteNoirEtBlanc_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<int>("cote");
        QTest::newRow("1x") << "calculette.png" << 80;
        QTest::newRow("2x") << "calculette@2x.png" << 160;
    }

    void calculetteNoirEtBlanc()
    {
        QFETCH(QString, fichier);
        QFETCH(int, cote);
        const QImage dessin = image(fichier).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(dessin.size(), QSize(cote, cote));
        int noirs = 0;
        for (int y = 0; y < cote; ++y)
            for (int x = 0; x < cote; ++x) {
                const QRgb p = dessin.pixel(x, y);
                QVERIFY(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
                noirs += p == qRgb(0, 0, 0) ? 1 : 0;
            }
        QVERIFY(noirs > cote * cote / 20);
        // The 73 × 73 button shows the drawing centred: its outer 6 pixels (at 1×) stay white.
        const int bord = 6 * cote / 80;
        const QRect utile(bord, bord, cote - 2 * bord, cote - 2 * bord);
        for (int y = 0; y < cote; ++y)
            for (int x = 0; x < cote; ++x)
                if (!utile.contains(x, y))
                    QCOMPARE(dessin.pixel(x, y), qRgb(255, 255, 255));
    }

    // On the button, white is transparent and black is opaque; a screen scaled by 2 gets the 2× drawing, one scaled
    // by another factor a drawing of its own size.
    void calculetteTransparente()
    {
        const QPixmap dessin = dessinCalculette();
        const qreal echelle = echelleDemandee();
        QCOMPARE(dessin.devicePixelRatio(), echelle);
        QCOMPARE(dessin.size(), QSize(qRound(80 * echelle), qRound(80 * echelle)));
        QCOMPARE(dessin.deviceIndependentSize(), QSizeF(80, 80));
        if (echelle != 1 && echelle != 2) {
            QCOMPARE(defautNoirEtTransparent(dessin), QString());
            return;
        }

        const QImage original =
            image(echelle == 2 ? "calculette@2x.png" : "calculette.png").convertToFormat(QImage::Format_RGB32);
        const QImage montre = dessin.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < montre.height(); ++y)
            for (int x = 0; x < montre.width(); ++x) {
                const bool blanc = original.pixel(x, y) == qRgb(255, 255, 255);
                const QRgb p = montre.pixel(x, y);
                if (blanc)
                    QCOMPARE(qAlpha(p), 0);
                else
                    QCOMPARE(p, qRgba(0, 0, 0, 255));
            }
    }

    // Zoomed, the drawing is drawn anew at the size needed, in black and white with no grey
    // edge, and at twice the size it is the committed 2× drawing but for a few edge pixels.
    void calculetteZoomee_data()
    {
        QTest::addColumn<double>("facteur");
        QTest::newRow("150") << 1.5;
        QTest::newRow("200") << 2.0;
        QTest::newRow("300") << 3.0;
    }
    void calculetteZoomee()
    {
        QFETCH(double, facteur);
        const QPixmap dessin = dessinCalculette(facteur);
        const qreal echelle = echelleDemandee();
        QCOMPARE(dessin.devicePixelRatio(), echelle);
        const int cote = qRound(80 * facteur * echelle);
        QCOMPARE(dessin.size(), QSize(cote, cote));
        QCOMPARE(defautNoirEtTransparent(dessin), QString());
        if (cote != 160)
            return;
        const QImage montre = dessin.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage double_ = image("calculette@2x.png").convertToFormat(QImage::Format_RGB32);
        int ecarts = 0;
        for (int y = 0; y < cote; ++y)
            for (int x = 0; x < cote; ++x)
                ecarts += (qAlpha(montre.pixel(x, y)) == 255) != (double_.pixel(x, y) == qRgb(0, 0, 0)) ? 1 : 0;
        QVERIFY2(ecarts <= cote * cote / 50, qPrintable(QString::number(ecarts)));
    }

    // In another colour, for a dark desktop's buttons, the drawing keeps exactly the same lines, every one in that
    // colour, at 100 % as zoomed.
    void calculetteEnCouleur_data()
    {
        QTest::addColumn<double>("facteur");
        QTest::addColumn<QColor>("encre");
        for (const double facteur : {1.0, 1.25, 2.0, 3.0}) {
            for (const QColor& encre : {QColor(Qt::white), QColor(0xff, 0xff, 0x00)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(facteur).arg(encre.name()))) << facteur << encre;
        }
    }
    void calculetteEnCouleur()
    {
        QFETCH(double, facteur);
        QFETCH(QColor, encre);
        const QPixmap noir = dessinCalculette(facteur);
        const QPixmap teinte = dessinCalculette(facteur, encre);
        QCOMPARE(teinte.size(), noir.size());
        QCOMPARE(teinte.devicePixelRatio(), noir.devicePixelRatio());
        const QImage a = noir.toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage b = teinte.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb attendu = qAlpha(a.pixel(x, y)) == 0 ? 0 : encre.rgba();
                if ((qAlpha(b.pixel(x, y)) == 0 ? 0 : b.pixel(x, y)) != attendu)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3").arg(x).arg(y).arg(b.pixel(x, y), 8, 16)));
            }
    }
};

QTEST_MAIN(TestRessources)
#include "test_images.moc"
