#include "lancer.h"
#include "machine.h"
#include "polices.h"
#include "ressources.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    substituePolices();
    QApplication::setWindowIcon(iconeProgramme());
    // Lets the desktop match the windows with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.nombrillon.Nombrillon"));

    // Created first, the exercise window is the main window; the calculator waits hidden.
    TFm fenetre;
    Fm = &fenetre;
    Tcalc calculette;
    calc = &calculette;

    fenetre.showMaximized();
    return QApplication::exec();
}
