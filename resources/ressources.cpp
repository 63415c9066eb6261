// SPDX-License-Identifier: GPL-3.0-or-later
#include "ressources.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>

namespace {

// Both sizes go into the icon whatever the screen at start-up, as a window may move to a denser screen.
// They are read as images, since QIcon::addFile would add the "@2x" file a second time on a scaled screen.
QIcon iconeDeuxTailles(const QString& nom)
{
    QIcon icone;
    for (const QString& suffixe : {QString(), QStringLiteral("@2x")})
        icone.addPixmap(QPixmap::fromImage(QImage(QStringLiteral(":/nombrillon/%1%2.png").arg(nom, suffixe))));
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

QPixmap dessinCalculette()
{
    // On a scaled screen, the drawing made at twice the size; Qt gives it a pixel ratio of 2 from its "@2x" name.
    const bool ecranDense = qGuiApp->devicePixelRatio() > 1.0;
    QPixmap dessin(ecranDense ? QStringLiteral(":/nombrillon/calculette@2x.png")
                              : QStringLiteral(":/nombrillon/calculette.png"));
    dessin.setMask(dessin.createMaskFromColor(Qt::white));
    return dessin;
}
