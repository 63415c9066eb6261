// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the labels: which label goes with which control. (The order of
// the notifications when a field takes the focus needs a real accessibility bus: the screen-reader
// test in tests/atspi checks it.)

#include "boites_modales.h"
#include "fenetre_test.h"
#include "polices.h"

#include <QAccessible>

class TestAccessibilite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        filtreMessagesOffscreen();
        substituePolices();
    }

    void etiquettes_data()
    {
        QTest::addColumn<QString>("etiquette");
        QTest::addColumn<QString>("controle");
        // The statement goes with "Chercher le PGCD", the PGCD line with the PGCD field, the
        // numerator and the denominator of the conclusion with the fields of their products.
        // clang-format off
        QTest::newRow("enonce") << "consigne" << "lancer";
        QTest::newRow("ligne du PGCD") << "Label31" << "Edit1";
        QTest::newRow("numerateur") << "Label35" << "Edit2";
        QTest::newRow("denominateur") << "Label36" << "Edit3";
        // clang-format on
    }

    void etiquettes()
    {
        QFETCH(QString, etiquette);
        QFETCH(QString, controle);
        TFm fenetre;
        QVERIFY(ouvre(fenetre));
        auto* interface = QAccessible::queryAccessibleInterface(::controle(fenetre, controle));
        QVERIFY(interface);
        QStringList trouvees;
        for (const auto& relation : interface->relations(QAccessible::Label))
            trouvees << relation.first->object()->objectName();
        QCOMPARE(trouvees, QStringList{etiquette});
    }
};

QTEST_MAIN(TestAccessibilite)
#include "test_accessibilite.moc"
