// SPDX-License-Identifier: GPL-3.0-or-later
// How long a zoom key takes: from the key press to both windows repainted at the new size, with
// every control of the exercise window shown (the conclusion reached: the most there is to lay
// out and paint) and the calculator open. Each step up (Ctrl++ from 100 % to 400 %) and back to
// 100 % (Ctrl+0) is timed; the goal is a median under 30 ms on a release build.
//
// Usage: banc_zoom [rounds] — on the screen given by the environment (say, xcb on Xvfb).

#include "exercice.h"
#include "lancer.h"
#include "machine.h"
#include "polices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {

double mediane(std::vector<double> valeurs)
{
    std::sort(valeurs.begin(), valeurs.end());
    return valeurs[valeurs.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    substituePolices();
    const int tours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    TFm fenetre;
    Fm = &fenetre;
    fenetre.resize(1920, 1057);
    fenetre.show();
    if (!QTest::qWaitForWindowExposed(&fenetre))
        return 1;
    if (!QTest::qWaitFor([&fenetre] { return fenetre.findChild<QLineEdit*>(QStringLiteral("Edit5")) != nullptr; }))
        return 1;
    calc = new Tcalc(&fenetre);
    calc->show();
    // Every control shown, as at the conclusion of a ten-row exercise.
    for (auto* champ : fenetre.findChildren<QLineEdit*>()) {
        champ->setText(QStringLiteral("1234"));
        champ->show();
    }
    for (auto* controle : fenetre.findChildren<QWidget*>())
        controle->show();
    fenetre.activateWindow();
    if (!QTest::qWaitForWindowActive(&fenetre))
        return 1;

    std::map<QString, std::vector<double>> durees;
    std::vector<double> toutes;
    const auto mesure = [&](const QString& pas, int cle) {
        QApplication::processEvents();
        QElapsedTimer chrono;
        chrono.start();
        QTest::keyClick(&fenetre, Qt::Key(cle), Qt::ControlModifier);
        fenetre.repaint();
        calc->repaint();
        const double ms = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
        durees[pas].push_back(ms);
        toutes.push_back(ms);
    };
    for (int tour = 0; tour < tours; ++tour) {
        int avant = 100;
        for (const int niveau : niveauxZoom) {
            if (niveau == 100)
                continue;
            mesure(QStringLiteral("%1 -> %2").arg(avant, 3).arg(niveau, 3), Qt::Key_Plus);
            avant = niveau;
        }
        mesure(QStringLiteral("%1 -> 100").arg(avant, 3), Qt::Key_0);
    }
    for (const auto& [pas, valeurs] : durees)
        std::printf("%s %%  median %6.2f ms  max %6.2f ms\n", qPrintable(pas), mediane(valeurs),
                    *std::max_element(valeurs.begin(), valeurs.end()));
    std::printf("all steps (%zu)  median %6.2f ms  (goal: under 30 ms)\n", toutes.size(), mediane(toutes));
    delete calc;
    calc = nullptr;
    Fm = nullptr;
    return 0;
}
