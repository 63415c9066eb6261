// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window's zoom: the commands that choose it (keys, wheel, context menu) and what
// follows a change (both windows scaled, the scrolled place kept, fit mode following the window).

#include "lancer.h"

#include "boites.h"
#include "machine.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int cranMolette = 120;

} // namespace

void TFm::creeZoom()
{
    const auto commande = [this](const QString& texte, const QList<QKeySequence>& touches, auto corps) {
        auto* action = new QAction(texte, this);
        // Qt counts the calculator, a tool window of this one, as part of it: the keys work there too.
        action->setShortcuts(touches);
        connect(action, &QAction::triggered, this, [this, corps] { garde(this, corps); });
        addAction(action);
        return action;
    };
    agrandir =
        commande(QStringLiteral("Agrandir"),
                 {QKeySequence(Qt::ControlModifier | Qt::Key_Plus), QKeySequence(Qt::ControlModifier | Qt::Key_Equal),
                  QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)},
                 [this] {
                     choisitZoom({false, niveauAuDessus(facteur)});
                 });
    reduire = commande(QStringLiteral("Réduire"),
                       {QKeySequence(Qt::ControlModifier | Qt::Key_Minus),
                        QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)},
                       [this] {
                           choisitZoom({false, niveauAuDessous(facteur)});
                       });
    tailleNormale = commande(QStringLiteral("Taille normale"),
                             {QKeySequence(Qt::ControlModifier | Qt::Key_0),
                              QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0)},
                             [this] { choisitZoom({}); });
    // Leaving fit mode keeps the largest level not above what the window showed (levels are a
    // quarter apart at least).
    ajuster = commande(QStringLiteral("Ajuster à la fenêtre"), {}, [this] {
        choisitZoom(zoomChoisi.ajuste ? Zoom{false, niveauAuDessous(facteur + 0.01)} : Zoom{true, 100});
    });
    ajuster->setCheckable(true);
    menuZoom = new QMenu(this);
    menuZoom->addActions({agrandir, reduire, tailleNormale});
    menuZoom->addSeparator();
    menuZoom->addAction(ajuster);
    appliqueZoom();
}

void TFm::zoome(Zoom zoom)
{
    zoomChoisi = zoom;
    appliqueZoom();
}

void TFm::choisitZoom(Zoom zoom)
{
    zoome(zoom);
    enregistreZoom(zoom);
}

double TFm::facteurAjuste() const
{
    const double facteurEntier =
        std::min(static_cast<double>(width()) / largeurContenu, static_cast<double>(height()) / hauteurContenu);
    return std::clamp(facteurEntier, facteurMinimal, facteurMaximal);
}

void TFm::appliqueZoom()
{
    const double nouveau = zoomChoisi.ajuste ? facteurAjuste() : zoomChoisi.pourcent / 100.0;
    ajuster->setChecked(zoomChoisi.ajuste);
    agrandir->setEnabled(niveauAuDessus(nouveau) / 100.0 > nouveau);
    reduire->setEnabled(niveauAuDessous(nouveau) / 100.0 < nouveau);
    if (nouveau == facteur)
        return;
    // The same part of the exercise stays in view.
    QScrollBar* horizontale = defilement->horizontalScrollBar();
    QScrollBar* verticale = defilement->verticalScrollBar();
    const double rapport = nouveau / facteur;
    const int x = qRound(horizontale->value() * rapport);
    const int y = qRound(verticale->value() * rapport);
    // The control the pupil is writing in stays in view; one scrolled away from stays away.
    QWidget* focus = QApplication::focusWidget();
    const bool focusEnVue = enVue(focus);
    metAEchelle(nouveau);
    poseFacteurZoom(nouveau);
    if (calc != nullptr)
        calc->zoome(nouveau);
    horizontale->setValue(x);
    verticale->setValue(y);
    if (focusEnVue)
        montreFocus(focus);
}

bool TFm::enVue(const QWidget* controle) const
{
    return controle != nullptr && contenu->isAncestorOf(controle)
           && defilement->viewport()->rect().intersects(
               QRect(controle->mapTo(defilement->viewport(), QPoint()), controle->size()));
}

// Zoomed, the control that takes the focus comes whole into view, with a margin (Qt's own
// scrolling shows a field's cursor only).
void TFm::montreFocus(QWidget* focus)
{
    if (facteur == 1.0 || focus == nullptr || !contenu->isAncestorOf(focus))
        return;
    const QRect controle(focus->mapTo(contenu, QPoint()), focus->size());
    const int marge = aEchelle(margeFocus, facteur);
    defilement->ensureVisible(controle.center().x(), controle.center().y(), controle.width() / 2 + marge,
                              controle.height() / 2 + marge);
}

// Up or down only, whatever the zoom: the window got shorter under the control, which stays where it was across.
void TFm::montreFocusVerticalement(QWidget* focus)
{
    const QRect controle(focus->mapTo(contenu, QPoint()), focus->size());
    const int x = defilement->horizontalScrollBar()->value() + defilement->viewport()->width() / 2;
    defilement->ensureVisible(x, controle.center().y(), 0, controle.height() / 2 + aEchelle(margeFocus, facteur));
}

void TFm::molette(int angle)
{
    // A touchpad sends small angles: a step is taken once they make a notch.
    moletteCumulee += angle;
    for (; moletteCumulee >= cranMolette; moletteCumulee -= cranMolette)
        agrandir->trigger();
    for (; moletteCumulee <= -cranMolette; moletteCumulee += cranMolette)
        reduire->trigger();
}

void TFm::contextMenuEvent(QContextMenuEvent* event)
{
    // Without a nested event loop, which a browser does not have, and once the event that asks for it is handled:
    // opened from within the right button's press on X11, after an entry had been chosen with the keys, the menu
    // did not get the keyboard.
    QTimer::singleShot(0, menuZoom, [this, pos = event->globalPos()] { menuZoom->popup(pos); });
}
