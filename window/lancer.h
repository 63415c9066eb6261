// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

// The exercise window: a fixed layout of absolutely placed controls in a 950-pixel-wide content
// area, most of them hidden until the exercise reaches them.
class TFm : public QWidget {
    Q_OBJECT

public:
    explicit TFm(QWidget* parent = nullptr);

    // The controls hidden at opening are built just after the first frame is on screen, so that
    // the window appears sooner; a handler or a test that needs them sooner calls this first.
    // Only the first call builds them.
    void assureControles();

signals:
    // The hidden controls have just been built.
    void controlesConstruits();

public:
    // Repeated controls are reached through these tables, filled once by FormCreate (empty until
    // assureControles has built them).
    std::array<std::array<QLineEdit*, 4>, 10> champsLigne{}; // divid, divis, quot, reste of each row
    std::array<std::array<QLabel*, 3>, 10> signesLigne{};    // "=", "x", "+" of each row
    std::array<QPushButton*, 10> boutonsSuite{};
    std::array<QLabel*, 9> etiquettesConclusion{}; // Label31 to Label39
    std::array<QLineEdit*, 5> champsConclusion{};  // Edit1 to Edit5

    // The first-click marker of "Nouvelle consigne".
    int demarTag = 1;

    QScrollArea* defilement = nullptr;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void creeFenetre();
    void creeControlesCaches();
    void ordreFocus();
    void poseDecalageInitial();
    // The numbers of the "=", "x" and "+" labels of a row (1 to 10), in that order.
    static std::array<int, 3> numerosSignes(int ligne);

    void FormCreate();
    void demarClick();
    void lancerClick();
    void suite1Click(QObject* sender);
    void finClick();
    void Button2Click();
    void SpeedButton1Click();

    void afficheConsigne();
    void effaceTout();
    void afficheConclusion(bool v);
    void afficheLigne(int i);
    void terminePgcd(int i);

    QWidget* contenu = nullptr;
    bool controlesCrees = false;
    bool decalagePose = false;

    QLabel* consigne = nullptr;
    QLabel* Numer = nullptr;
    QLabel* barre = nullptr;
    QLabel* denom = nullptr;
    QPushButton* demar = nullptr;
    QPushButton* lancer = nullptr;
    QPushButton* Button2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* fin = nullptr;
    std::array<QLineEdit*, 10> divid{}, divis{}, quot{}, reste{};
    std::array<QPushButton*, 10> suite{};
    std::array<QLabel*, 30> signes{}; // Label1 to Label30, by number
    QLabel *Label31 = nullptr, *Label32 = nullptr, *Label33 = nullptr, *Label34 = nullptr, *Label35 = nullptr,
           *Label36 = nullptr, *Label37 = nullptr, *Label38 = nullptr, *Label39 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr;
};

extern TFm* Fm;

// The clock reading, in milliseconds, that FormCreate seeds the draws with: every run draws other
// exercises. A test may put a clock of its own in its place.
extern std::int64_t (*lisHorloge)();

// The content area is wider than most maximised windows are narrow: at opening it is scrolled
// so that the rows and the conclusion are in view, but never by more than 97 pixels.
int decalageInitial(int largeurClient);
inline constexpr int largeurContenu = 950;
