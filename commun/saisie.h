// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QWidget;

// Far beyond Qt's usual 32,767 characters, so that a long pasted number is read whole.
inline constexpr int longueurMaximale = 1'000'000;

// An entry field as both windows have them: it takes any text up to longueurMaximale characters.
// A paste, a drop or a text typed through an input method that would go beyond keeps its
// beginning, as much as there is room for, and the field keeps the rest of its text.
QLineEdit* nouveauChamp(QWidget* parent);
