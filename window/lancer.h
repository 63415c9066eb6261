// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "zoom.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QMenu;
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

signals:
    // The controls hidden at opening have just been built: the window builds them just after its
    // first frame is on screen, so that this frame comes sooner.
    void controlesConstruits();

public:
    // The first-click marker of "Nouvelle consigne".
    int demarTag = 1;

    QScrollArea* defilement = nullptr;

    // Zooms both windows, for this run only (the pupil's own choices are kept for the next start).
    void zoome(Zoom zoom);
    Zoom zoom() const { return zoomChoisi; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Builds the hidden controls on the first call; a click may come before the first frame.
    void assureControles();
    // A click's handler, run through the fault wrapper once the hidden controls exist.
    template <typename Gestionnaire>
    auto clic(Gestionnaire gestionnaire);
    void creeFenetre();
    void creeControlesCaches();
    void ordreFocus();
    void poseDecalageInitial();
    void appliqueDecalageInitial();
    void creeZoom();
    void choisitZoom(Zoom zoom);
    void appliqueZoom();
    void metAEchelle(double nouveau);
    double facteurAjuste() const;
    void molette(int angle);
    void montreFocus(QWidget* focus);
    void montreFocusVerticalement(QWidget* focus);
    // Whether some of a control of the content is in view.
    bool enVue(const QWidget* controle) const;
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

    // Repeated controls are reached through these tables, filled once by FormCreate.
    std::array<std::array<QLineEdit*, 4>, 10> champsLigne{}; // divid, divis, quot, reste of each row
    std::array<std::array<QLabel*, 3>, 10> signesLigne{};    // "=", "x", "+" of each row
    std::array<QPushButton*, 10> boutonsSuite{};
    std::array<QLabel*, 9> etiquettesConclusion{}; // Label31 to Label39
    std::array<QLineEdit*, 5> champsConclusion{};  // Edit1 to Edit5

    QWidget* contenu = nullptr;
    bool controlesCrees = false;
    bool decalagePose = false;

    Zoom zoomChoisi;
    double facteur = 1.0;
    int moletteCumulee = 0; // wheel angle not yet turned into zoom steps, in eighths of a degree
    QAction *agrandir = nullptr, *reduire = nullptr, *tailleNormale = nullptr, *ajuster = nullptr;
    // Made once: a screen reader keeps the entries of the first menu made around these actions, and
    // would find nothing in a second one.
    QMenu* menuZoom = nullptr;
    // Design pixels kept, zoomed, between a control in view and the window's edge.
    static constexpr int margeFocus = 8;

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
// The lowest control ends there.
inline constexpr int hauteurContenu = 535;
