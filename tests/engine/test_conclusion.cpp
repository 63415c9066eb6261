// SPDX-License-Identifier: GPL-3.0-or-later
// The conclusion: the PGCD, the terms written with it, the irreducible fraction.

#include <QTest>

#include <string>

#include "conclusion.h"
#include "outils.h"

// Checks how the five texts of the conclusion are judged against a finished exercise: the two
// decomposed terms alone, then the single message given for all five. Each data method fills a
// table, and Qt Test hands its rows one by one to the slot of the same name. That slot rebuilds
// the global exercice through poseConclusion before judging, so no row depends on the one before.
// The judging functions share their names with the slots, hence the :: in the calls: without it
// the member would be found first.
class TestConclusion : public QObject {
    Q_OBJECT

private slots:
    void verifieDecomposition_data();
    void verifieDecomposition();
    void verifieConclusion_data();
    void verifieConclusion();
};

namespace {

// The exercise once its divisions are finished: the divisor holds the PGCD.
void poseConclusion(int k, int p, int q)
{
    poseFraction(k, p, q);
    // These values stand for a last row without remainder: with k = 4, 8 divided by 4 gives 2, and
    // 4 is left as the divisor.
    exercice.dividende = 2 * k;
    exercice.diviseur = k;
    exercice.quotient = 2;
}

// Messages are compared whole, so a changed accent or full stop in the engine's wording fails the
// rows that expect it.
const std::string bravo = "Bravo !";
const std::string completez = "Complétez toutes les fenêtres.";
const std::string pgcdFaux = "Le PGCD n'est pas bon.";
const std::string etapeFausse = "L'étape intermédiaire n'est pas correcte.";
const std::string reductionFausse = "La réduction n'est pas satisfaisante.";

} // namespace

void TestConclusion::verifieDecomposition_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("q");
    QTest::addColumn<std::string>("t2");
    QTest::addColumn<std::string>("t3");
    QTest::addColumn<bool>("juste");
    auto ligne = [](const char* nom, int k, int p, int q, const char* t2, const char* t3, bool juste) {
        // The conversion to std::string is needed: a bare literal would be stored as a QString,
        // which does not match the column's type.
        QTest::newRow(nom) << k << p << q << std::string(t2) << std::string(t3) << juste;
    };
    // Each term may put the PGCD first or last, whatever the other term does: 12 is 3x4 or 4x3, 20
    // is 5x4 or 4x5.
    ligne("produits, PGCD en dernier", 4, 3, 5, "3x4", "5x4", true);
    ligne("produits, PGCD en premier", 4, 3, 5, "4x3", "4x5", true);
    ligne("produits, ordres melanges", 4, 3, 5, "4x3", "5x4", true);
    ligne("produits, ordres melanges 2", 4, 3, 5, "3x4", "4x5", true);
    ligne("divisions", 4, 3, 5, "12:4", "20:4", true);
    // Both terms must use the same form. 3x4 and 20:4 are each right alone, but not together.
    ligne("produit puis division", 4, 3, 5, "3x4", "20:4", false);
    ligne("division puis produit", 4, 3, 5, "12:4", "5x4", false);
    ligne("divisions a l'envers", 4, 3, 5, "4:12", "4:20", false);
    ligne("termes inverses", 4, 3, 5, "5x4", "3x4", false);
    // From here to the leading zero, the arithmetic is right but the writing is not: only a
    // lower-case x, no blanks and no extra digits are accepted.
    ligne("X majuscule", 4, 3, 5, "3X4", "5X4", false);
    ligne("signe de multiplication", 4, 3, 5, "3×4", "5×4", false);
    ligne("point pour produit", 4, 3, 5, "3.4", "5.4", false);
    ligne("blancs autour du x", 4, 3, 5, "3 x 4", "5 x 4", false);
    ligne("blanc avant le x", 4, 3, 5, "3 x4", "5x4", false);
    ligne("blanc apres les deux-points", 4, 3, 5, "12: 4", "20:4", false);
    ligne("blanc a la fin", 4, 3, 5, "3x4", "5x4 ", false);
    ligne("zero en tete", 4, 3, 5, "3x04", "5x4", false);
    // Here the full terms are multiplied by the PGCD instead of divided by it: 12x4 is 48, not 12.
    ligne("N et D en produits", 4, 3, 5, "12x4", "20x4", false);
    ligne("numerateur seul", 4, 3, 5, "3x4", "", false);
    ligne("denominateur seul", 4, 3, 5, "", "5x4", false);
    ligne("vide", 4, 3, 5, "", "", false);
    // The first text belongs to the numerator even when that is the larger term: 20 is 5x4 and 12
    // is 4x3.
    ligne("20/12", 4, 5, 3, "5x4", "4x3", true);
    // When a reduced term equals the PGCD, both orders of its product read the same, 4x4 for 16,
    // and this must not upset the judging of the other term.
    ligne("P egal a g", 4, 4, 5, "4x4", "4x5", true);
    ligne("Q egal a g", 5, 3, 5, "5x3", "5x5", true);
    ligne("P egal a g, divisions", 4, 4, 5, "16:4", "20:4", true);
}

void TestConclusion::verifieDecomposition()
{
    QFETCH(int, k);
    QFETCH(int, p);
    QFETCH(int, q);
    QFETCH(std::string, t2);
    QFETCH(std::string, t3);
    QFETCH(bool, juste);
    poseConclusion(k, p, q);
    QCOMPARE(::verifieDecomposition(t2, t3), juste);
}

void TestConclusion::verifieConclusion_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("q");
    // The texts go in the order of the arguments: the PGCD, the two decomposed terms, then the
    // reduced numerator and denominator.
    QTest::addColumn<QList<std::string>>("textes");
    QTest::addColumn<std::string>("message");
    auto ligne = [](const char* nom, int k, int p, int q, const QList<std::string>& textes,
                    const std::string& message) { QTest::newRow(nom) << k << p << q << textes << message; };
    ligne("tout juste, produits", 4, 3, 5, {"4", "3x4", "4x5", "3", "5"}, bravo);
    ligne("tout juste, divisions", 4, 3, 5, {"4", "12:4", "20:4", "3", "5"}, bravo);
    ligne("tout juste, 20/12", 4, 5, 3, {"4", "5x4", "3x4", "5", "3"}, bravo);
    ligne("tout juste, P egal a g", 4, 4, 5, {"4", "4x4", "5x4", "4", "5"}, bravo);
    // Only five empty texts ask the pupil to fill the boxes. As soon as one is filled, the PGCD is
    // judged, and an empty one counts as wrong.
    ligne("tout vide", 4, 3, 5, {"", "", "", "", ""}, completez);
    ligne("t5 seul", 4, 3, 5, {"", "", "", "", "5"}, pgcdFaux);
    ligne("t2 et t3 seuls", 4, 3, 5, {"", "3x4", "5x4", "", ""}, pgcdFaux);
    ligne("tout juste sauf t1 vide", 4, 3, 5, {"", "3x4", "5x4", "3", "5"}, pgcdFaux);
    ligne("PGCD faux", 4, 3, 5, {"2", "3x4", "5x4", "3", "5"}, pgcdFaux);
    ligne("PGCD avec un blanc", 4, 3, 5, {"4 ", "3x4", "5x4", "3", "5"}, pgcdFaux);
    ligne("le PGCD seul", 4, 3, 5, {"4", "", "", "", ""}, etapeFausse);
    ligne("formes melangees", 4, 3, 5, {"4", "3x4", "20:4", "3", "5"}, etapeFausse);
    // The step and the reduction are both wrong here: the first fault in the order PGCD, step,
    // reduction gives the message.
    ligne("etape fausse avant reduction fausse", 4, 3, 5, {"4", "3x4", "5x3", "6", "10"}, etapeFausse);
    ligne("tout juste sauf t4", 4, 3, 5, {"4", "3x4", "5x4", "6", "5"}, reductionFausse);
    ligne("tout juste sauf t4 vide", 4, 3, 5, {"4", "3x4", "5x4", "", "5"}, reductionFausse);
    // The reduced terms are judged as texts too: 05 is refused although it is worth 5.
    ligne("tout juste sauf t5", 4, 3, 5, {"4", "3x4", "5x4", "3", "05"}, reductionFausse);
    ligne("fraction renversee", 4, 3, 5, {"4", "3x4", "5x4", "5", "3"}, reductionFausse);
}

// One message for the five texts, and the exercise left as it was.
void TestConclusion::verifieConclusion()
{
    QFETCH(int, k);
    QFETCH(int, p);
    QFETCH(int, q);
    QFETCH(QList<std::string>, textes);
    QFETCH(std::string, message);
    poseConclusion(k, p, q);
    const Exercice avant = exercice;
    QCOMPARE(::verifieConclusion(textes[0], textes[1], textes[2], textes[3], textes[4]), message);
    QVERIFY(exercice == avant);
}

QTEST_APPLESS_MAIN(TestConclusion)
#include "test_conclusion.moc"
