// SPDX-License-Identifier: GPL-3.0-or-later
// The exercise window at work: from "Nouvelle consigne" through the rows and the conclusion.

#include "boites_modales.h"
#include "consignes.h"
#include "exercice.h"
#include "fenetre_test.h"
#include "machine.h"
#include "polices.h"
#include "titre.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace {

const QString remplissageFaux = QStringLiteral("Le remplissage n'est pas correct.Recommencez.");
const QString consigneDivision =
    QStringLiteral("Ecrivez la première division euclidienne en commençant bien par le plus grand des deux nombres "
                   "et en écrivant toujours le diviseur dans la deuxième fenêtre.");
const QString situationImprevue = QStringLiteral("Situation imprevue ! Désolé. Cliquez sur Nouvelle consigne");

using Textes = std::array<QString, 4>;

// What an earlier exercise may have left in any field, shown or hidden.
const QString vieuxTexte = QStringLiteral("vieux");

// The names of the fields whose text is not the one given.
template <typename Champs>
QStringList autresQue(const Champs& champs, const QString& texte)
{
    QStringList noms;
    for (const QLineEdit* champ : champs)
        if (champ->text() != texte)
            noms << champ->objectName();
    return noms;
}

// Stops the test when a helper it called has failed.
#define ETAPE(appel)                                                                                                   \
    do {                                                                                                               \
        appel;                                                                                                         \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// The Euclidean divisions of a and b worked out here, independently of the engine.
std::vector<Textes> divisionsDe(long a, long b)
{
    std::vector<Textes> lignes;
    long dividende = std::max(a, b), diviseur = std::min(a, b);
    while (diviseur != 0) {
        const long reste = dividende % diviseur;
        lignes.push_back({QString::number(dividende), QString::number(diviseur), QString::number(dividende / diviseur),
                          QString::number(reste)});
        dividende = diviseur;
        diviseur = reste;
    }
    return lignes;
}

// Seeds that give known exercises with the engine's generator.
// Found once by trying seeds in turn; the test checks that it still draws 12 over 20.
constexpr std::uint32_t graine12sur20 = 829966;

// The clock that the windows of graineDeLHorloge read.
std::int64_t instantHorloge = 0;

} // namespace

class TestExercice : public QObject {
    Q_OBJECT

    std::unique_ptr<TFm> fenetre;
    std::unique_ptr<Commandes> commandes;

    QString texte(const QString& nom) const
    {
        if (auto* label = fenetre->findChild<QLabel*>(nom))
            return label->text();
        return controle<QLineEdit>(*fenetre, nom)->text();
    }

    // A click as the pupil makes it; returns the boxes it opened, each answered with OK once
    // pendant has looked at the screen behind it.
    QList<BoiteVue> clique(const QString& nom, const std::function<void()>& pendant = {})
    {
        auto* bouton = controle<QAbstractButton>(*fenetre, nom);
        return repondAuxBoites([bouton] { QTest::mouseClick(bouton, Qt::LeftButton); }, pendant);
    }

    // Every division and conclusion field, rows first.
    QList<QLineEdit*> tousLesChamps() const
    {
        QList<QLineEdit*> champs;
        for (const auto& ligne : commandes->champsLigne)
            champs.append(QList<QLineEdit*>(ligne.begin(), ligne.end()));
        champs.append(QList<QLineEdit*>(commandes->champsConclusion.begin(), commandes->champsConclusion.end()));
        return champs;
    }

    void remplitDeVieux()
    {
        for (auto* champ : tousLesChamps())
            champ->setText(vieuxTexte);
    }

    // "Chercher le PGCD": the instruction comes while only the statement is on screen, and row 1
    // is shown, empty, once it is closed.
    void chercheLePgcd()
    {
        QString ecartPendant = QStringLiteral("no box seen");
        const auto boites = clique("lancer", [&] { ecartPendant = ecartEtat(*fenetre, *commandes, Etat::consigne); });
        verifieMessage(boites, consigneDivision);
        QVERIFY2(ecartPendant.isEmpty(), qPrintable(QStringLiteral("while the box is open: ") + ecartPendant));
        VERIFIE_ETAT(*fenetre, *commandes, Etat::ligne, 1);
        QCOMPARE(autresQue(commandes->champsLigne[0], {}), QStringList());
    }

    // Writes rows 1 to nombre right, as the pupil does: each row is shown empty, alone with its
    // "suite" button. After the last division the conclusion is shown, its fields empty;
    // otherwise the next row is shown, empty.
    void ecritLignes(const std::vector<Textes>& lignes, std::size_t nombre)
    {
        for (std::size_t r = 0; r < nombre; ++r) {
            const int i = int(r + 1);
            VERIFIE_ETAT(*fenetre, *commandes, Etat::ligne, i);
            QCOMPARE(autresQue(commandes->champsLigne[r], {}), QStringList());
            remplitLigne(i, lignes[r]);
            QVERIFY(clique(nomLigne("suite", i)).isEmpty());
        }
        if (nombre == lignes.size()) {
            VERIFIE_ETAT(*fenetre, *commandes, Etat::conclusion, int(nombre));
            QCOMPARE(autresQue(commandes->champsConclusion, {}), QStringList());
        } else {
            VERIFIE_ETAT(*fenetre, *commandes, Etat::ligne, int(nombre + 1));
            QCOMPARE(autresQue(commandes->champsLigne[nombre], {}), QStringList());
        }
    }

    void tape(const QString& nom, const QString& texte)
    {
        auto* champ = controle<QLineEdit>(*fenetre, nom);
        champ->clear();
        QTest::keyClicks(champ, texte);
    }

    void remplitLigne(int i, const Textes& textes)
    {
        const char* prefixes[] = {"divid", "divis", "quot", "reste"};
        for (std::size_t c = 0; c < 4; ++c)
            tape(nomLigne(prefixes[c], i), textes[c]);
    }

    // One message, with no icon, one OK button and the title as caption.
    static void verifieMessage(const QList<BoiteVue>& boites, const QString& attendu)
    {
        QCOMPARE(boites.size(), 1);
        QCOMPARE(boites[0].texte, attendu);
        QCOMPARE(boites[0].titre, titreApplication());
        QCOMPARE(boites[0].icone, QMessageBox::NoIcon);
        QCOMPARE(boites[0].boutons, QStringList{QStringLiteral("OK")});
        QVERIFY(boites[0].modale);
    }

    // "Nouvelle consigne" then "Chercher le PGCD": row 1 is open; returns the expected rows.
    std::vector<Textes> commenceDivisions()
    {
        [&] { QVERIFY(clique("demar").isEmpty()); }();
        const auto lignes = divisionsDe(texte("Numer").toLong(), texte("denom").toLong());
        chercheLePgcd();
        return lignes;
    }

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        substituePolices();
        calc = new Tcalc;
    }
    void cleanupTestCase() { delete calc; }

    void init()
    {
        fenetre = std::make_unique<TFm>();
        Fm = fenetre.get();
        fenetre->resize(1000, 600);
        QVERIFY(ouvre(*fenetre));
        commandes = std::make_unique<Commandes>(*fenetre);
        semeHasard(1);
    }
    void cleanup()
    {
        choisitConsignes(niveauComplet, {});
        Fm = nullptr;
        commandes.reset();
        fenetre.reset();
    }

    // The whole road, row after row, with the state of the screen checked at every step. Every
    // field holds an old text first: each is emptied when it is shown, and only then.
    void exerciceComplet_data()
    {
        QTest::addColumn<std::uint32_t>("graine");
        QTest::addColumn<int>("lignesAttendues");
        QTest::newRow("deux lignes") << 18u << 2;
        // 55 and 89 times the factor: the most rows any drawn exercise needs.
        QTest::newRow("neuf lignes") << 4u << 9;
    }
    void exerciceComplet()
    {
        QFETCH(std::uint32_t, graine);
        QFETCH(int, lignesAttendues);
        semeHasard(graine);
        remplitDeVieux();
        QVERIFY(clique("demar").isEmpty());
        VERIFIE_ETAT(*fenetre, *commandes, Etat::consigne);
        QCOMPARE(fenetre->demarTag, 0);
        const long n = texte("Numer").toLong(), d = texte("denom").toLong();
        QCOMPARE(texte("Numer"), QString::number(exercice.numerateur));
        QCOMPARE(texte("denom"), QString::number(exercice.denominateur));
        QCOMPARE(controle(*fenetre, "consigne")->accessibleName(),
                 QStringLiteral("Rendre irréductible la fraction %1 sur %2").arg(n).arg(d));
        QCOMPARE(autresQue(tousLesChamps(), vieuxTexte), QStringList());

        ETAPE(chercheLePgcd());
        const auto lignes = divisionsDe(n, d);
        QCOMPARE(int(lignes.size()), lignesAttendues);
        ETAPE(ecritLignes(lignes, lignes.size()));
        // Rows never shown keep their old texts.
        for (std::size_t r = lignes.size(); r < 10; ++r)
            QCOMPARE(autresQue(commandes->champsLigne[r], vieuxTexte), QStringList());
        QCOMPARE(texte("Label31"), QStringLiteral("PGCD ( %1 ; %2 ) =").arg(d).arg(n));
        QCOMPARE(texte("Label35"), QString::number(n));
        QCOMPARE(texte("Label36"), QString::number(d));

        const long g = std::gcd(n, d);
        tape("Edit1", QString::number(g));
        tape("Edit2", QStringLiteral("%1x%2").arg(n / g).arg(g));
        tape("Edit3", QStringLiteral("%1x%2").arg(g).arg(d / g));
        tape("Edit4", QString::number(n / g));
        tape("Edit5", QString::number(d / g));
        verifieMessage(clique("fin"), QStringLiteral("Bravo !"));
        VERIFIE_ETAT(*fenetre, *commandes, Etat::conclusion, int(lignes.size()));
    }

    // The teacher's fractions come first, in order, each played to « Bravo ! » like a drawn one; after the last,
    // fractions are drawn as without a choice.
    void fractionsChoisies()
    {
        choisitConsignes(niveauComplet, {Fraction{49, 91, 57}, Fraction{12, 7, 10}});
        for (const auto& [n, d] : {std::pair{4459L, 2793L}, std::pair{84L, 120L}}) {
            QVERIFY(clique("demar").isEmpty());
            VERIFIE_ETAT(*fenetre, *commandes, Etat::consigne);
            QCOMPARE(texte("Numer"), QString::number(n));
            QCOMPARE(texte("denom"), QString::number(d));
            ETAPE(chercheLePgcd());
            const auto lignes = divisionsDe(n, d);
            ETAPE(ecritLignes(lignes, lignes.size()));
            QCOMPARE(texte("Label31"), QStringLiteral("PGCD ( %1 ; %2 ) =").arg(d).arg(n));
            const long g = std::gcd(n, d);
            tape("Edit1", QString::number(g));
            tape("Edit2", QStringLiteral("%1x%2").arg(n / g).arg(g));
            tape("Edit3", QStringLiteral("%1x%2").arg(d / g).arg(g));
            tape("Edit4", QString::number(n / g));
            tape("Edit5", QString::number(d / g));
            verifieMessage(clique("fin"), QStringLiteral("Bravo !"));
        }
        QVERIFY(clique("demar").isEmpty());
        const QString tiree = texte("Numer") + u'/' + texte("denom");
        semeHasard(1);
        nouvelleFraction();
        QCOMPARE(tiree, QStringLiteral("%1/%2").arg(exercice.numerateur).arg(exercice.denominateur));
    }

    // At the easy level, every statement stays within the times tables.
    void tiragesFaciles()
    {
        choisitConsignes(niveauFacile, {});
        for (int i = 0; i < 200; ++i) {
            QVERIFY(clique("demar").isEmpty());
            const long n = texte("Numer").toLong(), d = texte("denom").toLong();
            QVERIFY2(n >= 4 && n <= 81 && d >= 4 && d <= 81 && std::gcd(n, d) >= 2,
                     qPrintable(texte("Numer") + u'/' + texte("denom")));
        }
    }

    // The draws are seeded from the clock as the window is created: the same reading draws the
    // same first fraction, another reading another one.
    void graineDeLHorloge()
    {
        const auto premiereFraction = [](std::int64_t instant) {
            instantHorloge = instant;
            TFm autre;
            controle<QPushButton>(autre, QStringLiteral("demar"))->click();
            return controle<QLabel>(autre, QStringLiteral("Numer"))->text() + u'/'
                   + controle<QLabel>(autre, QStringLiteral("denom"))->text();
        };
        const auto horloge = lisHorloge;
        lisHorloge = [] { return instantHorloge; };
        const QString premiere = premiereFraction(1765843200000);
        const QString memeInstant = premiereFraction(1765843200000);
        const QString milliSecondeApres = premiereFraction(1765843200001);
        lisHorloge = horloge;
        QCOMPARE(memeInstant, premiere);
        QVERIFY2(milliSecondeApres != premiere, qPrintable(premiere));
    }

    // The pupil's example: 12 over 20 ends at row 3 and the PGCD line puts the denominator first.
    void douzeSurVingt()
    {
        semeHasard(graine12sur20);
        QVERIFY(clique("demar").isEmpty());
        QCOMPARE(texte("Numer"), QStringLiteral("12"));
        QCOMPARE(texte("denom"), QStringLiteral("20"));
        clique("lancer");
        remplitLigne(1, {"20", "12", "1", "8"});
        QVERIFY(clique("suite1").isEmpty());
        remplitLigne(2, {"12", "8", "1", "4"});
        QVERIFY(clique("suite2").isEmpty());
        remplitLigne(3, {"8", "4", "2", "0"});
        QVERIFY(clique("suite3").isEmpty());
        VERIFIE_ETAT(*fenetre, *commandes, Etat::conclusion, 3);
        QCOMPARE(texte("Label31"), QStringLiteral("PGCD ( 20 ; 12 ) ="));
        tape("Edit1", "4");
        tape("Edit2", "12:4");
        tape("Edit3", "20:4");
        tape("Edit4", "3");
        tape("Edit5", "5");
        verifieMessage(clique("fin"), QStringLiteral("Bravo !"));
    }

    // A wrong row is answered by the message; the row stays as typed and can be corrected.
    void ligneFausse_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("remplacement");
        QTest::newRow("dividende vide") << 0 << "";
        QTest::newRow("diviseur vide") << 1 << "";
        QTest::newRow("blanc devant") << 0 << " ";
        QTest::newRow("zero devant") << 1 << "0";
        QTest::newRow("plus devant") << 2 << "+";
        QTest::newRow("reste faux") << 3 << "9999";
    }
    void ligneFausse()
    {
        QFETCH(int, colonne);
        QFETCH(QString, remplacement);
        const auto lignes = commenceDivisions();
        Textes faux = lignes[0];
        const auto c = std::size_t(colonne);
        faux[c] =
            remplacement == QLatin1String("9999") || remplacement.isEmpty() ? remplacement : remplacement + faux[c];
        remplitLigne(1, faux);
        verifieMessage(clique("suite1"), remplissageFaux);
        VERIFIE_ETAT(*fenetre, *commandes, Etat::ligne, 1);
        QCOMPARE(commandes->champsLigne[0][c]->text(), faux[c]);
        // Corrected, the same row is accepted.
        remplitLigne(1, lignes[0]);
        QVERIFY(clique("suite1").isEmpty());
        VERIFIE_ETAT(*fenetre, *commandes, lignes.size() > 1 ? Etat::ligne : Etat::conclusion,
                     lignes.size() > 1 ? 2 : 1);
    }

    // The smaller number first, or the quotient in the divisor field, is wrong.
    void ordreDesNombres()
    {
        const auto lignes = commenceDivisions();
        const Textes& juste = lignes[0];
        remplitLigne(1, {juste[1], juste[0], "0", juste[1]});
        verifieMessage(clique("suite1"), remplissageFaux);
        remplitLigne(1, {juste[0], juste[2], juste[1], juste[3]});
        verifieMessage(clique("suite1"), remplissageFaux);
        VERIFIE_ETAT(*fenetre, *commandes, Etat::ligne, 1);
    }

    // Ten right rows that still leave a remainder: the guard message, and row 10 stays.
    void gardeDixiemeLigne()
    {
        remplitDeVieux();
        QVERIFY(clique("demar").isEmpty());
        // Consecutive Fibonacci numbers need more divisions than any drawn exercise.
        exercice.numerateur = 233;
        exercice.denominateur = 144;
        ETAPE(chercheLePgcd());
        const auto lignes = divisionsDe(233, 144);
        QVERIFY(lignes.size() > 10);
        ETAPE(ecritLignes(lignes, 9));
        remplitLigne(10, lignes[9]);
        verifieMessage(clique("suite10"), situationImprevue);
        VERIFIE_ETAT(*fenetre, *commandes, Etat::ligne, 10);
        // As the message says: "Nouvelle consigne" hides the ten rows.
        QVERIFY(clique("demar").isEmpty());
        VERIFIE_ETAT(*fenetre, *commandes, Etat::consigne);
    }

    // "Nouvelle consigne" in the middle of row 3: back to the statement with a new fraction;
    // hidden fields keep their texts until they are shown again, emptied.
    void nouvelleConsigneEnCours()
    {
        const auto lignes = commenceDivisions();
        if (lignes.size() < 3)
            QSKIP("this seed ends before row 3");
        ETAPE(ecritLignes(lignes, 2));
        remplitDeVieux();
        const Exercice ancien = exercice;
        QVERIFY(clique("demar").isEmpty());
        VERIFIE_ETAT(*fenetre, *commandes, Etat::consigne);
        QVERIFY(!(exercice == ancien));
        QCOMPARE(texte("Numer"), QString::number(exercice.numerateur));
        QCOMPARE(texte("denom"), QString::number(exercice.denominateur));
        QCOMPARE(autresQue(tousLesChamps(), vieuxTexte), QStringList());
        ETAPE(chercheLePgcd());
        for (std::size_t r = 1; r < 10; ++r)
            QCOMPARE(autresQue(commandes->champsLigne[r], vieuxTexte), QStringList());
    }

    // The same from the conclusion: every row and conclusion field of the next exercise is
    // shown empty.
    void nouvelleConsigneEnConclusion()
    {
        const auto lignes = commenceDivisions();
        ETAPE(ecritLignes(lignes, lignes.size()));
        remplitDeVieux();
        QVERIFY(clique("demar").isEmpty());
        VERIFIE_ETAT(*fenetre, *commandes, Etat::consigne);
        QCOMPARE(autresQue(tousLesChamps(), vieuxTexte), QStringList());
        const auto suivantes = divisionsDe(texte("Numer").toLong(), texte("denom").toLong());
        ETAPE(chercheLePgcd());
        ETAPE(ecritLignes(suivantes, suivantes.size()));
    }

    // "Valider" as often as the pupil likes: the same texts give the same message, and stay.
    void validerPlusieursFois_data()
    {
        QTest::addColumn<QStringList>("champs");
        QTest::addColumn<QString>("message");
        QTest::newRow("vide") << QStringList{"", "", "", "", ""} << "Complétez toutes les fenêtres.";
        QTest::newRow("pgcd faux") << QStringList{"1", "", "", "", ""} << "Le PGCD n'est pas bon.";
        QTest::newRow("etape vide") << QStringList{"g", "", "", "", ""} << "L'étape intermédiaire n'est pas correcte.";
        QTest::newRow("reduction fausse")
            << QStringList{"g", "pxg", "qxg", "1", "q"} << "La réduction n'est pas satisfaisante.";
    }
    void validerPlusieursFois()
    {
        QFETCH(QStringList, champs);
        QFETCH(QString, message);
        const auto lignes = commenceDivisions();
        ETAPE(ecritLignes(lignes, lignes.size()));
        const long n = texte("Numer").toLong(), d = texte("denom").toLong(), g = std::gcd(n, d);
        for (int k = 0; k < 5; ++k) {
            QString t = champs[k];
            if (t == QLatin1String("g"))
                t = QString::number(g);
            t.replace(QLatin1String("pxg"), QStringLiteral("%1x%2").arg(n / g).arg(g));
            t.replace(QLatin1String("qxg"), QStringLiteral("%1x%2").arg(d / g).arg(g));
            if (t == QLatin1String("q"))
                t = QString::number(d / g);
            champs[k] = t;
            tape(nomLigne("Edit", k + 1), t);
        }
        for (int fois = 0; fois < 3; ++fois) {
            verifieMessage(clique("fin"), message);
            for (int k = 0; k < 5; ++k)
                QCOMPARE(texte(nomLigne("Edit", k + 1)), champs[k]);
        }
        VERIFIE_ETAT(*fenetre, *commandes, Etat::conclusion, int(lignes.size()));
    }

    // Enter and Space press the focused push button, as a click does.
    void clavierSurBouton_data()
    {
        QTest::addColumn<int>("touche");
        QTest::newRow("Entree") << int(Qt::Key_Return);
        QTest::newRow("Espace") << int(Qt::Key_Space);
    }
    void clavierSurBouton()
    {
        QFETCH(int, touche);
        auto* demar = controle(*fenetre, "demar");
        fenetre->activateWindow();
        demar->setFocus();
        QVERIFY(repondAuxBoites([&] { QTest::keyClick(demar, Qt::Key(touche)); }).isEmpty());
        VERIFIE_ETAT(*fenetre, *commandes, Etat::consigne);
    }

    // The picture button shows the calculator; closed, it comes back as it was left.
    void calculette()
    {
        QVERIFY(clique("SpeedButton1").isEmpty());
        QVERIFY(calc->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(calc));
        QVERIFY(QTest::qWaitForWindowActive(calc));
        // Already shown, behind the exercise window: the button brings it back to the front.
        fenetre->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
        clique("SpeedButton1");
        QVERIFY(QTest::qWaitForWindowActive(calc));
        auto* nombre = calc->findChild<QLineEdit*>("Edit1");
        nombre->setText(QStringLiteral("42"));
        calc->move(300, 200);
        const QPoint place = calc->pos();
        calc->close();
        QVERIFY(!calc->isVisible());
        QVERIFY(fenetre->isVisible());
        clique("SpeedButton1");
        QVERIFY(calc->isVisible());
        QCOMPARE(calc->pos(), place);
        QCOMPARE(nombre->text(), QStringLiteral("42"));
        VERIFIE_ETAT(*fenetre, *commandes, Etat::depart);
        calc->hide();
    }

    // "Quitter" ends the program, even while the calculator is shown.
    void quitter()
    {
        clique("SpeedButton1");
        QVERIFY(calc->isVisible());
        bool fini = false;
        QTimer::singleShot(
            0, this, [this] { QTest::mouseClick(controle<QAbstractButton>(*fenetre, "Button2"), Qt::LeftButton); });
        QTimer garde;
        garde.setSingleShot(true);
        connect(&garde, &QTimer::timeout, qApp, [&fini] {
            fini = true;
            QApplication::exit(1);
        });
        garde.start(10000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!fini);
        QVERIFY(!fenetre->isVisible());
        calc->hide();
    }
};

QTEST_MAIN(TestExercice)
#include "test_exercice.moc"
