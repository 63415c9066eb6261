// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Places top-level windows by their outer frame, as the window manager draws it. Qt places a
// window by its client area and can only guess the frame until the window is on screen; the
// frame the window manager reports then is used to place the window once more.

#include <QMargins>
#include <QRect>

class QWidget;

// The guessed frame, where no window manager reports one: 4-pixel borders, a 23-pixel title bar.
inline constexpr QMargins cadreSuppose{4, 23, 4, 4};

// The outer frame of fenetre goes to exterieur: at once by the frame known so far (the guessed one
// before the window was first shown), and again, once, by the real one the first time the window
// is shown neither maximised nor minimised. A later placement replaces one still waiting.
void placeCadre(QWidget* fenetre, const QRect& exterieur);

// The outer frame of fenetre, shown at its final size, is centred on its screen: at once, by the
// frame of the window it belongs to (none when it has none), then by its own real frame.
// On Wayland, where the compositor places every window, both give the size alone, wide enough
// for the whole caption in the title bar Qt draws where the compositor draws none.
void centreCadre(QWidget* fenetre);

// The outer width fenetre needs for its whole caption in the title bar Qt draws on Wayland; 0
// elsewhere.
int largeurTitreWayland(const QWidget* fenetre);
