// SPDX-License-Identifier: GPL-3.0-or-later
#include "ressources.h"
#include "dessin.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// Read as PNG and nothing else: left to find the format, Qt's image reader first asks every image format plugin
// whether it reads the file, loading each of them (and the JPEG library) at start-up.
QImage imagePng(const QString& nom)
{
    QImageReader lecteur(QStringLiteral(":/nombrillon/%1.png").arg(nom), "png");
    lecteur.setAutoDetectImageFormat(false);
    return lecteur.read();
}

// Both sizes go into the icon whatever the screen at start-up, as a window may move to a denser screen.
// They are read as images, since QIcon::addFile would add the "@2x" file a second time on a scaled screen.
QIcon iconeDeuxTailles(const QString& nom)
{
    QIcon icone;
    for (const QString& suffixe : {QString(), QStringLiteral("@2x")})
        icone.addPixmap(QPixmap::fromImage(imagePng(nom + suffixe)));
    return icone;
}

} // namespace

QIcon iconeFenetre()
{
    return iconeDeuxTailles(QStringLiteral("fenetre"));
}

QIcon iconeProgramme()
{
    return iconeDeuxTailles(QStringLiteral("programme"));
}

QPixmap dessinCalculette(double echelle, const QColor& encre)
{
    const qreal ratio = qGuiApp->devicePixelRatio();
    QPixmap dessin;
    if (echelle == 1.0 && (ratio == 1.0 || ratio == 2.0)) {
        // On a screen scaled by 2, the drawing made at twice the size; Qt gives it a pixel ratio of 2 from its "@2x"
        // name.
        dessin =
            QPixmap::fromImage(imagePng(ratio > 1.0 ? QStringLiteral("calculette@2x") : QStringLiteral("calculette")));
    } else {
        // Zoomed, or on a screen scaled by another factor (Windows laptops run at 125 % or 150 %): drawn at the
        // exact size, since a scaled picture would have blurred or uneven lines.
        const int cote = qRound(80 * echelle * ratio);
        QImage image(cote, cote, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter peintre(&image);
        dessineCalculette(peintre, cote);
        peintre.end();
        // In black and white, as the drawings made beforehand: no grey edge blurs its lines.
        dessin = QPixmap::fromImage(image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither));
        dessin.setDevicePixelRatio(ratio);
    }
    // Every line in the one colour, a light one on a dark desktop's buttons; the white is left out.
    QPixmap teinte(dessin.size());
    teinte.fill(encre);
    teinte.setMask(dessin.createMaskFromColor(Qt::white));
    teinte.setDevicePixelRatio(dessin.devicePixelRatio());
    return teinte;
}
