// SPDX-License-Identifier: GPL-3.0-or-later
#include "fenetre_test.h"

namespace {

// Compares which controls of the exercise window are shown with what a given screen state calls
// for, and describes the differences as text. A Commandes gathers the controls by name; ecartEtat
// then walks through its groups and hands each control to attends with the visibility expected.
// The mismatches pile up in one string, so a single call reports them together. The window has to
// go through ouvre first, since looking up a name that isn't there ends the program.
void attends(QString& ecart, const TFm& fenetre, const QWidget* controle, bool visible)
{
    if (controle->isVisibleTo(&fenetre) != visible)
        ecart += controle->objectName() + (visible ? QStringLiteral(" hidden; ") : QStringLiteral(" shown; "));
}

} // namespace

Commandes::Commandes(const TFm& fenetre)
    : demar(controle<QPushButton>(fenetre, QStringLiteral("demar")))
    , lancer(controle<QPushButton>(fenetre, QStringLiteral("lancer")))
    , Button2(controle<QPushButton>(fenetre, QStringLiteral("Button2")))
    , fin(controle<QPushButton>(fenetre, QStringLiteral("fin")))
    , SpeedButton1(controle<QToolButton>(fenetre, QStringLiteral("SpeedButton1")))
    , consigne(controle<QLabel>(fenetre, QStringLiteral("consigne")))
    , barre(controle<QLabel>(fenetre, QStringLiteral("barre")))
    , Numer(controle<QLabel>(fenetre, QStringLiteral("Numer")))
    , denom(controle<QLabel>(fenetre, QStringLiteral("denom")))
{
    for (int i = 1; i <= 10; ++i) {
        const auto r = static_cast<std::size_t>(i - 1);
        champsLigne[r] = {
            controle<QLineEdit>(fenetre, nomLigne("divid", i)), controle<QLineEdit>(fenetre, nomLigne("divis", i)),
            controle<QLineEdit>(fenetre, nomLigne("quot", i)), controle<QLineEdit>(fenetre, nomLigne("reste", i))};
        // The labels were numbered as they were added: rows 1 and 2 share the first six numbers.
        const int egal = i == 1 ? 2 : i == 2 ? 1 : 3 * i - 2;
        // Row 1 takes Label2, Label3 and Label4, row 2 takes Label1, Label5 and Label6. From row 3
        // on the numbers run in threes: 7, 8, 9, up to 28, 29, 30 for row 10, just below the
        // conclusion's Label31.
        const int fois = i <= 2 ? 2 * i + 1 : 3 * i - 1;
        signesLigne[r] = {controle<QLabel>(fenetre, nomLigne("Label", egal)),
                          controle<QLabel>(fenetre, nomLigne("Label", fois)),
                          controle<QLabel>(fenetre, nomLigne("Label", fois + 1))};
        boutonsSuite[r] = controle<QPushButton>(fenetre, nomLigne("suite", i));
    }
    for (std::size_t k = 0; k < etiquettesConclusion.size(); ++k)
        etiquettesConclusion[k] = controle<QLabel>(fenetre, nomLigne("Label", int(k) + 31));
    for (std::size_t k = 0; k < champsConclusion.size(); ++k)
        champsConclusion[k] = controle<QLineEdit>(fenetre, nomLigne("Edit", int(k) + 1));
}

bool ouvre(TFm& fenetre)
{
    fenetre.show();
    // Exposure alone is not enough, as the hidden controls come after the first frame. Edit5
    // stands for the whole set here, and a timeout of either wait gives false.
    return QTest::qWaitForWindowExposed(&fenetre)
           && QTest::qWaitFor([&fenetre] { return fenetre.findChild<QLineEdit*>(QStringLiteral("Edit5")) != nullptr; });
}

QString ecartEtat(const TFm& fenetre, const Commandes& c, Etat etat, int lignes)
{
    QString ecart;
    for (const QWidget* toujours :
         {static_cast<QWidget*>(c.demar), static_cast<QWidget*>(c.Button2), static_cast<QWidget*>(c.SpeedButton1)})
        attends(ecart, fenetre, toujours, true);
    for (const QLabel* enonce : {c.consigne, c.barre, c.Numer, c.denom})
        attends(ecart, fenetre, enonce, etat != Etat::depart);
    attends(ecart, fenetre, c.lancer, etat == Etat::consigne);
    for (int i = 1; i <= 10; ++i) {
        // With Etat::ligne and lignes = 3, rows 1 to 3 are shown with only the third "suite"
        // button; with Etat::conclusion the same rows stay but no "suite" is left. In the two
        // earlier states lignes has no effect.
        const bool ecrite = (etat == Etat::ligne || etat == Etat::conclusion) && i <= lignes;
        const auto r = static_cast<std::size_t>(i - 1);
        for (const auto* champ : c.champsLigne[r])
            attends(ecart, fenetre, champ, ecrite);
        for (const auto* signe : c.signesLigne[r])
            attends(ecart, fenetre, signe, ecrite);
        attends(ecart, fenetre, c.boutonsSuite[r], etat == Etat::ligne && i == lignes);
    }
    for (const auto* etiquette : c.etiquettesConclusion)
        attends(ecart, fenetre, etiquette, etat == Etat::conclusion);
    for (const auto* champ : c.champsConclusion)
        attends(ecart, fenetre, champ, etat == Etat::conclusion);
    attends(ecart, fenetre, c.fin, etat == Etat::conclusion);
    return ecart;
}

// Looks up every control again on each call; a test that checks many states can keep one Commandes
// and use the other overload.
QString ecartEtat(const TFm& fenetre, Etat etat, int lignes)
{
    return ecartEtat(fenetre, Commandes(fenetre), etat, lignes);
}
