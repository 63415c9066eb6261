// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "faute.h"

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QLabel;
class QWidget;

// The message box of both windows: modal, no icon, one OK button (Enter and Escape press it),
// centred on the screen and captioned with the application title. It belongs to fenetre, the
// window it was opened from. Returns at once, the box open: no window of the program takes any
// input until it is closed, and then ensuite, what the handler does after its box, runs through
// garde. (A browser has no nested event loop to wait in, and one road for every platform is the
// one that is tested everywhere.)
void afficheMessage(QWidget* fenetre, const QString& texte, std::function<void()> ensuite = {});

// The fault box: the same, with the critical icon, showing texteFaute(message), and nothing after.
void afficheFaute(QWidget* fenetre, const QString& message);

// A fault's message as the fault box shows it: a full stop is added unless the text is empty or
// ends with a character whose code is not above the full stop's (".", "!", ")", a quote, "-", ",", a blank).
QString texteFaute(const QString& message);

// What a box shows of texte in its label etiquette, in lines of largeur pixels, at most hauteur
// pixels high as the label lays it out (it is left word-wrapped, holding a text it measured): a
// line may break anywhere inside a word too long for it, a character carrying more marks than any
// script needs keeps the first ones, then "…", and a text too long for the box loses its middle,
// replaced by "…".
QString texteAjuste(const QString& texte, QLabel& etiquette, int largeur, int hauteur);

// Every handler body runs through this: Qt lets no exception cross its event loop, so a fault is
// reported here, in a box of fenetre, and the program goes on with the next event. What the body
// changed stays changed.
template <typename Corps>
void garde(QWidget* fenetre, Corps&& corps) noexcept
{
    try {
        std::forward<Corps>(corps)();
    } catch (const Faute& faute) {
        afficheFaute(fenetre, QString::fromStdString(faute.message()));
    } catch (const std::exception& faute) {
        afficheFaute(fenetre, QString::fromUtf8(faute.what()));
    }
}
