// SPDX-License-Identifier: GPL-3.0-or-later
#include "saisie.h"

#include <QLineEdit>

QLineEdit* nouveauChamp(QWidget* parent)
{
    auto* champ = new QLineEdit(parent);
    // Qt lays out and shapes the whole text of a line edit at every change, in time that grows
    // with its length: a million characters already keep the window busy for about a second
    // (bench/collage), and a larger paste would freeze it for longer.
    champ->setMaxLength(longueurMaximale);
    return champ;
}
