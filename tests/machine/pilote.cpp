// SPDX-License-Identifier: GPL-3.0-or-later
#include "pilote.h"

#include "boites_modales.h"
#include "nombres.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <numeric>

namespace {

// The state goes back to zero first: the window's creation reads the separator.
std::unique_ptr<Tcalc> nouvelleFenetre()
{
    valeur = 0.0F;
    operande = 0.0F;
    resultat = 0.0F;
    operation = aucuneOperation;
    return std::make_unique<Tcalc>();
}

} // namespace

// The window must exist before the field is looked up in it, which holds because fenetre is
// declared before champ.
Pilote::Pilote()
    : fenetre(nouvelleFenetre())
    , champ(fenetre->findChild<QLineEdit*>(QStringLiteral("Edit1")))
{
    for (std::size_t i = 0; i < boutons.size(); ++i)
        boutons.at(i) = fenetre->findChild<QPushButton*>(QStringLiteral("Button%1").arg(i + 1));
    fenetre->show();
}

bool Pilote::pret() const
{
    // The pointers are checked here because joue uses them unchecked, so call this before playing
    // a script.
    if (champ == nullptr || std::find(boutons.begin(), boutons.end(), nullptr) != boutons.end())
        return false;
    return QTest::qWaitForWindowExposed(fenetre.get());
}

void Pilote::joue(const QString& script)
{
    const QStringList etapes = script.split(u' ', Qt::SkipEmptyParts);
    for (const QString& etape : etapes) {
        // "[del]" has five characters, so it passes this test by and is handled below, once the
        // field's text is selected.
        if (etape.size() == 3 && etape.startsWith(u'[') && etape.endsWith(u']')) {
            const QChar signe = etape.at(1);
            if (signe == u'.' || signe == u',') {
                separateur = QString(signe).toStdString();
                continue;
            }
            // The position in this string is also the index in boutons: "[x]" gives 2, which is
            // Button3.
            const qsizetype rang = QStringLiteral(":-x=").indexOf(signe);
            // A failure here leaves joue only: the remaining steps are dropped, but the caller
            // runs on.
            QVERIFY2(rang >= 0, qPrintable(etape));
            QTest::mouseClick(boutons.at(static_cast<std::size_t>(rang)), Qt::LeftButton);
            attendsSansBoite();
            continue;
        }
        QTest::mouseClick(champ, Qt::LeftButton);
        // With everything selected, the first key replaces the old text in one change, so the
        // field is never empty in between.
        QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
        if (etape == QLatin1String("[del]")) {
            QTest::keyClick(champ, Qt::Key_Delete);
            attendsSansBoite();
            continue;
        }
        // A box takes every key until it is closed: the pupil types on once it is.
        for (const QChar c : etape) {
            // Each key is its own change: under a comma, "2.5" faults at "2." and again at "2.5".
            QTest::keyClicks(champ, QString(c));
            attendsSansBoite();
        }
    }
}

QString Pilote::boutonsVisibles() const
{
    return std::accumulate(boutons.begin(), boutons.end(), QString(),
                           [](const QString& visibles, const QPushButton* bouton) {
                               return bouton->isVisible() ? visibles + bouton->text() : visibles;
                           });
}
