// SPDX-License-Identifier: GPL-3.0-or-later
// What Windows alone sends: the notice of a change of the regional settings reaches the calculator, which reads its
// decimal separator again; a notice of another setting leaves it be.

#include "machine.h"
#include "pilote.h"

#include <QAbstractEventDispatcher>
#include <QTest>

#include <windows.h>

class TestPlateforme : public QObject {
    Q_OBJECT

private slots:
    void changementDeReglages_data()
    {
        QTest::addColumn<QString>("reglage");
        QTest::addColumn<QString>("separateur");
        QTest::newRow("regional") << "intl"
                                  << ",";
        QTest::newRow("couleurs") << "ImmersiveColorSet"
                                  << ".";
    }
    void changementDeReglages()
    {
        QFETCH(QString, reglage);
        QFETCH(QString, separateur);
        const Pilote pilote;
        QVERIFY(pilote.pret());
        ::separateur = std::string(".");
        const std::wstring nom = reglage.toStdWString();
        MSG message{};
        message.hwnd = reinterpret_cast<HWND>(pilote.fenetre->winId());
        message.message = WM_SETTINGCHANGE;
        message.lParam = reinterpret_cast<LPARAM>(nom.c_str());
        qintptr resultat = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent("windows_generic_MSG", &message, &resultat);
        QCOMPARE(QString::fromStdString(::separateur), separateur);
    }
};

int main(int argc, char** argv)
{
    return lanceSousLocaleFrancaise<TestPlateforme>(argc, argv);
}

#include "test_plateforme.moc"
