// SPDX-License-Identifier: GPL-3.0-or-later
#include "saisie.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

// Keeps a field within longueurMaximale characters. Qt's own maxLength would do it, but Qt 6.4
// cuts an inserted text longer than the room left in time that grows with the square of its
// length: a paste of a million characters and two froze the window for two minutes. The field
// has no limit of its own, so that Qt inserts any text in linear time; this cuts it back before
// Qt lays it out and anyone reads it. A limit there must be: Qt lays out the whole text of a line
// edit at every change, and a paste of ten million characters kept a field busy up to ten seconds
// and took gigabytes of memory (bench/collage).
class Longueur : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& texte, int& curseur) const override
    {
        qsizetype enTrop = texte.size() - longueurMaximale;
        if (enTrop <= 0)
            return Acceptable;
        // What was just inserted ends at the cursor: its end goes, the field's own text stays.
        qsizetype debut = std::max<qsizetype>(curseur - enTrop, 0);
        // Never half a character outside the Basic Multilingual Plane.
        if (debut > 0 && texte.at(debut - 1).isHighSurrogate()) {
            --debut;
            ++enTrop;
        }
        texte.remove(debut, enTrop);
        curseur = static_cast<int>(debut);
        return Acceptable;
    }
};

} // namespace

QLineEdit* nouveauChamp(QWidget* parent)
{
    auto* champ = new QLineEdit(parent);
    champ->setMaxLength(std::numeric_limits<int>::max());
    champ->setValidator(new Longueur(champ));
    return champ;
}
