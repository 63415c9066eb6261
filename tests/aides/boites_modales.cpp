// SPDX-License-Identifier: GPL-3.0-or-later
#include "boites_modales.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// How often the timer looks, and how long a box may stay before it is closed by force (a click
// that did not close it must not hang the test).
constexpr int intervalle = 10;
constexpr int toursAvantFermeture = 500;

const char* const proprieteVue = "boitesModalesVue";

BoiteVue decrit(QWidget* modal)
{
    BoiteVue vue;
    vue.genre = QString::fromLatin1(modal->metaObject()->className());
    vue.titre = modal->windowTitle();
    vue.modale = modal->windowModality() == Qt::ApplicationModal;
    if (auto* boite = qobject_cast<QMessageBox*>(modal)) {
        vue.texte = boite->text();
        vue.icone = boite->icon();
        for (QAbstractButton* bouton : boite->buttons())
            vue.boutons << bouton->text();
    }
    return vue;
}

bool expose(QWidget* modal)
{
    const QWindow* fenetre = modal->windowHandle();
    return modal->isVisible() && fenetre != nullptr && fenetre->isExposed();
}

void fermeDeForce(QWidget* modal)
{
    if (auto* dialogue = qobject_cast<QDialog*>(modal))
        dialogue->done(QDialog::Rejected);
    else if (!modal->close())
        modal->hide();
}

// The OK button of a message box, or none.
QAbstractButton* boutonOk(QWidget* modal)
{
    auto* boite = qobject_cast<QMessageBox*>(modal);
    return boite != nullptr ? boite->button(QMessageBox::Ok) : nullptr;
}

QtMessageHandler gestionnairePrecedent = nullptr;

void filtre(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (message.contains(QLatin1String("This plugin does not support propagateSizeHints()")))
        return;
    if (gestionnairePrecedent != nullptr)
        gestionnairePrecedent(type, contexte, message);
}

} // namespace

QList<BoiteVue> repondAuxBoites(const std::function<void()>& action, const std::function<void()>& pendant)
{
    QList<BoiteVue> vues;
    int tours = 0;
    QPointer<QWidget> enAttente;
    bool occupe = false;

    QTimer veilleur;
    veilleur.setInterval(intervalle);
    QObject::connect(&veilleur, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A click runs the events of the box, this timer's included: one box at a time.
        if (modal == nullptr || occupe)
            return;
        const QScopedValueRollback<bool> marque(occupe, true);
        // A box is recorded once, however many ticks it takes to close; a new box may well
        // reuse the address of one already closed, hence the mark on the object itself.
        if (!modal->property(proprieteVue).toBool()) {
            modal->setProperty(proprieteVue, true);
            vues << decrit(modal);
            if (pendant)
                pendant();
        }
        if (modal != enAttente) {
            enAttente = modal;
            tours = 0;
        }
        QAbstractButton* ok = boutonOk(modal);
        if (ok == nullptr || ++tours > toursAvantFermeture)
            fermeDeForce(modal);
        else if (expose(modal) && ok->isVisible())
            QTest::mouseClick(ok, Qt::LeftButton);
    });

    veilleur.start();
    action();
    // A box opens and the action returns: the box is answered, and what follows it runs, in the event loop.
    attendsSansBoite();
    veilleur.stop();
    return vues;
}

void attendsSansBoite()
{
    // Longer than a box stays before the watcher closes it by force.
    (void)QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; },
                          4 * intervalle * toursAvantFermeture);
}

char* toString(const BoiteVue& boite)
{
    const QString texte =
        QStringLiteral("%1 « %2 » : « %3 » icône %4 boutons [%5]%6")
            .arg(boite.genre, boite.titre, boite.texte)
            .arg(static_cast<int>(boite.icone))
            .arg(boite.boutons.join(QLatin1String(", ")), boite.modale ? QString() : QStringLiteral(" non modale"));
    return qstrdup(texte.toUtf8().constData());
}

void filtreMessagesOffscreen()
{
    QtMessageHandler precedent = qInstallMessageHandler(filtre);
    // Installed twice, the filter must not end up calling itself.
    if (precedent != filtre)
        gestionnairePrecedent = precedent;
}
