// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window's controls: where each one stands, what it says, what starts hidden.

#include "lancer.h"

#include "cadre.h"
#include "plateforme.h"
#include "polices.h"
#include "ressources.h"
#include "saisie.h"
#include "zoom.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Every control keeps its design geometry, from which each zoom places it.
constexpr const char* proprieteDessin = "dessin";

QRect dessinDe(const QWidget* controle)
{
    return controle->property(proprieteDessin).toRect();
}

template <typename Controle>
Controle* place(Controle* controle, const QString& nom, int x, int y, int largeur, int hauteur)
{
    controle->setObjectName(nom);
    controle->setProperty(proprieteDessin, QRect(x, y, largeur, hauteur));
    controle->setGeometry(x, y, largeur, hauteur);
    return controle;
}

constexpr int hauteurComic = 16;

// Labels size themselves to their text from their left edge.
QLabel* etiquette(QWidget* contenu, const QString& nom, int x, int y, int largeur, int hauteur,
                  const QString& texte = {})
{
    auto* label = place(new QLabel(contenu), nom, x, y, largeur, hauteur);
    label->setText(texte);
    if (!texte.isEmpty())
        label->adjustSize();
    label->hide();
    return label;
}

// The fraction bars are rows of underscores drawn for a font whose underscore is 10 pixels wide;
// a stand-in font with narrower ones would leave them shorter than the numbers they separate,
// so the bars are stretched to their design width.
void etireBarre(QLabel* barre, double facteur)
{
    QFont police = policeComic(aEchelle(hauteurComic, facteur));
    const int naturelle = QFontMetrics(police).horizontalAdvance(barre->text());
    if (naturelle > 0)
        police.setStretch(std::clamp(qRound(100.0 * aEchelle(dessinDe(barre).width(), facteur) / naturelle), 50, 200));
    barre->setFont(police);
    barre->adjustSize();
}

QLabel* barreFraction(QWidget* contenu, const QString& nom, int x, int y, int largeur, int traits)
{
    auto* barre = etiquette(contenu, nom, x, y, largeur, 23, QString(traits, u'_'));
    etireBarre(barre, 1.0);
    return barre;
}

// A field for a whole number unless told otherwise: a touch screen's input method offers its digits.
QLineEdit* champ(QWidget* contenu, const QString& nom, int x, int y, int largeur, const QString& nomAccessible,
                 Qt::InputMethodHints indications = Qt::ImhDigitsOnly)
{
    auto* edit = place(nouveauChamp(contenu), nom, x, y, largeur, 31);
    edit->setAccessibleName(nomAccessible);
    edit->setInputMethodHints(indications);
    edit->hide();
    return edit;
}

// As on the pupils' usual desktop, Enter presses the focused push button as Space does.
QPushButton* bouton(QWidget* contenu, const QString& nom, int x, int y, int largeur, int hauteur,
                    const QString& legende, const QString& bulle = {})
{
    auto* b = place(new QPushButton(contenu), nom, x, y, largeur, hauteur);
    b->setText(legende);
    b->setToolTip(bulle);
    b->setAutoDefault(true);
    return b;
}

// The 80-pixel drawing is larger than its 73-pixel button: it is shown centred, at its own size,
// with its blank margin cut off rather than shrunk (which would blur its one-pixel lines).
constexpr int tailleDessin = 80;
constexpr int margeDessin = 6;

QPixmap dessinCentre(double facteur, const QColor& encre)
{
    const QPixmap dessin = dessinCalculette(facteur, encre);
    const qreal ratio = dessin.devicePixelRatio();
    const auto pixels = [ratio, facteur](int n) { return qRound(n * facteur * ratio); };
    QPixmap centre = dessin.copy(pixels(margeDessin), pixels(margeDessin), pixels(tailleDessin - 2 * margeDessin),
                                 pixels(tailleDessin - 2 * margeDessin));
    centre.setDevicePixelRatio(ratio);
    return centre;
}

// The drawing is in the buttons' text colour, as a caption would be: black on light buttons, light
// on a dark or high-contrast desktop's.
void dessineBouton(QToolButton* bouton, double facteur, const QPalette& couleurs)
{
    bouton->setIcon(QIcon(dessinCentre(facteur, couleurs.color(QPalette::ButtonText))));
    const int cote = aEchelle(tailleDessin - 2 * margeDessin, facteur);
    bouton->setIconSize(QSize(cote, cote));
}

QString nomNumero(const char* prefixe, int numero)
{
    return QLatin1String(prefixe) + QString::number(numero);
}

} // namespace

// The sign labels keep the names they were first given: row 1 has Label2 to Label4, row 2 has
// Label1, Label5 and Label6, row r from 3 on has Label(3r-2) to Label(3r).
std::array<int, 3> TFm::numerosSignes(int ligne)
{
    if (ligne == 1)
        return {2, 3, 4};
    if (ligne == 2)
        return {1, 5, 6};
    return {3 * ligne - 2, 3 * ligne - 1, 3 * ligne};
}

int decalageInitial(int largeurClient)
{
    return std::min(97, std::max(0, largeurContenu - largeurClient));
}

// What the first frame shows: the window, its scrolled content area and the three controls
// visible at opening.
void TFm::creeFenetre()
{
    // The window's own font shows no text: every control has the Comic font.
    QFont policeFenetre(QStringLiteral("MS Sans Serif"));
    policeFenetre.setPixelSize(11);
    setFont(policeFenetre);
    setWindowTitle(QStringLiteral("NOMBRILLON"));
    setWindowIcon(iconeFenetre());
    // Restored bounds; the window opens maximised.
    placeCadre(this, QRect(211, 109, 710, 538));

    defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("defilement"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setFocusPolicy(Qt::NoFocus);
    defilement->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No vertical scroll bar at 100 %: a window shorter than the content scrolls only to the field being written in
    // (see resizeEvent), or with the wheel.
    defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defilement->setWidgetResizable(true);
    contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("contenu"));
    // Every label, field and button inherits the Comic font from the content area.
    contenu->setFont(policeComic(hauteurComic));
    contenu->setMinimumSize(largeurContenu, hauteurContenu);
    contenu->setMaximumWidth(largeurContenu);
    defilement->setWidget(contenu);

    demar = bouton(contenu, QStringLiteral("demar"), 32, 24, 145, 33, QStringLiteral("Nouvelle consigne"),
                   QStringLiteral("Cliquez ici pour commencer une nouvelle recherche"));
    Button2 = bouton(contenu, QStringLiteral("Button2"), 632, 16, 97, 25, QStringLiteral("Quitter"));
    SpeedButton1 = place(new QToolButton(contenu), QStringLiteral("SpeedButton1"), 704, 456, 73, 73);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    dessineBouton(SpeedButton1, 1.0, palette());
    SpeedButton1->setAccessibleName(QStringLiteral("Calculette"));
    // "Nouvelle consigne" has the focus when the window opens.
    demar->setFocus();
}

// Everything hidden at opening.
void TFm::creeControlesCaches()
{
    consigne = etiquette(contenu, QStringLiteral("consigne"), 208, 56, 234, 23,
                         QStringLiteral("Rendre irréductible la fraction "));
    Numer = etiquette(contenu, QStringLiteral("Numer"), 496, 43, 0, 23);
    barre = barreFraction(contenu, QStringLiteral("barre"), 488, 51, 70, 7);
    denom = etiquette(contenu, QStringLiteral("denom"), 496, 77, 0, 23);
    lancer = bouton(contenu, QStringLiteral("lancer"), 32, 104, 145, 33, QStringLiteral("Chercher le PGCD"),
                    QStringLiteral("Cliquez ici pour chercher le PGCD des deux nombres qui composent la fraction"));
    lancer->hide();
    fin = bouton(contenu, QStringLiteral("fin"), 696, 376, 73, 25, QStringLiteral("Valider"));
    fin->hide();

    for (int i = 1; i <= 10; ++i) {
        const int y = 104 + 40 * i;
        const auto n = QString::number(i);
        const auto r = static_cast<std::size_t>(i - 1);
        divid[r] = champ(contenu, nomNumero("divid", i), 181, y, 60, QStringLiteral("dividende, ligne ") + n);
        divis[r] = champ(contenu, nomNumero("divis", i), 264, y, 60, QStringLiteral("diviseur, ligne ") + n);
        quot[r] = champ(contenu, nomNumero("quot", i), 344, y, 60, QStringLiteral("quotient, ligne ") + n);
        reste[r] = champ(contenu, nomNumero("reste", i), 424, y, 60, QStringLiteral("reste, ligne ") + n);
        suite[r] = bouton(contenu, nomNumero("suite", i), 496, 108 + 40 * i, 45, 25, QStringLiteral("suite"));
        suite[r]->setAccessibleName(QStringLiteral("suite, ligne ") + n);
        suite[r]->hide();

        const auto numeros = numerosSignes(i);
        const int yEgal = i == 1 ? 148 : 111 + 40 * i;
        signes[static_cast<std::size_t>(numeros[0] - 1)] =
            etiquette(contenu, nomNumero("Label", numeros[0]), 248, yEgal, 8, 23, QStringLiteral("="));
        signes[static_cast<std::size_t>(numeros[1] - 1)] =
            etiquette(contenu, nomNumero("Label", numeros[1]), 330, 110 + 40 * i, 9, 23, QStringLiteral("x"));
        signes[static_cast<std::size_t>(numeros[2] - 1)] =
            etiquette(contenu, nomNumero("Label", numeros[2]), 410, 109 + 40 * i, 8, 23, QStringLiteral("+"));
    }

    Label32 = etiquette(contenu, QStringLiteral("Label32"), 576, 144, 33, 23, QStringLiteral("donc"));
    Label31 = etiquette(contenu, QStringLiteral("Label31"), 624, 144, 0, 23);
    Edit1 = champ(contenu, QStringLiteral("Edit1"), 816, 139, 49, QStringLiteral("PGCD"));
    Label35 = etiquette(contenu, QStringLiteral("Label35"), 616, 244, 0, 23);
    Label34 = barreFraction(contenu, QStringLiteral("Label34"), 608, 252, 60, 6);
    Label36 = etiquette(contenu, QStringLiteral("Label36"), 616, 278, 0, 23);
    Label37 = etiquette(contenu, QStringLiteral("Label37"), 680, 258, 8, 23, QStringLiteral("="));
    // The products, 91x49, take a letter.
    Edit2 = champ(contenu, QStringLiteral("Edit2"), 694, 232, 75, QStringLiteral("numérateur décomposé"), Qt::ImhNone);
    Edit2->setToolTip(QStringLiteral("Décomposez le numérateur en écrivant un produit"));
    Label33 = barreFraction(contenu, QStringLiteral("Label33"), 692, 251, 80, 8);
    Edit3 =
        champ(contenu, QStringLiteral("Edit3"), 694, 272, 75, QStringLiteral("dénominateur décomposé"), Qt::ImhNone);
    Edit3->setToolTip(QStringLiteral("Décomposez le dénominateur en écrivant un produit"));
    Label39 = etiquette(contenu, QStringLiteral("Label39"), 776, 258, 8, 23, QStringLiteral("="));
    Edit4 = champ(contenu, QStringLiteral("Edit4"), 792, 232, 33, QStringLiteral("numérateur irréductible"));
    Label38 = barreFraction(contenu, QStringLiteral("Label38"), 789, 251, 40, 4);
    Edit5 = champ(contenu, QStringLiteral("Edit5"), 792, 272, 33, QStringLiteral("dénominateur irréductible"));

    // A screen reader speaks a control's label with its name when the focus reaches it: the
    // statement with "Chercher le PGCD", the PGCD line with the PGCD field, and the numerator
    // and the denominator of the conclusion with the fields where they are written as products.
    consigne->setBuddy(lancer);
    Label31->setBuddy(Edit1);
    Label35->setBuddy(Edit2);
    Label36->setBuddy(Edit3);

    ordreFocus();
    if (facteur != 1.0)
        metAEchelle(facteur);
}

void TFm::ordreFocus()
{
    std::vector<QWidget*> ordre{demar, lancer};
    for (std::size_t r = 0; r < 10; ++r)
        ordre.insert(ordre.end(), {divid[r], divis[r], quot[r], reste[r], suite[r]});
    ordre.insert(ordre.end(), {Edit1, Edit2, Edit3, fin, Button2, Edit4, Edit5});
    for (std::size_t k = 1; k < ordre.size(); ++k)
        setTabOrder(ordre[k - 1], ordre[k]);
}

// Every control at its design geometry times the factor, in the Comic font as many times taller.
// At 1 this is the design exactly: the content is 950 pixels wide, as high as the client area,
// and is never scrolled vertically. Zoomed, it is as high as its lowest control needs, and both
// scroll bars come when the client area is smaller.
void TFm::metAEchelle(double nouveau)
{
    facteur = nouveau;
    contenu->setFont(policeComic(aEchelle(hauteurComic, facteur)));
    for (QWidget* controle : contenu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        controle->setGeometry(aEchelle(dessinDe(controle), facteur));
        // Labels size themselves to their text from their left edge.
        auto* label = qobject_cast<QLabel*>(controle);
        if (label != nullptr && !label->text().isEmpty())
            label->adjustSize();
    }
    if (controlesCrees) {
        for (QLabel* trait : {barre, Label33, Label34, Label38})
            etireBarre(trait, facteur);
    }
    dessineBouton(SpeedButton1, facteur, palette());

    if (facteur == 1.0) {
        defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Never shorter than its lowest control: a window shorter than that scrolls to the field being written in.
        contenu->setMinimumSize(largeurContenu, hauteurContenu);
        contenu->setMaximumSize(largeurContenu, QWIDGETSIZE_MAX);
        defilement->setWidgetResizable(true);
    } else {
        defilement->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        defilement->setWidgetResizable(false);
        contenu->setFixedSize(aEchelle(largeurContenu, facteur), aEchelle(hauteurContenu, facteur));
    }
}

void TFm::poseDecalageInitial()
{
    if (decalagePose || !isVisible())
        return;
    decalagePose = true;
    if (facteur == 1.0) {
        appliqueDecalageInitial();
        return;
    }
    // Zoomed, the vertical scroll bar may be about to appear, which widens the horizontal range:
    // Qt shows it once the events already queued are done.
    QMetaObject::invokeMethod(this, &TFm::appliqueDecalageInitial, Qt::QueuedConnection);
}

void TFm::appliqueDecalageInitial()
{
    // Wider clients later lower the offset through the scroll bar's own range; nothing raises it.
    // The rule counts in content pixels, whatever the zoom.
    int decalage = aEchelle(decalageInitial(static_cast<int>(width() / facteur)), facteur);
    // Zoomed, or where the design's places give way (a page), it never pushes the focused control out of view, even
    // in part: the pupil would read "e consigne". At 100 % on the desktop the rule holds as it is.
    const QWidget* focus = focusWidget();
    if ((facteur != 1.0 || !gardeLesPlacesDuDessin()) && focus != nullptr && contenu->isAncestorOf(focus))
        decalage = std::min(decalage, std::max(0, focus->mapTo(contenu, QPoint()).x() - aEchelle(margeFocus, facteur)));
    defilement->horizontalScrollBar()->setValue(decalage);
}

void TFm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The desktop's colours changed while the program runs. The window's palette is the new one
    // already; its controls get theirs only after this.
    if (event->type() == QEvent::PaletteChange)
        dessineBouton(SpeedButton1, facteur, palette());
}

void TFm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window opens on "Nouvelle consigne" even where the platform activated it before its controls were
    // visible, and Qt then chose the next visible one, "Quitter" (in a browser): Space would end the program.
    if (!decalagePose)
        demar->setFocus();
    poseDecalageInitial();
}

void TFm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    QWidget* focus = QApplication::focusWidget();
    const bool focusEnVue = enVue(focus);
    // The scroll area fills the client area. It is placed by hand: a layout would ask for its
    // size hint, which loads the window's font, one that shows no text.
    defilement->setGeometry(rect());
    // Fit mode follows the window as it is maximised, restored or resized.
    if (zoomChoisi.ajuste)
        appliqueZoom();
    // The field the pupil is writing in stays in view when the window gets shorter: a tablet's on-screen keyboard
    // takes the lower part of the screen from the page.
    else if (focusEnVue && event->oldSize().isValid() && height() < event->oldSize().height())
        montreFocusVerticalement(focus);
    poseDecalageInitial();
}
