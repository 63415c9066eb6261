// SPDX-License-Identifier: GPL-3.0-or-later
// How long a window stays busy after a very long paste: from Ctrl+V to the field painted with its
// new text, or to the fault box on screen when the text is no number. Into the calculator's field
// (a valid number, then an invalid text) and into a division row's field, with texts just under,
// at and just over the fields' limit, and ten times over it. The goal is half a second; Qt shapes
// the whole text of a line edit at every change, which is why the fields stop at their limit, and
// a text over it must cost no more than one at it.

#include "lancer.h"
#include "machine.h"
#include "polices.h"
#include "saisie.h"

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
        const qsizetype attendu = std::min<qsizetype>(texte.size(), longueurMaximale);
        if (champ->text() != texte.left(attendu))
            std::printf("  the field holds %lld characters, not the first %lld of the text!\n",
                        static_cast<long long>(champ->text().size()), static_cast<long long>(attendu));
        durees.push_back(duree);
    }
    std::sort(durees.begin(), durees.end());
    return durees[durees.size() / 2];
}

void affiche(const char* quoi, qsizetype caracteres, double ms)
{
    std::printf("%-36s %9lld characters %8.1f ms%s\n", quoi, static_cast<long long>(caracteres), ms,
                ms < 500 ? "" : "  (over 0.5 s)");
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
    auto* rangee = fenetre.findChild<QLineEdit*>(QStringLiteral("divid1"));
    rangee->show();

    for (const qsizetype taille : {qsizetype{longueurMaximale} - 1, qsizetype{longueurMaximale},
                                   qsizetype{longueurMaximale} + 1, qsizetype{10} * longueurMaximale}) {
        // A number between 0 and 1; the same with a letter as the last character the field
        // keeps.
        QString valide = QStringLiteral("0,");
        valide.reserve(taille);
        for (qsizetype i = 2; i < taille; ++i)
            valide += QChar(static_cast<char16_t>(u'0' + (i * 7919) % 10));
        QString invalide = valide;
        invalide[std::min<qsizetype>(taille, longueurMaximale) - 1] = u'x';

        affiche("calculator field, a valid number", taille, colle(nombre, valide));
        affiche("calculator field, an invalid text", taille, colle(nombre, invalide));
        affiche("division row field", taille, colle(rangee, valide));
    }
    return 0;
}
