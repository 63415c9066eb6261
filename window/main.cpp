// SPDX-License-Identifier: GPL-3.0-or-later
#include "consignes.h"
#include "lancer.h"
#include "machine.h"
#include "options.h"
#include "plateforme.h"
#include "polices.h"
#include "ressources.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

QtMessageHandler messagesQt = nullptr;

// Without a display Qt gives up with a fatal message that speaks of reinstalling, then aborts:
// the technician is told in French what is missing instead, and the program ends as a program
// that cannot start does. Qt's own warning, which names the display, still comes first.
void sansEcran(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (type != QtFatalMsg) {
        messagesQt(type, contexte, message);
        return;
    }
    ecrisTexte(stderr, QStringLiteral("NOMBRILLON a besoin d'un écran graphique : lancez-le depuis une session "
                                      "graphique.\n"));
    std::_Exit(1);
}

} // namespace

int main(int argc, char* argv[])
{
    rattacheConsole();
    if (demandeAide(argc, argv)) {
        ecrisTexte(stdout, texteAide());
        return 0;
    }
    messagesQt = qInstallMessageHandler(sansEcran);
    QApplication application(argc, argv);
    qInstallMessageHandler(messagesQt);
    substituePolices();
    suisReglagesRegionaux();
    ouvreAuxLecteursDEcran();
    // Lets the desktop match the windows with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.nombrillon.nombrillon"));

    // Created first, the exercise window is the main window. The calculator waits hidden: building
    // it with the exercise window's hidden controls, once the first frame is on screen, brings
    // that frame sooner. The exercise window owns it.
    TFm fenetre;
    Fm = &fenetre;
    // Qt has taken its own options (-platform and the like) out of the arguments.
    QStringList plaintes;
    Depart depart = departDe(QCoreApplication::arguments(), plaintes);
    fenetre.zoome(depart.zoom);
    choisitConsignes(depart.niveau, std::move(depart.fractions));
    for (const QString& plainte : plaintes)
        ecrisTexte(stderr, plainte + u'\n');
    QObject::connect(&fenetre, &TFm::controlesConstruits, &fenetre, [&fenetre] {
        // Used by no window of the first frame, which all have their own icon.
        QApplication::setWindowIcon(iconeProgramme());
        calc = new Tcalc(&fenetre);
    });

    // Queued: the page is told once the closing handler has finished.
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, finSansRetour,
                     Qt::QueuedConnection);

    fenetre.showMaximized();
    const int code = QApplication::exec();
    calc = nullptr;
    Fm = nullptr;
    return code;
}
