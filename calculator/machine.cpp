// SPDX-License-Identifier: GPL-3.0-or-later
#include "machine.h"

#include "boites.h"
#include "cadre.h"
#include "nombres.h"
#include "plateforme.h"
#include "polices.h"
#include "ressources.h"
#include "saisie.h"
#include "zoom.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

Tcalc* calc = nullptr;

namespace {

constexpr QPoint placeDessin(694, 457);
constexpr QSize tailleDessin(215, 144);
constexpr QRect champDessin(8, 8, 193, 26);
constexpr std::array<int, 4> abscissesBoutons{16, 64, 112, 160};
constexpr int ordonneeBoutons = 48;
constexpr int coteBouton = 33;
constexpr int hauteurTexte = 13;
constexpr int hauteurSignes = 27;

} // namespace

float valeur = 0.0F;
float operande = 0.0F;
float resultat = 0.0F;
std::uint8_t operation = aucuneOperation;
std::string separateur = ".";

std::string lisSeparateur()
{
    return separateurDe(QLocale::system().decimalPoint());
}

std::string separateurDe(const QString& point)
{
    if (point.isEmpty())
        return ".";
    // The first character as a whole, even outside the Basic Multilingual Plane.
    const qsizetype longueur = point.at(0).isHighSurrogate() && point.size() > 1 ? 2 : 1;
    return point.left(longueur).toStdString();
}

Tcalc::Tcalc(QWidget* principale)
    // A utility window of the main window: the program keeps one task-bar entry. It asks for a
    // title bar with no buttons and no window menu, and the usual sizeable border.
    : QWidget(principale, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Calculette"));
    setWindowIcon(iconeFenetre());
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0));
    setPalette(fond);
    setAutoFillBackground(true);
    // Closing the exercise window ends the program even while the calculator is shown.
    setAttribute(Qt::WA_QuitOnClose, false);
    move(placeDessin);

    Edit1 = nouveauChamp(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("nombre"));
    // A number with its decimal separator: a touch screen's input method offers digits and the comma.
    Edit1->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(Edit1, &QLineEdit::textChanged, this, &Tcalc::Edit1Change);

    Button1 = creeBouton("Button1", QStringLiteral(":"), QStringLiteral("diviser"), &Tcalc::Button1Click);
    Button2 = creeBouton("Button2", QStringLiteral("-"), QStringLiteral("soustraire"), &Tcalc::Button2Click);
    Button3 = creeBouton("Button3", QStringLiteral("x"), QStringLiteral("multiplier"), &Tcalc::Button3Click);
    Button4 = creeBouton("Button4", QStringLiteral("="), QStringLiteral("égal"), &Tcalc::Button4Click);
    operateurs = {Button1, Button2, Button3};
    boutons = {Button1, Button2, Button3, Button4};
    zoome(facteurZoom());
    // A screen that gets smaller (a tablet's on-screen keyboard takes the lower part of the page) keeps the
    // calculator, and the field being typed in, in what remains.
    connect(screen(), &QScreen::availableGeometryChanged, this, [this] {
        const QRect place = dansLEcran(frameGeometry(), facteurZoom());
        if (isVisible() && place != frameGeometry())
            placeCadre(this, place);
    });

    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, Button4);

    separateur = lisSeparateur();
}

QPushButton* Tcalc::creeBouton(const char* nom, const QString& texte, const QString& nomParle, void (Tcalc::*clic)())
{
    auto* bouton = new QPushButton(texte, this);
    bouton->setObjectName(QLatin1String(nom));
    bouton->setAccessibleName(nomParle);
    // Outside a dialog a push button takes Enter only when it is an auto-default button.
    bouton->setAutoDefault(true);
    connect(bouton, &QPushButton::clicked, this, clic);
    return bouton;
}

void Tcalc::zoome(double facteur)
{
    // The field has the window's font.
    setFont(policeComic(aEchelle(hauteurTexte, facteur)));
    Edit1->setGeometry(aEchelle(champDessin, facteur));
    for (std::size_t i = 0; i < boutons.size(); ++i) {
        boutons.at(i)->setGeometry(
            aEchelle(QRect(abscissesBoutons.at(i), ordonneeBoutons, coteBouton, coteBouton), facteur));
        boutons.at(i)->setFont(policeComic(aEchelle(hauteurSignes, facteur)));
    }
    // Placed by its frame's top-left corner, which move() gave it before it was first shown.
    placeCadre(this, dansLEcran(QRect(frameGeometry().topLeft(), QSize(aEchelle(tailleDessin.width(), facteur),
                                                                       aEchelle(tailleDessin.height(), facteur))),
                                facteur));
}

QRect Tcalc::dansLEcran(QRect exterieur, double facteur) const
{
    if (facteur == 1.0 && gardeLesPlacesDuDessin())
        return exterieur;
    const QRect ecran = screen()->availableGeometry();
    exterieur.moveRight(std::min(exterieur.right(), ecran.right()));
    exterieur.moveBottom(std::min(exterieur.bottom(), ecran.bottom()));
    exterieur.moveTopLeft({std::max(exterieur.left(), ecran.left()), std::max(exterieur.top(), ecran.top())});
    return exterieur;
}

void Tcalc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        separateur = lisSeparateur();
    QWidget::changeEvent(event);
}

void Tcalc::Edit1Change()
{
    garde(this, [this] { valeur = texteEnNombre(Edit1->text().toStdString(), separateur); });
}

void Tcalc::prendOperateur(std::uint8_t code)
{
    operande = valeur;
    operation = code;
    for (std::size_t i = 0; i < operateurs.size(); ++i)
        operateurs.at(i)->setVisible(i + 1 == code);
}

void Tcalc::Button1Click()
{
    garde(this, [this] { prendOperateur(division); });
}

void Tcalc::Button2Click()
{
    garde(this, [this] { prendOperateur(soustraction); });
}

void Tcalc::Button3Click()
{
    garde(this, [this] { prendOperateur(multiplication); });
}

void Tcalc::Button4Click()
{
    garde(this, [this] {
        // A fault leaves everything as it was: nothing is stored before the result exists.
        resultat = calcule(operation, operande, valeur);
        // A different text is read back at once by Edit1Change.
        Edit1->setText(QString::fromStdString(nombreEnTexte(resultat, separateur)));
        // The field may already hold this very text, typed while another separator was in
        // force, and then no change event reads it: the result is taken as it is, never as a
        // negative zero.
        valeur = resultat == 0.0F ? 0.0F : resultat;
        for (QPushButton* bouton : operateurs)
            bouton->show();
    });
}
