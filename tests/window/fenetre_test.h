// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the exercise-window tests share: finding controls as a pupil sees them, and the screen
// states of the window.

#include "lancer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <array>

template <typename Controle = QWidget>
Controle* controle(const TFm& fenetre, const QString& nom)
{
    auto* trouve = fenetre.findChild<Controle*>(nom);
    if (!trouve)
        qFatal("no control named %s", qPrintable(nom));
    return trouve;
}

inline QString nomLigne(const char* prefixe, int i)
{
    return QLatin1String(prefixe) + QString::number(i);
}

// The window's controls, looked up by name once; the repeated ones in each row's reading order.
struct Commandes {
    explicit Commandes(const TFm& fenetre);

    QPushButton *demar, *lancer, *Button2, *fin;
    QToolButton* SpeedButton1;
    QLabel *consigne, *barre, *Numer, *denom;
    std::array<std::array<QLineEdit*, 4>, 10> champsLigne{}; // divid, divis, quot, reste of each row
    std::array<std::array<QLabel*, 3>, 10> signesLigne{};    // "=", "x", "+" of each row
    std::array<QPushButton*, 10> boutonsSuite{};
    std::array<QLabel*, 9> etiquettesConclusion{}; // Label31 to Label39
    std::array<QLineEdit*, 5> champsConclusion{};  // Edit1 to Edit5
};

// Shows the window, which builds the controls hidden at opening once its first frame is painted,
// and waits until they exist.
[[nodiscard]] bool ouvre(TFm& fenetre);

// The screen states of the window.
enum class Etat { depart, consigne, ligne, conclusion };

// Checks every group's visibility against the state; rows are rows 1 to lignes
// (the current row for Etat::ligne, the rows written so far for Etat::conclusion).
// Returns an empty text when all is as it should be, else what differs.
QString ecartEtat(const TFm& fenetre, const Commandes& commandes, Etat etat, int lignes = 0);
QString ecartEtat(const TFm& fenetre, Etat etat, int lignes = 0);

#define VERIFIE_ETAT(fenetre, ...)                                                                                     \
    do {                                                                                                               \
        const QString ecart = ecartEtat(fenetre, __VA_ARGS__);                                                         \
        QVERIFY2(ecart.isEmpty(), qPrintable(ecart));                                                                  \
    } while (false)
