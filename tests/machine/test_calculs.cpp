// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator driven as the pupil drives it: what the field shows, which operators remain,
// which fault boxes open, and the numbers kept behind.

#include "boites_modales.h"
#include "pilote.h"
#include "polices.h"
#include "titre.h"

#include <QLineEdit>

#include <array>
#include <charconv>
#include <memory>

namespace {

// The fault box of each message, as the pupil sees it.
QList<BoiteVue> boitesDeFaute(const QStringList& textes)
{
    QList<BoiteVue> boites;
    for (const QString& texte : textes)
        boites << BoiteVue{QStringLiteral("QMessageBox"), titreApplication(),     texte,
                           QMessageBox::Critical,         {QStringLiteral("OK")}, true};
    return boites;
}

QString pasUnNombre(const QString& texte)
{
    return QStringLiteral("'%1' is not a valid floating point value.").arg(texte);
}

// Every bit of a float shows, the sign of a zero included.
QString exact(float nombre)
{
    std::array<char, 32> texte{};
    const auto* const fin = std::to_chars(texte.begin(), texte.end(), nombre).ptr;
    return QString::fromLatin1(texte.data(), fin - texte.data());
}

const QString divisionParZero = QStringLiteral("Floating point division by zero.");
const QString operationInvalide = QStringLiteral("Invalid floating point operation.");
const QString depassement = QStringLiteral("Floating point overflow.");

} // namespace

class TestCalculs : public QObject {
    Q_OBJECT

    std::unique_ptr<Pilote> pilote;

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        substituePolices();
        // Nothing has run yet: the state starts at zero.
        QCOMPARE(exact(valeur), exact(0.0F));
        QCOMPARE(exact(operande), exact(0.0F));
        QCOMPARE(exact(resultat), exact(0.0F));
        QCOMPARE(int{operation}, 0);
    }

    void init()
    {
        pilote = std::make_unique<Pilote>();
        QVERIFY(pilote->pret());
    }

    void cleanup() { pilote.reset(); }

    void script_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("boutons");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<float>("valeurAttendue");
        QTest::addColumn<float>("resultatAttendu");

        const QStringList aucun;
        // Start: no operator, every number zero.
        // clang-format off
        QTest::newRow("= au debut") << "[=]" << "0" << ":-x=" << aucun << 0.0F << 0.0F;
        QTest::newRow(": = au debut") << "[:] [=]" << "" << ":=" << QStringList{operationInvalide} << 0.0F << 0.0F;
        QTest::newRow("- = au debut") << "[-] [=]" << "0" << ":-x=" << aucun << 0.0F << 0.0F;
        // The three operations, and "=" repeating the last one on the new value.
        QTest::newRow("10 - 3 =") << "10 [-] 3 [=]" << "7" << ":-x=" << aucun << 7.0F << 7.0F;
        QTest::newRow("10 - 3 = =") << "10 [-] 3 [=] [=]" << "3" << ":-x=" << aucun << 3.0F << 3.0F;
        QTest::newRow("3 - 5 =") << "3 [-] 5 [=]" << "-2" << ":-x=" << aucun << -2.0F << -2.0F;
        QTest::newRow("8 : 2 =") << "8 [:] 2 [=]" << "4" << ":-x=" << aucun << 4.0F << 4.0F;
        QTest::newRow("8 : 2 = =") << "8 [:] 2 [=] [=]" << "2" << ":-x=" << aucun << 2.0F << 2.0F;
        QTest::newRow("8 : 2 = = =") << "8 [:] 2 [=] [=] [=]" << "4" << ":-x=" << aucun << 4.0F << 4.0F;
        QTest::newRow("7 x 3 =") << "7 [x] 3 [=]" << "21" << ":-x=" << aucun << 21.0F << 21.0F;
        QTest::newRow("5 : =") << "5 [:] [=]" << "1" << ":-x=" << aucun << 1.0F << 1.0F;
        QTest::newRow("10 : 4 = virgule") << "10 [:] 4 [=]" << "2,5" << ":-x=" << aucun << 2.5F << 2.5F;
        QTest::newRow("10 : 4 = point") << "[.] 10 [:] 4 [=]" << "2.5" << ":-x=" << aucun << 2.5F << 2.5F;
        // The result already in the field: no change event, yet the buttons come back.
        QTest::newRow("1 x =") << "1 [x] [=]" << "1" << ":-x=" << aucun << 1.0F << 1.0F;
        // Typed under a comma, then shown as the result under a point: the same text.
        QTest::newRow("meme texte, autre separateur")
            << "4,5 [-] 2.5 [.] [=]" << "2.5" << ":-x=" << QStringList{pasUnNombre("2."), pasUnNombre("2.5")}
            << 2.5F << 2.5F;
        // An operator hides the other two; pressed again it takes the new first operand.
        QTest::newRow(":") << "[:]" << "" << ":=" << aucun << 0.0F << 0.0F;
        QTest::newRow("-") << "[-]" << "" << "-=" << aucun << 0.0F << 0.0F;
        QTest::newRow("x") << "[x]" << "" << "x=" << aucun << 0.0F << 0.0F;
        QTest::newRow("6 - 2 - 1 =") << "6 [-] 2 [-] 1 [=]" << "1" << ":-x=" << aucun << 1.0F << 1.0F;
        // Texts that are no number: valeur keeps what was last read.
        QTest::newRow("texte efface") << "10 [del]" << "" << ":-x=" << QStringList{pasUnNombre("")} << 10.0F << 0.0F;
        QTest::newRow("moins seul puis -5") << "-5" << "-5" << ":-x=" << QStringList{pasUnNombre("-")} << -5.0F << 0.0F;
        QTest::newRow("point sous la virgule")
            << "2.5" << "2.5" << ":-x=" << QStringList{pasUnNombre("2."), pasUnNombre("2.5")} << 2.0F << 0.0F;
        QTest::newRow("1E39 tape") << "1E39" << "1E39" << ":-x=" << QStringList{depassement} << 1000.0F << 0.0F;
        QTest::newRow("1E-50 tape") << "1E-50" << "1E-50" << ":-x=" << aucun << 0.0F << 0.0F;
        // Faults in "=": nothing changes, and the same "=" faults again.
        QTest::newRow("5 : 0 =") << "5 [:] 0 [=]" << "0" << ":=" << QStringList{divisionParZero} << 0.0F << 0.0F;
        QTest::newRow("6 : 2 = : 0 = =")
            << "6 [:] 2 [=] [:] 0 [=] [=]" << "0" << ":=" << QStringList{divisionParZero, divisionParZero}
            << 0.0F << 3.0F;
        QTest::newRow("1E20 x 1E20 =")
            << "1E20 [x] 1E20 [=]" << "1E20" << "x=" << QStringList{depassement} << 1e20F << 0.0F;
        // The product is a negative zero; the field and valeur never are.
        QTest::newRow("0 x -3 =") << "0 [x] -3 [=]" << "0" << ":-x=" << QStringList{pasUnNombre("-")} << 0.0F << -0.0F;
        // clang-format on
    }

    void script()
    {
        QFETCH(QString, script);
        QFETCH(QString, champ);
        QFETCH(QString, boutons);
        QFETCH(QStringList, messages);
        QFETCH(float, valeurAttendue);
        QFETCH(float, resultatAttendu);

        const QList<BoiteVue> boites = repondAuxBoites([&] { pilote->joue(script); });

        QCOMPARE(boites, boitesDeFaute(messages));
        QCOMPARE(pilote->champ->text(), champ);
        QCOMPARE(pilote->boutonsVisibles(), boutons);
        QCOMPARE(exact(valeur), exact(valeurAttendue));
        QCOMPARE(exact(resultat), exact(resultatAttendu));
    }
};

int main(int argc, char** argv)
{
    return lanceSousLocaleFrancaise<TestCalculs>(argc, argv);
}

#include "test_calculs.moc"
