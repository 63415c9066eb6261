// SPDX-License-Identifier: GPL-3.0-or-later
#include "zoom.h"

#include "parametres.h"

#include <algorithm>

namespace {

// Read and replaced only through facteurZoom and poseFacteurZoom; zoomEnregistre and
// enregistreZoom leave it alone, so a stored zoom takes effect only once a caller sets the factor.
double facteurCourant = 1.0;

const QString texteAjuste = QStringLiteral("ajuster");
const QString cle = QStringLiteral("zoom");

// Factors are compared with a margin: fit mode gives any factor, and 1.25 is not exact in binary.
constexpr double marge = 1e-6;

// Longer values are cut: a zoom is at most seven characters long, and a terminal line is eighty.
constexpr int longueurMontree = 40;

QString echappe(QChar c)
{
    switch (c.unicode()) {
    case u'\0':
        return QStringLiteral("\\0");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    switch (c.category()) {
    case QChar::Other_Control:
        return QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    default:
        return c;
    }
}

} // namespace

// Inverse of texteZoom, and case-sensitive. In fit mode the 100 carries no information, since
// texteZoom ignores pourcent there.
std::optional<Zoom> lisZoom(const QString& texte)
{
    if (texte == texteAjuste)
        return Zoom{true, 100};
    // Exactly the level as written: no sign, blank, leading zero, exponent or unit.
    for (const int niveau : niveauxZoom) {
        if (texte == QString::number(niveau))
            return Zoom{false, niveau};
    }
    return std::nullopt;
}

QString texteZoom(Zoom zoom)
{
    return zoom.ajuste ? texteAjuste : QString::number(zoom.pourcent);
}

QStringList textesNiveaux()
{
    QStringList niveaux;
    for (const int niveau : niveauxZoom)
        niveaux << QString::number(niveau);
    return niveaux;
}

QString suiteRefus()
{
    // Both arguments go into a single arg call; the final "100 %." is left as it is because no
    // digit follows its percent sign.
    return QStringLiteral(" (%1 ou %2) : taille normale, 100 %.")
        .arg(textesNiveaux().join(QStringLiteral(", ")), texteAjuste);
}

QString valeurMontree(const QString& valeur)
{
    QString montree;
    int caracteres = 0;
    for (qsizetype i = 0; i < valeur.size(); ++i, ++caracteres) {
        // Tested before the next character is added, so exactly 40 pass without an ellipsis and a
        // 41st brings it. An escape or a surrogate pair counts as one, so the result can exceed 40
        // UTF-16 units.
        if (caracteres == longueurMontree)
            return montree + u'…';
        const QChar c = valeur.at(i);
        // A character outside the basic plane is two UTF-16 units, kept together.
        if (c.isHighSurrogate() && i + 1 < valeur.size() && valeur.at(i + 1).isLowSurrogate()) {
            montree += c;
            montree += valeur.at(++i);
        } else {
            montree += echappe(c);
        }
    }
    return montree;
}

// The first match is the nearest level only if niveauxZoom is in ascending order. The margin skips
// the level already in use: at 1.0, level 100 does not exceed 1.000001. Past the last level, that
// level is returned.
int niveauAuDessus(double facteur)
{
    const auto* niveau =
        std::find_if(niveauxZoom.begin(), niveauxZoom.end(), [facteur](int n) { return n / 100.0 > facteur + marge; });
    return niveau != niveauxZoom.end() ? *niveau : niveauxZoom.back();
}

int niveauAuDessous(double facteur)
{
    const auto niveau = std::find_if(niveauxZoom.rbegin(), niveauxZoom.rend(),
                                     [facteur](int n) { return n / 100.0 < facteur - marge; });
    return niveau != niveauxZoom.rend() ? *niveau : niveauxZoom.front();
}

double facteurZoom()
{
    return facteurCourant;
}

void poseFacteurZoom(double facteur)
{
    facteurCourant = facteur;
}

int aEchelle(int longueur, double facteur)
{
    return qRound(longueur * facteur);
}

// Width and height are scaled on their own, not derived from rounded edges, so equal sizes stay
// equal wherever they are drawn: 1 at 1.5 gives 2.
QRect aEchelle(const QRect& dessin, double facteur)
{
    return {aEchelle(dessin.x(), facteur), aEchelle(dessin.y(), facteur), aEchelle(dessin.width(), facteur),
            aEchelle(dessin.height(), facteur)};
}

// The user's setting hides the system one even when it is refused: the search stops at the first
// scope holding the key. plainte may be null and is written only on a refusal.
Zoom zoomEnregistre(QString* plainte)
{
    for (const auto portee : {QSettings::UserScope, QSettings::SystemScope}) {
        const auto lus = parametres(portee);
        if (!lus->contains(cle))
            continue;
        const QString texte = lus->value(cle).toString();
        if (const auto zoom = lisZoom(texte))
            return *zoom;
        if (plainte != nullptr)
            *plainte = QStringLiteral("nombrillon : le réglage zoom=%1 de %2 n'est pas une taille connue")
                           .arg(valeurMontree(texte), lus->fileName())
                       + suiteRefus();
        return {};
    }
    return {};
}

void enregistreZoom(Zoom zoom)
{
    parametres(QSettings::UserScope)->setValue(cle, texteZoom(zoom));
}
