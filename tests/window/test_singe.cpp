// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded monkey: thousands of random clicks and texts on both windows, every box answered.
// Nothing may crash, every box must say one of the program's own messages, the exercise window
// must always be in one of its screen states, every field must be empty when it is shown, and the
// statement and the PGCD line must always be those of the current exercise.

#include "boites_modales.h"
#include "exercice.h"
#include "fenetre_test.h"
#include "machine.h"
#include "polices.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <random>

namespace {

constexpr int nombreEvenements = 10000;

bool messageConnu(const QString& texte)
{
    static const QStringList messages{
        "Ecrivez la première division euclidienne en commençant bien par le plus grand des deux nombres "
        "et en écrivant toujours le diviseur dans la deuxième fenêtre.",
        "Le remplissage n'est pas correct.Recommencez.",
        "Situation imprevue ! Désolé. Cliquez sur Nouvelle consigne",
        "Complétez toutes les fenêtres.",
        "Le PGCD n'est pas bon.",
        "L'étape intermédiaire n'est pas correcte.",
        "La réduction n'est pas satisfaisante.",
        "Bravo !",
        "Floating point overflow.",
        "Floating point division by zero.",
        "Invalid floating point operation.",
    };
    return messages.contains(texte)
           || (texte.startsWith(u'\'') && texte.endsWith(QLatin1String("' is not a valid floating point value.")));
}

// The one screen state that the visible controls point to, checked in full: an empty text when
// the window is in it. Only one state can fit: "Valider" is shown in the conclusion alone, a
// "suite" button in a row state alone, "Chercher le PGCD" in the statement alone.
QString ecartAUnEtat(const TFm& fenetre, const Commandes& c)
{
    if (c.fin->isVisibleTo(&fenetre)) {
        int lignes = 0;
        while (lignes < 10 && c.champsLigne[std::size_t(lignes)][0]->isVisibleTo(&fenetre))
            ++lignes;
        return ecartEtat(fenetre, c, Etat::conclusion, lignes);
    }
    for (int i = 1; i <= 10; ++i)
        if (c.boutonsSuite[std::size_t(i - 1)]->isVisibleTo(&fenetre))
            return ecartEtat(fenetre, c, Etat::ligne, i);
    return ecartEtat(fenetre, c, c.Numer->isVisibleTo(&fenetre) ? Etat::consigne : Etat::depart);
}

// Which rows and whether the conclusion are on screen.
struct Affichage {
    std::array<bool, 10> lignes{};
    bool conclusion = false;

    explicit Affichage(const Commandes& c)
    {
        for (std::size_t r = 0; r < 10; ++r)
            lignes[r] = c.champsLigne[r][0]->isVisible();
        conclusion = c.champsConclusion[0]->isVisible();
    }
};

QString enTexte(std::int32_t n)
{
    return QString::number(n);
}

// What the pupil reads that comes from the exercise, and the fields that have just been shown:
// an empty text when all is right.
QString ecartTextes(const Commandes& c, const Affichage& avant, const Affichage& apres)
{
    QString ecart;
    const auto attends = [&ecart](const QWidget* controle, const QString& texte, const QString& attendu) {
        if (texte != attendu)
            ecart +=
                QStringLiteral("%1 shows \"%2\", not \"%3\"; ").arg(controle->objectName(), texte.left(40), attendu);
    };
    for (std::size_t r = 0; r < 10; ++r)
        if (apres.lignes[r] && !avant.lignes[r])
            for (const auto* champ : c.champsLigne[r])
                attends(champ, champ->text(), {});
    if (apres.conclusion && !avant.conclusion)
        for (const auto* champ : c.champsConclusion)
            attends(champ, champ->text(), {});
    if (c.Numer->isVisible()) {
        attends(c.Numer, c.Numer->text(), enTexte(exercice.numerateur));
        attends(c.denom, c.denom->text(), enTexte(exercice.denominateur));
    }
    if (apres.conclusion) {
        const auto& etiquettes = c.etiquettesConclusion;
        attends(etiquettes[0], etiquettes[0]->text(),
                QStringLiteral("PGCD ( %1 ; %2 ) =").arg(enTexte(exercice.denominateur), enTexte(exercice.numerateur)));
        attends(etiquettes[4], etiquettes[4]->text(), enTexte(exercice.numerateur));
        attends(etiquettes[5], etiquettes[5]->text(), enTexte(exercice.denominateur));
    }
    return ecart;
}

} // namespace

class TestSinge : public QObject {
    Q_OBJECT

    std::mt19937 hasard{20261215};
    QStringList messagesInconnus;
    QStringList ecartsDerriere;
    int boites = 0;
    int bravos = 0;

    int entre(int bas, int haut) { return std::uniform_int_distribution<int>(bas, haut)(hasard); }

    // Texts a pupil (or a cat on the keyboard) might leave in a field.
    QString texteAuHasard()
    {
        const std::array<std::int32_t, 4> attendus{exercice.dividende, exercice.diviseur, exercice.quotient,
                                                   exercice.reste};
        switch (entre(0, 9)) {
        case 0:
            return {};
        case 1:
            return QString(entre(100, 3000), QChar(u'0' + entre(0, 9)));
        case 2:
            return QStringLiteral("é à ù ç œ ÿ — ½");
        case 3:
            return QStringLiteral("\t\n\x01\x7f");
        case 4:
            return QStringLiteral(" %1 ").arg(entre(0, 99));
        case 5:
            return QString::number(entre(-5, 30000));
        case 6:
            return QStringLiteral("%1x%2").arg(entre(1, 100)).arg(entre(1, 100));
        case 7:
            return QStringLiteral("1E%1").arg(entre(-60, 60));
        default:
            return QString::number(attendus[std::size_t(entre(0, 3))]);
        }
    }

    // The controls of both windows, gathered once: each event picks among the visible ones.
    std::unique_ptr<Commandes> commandes;
    QList<QAbstractButton*> boutons;
    QList<QLineEdit*> champs;

    template <typename Controle>
    static QList<Controle*> visibles(const QList<Controle*>& tous)
    {
        QList<Controle*> trouves;
        for (auto* c : tous)
            if (c->isVisible())
                trouves << c;
        return trouves;
    }

    // Fills the current row right and submits it, so that the monkey also walks the whole road.
    void remplitLigneJuste()
    {
        for (std::size_t r = 0; r < 10; ++r) {
            if (!commandes->boutonsSuite[r]->isVisible())
                continue;
            const std::array<std::int32_t, 4> attendus{exercice.dividende, exercice.diviseur, exercice.quotient,
                                                       exercice.reste};
            for (std::size_t c = 0; c < 4; ++c)
                commandes->champsLigne[r][c]->setText(QString::number(attendus[c]));
            QTest::mouseClick(commandes->boutonsSuite[r], Qt::LeftButton);
            return;
        }
    }

    // Fills the conclusion right, when it is shown, and validates it.
    void remplitConclusionJuste()
    {
        auto* fin = commandes->fin;
        if (!fin->isVisible())
            return;
        const QString g = QString::number(exercice.diviseur);
        const QString p = QString::number(exercice.numReduit), q = QString::number(exercice.denReduit);
        const QStringList justes{g, p + u'x' + g, g + u'x' + q, p, q};
        for (std::size_t k = 0; k < 5; ++k)
            commandes->champsConclusion[k]->setText(justes[int(k)]);
        QTest::mouseClick(fin, Qt::LeftButton);
    }

    void unEvenement()
    {
        const int choix = entre(0, 99);
        if (choix < 35) {
            const auto cibles = visibles(boutons);
            if (!cibles.isEmpty())
                QTest::mouseClick(cibles[entre(0, int(cibles.size()) - 1)], Qt::LeftButton);
        } else if (choix < 72) {
            const auto cibles = visibles(champs);
            if (!cibles.isEmpty())
                cibles[entre(0, int(cibles.size()) - 1)]->setText(texteAuHasard());
        } else if (choix < 86) {
            remplitLigneJuste();
        } else if (choix < 90) {
            remplitConclusionJuste();
        } else if (choix < 95) {
            QTest::mouseClick(commandes->SpeedButton1, Qt::LeftButton);
        } else {
            calc->close();
        }
    }

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        substituePolices();
        Fm = new TFm;
        Fm->resize(900, 560);
        QVERIFY(ouvre(*Fm));
        calc = new Tcalc;
        commandes = std::make_unique<Commandes>(*Fm);
        // Every button but "Quitter", which ends the run.
        boutons << commandes->demar << commandes->lancer << commandes->fin;
        boutons.append(QList<QAbstractButton*>(commandes->boutonsSuite.begin(), commandes->boutonsSuite.end()));
        for (auto* bouton : calc->findChildren<QPushButton*>())
            boutons << bouton;
        for (const auto& ligne : commandes->champsLigne)
            champs.append(QList<QLineEdit*>(ligne.begin(), ligne.end()));
        champs.append(QList<QLineEdit*>(commandes->champsConclusion.begin(), commandes->champsConclusion.end()));
        champs << calc->findChild<QLineEdit*>(QStringLiteral("Edit1"));
        semeHasard(7);
    }
    void cleanupTestCase()
    {
        commandes.reset();
        delete calc;
        delete Fm;
    }

    void singe()
    {
        // Every box is answered as soon as it is up.
        QTimer repondeur;
        repondeur.setInterval(0);
        connect(&repondeur, &QTimer::timeout, this, [this] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite || !boite->isVisible())
                return;
            ++boites;
            bravos += boite->text() == QLatin1String("Bravo !");
            // Behind a box the window is in a state too; behind the instruction, in the statement.
            const QString ecart = boite->text().startsWith(QLatin1String("Ecrivez"))
                                      ? ecartEtat(*Fm, *commandes, Etat::consigne)
                                      : ecartAUnEtat(*Fm, *commandes);
            if (!ecart.isEmpty() && ecartsDerriere.size() < 5)
                ecartsDerriere << boite->text().left(30) + QStringLiteral(": ") + ecart;
            if (!messageConnu(boite->text()))
                messagesInconnus << boite->text().left(200);
            boite->button(QMessageBox::Ok)->click();
        });
        repondeur.start();
        for (int n = 0; n < nombreEvenements; ++n) {
            const Affichage avant(*commandes);
            unEvenement();
            attendsSansBoite();
            const QString ecart = ecartAUnEtat(*Fm, *commandes) + ecartTextes(*commandes, avant, Affichage(*commandes));
            QVERIFY2(ecart.isEmpty(), qPrintable(QStringLiteral("after event %1: %2").arg(n).arg(ecart)));
        }
        repondeur.stop();
        QVERIFY2(messagesInconnus.isEmpty(), qPrintable(messagesInconnus.join(QLatin1String(" | "))));
        QVERIFY2(ecartsDerriere.isEmpty(), qPrintable(ecartsDerriere.join(QLatin1String(" | "))));
        qInfo("%d boxes, %d Bravo", boites, bravos);
        QVERIFY(boites > 0);
        // The monkey also went the whole road to the end.
        QVERIFY(bravos > 0);
        QVERIFY(Fm->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
};

QTEST_MAIN(TestSinge)
#include "test_singe.moc"
