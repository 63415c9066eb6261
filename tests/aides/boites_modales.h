// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the modal boxes that a click opens, so that a test can click and then check what the
// pupil would have been told.

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

// What one modal box showed. A modal widget that is no message box is recorded with its class
// name in genre and closed unanswered, so that the test fails instead of hanging.
struct BoiteVue {
    QString genre; // "QMessageBox", or the other widget's class
    QString titre; // window caption
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList boutons; // button texts, in the box's order
    bool modale = false; // blocks every window of the program

    bool operator==(const BoiteVue&) const = default;
};

// Runs action (which clicks or types something) while a short timer watches for modal widgets:
// each message box is recorded and its OK button clicked; anything else is recorded and closed.
// Returns the boxes in the order they were first seen (a box opened over another within one tick
// of the timer comes first); nothing opened gives an empty list. pendant, when given, is called
// once for each box while it is still open, so that a test can look at the screen behind it.
QList<BoiteVue> repondAuxBoites(const std::function<void()>& action, const std::function<void()>& pendant = {});

// Runs the event loop until no modal widget is open: a click that opens a box returns with the box open, and what
// the handler does after it runs when it closes.
void attendsSansBoite();

// Lets QCOMPARE print a box.
char* toString(const BoiteVue& boite);

// The offscreen platform warns about every fixed-size window, message boxes included; call from
// initTestCase to drop that one warning and keep every other message.
void filtreMessagesOffscreen();
