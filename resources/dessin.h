// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>

// Paints the calculator drawing, black on white, over a painter's cote x cote pixels.
void dessineCalculette(QPainter& peintre, int cote);
