// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the engine's tests share: readable failure output and setting up an exercise by hand.

#include <QTest>

#include <cstdint>
#include <string>

#include "divisions.h"
#include "exercice.h"

namespace QTest {
template <>
inline char* toString(const std::string& texte)
{
    return qstrdup(texte.c_str());
}
} // namespace QTest

// Found by argument-dependent lookup when QCOMPARE reports two different outcomes.
inline char* toString(const Consequence& consequence)
{
    static const char* const genres[] = {"ligneSuivante", "divisionsFinies", "message"};
    return qstrdup((std::string(genres[consequence.genre]) + " \"" + consequence.texte + '"').c_str());
}

// The exercise (k × p) / (k × q) as a draw would leave it, before any division.
inline void poseFraction(int k, int p, int q)
{
    exercice = Exercice{};
    exercice.facteur = static_cast<std::uint8_t>(k);
    exercice.numReduit = static_cast<std::uint8_t>(p);
    exercice.denReduit = static_cast<std::uint8_t>(q);
    exercice.numerateur = k * p;
    exercice.denominateur = k * q;
}

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(Consequence)

// A row of four numbers written as the pupil should write them.
inline Ligne ligneDe(std::int32_t dividende, std::int32_t diviseur, std::int32_t quotient, std::int32_t reste)
{
    return {std::to_string(dividende), std::to_string(diviseur), std::to_string(quotient), std::to_string(reste)};
}

inline const std::string messageFaux = "Le remplissage n'est pas correct.Recommencez.";
inline const std::string messageImprevu = "Situation imprevue ! Désolé. Cliquez sur Nouvelle consigne";
