// SPDX-License-Identifier: GPL-3.0-or-later
#include "conclusion.h"

#include "exercice.h"
#include "texte.h"

// Compares the pupil's conclusion, as exact text, with the numbers of exercice, and stops at the
// first wrong step: the PGCD, then the intermediate forms, then the reduced terms. The PGCD is
// read from exercice.diviseur, so the divisions must be finished first.
bool verifieDecomposition(const std::string& t2, const std::string& t3)
{
    const std::string g = texteNombre(exercice.diviseur);
    const auto produit = [&g](const std::string& texte, const std::string& terme) {
        return texte == terme + "x" + g || texte == g + "x" + terme;
    };
    // For 4/6, "2x2" with "2x3" passes, as does "4:2" with "6:2", but not a product with a
    // quotient.
    if (produit(t2, texteNombre(exercice.numReduit)) && produit(t3, texteNombre(exercice.denReduit))) {
        return true;
    }
    return t2 == texteNombre(exercice.numerateur) + ":" + g && t3 == texteNombre(exercice.denominateur) + ":" + g;
}

std::string verifieConclusion(const std::string& t1, const std::string& t2, const std::string& t3,
                              const std::string& t4, const std::string& t5)
{
    if (t1.empty() && t2.empty() && t3.empty() && t4.empty() && t5.empty()) {
        return "Complétez toutes les fenêtres.";
    }
    if (t1 != texteNombre(exercice.diviseur)) {
        return "Le PGCD n'est pas bon.";
    }
    if (!verifieDecomposition(t2, t3)) {
        return "L'étape intermédiaire n'est pas correcte.";
    }
    if (t4 != texteNombre(exercice.numReduit) || t5 != texteNombre(exercice.denReduit)) {
        return "La réduction n'est pas satisfaisante.";
    }
    return "Bravo !";
}
