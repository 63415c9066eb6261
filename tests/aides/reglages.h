// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tests keep the zoom settings in INI files of their own, on every platform: on Windows the system's own place
// is the registry, which QSettings::setPath cannot move.

#include <QSettings>
#include <QString>

inline void reglagesDans(const QString& eleve, const QString& ecole)
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, eleve);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ecole);
}

// Where the settings are kept inside a folder given to reglagesDans.
inline const QString fichierReglages = QStringLiteral("/nombrillon/nombrillon.ini");
