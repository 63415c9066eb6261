// A seeded monkey: thousands of random clicks and texts on both windows, every box answered.
// Nothing may crash, every box must say one of the program's own messages, and the exercise
// window must always be in one of its screen states.

#include "boites_modales.h"
#include "exercice.h"
#include "fenetre_test.h"
#include "machine.h"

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

bool dansUnEtat(const TFm& fenetre)
{
    if (ecartEtat(fenetre, Etat::depart).isEmpty() || ecartEtat(fenetre, Etat::consigne).isEmpty())
        return true;
    for (int i = 1; i <= 10; ++i)
        if (ecartEtat(fenetre, Etat::ligne, i).isEmpty() || ecartEtat(fenetre, Etat::conclusion, i).isEmpty())
            return true;
    return false;
}

} // namespace

class TestSinge : public QObject {
    Q_OBJECT

    std::mt19937 hasard{20261215};
    QStringList messagesInconnus;
    int boites = 0;
    int bravos = 0;

    int entre(int bas, int haut) { return std::uniform_int_distribution<int>(bas, haut)(hasard); }

    // Texts a pupil (or a cat on the keyboard) might leave in a field.
    QString texteAuHasard()
    {
        const std::array<std::int32_t, 4> attendus{exercice.dividende, exercice.diviseur, exercice.quotient,
                                                   exercice.reste};
        switch (entre(0, 9)) {
        case 0: return {};
        case 1: return QString(entre(100, 3000), QChar(u'0' + entre(0, 9)));
        case 2: return QStringLiteral("é à ù ç œ ÿ — ½");
        case 3: return QStringLiteral("\t\n\x01\x7f");
        case 4: return QStringLiteral(" %1 ").arg(entre(0, 99));
        case 5: return QString::number(entre(-5, 30000));
        case 6: return QStringLiteral("%1x%2").arg(entre(1, 100)).arg(entre(1, 100));
        case 7: return QStringLiteral("1E%1").arg(entre(-60, 60));
        default: return QString::number(attendus[std::size_t(entre(0, 3))]);
        }
    }

    template <typename Controle>
    static QList<Controle*> visibles(const QWidget& fenetre)
    {
        QList<Controle*> trouves;
        for (auto* c : fenetre.findChildren<Controle*>())
            if (c->isVisible())
                trouves << c;
        return trouves;
    }

    // Fills the current row right and submits it, so that the monkey also walks the whole road.
    void remplitLigneJuste()
    {
        for (std::size_t r = 0; r < 10; ++r) {
            if (!Fm->boutonsSuite[r]->isVisible())
                continue;
            const std::array<std::int32_t, 4> attendus{exercice.dividende, exercice.diviseur, exercice.quotient,
                                                       exercice.reste};
            for (std::size_t c = 0; c < 4; ++c)
                Fm->champsLigne[r][c]->setText(QString::number(attendus[c]));
            QTest::mouseClick(Fm->boutonsSuite[r], Qt::LeftButton);
            return;
        }
    }

    // Fills the conclusion right, when it is shown, and validates it.
    void remplitConclusionJuste()
    {
        auto* fin = controle<QPushButton>(*Fm, "fin");
        if (!fin->isVisible())
            return;
        const QString g = QString::number(exercice.diviseur);
        const QString p = QString::number(exercice.numReduit), q = QString::number(exercice.denReduit);
        const QStringList justes{g, p + u'x' + g, g + u'x' + q, p, q};
        for (std::size_t k = 0; k < 5; ++k)
            Fm->champsConclusion[k]->setText(justes[int(k)]);
        QTest::mouseClick(fin, Qt::LeftButton);
    }

    void unEvenement()
    {
        const int choix = entre(0, 99);
        if (choix < 35) {
            auto boutons = visibles<QPushButton>(*Fm) + visibles<QPushButton>(*calc);
            boutons.removeAll(controle<QPushButton>(*Fm, "Button2"));  // "Quitter" ends the run
            if (!boutons.isEmpty())
                QTest::mouseClick(boutons[entre(0, int(boutons.size()) - 1)], Qt::LeftButton);
        } else if (choix < 72) {
            const auto champs = visibles<QLineEdit>(*Fm) + visibles<QLineEdit>(*calc);
            if (!champs.isEmpty())
                champs[entre(0, int(champs.size()) - 1)]->setText(texteAuHasard());
        } else if (choix < 86) {
            remplitLigneJuste();
        } else if (choix < 90) {
            remplitConclusionJuste();
        } else if (choix < 95) {
            QTest::mouseClick(controle<QToolButton>(*Fm, "SpeedButton1"), Qt::LeftButton);
        } else {
            calc->close();
        }
    }

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        Fm = new TFm;
        Fm->assureControles();
        calc = new Tcalc;
        Fm->resize(900, 560);
        Fm->show();
        QVERIFY(QTest::qWaitForWindowExposed(Fm));
        semeHasard(7);
    }
    void cleanupTestCase()
    {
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
            if (!messageConnu(boite->text()))
                messagesInconnus << boite->text().left(200);
            boite->button(QMessageBox::Ok)->click();
        });
        repondeur.start();
        for (int n = 0; n < nombreEvenements; ++n) {
            unEvenement();
            QVERIFY2(dansUnEtat(*Fm), qPrintable(QStringLiteral("after event %1").arg(n)));
        }
        repondeur.stop();
        QVERIFY2(messagesInconnus.isEmpty(), qPrintable(messagesInconnus.join(QLatin1String(" | "))));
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
