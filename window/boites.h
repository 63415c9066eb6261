#pragma once

#include <QString>

#include <exception>
#include <utility>

// The message box of both windows: modal, no icon, one OK button (Enter and Escape press it),
// centred on the screen and captioned with the application title. Returns once it is closed.
void afficheMessage(const QString& texte);

// The fault box: the same, with the critical icon, showing texteFaute(message).
void afficheFaute(const QString& message);

// A fault's message as the fault box shows it: a full stop is added unless the text is empty or
// ends with a character whose code is not above the full stop's (".", "!", ")", a quote, "-", ",", a blank).
QString texteFaute(const QString& message);

// Every handler body runs through this: Qt lets no exception cross its event loop, so a fault is
// reported here and the program goes on with the next event. What the body changed stays changed.
template <typename Corps>
void garde(Corps&& corps) noexcept
{
    try {
        std::forward<Corps>(corps)();
    } catch (const std::exception& faute) {
        afficheFaute(QString::fromUtf8(faute.what()));
    }
}
