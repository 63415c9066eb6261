// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives a calculator window on the offscreen platform as the pupil does: clicks and typing.

#include "machine.h"
#include "plateforme.h"

#include <QApplication>
#include <QString>
#include <QTest>

#include <array>
#include <memory>

class QLineEdit;
class QPushButton;

class Pilote {
public:
    // The calculator state back to zero, then a new window, shown.
    Pilote();
    // Every control was found and the window is exposed.
    bool pret() const;

    // Plays a script of blank-separated steps:
    //   [:] [-] [x] [=]   click that button;
    //   [del]             select the whole text of the field and delete it;
    //   [.] [,]           the regional decimal separator becomes that character;
    //   anything else     click the field, select its text and type the step over it, key by key.
    void joue(const QString& script);

    // The captions of the visible buttons, in their order (":-x=" at rest).
    QString boutonsVisibles() const;

    std::unique_ptr<Tcalc> fenetre;
    QLineEdit* champ = nullptr;
    std::array<QPushButton*, 4> boutons{}; // Button1 to Button4
};

// The calculator reads its separator from the regional setting: the tests run under French (on Windows, the
// user's regional setting, which the test runner sets), and hear of its changes as the program does.
template <typename Essais>
int lanceSousLocaleFrancaise(int argc, char** argv)
{
    qputenv("LC_ALL", "fr_FR.UTF-8");
    QApplication application(argc, argv);
    suisReglagesRegionaux();
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    Essais essais;
    return QTest::qExec(&essais, argc, argv);
}
