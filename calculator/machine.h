// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The calculator window: one entry field that both takes the numbers and shows the results,
// division ":", subtraction "-", multiplication "x" and "=", in single precision.

#include <QWidget>

#include <array>
#include <cstdint>
#include <string>

class QLineEdit;
class QPushButton;

class Tcalc : public QWidget {
    Q_OBJECT

public:
    // Created hidden, as a secondary window of principale; it lives as long as the program and a
    // close request only hides it.
    explicit Tcalc(QWidget* principale = nullptr);

    // Every control, font and the outer size times the factor; the window stays where it is,
    // unless the larger size would leave part of it off the screen.
    void zoome(double facteur);

protected:
    void changeEvent(QEvent* event) override;

private:
    // The outer frame moved into the screen's available area, zoomed or where the design's places give way.
    QRect dansLEcran(QRect exterieur, double facteur) const;
    QPushButton* creeBouton(const char* nom, const QString& texte, const QString& nomParle, void (Tcalc::*clic)());

    void prendOperateur(std::uint8_t code);

    void Edit1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();

    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    // ":", "-", "x" and "=", from left to right.
    std::array<QPushButton*, 4> boutons{};
    // ":", "-" and "x", by operator code minus one.
    std::array<QPushButton*, 3> operateurs{};
};

extern Tcalc* calc;

// The calculator's state, zero at start and kept for the whole run.
extern float valeur;           // the number last read from the entry field
extern float operande;         // the first operand, taken from valeur when an operator is pressed
extern float resultat;         // the last result
extern std::uint8_t operation; // the pending operator code (nombres.h)
extern std::string separateur; // the decimal separator of the user's regional setting, UTF-8

// The first character of the regional setting's decimal separator; a point when there is none.
std::string lisSeparateur();
// The same for a given setting.
std::string separateurDe(const QString& pointDecimal);
