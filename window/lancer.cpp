// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window's behaviour: its handlers and the procedures that show and hide its groups
// of controls. The engine decides; this file only carries its outcomes onto the screen.

#include "lancer.h"

#include "boites.h"
#include "conclusion.h"
#include "consignes.h"
#include "divisions.h"
#include "exercice.h"
#include "machine.h"
#include "plateforme.h"
#include "texte.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWheelEvent>

TFm* Fm = nullptr;
std::int64_t (*lisHorloge)() = [] { return std::int64_t{QDateTime::currentMSecsSinceEpoch()}; };

namespace {

// Empties a field. A field already empty is left alone: emptying it again would still report a
// cursor move, from which a screen reader takes the field for the focus without saying so, and
// then stays silent when the focus really comes to it.
void vide(QLineEdit* champ)
{
    if (!champ->text().isEmpty())
        champ->clear();
}

QString texteAffiche(std::int32_t n)
{
    return QString::fromStdString(texteNombre(n));
}

std::string texteDe(const QLineEdit* champ)
{
    return champ->text().toStdString();
}

} // namespace

// A click on a control visible at opening may come before the hidden controls are built.
template <typename Gestionnaire>
auto TFm::clic(Gestionnaire gestionnaire)
{
    return [this, gestionnaire] {
        garde(this, [this, &gestionnaire] {
            assureControles();
            gestionnaire();
        });
    };
}

TFm::TFm(QWidget* parent)
    : QWidget(parent)
{
    creeFenetre();
    creeZoom();
    connect(demar, &QPushButton::clicked, this, clic([this] { demarClick(); }));
    connect(Button2, &QPushButton::clicked, this, clic([this] { Button2Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, clic([this] { SpeedButton1Click(); }));
    contenu->installEventFilter(this);
    // Sees the entry fields of both windows take the focus.
    qApp->installEventFilter(this);
}

void TFm::assureControles()
{
    if (controlesCrees)
        return;
    controlesCrees = true;
    contenu->removeEventFilter(this);
    creeControlesCaches();
    FormCreate();
    connect(lancer, &QPushButton::clicked, this, clic([this] { lancerClick(); }));
    for (auto* bouton : boutonsSuite)
        connect(bouton, &QPushButton::clicked, this, clic([this, bouton] { suite1Click(bouton); }));
    connect(fin, &QPushButton::clicked, this, clic([this] { finClick(); }));
    emit controlesConstruits();
}

// The first paint of the content area: once it is done, the hidden controls are built.
bool TFm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == contenu && evenement->type() == QEvent::Paint)
        QMetaObject::invokeMethod(this, &TFm::assureControles, Qt::QueuedConnection);
    if (evenement->type() == QEvent::KeyPress) {
        // Shift+F10 opens the focused control's context menu, as the Menu key does; so does the Menu key itself
        // where the platform gives it to the control and nothing more (a browser).
        const auto* cle = static_cast<QKeyEvent*>(evenement);
        auto* focus = qobject_cast<QWidget*>(objet);
        const bool demandeMenu =
            (cle->key() == Qt::Key_F10 && cle->modifiers() == Qt::ShiftModifier)
            || (cle->key() == Qt::Key_Menu && cle->modifiers() == Qt::NoModifier && !menuSousLaToucheMenu());
        if (demandeMenu && focus != nullptr && focus->window() == this) {
            const QPoint centre = focus->rect().center();
            QContextMenuEvent menu(QContextMenuEvent::Keyboard, centre, focus->mapToGlobal(centre));
            QApplication::sendEvent(focus, &menu);
            return true;
        }
    }
    if (evenement->type() == QEvent::Wheel) {
        // Ctrl and the wheel zoom, over either window, whatever lies under the pointer.
        const auto* roue = static_cast<QWheelEvent*>(evenement);
        const auto* sous = qobject_cast<QWidget*>(objet);
        if ((roue->modifiers() & Qt::ControlModifier) != 0 && sous != nullptr
            && (sous->window() == this || (calc != nullptr && sous->window() == calc))) {
            molette(roue->angleDelta().y());
            return true;
        }
    }
    if (evenement->type() == QEvent::FocusIn && objet->isWidgetType()) {
        // Zoomed, a control reached by the keyboard, or by the program, comes into view; the
        // focus the window finds again on its activation (at opening, after a box) moves nothing,
        // so that the opening offset holds.
        const auto raison = static_cast<QFocusEvent*>(evenement)->reason();
        if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason)
            montreFocus(static_cast<QWidget*>(objet));
    }
    if (evenement->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(objet)) {
        // An entry field taking the focus moves its cursor and selects its text before Qt tells
        // assistive technology of the new focus. A screen reader then takes the field for the
        // focus from the cursor move and stays silent on the focus itself: the pupil would not
        // hear which field was reached. Those moves are kept to the field; the focus is told.
        const auto precedent = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
        objet->event(evenement);
        QAccessible::installUpdateHandler(precedent);
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

void TFm::FormCreate()
{
    semeHasard(static_cast<std::uint32_t>(lisHorloge()));
    for (std::size_t r = 0; r < 10; ++r) {
        champsLigne[r] = {divid[r], divis[r], quot[r], reste[r]};
        const auto numeros = numerosSignes(static_cast<int>(r) + 1);
        for (std::size_t s = 0; s < 3; ++s)
            signesLigne[r][s] = signes[static_cast<std::size_t>(numeros[s] - 1)];
        boutonsSuite[r] = suite[r];
    }
    etiquettesConclusion = {Label31, Label32, Label33, Label34, Label35, Label36, Label37, Label38, Label39};
    champsConclusion = {Edit1, Edit2, Edit3, Edit4, Edit5};
}

void TFm::demarClick()
{
    // Nothing has been shown before the first statement: there is nothing to clear.
    if (demarTag == 1)
        demarTag = 0;
    else
        effaceTout();
    consigneSuivante();
    afficheConsigne();
}

void TFm::afficheConsigne()
{
    for (QWidget* controle :
         {static_cast<QWidget*>(consigne), static_cast<QWidget*>(barre), static_cast<QWidget*>(Numer),
          static_cast<QWidget*>(denom), static_cast<QWidget*>(lancer)})
        controle->show();
    Numer->setText(texteAffiche(exercice.numerateur));
    Numer->adjustSize();
    denom->setText(texteAffiche(exercice.denominateur));
    denom->adjustSize();
    // A screen reader speaks the statement with its fraction.
    consigne->setAccessibleName(consigne->text() + Numer->text() + QStringLiteral(" sur ") + denom->text());
}

void TFm::effaceTout()
{
    for (std::size_t r = 0; r < 10; ++r) {
        for (auto* champ : champsLigne[r])
            champ->hide();
        for (auto* signe : signesLigne[r])
            signe->hide();
        boutonsSuite[r]->hide();
    }
    afficheConclusion(false);
}

void TFm::afficheConclusion(bool v)
{
    for (auto* etiquette : etiquettesConclusion)
        etiquette->setVisible(v);
    for (auto* champ : champsConclusion) {
        champ->setVisible(v);
        if (v)
            vide(champ);
    }
    fin->setVisible(v);
}

void TFm::lancerClick()
{
    afficheMessage(this,
                   QStringLiteral("Ecrivez la première division euclidienne en commençant bien par le plus grand "
                                  "des deux nombres et en écrivant toujours le diviseur dans la deuxième fenêtre."),
                   [this] {
                       premiereDivision();
                       afficheLigne(1);
                   });
}

void TFm::afficheLigne(int i)
{
    const auto r = static_cast<std::size_t>(i - 1);
    for (auto* champ : champsLigne[r]) {
        champ->show();
        vide(champ);
    }
    for (auto* signe : signesLigne[r])
        signe->show();
    if (i == 1)
        lancer->hide();
    else
        boutonsSuite[r - 1]->hide();
    boutonsSuite[r]->show();
}

void TFm::suite1Click(QObject* sender)
{
    for (int i = 1; i <= 10; ++i) {
        const auto r = static_cast<std::size_t>(i - 1);
        if (sender != boutonsSuite[r])
            continue;
        const auto& champs = champsLigne[r];
        const auto consequence =
            traiteLigne(i, {texteDe(champs[0]), texteDe(champs[1]), texteDe(champs[2]), texteDe(champs[3])});
        switch (consequence.genre) {
        case Consequence::ligneSuivante:
            afficheLigne(i + 1);
            break;
        case Consequence::divisionsFinies:
            terminePgcd(i);
            break;
        case Consequence::message:
            afficheMessage(this, QString::fromStdString(consequence.texte));
            break;
        }
    }
}

void TFm::terminePgcd(int i)
{
    // The conclusion is shown before the button hides, so that the focus the button loses goes
    // on to the PGCD field, next in the focus order, and not to "Quitter".
    afficheConclusion(true);
    boutonsSuite[static_cast<std::size_t>(i - 1)]->hide();
    // The denominator comes first in the PGCD line.
    Label31->setText(QStringLiteral("PGCD ( ") + texteAffiche(exercice.denominateur) + QStringLiteral(" ; ")
                     + texteAffiche(exercice.numerateur) + QStringLiteral(" ) ="));
    Label31->adjustSize();
    Label35->setText(texteAffiche(exercice.numerateur));
    Label35->adjustSize();
    Label36->setText(texteAffiche(exercice.denominateur));
    Label36->adjustSize();
}

void TFm::finClick()
{
    afficheMessage(this, QString::fromStdString(verifieConclusion(texteDe(Edit1), texteDe(Edit2), texteDe(Edit3),
                                                                  texteDe(Edit4), texteDe(Edit5))));
}

void TFm::Button2Click()
{
    close();
}

void TFm::SpeedButton1Click()
{
    calc->show();
    calc->raise();
    calc->activateWindow();
}
