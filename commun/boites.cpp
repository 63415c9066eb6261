// SPDX-License-Identifier: GPL-3.0-or-later
#include "boites.h"

#include "cadre.h"
#include "titre.h"
#include "zoom.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Room that a window manager's title bar takes beside the caption: the window menu, the buttons
// and the margins.
constexpr int decorTitre = 120;

// Qt's message box is at most 500 pixels wide when its text wraps, of which its margins and icon
// take at most this much.
constexpr int largeurBoite = 500;
constexpr int largeurHorsTexte = 150;

// U+200B ZERO WIDTH SPACE: a line may break there, and nothing shows.
constexpr QChar coupure(0x200B);

// Placed at its final size, before it appears, then once more by its real frame.
class Boite : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        centreCadre(this);
    }
};

// Qt names its message box's text label so; style sheets select it by that name.
constexpr QLatin1String nomTexte("qt_msgbox_label");

QLabel* texteDe(QWidget* boite)
{
    return boite->findChild<QLabel*>(QString(nomTexte), Qt::FindDirectChildrenOnly);
}

// What a box presents to assistive technologies: an alert labelled by its text. A screen reader
// then speaks the text once, as the alert's label, and puts it on the braille line with the
// alert's caption, where otherwise it shows only the caption and the focused button. The text
// is the label of the box in turn, so that it is not read once more among the box's labels.
// (QLabel::setBuddy would give the same relation, but would also show "&" as a mnemonic.)
using Relations = QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>;

class BoiteAccessible : public QAccessibleWidget {
public:
    explicit BoiteAccessible(QWidget* boite)
        : QAccessibleWidget(boite, QAccessible::AlertMessage)
    {
    }

    Relations relations(QAccessible::Relation quoi) const override
    {
        Relations liste = QAccessibleWidget::relations(quoi);
        if (quoi & QAccessible::Label) {
            if (QAccessibleInterface* texte = QAccessible::queryAccessibleInterface(texteDe(widget())))
                liste.append({texte, QAccessible::Label});
        }
        return liste;
    }
};

class TexteAccessible : public QAccessibleWidget {
public:
    explicit TexteAccessible(QLabel* texte)
        : QAccessibleWidget(texte, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text quoi) const override
    {
        if (quoi == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(quoi);
    }

    Relations relations(QAccessible::Relation quoi) const override
    {
        Relations liste = QAccessibleWidget::relations(quoi);
        if (quoi & QAccessible::Labelled) {
            if (QAccessibleInterface* boite = QAccessible::queryAccessibleInterface(widget()->parentWidget()))
                liste.append({boite, QAccessible::Labelled});
        }
        return liste;
    }
};

// Qt makes a widget's interface as soon as it is asked for one, which may be while the box is
// still being built: boxes and their text are told apart by Qt's own class and name alone. Every
// message box of the program is one of ours.
QAccessibleInterface* fabriqueAccessible(const QString& /*classe*/, QObject* objet)
{
    if (auto* boite = qobject_cast<QMessageBox*>(objet))
        return new BoiteAccessible(boite);
    auto* texte = qobject_cast<QLabel*>(objet);
    if (texte != nullptr && texte->objectName() == nomTexte)
        return new TexteAccessible(texte);
    return nullptr;
}

// A blank where a line may break. A no-break space (U+00A0, U+2007, U+202F) binds the characters
// on either side as a letter does.
bool blancSecable(QChar c)
{
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

// A line may break inside any word too wide for a line, between two of its characters.
QString coupable(const QString& texte, const QFontMetrics& mesure, int largeur)
{
    QString resultat;
    resultat.reserve(texte.size());
    qsizetype debut = 0;
    while (debut < texte.size()) {
        qsizetype fin = debut;
        while (fin < texte.size() && !blancSecable(texte.at(fin)))
            ++fin;
        const QString mot = texte.mid(debut, fin - debut);
        if (mesure.horizontalAdvance(mot) <= largeur) {
            resultat += mot;
        } else {
            QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, mot);
            qsizetype precedent = 0;
            for (qsizetype limite = caracteres.toNextBoundary(); limite > 0; limite = caracteres.toNextBoundary()) {
                if (precedent > 0)
                    resultat += coupure;
                resultat += mot.mid(precedent, limite - precedent);
                precedent = limite;
            }
        }
        for (debut = fin; debut < texte.size() && blancSecable(texte.at(debut)); ++debut)
            resultat += texte.at(debut);
    }
    return resultat;
}

// Qt lays out a character carrying thousands of marks slowly: seven thousand take a third of a
// second in a box's label, which lays its text out several times. No script needs more than 30
// (Unicode's stream-safe text): a character longer than this keeps its beginning, then "…".
constexpr qsizetype longueurCaractere = 32;

QString caracteresBornes(const QString& texte)
{
    // Below U+0300 a character combines with the one before it only as LF after CR: a text of
    // digits and Latin letters is left as it is, without the cost of finding its characters.
    if (std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return c.unicode() < 0x300; }))
        return texte;
    QString resultat;
    resultat.reserve(texte.size());
    QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, texte);
    qsizetype precedent = 0;
    for (qsizetype limite = caracteres.toNextBoundary(); limite > 0; limite = caracteres.toNextBoundary()) {
        const qsizetype longueur = limite - precedent;
        if (longueur <= longueurCaractere) {
            resultat += QStringView(texte).mid(precedent, longueur);
        } else {
            // Never half a code point outside the Basic Multilingual Plane.
            const bool moitie = texte.at(precedent + longueurCaractere - 1).isHighSurrogate();
            resultat += QStringView(texte).mid(precedent, longueurCaractere - (moitie ? 1 : 0));
            resultat += QChar(0x2026);
        }
        precedent = limite;
    }
    return resultat;
}

// The first and the last characters of texte, about garde of them in all, around "…"; a
// character is never cut in two, accents and all.
QString sansMilieu(const QString& texte, qsizetype garde)
{
    // Only the neighbourhood of a cut decides where a character ends.
    constexpr qsizetype voisinage = 32;
    const auto limite = [&texte](qsizetype position, bool avant) {
        const qsizetype debut = std::max<qsizetype>(0, position - voisinage);
        QTextBoundaryFinder caracteres(QTextBoundaryFinder::Grapheme, texte.mid(debut, 2 * voisinage));
        caracteres.setPosition(position - debut);
        if (!caracteres.isAtBoundary())
            avant ? caracteres.toPreviousBoundary() : caracteres.toNextBoundary();
        return debut + caracteres.position();
    };
    const qsizetype tete = limite((garde + 1) / 2, true);
    const qsizetype queue = limite(texte.size() - garde / 2, false);
    return texte.left(tete) + QChar(0x2026) + texte.mid(queue);
}

void afficheBoite(QWidget* fenetre, QMessageBox::Icon icone, const QString& texte, std::function<void()> ensuite)
{
    // Before the first box: Qt keeps the interface it first made for an object.
    static const bool presentee = (QAccessible::installFactory(fabriqueAccessible), true);
    Q_UNUSED(presentee)
    QWidget* parent = fenetre != nullptr ? fenetre->window() : nullptr;
    const QScreen* ecran = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect surface = ecran->availableGeometry();

    auto* boite = new Boite(icone, titreApplication(), QString(), QMessageBox::Ok, parent);
    boite->setAttribute(Qt::WA_DeleteOnClose);
    // Every window of the program waits for it, the calculator too: application-modal as exec() makes a box.
    // setWindowModality() would give the same modality, but Qt for Windows then frames the box as a resizable window.
    boite->setAttribute(Qt::WA_ShowModal);
    // The text may hold what the pupil typed: it is shown as typed, never read as markup.
    boite->setTextFormat(Qt::PlainText);
    // The window manager draws the caption in its own font, which no zoom changes.
    QFont gras = boite->font();
    gras.setBold(true);
    // Zoomed as the windows are.
    if (const double facteur = facteurZoom(); facteur != 1.0) {
        QFont police = boite->font();
        if (police.pixelSize() > 0)
            police.setPixelSize(aEchelle(police.pixelSize(), facteur));
        else
            police.setPointSizeF(police.pointSizeF() * facteur);
        boite->setFont(police);
    }
    // At most half the screen wide and half the screen high, measured in the box's own label (a
    // plain one stands in, should Qt ever name it otherwise).
    QLabel* etiquette = texteDe(boite);
    QLabel remplacante;
    remplacante.setFont(boite->font());
    boite->setText(texteAjuste(texte, etiquette != nullptr ? *etiquette : remplacante,
                               std::min(surface.width() / 2, largeurBoite) - largeurHorsTexte, surface.height() / 2));
    boite->setDefaultButton(QMessageBox::Ok);
    boite->setEscapeButton(QMessageBox::Ok);

    // Wide enough for its whole caption in the window manager's title bar, drawn in bold there,
    // and in the one Qt draws on Wayland (Qt keeps a message box at its own fixed size).
    const int largeurTitre =
        std::max(QFontMetrics(gras).horizontalAdvance(boite->windowTitle()) + decorTitre, largeurTitreWayland(boite));
    auto* grille = qobject_cast<QGridLayout*>(boite->layout());
    if (grille != nullptr)
        grille->addItem(new QSpacerItem(largeurTitre, 0), grille->rowCount(), 0, 1, grille->columnCount());

    // Closed by its button, a key or its close box: not when its window is destroyed under it.
    QObject::connect(boite, &QDialog::finished, boite,
                     [fenetre, active = QPointer<QWidget>(QApplication::activeWindow()), ensuite = std::move(ensuite)] {
                         // The window the pupil was in takes the keyboard back at once, before the handler goes on,
                         // so that its focused control is where the focus keys continue from.
                         // QWidget::activateWindow only asks the window system, which answers later: Qt 6.5 and
                         // later deprecate this synchronous call, but keep it.
                         if (active && active->isVisible()) {
                             QT_WARNING_PUSH
                             QT_WARNING_DISABLE_DEPRECATED
                             QApplication::setActiveWindow(active);
                             QT_WARNING_POP
                         }
                         if (ensuite)
                             garde(fenetre, ensuite);
                     });
    boite->show();
}

} // namespace

QString texteAjuste(const QString& texte, QLabel& etiquette, int largeur, int hauteur)
{
    const QFontMetrics mesure(etiquette.font());
    // Measured as the label lays it out: tabs at its tab stops, line and paragraph breaks of
    // every kind.
    etiquette.setWordWrap(true);
    const auto tient = [&](const QString& essai) {
        etiquette.setText(coupable(essai, mesure, largeur));
        return etiquette.heightForWidth(largeur) <= hauteur;
    };
    const QString borne = caracteresBornes(texte);
    // A box filled with characters one pixel wide holds this many: more is never measured (only
    // invisible characters are narrower, and nobody reads them).
    const qsizetype plafond =
        qsizetype{std::max(largeur, 1)} * std::max(hauteur / std::max(mesure.lineSpacing(), 1), 1);
    if (borne.size() <= plafond && tient(borne))
        return coupable(borne, mesure, largeur);
    // The most characters kept, by halves.
    qsizetype dedans = 0;
    qsizetype dehors = std::min(borne.size(), plafond + 1);
    while (dehors - dedans > 1) {
        const qsizetype milieu = dedans + (dehors - dedans) / 2;
        (tient(sansMilieu(borne, milieu)) ? dedans : dehors) = milieu;
    }
    return coupable(sansMilieu(borne, dedans), mesure, largeur);
}

void afficheMessage(QWidget* fenetre, const QString& texte, std::function<void()> ensuite)
{
    afficheBoite(fenetre, QMessageBox::NoIcon, texte, std::move(ensuite));
}

void afficheFaute(QWidget* fenetre, const QString& message)
{
    afficheBoite(fenetre, QMessageBox::Critical, texteFaute(message), {});
}

QString texteFaute(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
