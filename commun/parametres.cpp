// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametres.h"

// Opens a fresh settings object for one scope, owned by the caller.
std::unique_ptr<QSettings> parametres(QSettings::Scope portee)
{
    const QString nom = QStringLiteral("nombrillon");
    auto lus = std::make_unique<QSettings>(QSettings::defaultFormat(), portee, nom, nom);
    // Otherwise a missing key would be sought in broader stores.
    lus->setFallbacksEnabled(false);
    return lus;
}
