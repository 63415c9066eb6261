// SPDX-License-Identifier: GPL-3.0-or-later
// The entry fields of both windows: a paste over their limit keeps its beginning, as much as there
// is room for, and the field's own text around it.

#include "saisie.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

QString chiffres(qsizetype n)
{
    QString texte;
    texte.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        texte += QChar(static_cast<char16_t>(u'0' + i % 10));
    return texte;
}

} // namespace

class TestSaisie : public QObject {
    Q_OBJECT

private slots:
    void collage_data()
    {
        QTest::addColumn<QString>("avant");   // the field's text
        QTest::addColumn<int>("debut");       // the selection's start, or the cursor
        QTest::addColumn<int>("selection");   // how many characters are selected
        QTest::addColumn<QString>("colle");   // the clipboard's text
        QTest::addColumn<QString>("attendu"); // the field's text after the paste

        const qsizetype limite = longueurMaximale;
        QTest::newRow("un de moins que la limite") << "" << 0 << 0 << chiffres(limite - 1) << chiffres(limite - 1);
        QTest::newRow("a la limite") << "" << 0 << 0 << chiffres(limite) << chiffres(limite);
        QTest::newRow("un de trop") << "" << 0 << 0 << chiffres(limite + 1) << chiffres(limite);
        QTest::newRow("dix fois trop") << "" << 0 << 0 << chiffres(10 * limite) << chiffres(limite);
        QTest::newRow("au milieu du texte")
            << "abcd" << 2 << 0 << chiffres(limite) << "ab" + chiffres(limite - 4) + "cd";
        QTest::newRow("a la place de la selection")
            << "abcd" << 1 << 2 << chiffres(limite + 5) << "a" + chiffres(limite - 2) + "d";
        QTest::newRow("champ plein") << chiffres(limite) << 3 << 0 << "x" << chiffres(limite);
        // U+1D7D8 MATHEMATICAL DOUBLE-STRUCK DIGIT ZERO, two UTF-16 units, across the limit.
        QTest::newRow("caractere hors du plan de base coupe par la limite")
            << "" << 0 << 0 << chiffres(limite - 1) + QString::fromUtf8("\U0001D7D8") << chiffres(limite - 1);
    }

    void collage()
    {
        QFETCH(QString, avant);
        QFETCH(int, debut);
        QFETCH(int, selection);
        QFETCH(QString, colle);
        QFETCH(QString, attendu);

        QWidget fenetre;
        QLineEdit* champ = nouveauChamp(&fenetre);
        champ->setText(avant);
        champ->setSelection(debut, selection);
        QApplication::clipboard()->setText(colle);
        QSignalSpy changements(champ, &QLineEdit::textChanged);

        QTest::keySequence(champ, QKeySequence::Paste);

        QCOMPARE(champ->text().size(), attendu.size());
        QVERIFY(champ->text() == attendu);
        // Whoever reads the field never sees more than its limit.
        for (const QList<QVariant>& changement : changements)
            QVERIFY(changement.at(0).toString().size() <= longueurMaximale);
        if (champ->text() != avant) {
            QVERIFY(!changements.isEmpty());
            QVERIFY(changements.last().at(0).toString() == attendu);
        }
    }
};

QTEST_MAIN(TestSaisie)
#include "test_saisie.moc"
