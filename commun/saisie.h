// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QWidget;

// Far beyond Qt's usual 32,767 characters, so that a long pasted number is read whole.
inline constexpr int longueurMaximale = 1'000'000;

// An entry field as both windows have them: it takes any text up to longueurMaximale characters.
QLineEdit* nouveauChamp(QWidget* parent);
