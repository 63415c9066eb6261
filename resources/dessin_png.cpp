// SPDX-License-Identifier: GPL-3.0-or-later
// Where Qt has no SVG module (the browser's Qt): from the drawing's larger picture, smoothly scaled; the caller's
// black-and-white threshold keeps its lines sharp.
#include "dessin.h"

#include <QImage>

void dessineCalculette(QPainter& peintre, int cote)
{
    peintre.setRenderHint(QPainter::SmoothPixmapTransform);
    peintre.drawImage(QRect(0, 0, cote, cote), QImage(QStringLiteral(":/nombrillon/calculette@2x.png")));
}
