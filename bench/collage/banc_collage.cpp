// SPDX-License-Identifier: GPL-3.0-or-later
// How long a window stays busy after a paste of a million characters: from Ctrl+V to the field
// painted with its new text, or to the fault box on screen when the text is no number. Into the
// calculator's field (a valid number, then an invalid text) and into a division row's field.
// The goal is half a second; Qt shapes the whole text of a line edit at every change, which is
// why the fields stop at a million characters.

#include "lancer.h"
#include "machine.h"
#include "polices.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int million = qEnvironmentVariableIntValue("TAILLE") > 0 ? qEnvironmentVariableIntValue("TAILLE") : 1000000;

// The median of a few pastes, in milliseconds.
double colle(QLineEdit* champ, const QString& texte)
{
    std::vector<double> durees;
    for (int essai = 0; essai < 5; ++essai) {
        {
            // Emptied without a word from the calculator, which would refuse the empty text.
            const QSignalBlocker silence(champ);
            champ->clear();
        }
        QApplication::clipboard()->setText(texte);
        QApplication::processEvents();
        QElapsedTimer chrono;
        double duree = -1;
        // A fault box runs its own event loop: the time is taken once it is on screen.
        QTimer veilleur;
        veilleur.setInterval(0);
        QObject::connect(&veilleur, &QTimer::timeout, [&] {
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boite != nullptr && boite->isVisible()) {
                boite->repaint();
                duree = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
                boite->done(QMessageBox::Ok);
            }
        });
        veilleur.start();
        chrono.start();
        QTest::keySequence(champ, QKeySequence::Paste);
        champ->repaint();
        QApplication::processEvents();
        if (duree < 0)
            duree = static_cast<double>(chrono.nsecsElapsed()) / 1e6;
        veilleur.stop();
        if (champ->text().size() != texte.size())
            std::printf("  the field holds %lld characters out of %lld!\n",
                        static_cast<long long>(champ->text().size()), static_cast<long long>(texte.size()));
        durees.push_back(duree);
    }
    std::sort(durees.begin(), durees.end());
    return durees[durees.size() / 2];
}

void affiche(const char* quoi, int caracteres, double ms)
{
    std::printf("%-44s %8d characters %8.1f ms%s\n", quoi, caracteres, ms, ms < 500 ? "" : "  (over 0.5 s)");
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    substituePolices();

    TFm fenetre;
    fenetre.show();
    Tcalc calculette(&fenetre);
    calculette.show();
    // The row fields are built once the first frame is painted.
    if (!QTest::qWaitForWindowExposed(&fenetre) || !QTest::qWaitForWindowExposed(&calculette)
        || !QTest::qWaitFor([&fenetre] { return fenetre.findChild<QLineEdit*>(QStringLiteral("divid1")) != nullptr; }))
        return 1;
    auto* nombre = calculette.findChild<QLineEdit*>(QStringLiteral("Edit1"));

    // A number between 0 and 1, of a million characters; the same with a letter at its end.
    QString valide = QStringLiteral("0,");
    for (int i = 2; i < million; ++i)
        valide += QChar(u'0' + (i * 7919) % 10);
    QString invalide = valide;
    invalide.back() = u'x';

    affiche("calculator field, a valid number", million, colle(nombre, valide));
    affiche("calculator field, an invalid text", million, colle(nombre, invalide));
    auto* rangee = fenetre.findChild<QLineEdit*>(QStringLiteral("divid1"));
    rangee->show();
    affiche("division row field", million, colle(rangee, valide));
    return 0;
}
