// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The window icon, shared by the exercise window and the calculator.
QIcon iconeFenetre();
// The program's own icon: the window icon with a small dark panel over its middle.
QIcon iconeProgramme();
// The calculator drawing of the picture button, one colour on transparent (black unless encre says
// otherwise), at a zoom factor: drawn anew at the size needed, so that a zoomed drawing has lines as
// sharp as at 100 %.
QPixmap dessinCalculette(double echelle = 1.0, const QColor& encre = Qt::black);
