#include "lancer.h"
#include "machine.h"
#include "polices.h"
#include "ressources.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <memory>
#include <thread>

int main(int argc, char* argv[])
{
    // Reading the font configuration is the longest step of the start-up, and nothing needs it
    // before the application exists: it is done meanwhile, on another core.
    std::thread configurationPolices([] { FcInit(); });
    QApplication application(argc, argv);
    configurationPolices.join();
    substituePolices();
    // Lets the desktop match the windows with the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("fr.nombrillon.nombrillon"));

    // Created first, the exercise window is the main window. The calculator waits hidden: it is
    // built with the exercise window's hidden controls, once the first frame is on screen.
    TFm fenetre;
    Fm = &fenetre;
    std::unique_ptr<Tcalc> calculette;
    QObject::connect(&fenetre, &TFm::controlesConstruits, [&calculette] {
        // Used by no window of the first frame, which all have their own icon.
        QApplication::setWindowIcon(iconeProgramme());
        calculette = std::make_unique<Tcalc>();
        calc = calculette.get();
    });

    fenetre.showMaximized();
    const int code = QApplication::exec();
    calc = nullptr;
    Fm = nullptr;
    return code;
}
