// SPDX-License-Identifier: GPL-3.0-or-later
// From the drawing's SVG: lines placed exactly at any size.
#include "dessin.h"

#include <QSvgRenderer>

void dessineCalculette(QPainter& peintre, int cote)
{
    QSvgRenderer(QStringLiteral(":/nombrillon/calculette.svg")).render(&peintre, QRectF(0, 0, cote, cote));
}
