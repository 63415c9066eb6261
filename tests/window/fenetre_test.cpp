#include "fenetre_test.h"

namespace {

const QStringList enonce{"consigne", "barre", "Numer", "denom"};
const QStringList conclusion{"Label31", "Label32", "Label33", "Label34", "Label35", "Label36",
                             "Label37", "Label38", "Label39", "Edit1",   "Edit2",   "Edit3",
                             "Edit4",   "Edit5",   "fin"};

void attends(QString& ecart, const TFm& fenetre, const QString& nom, bool visible)
{
    if (controle(fenetre, nom)->isVisibleTo(&fenetre) != visible)
        ecart += nom + (visible ? QStringLiteral(" hidden; ") : QStringLiteral(" shown; "));
}

} // namespace

QString ecartEtat(const TFm& fenetre, Etat etat, int lignes)
{
    QString ecart;
    for (const char* toujours : {"demar", "Button2", "SpeedButton1"})
        attends(ecart, fenetre, QLatin1String(toujours), true);
    for (const auto& nom : enonce)
        attends(ecart, fenetre, nom, etat != Etat::depart);
    attends(ecart, fenetre, QStringLiteral("lancer"), etat == Etat::consigne);
    for (int i = 1; i <= 10; ++i) {
        const bool ecrite = (etat == Etat::ligne || etat == Etat::conclusion) && i <= lignes;
        const auto r = static_cast<std::size_t>(i - 1);
        for (auto* champ : fenetre.champsLigne[r])
            attends(ecart, fenetre, champ->objectName(), ecrite);
        for (auto* signe : fenetre.signesLigne[r])
            attends(ecart, fenetre, signe->objectName(), ecrite);
        attends(ecart, fenetre, nomLigne("suite", i), etat == Etat::ligne && i == lignes);
    }
    for (const auto& nom : conclusion)
        attends(ecart, fenetre, nom, etat == Etat::conclusion);
    return ecart;
}
