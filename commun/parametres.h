// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's settings, in QSettings' default format: the system's own (a file under ~/.config and /etc/xdg on
// Linux, the registry's HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE on Windows) unless the tests choose files.

#include <QSettings>

#include <memory>

// The pupil's (UserScope) or the school's (SystemScope) settings, each read on its own: a value found there is that
// scope's, never one of the other scope or of the organisation's settings.
std::unique_ptr<QSettings> parametres(QSettings::Scope portee);
