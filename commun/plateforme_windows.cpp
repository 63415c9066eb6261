// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: a program with windows has no console of its own, and Qt 6.4 neither passes a change of the regional
// settings (WM_SETTINGCHANGE "intl") on to the widgets nor forwards QEvent::LocaleChange to them as it does on
// Linux.
#include "plateforme.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <windows.h>

#include <cwchar>
#include <io.h>

void rattacheConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS) == 0)
        return;
    // Redirected streams already have a file or a pipe: only the missing ones go to the console.
    if (_fileno(stdout) < 0 || _get_osfhandle(_fileno(stdout)) < 0)
        (void)std::freopen("CONOUT$", "w", stdout);
    if (_fileno(stderr) < 0 || _get_osfhandle(_fileno(stderr)) < 0)
        (void)std::freopen("CONOUT$", "w", stderr);
}

void ecrisTexte(std::FILE* flux, const QString& texte)
{
    const int numero = _fileno(flux);
    const auto poignee = numero < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(numero));
    DWORD mode = 0;
    if (poignee == INVALID_HANDLE_VALUE || GetConsoleMode(poignee, &mode) == 0) {
        // A file or a pipe: UTF-8, as on Linux.
        std::fputs(texte.toUtf8().constData(), flux);
        return;
    }
    // A console shows UTF-16 whatever its code page.
    std::fflush(flux);
    DWORD ecrits = 0;
    WriteConsoleW(poignee, texte.utf16(), static_cast<DWORD>(texte.size()), &ecrits, nullptr);
}

namespace {

class ReglagesRegionaux : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    bool nativeEventFilter(const QByteArray& /*type*/, void* message, qintptr* /*resultat*/) override
    {
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0
            && std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0) {
            QEvent changement(QEvent::LocaleChange);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &changement);
        }
        return false;
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (objet == QCoreApplication::instance() && evenement->type() == QEvent::LocaleChange) {
            for (QWidget* fenetre : QApplication::topLevelWidgets()) {
                QEvent changement(QEvent::LocaleChange);
                QCoreApplication::sendEvent(fenetre, &changement);
            }
        }
        return false;
    }
};

} // namespace

void suisReglagesRegionaux()
{
    auto* ecoute = new ReglagesRegionaux(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(ecoute);
    QAbstractEventDispatcher::instance()->installNativeEventFilter(ecoute);
}

void ouvreAuxLecteursDEcran() {}

QString fichierProgramme()
{
    return QCoreApplication::applicationFilePath();
}

QString lieuReglagesEleve()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\nombrillon\\nombrillon");
}

QString lieuReglagesEcole()
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\nombrillon\\nombrillon");
}

bool gardeLesPlacesDuDessin()
{
    return true;
}

bool menuSousLaToucheMenu()
{
    return true;
}

void finSansRetour() {}
