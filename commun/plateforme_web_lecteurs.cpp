// SPDX-License-Identifier: GPL-3.0-or-later
// In a browser, a screen reader reads the page's elements, not Qt's drawing. Qt 6.8 for the browser makes elements
// only once a hidden English button is pressed, and then leaves out the fields' names and values, keeps the hidden
// rows, does not follow the focus and writes texts as HTML. This mirrors each window instead, from what Qt's widgets
// tell assistive technologies everywhere (the same names and roles as on the desktop): a page element for each shown
// button, field, text and menu entry, in Qt's order, in the first window's element, so that the keys pressed on it
// reach Qt as before. The focused control's element is the page's focused element; a message box is a dialog whose
// message has the focus before its button. Texts are only ever set as text.
#include "plateforme.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten/bind.h>
#include <emscripten/em_js.h>
#include <emscripten/val.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using emscripten::val;

// Marks this program's elements among those of Qt in a window's element.
const std::string MIROIR = "nombrillon-lecteur";

// A control's element sits in a holder of its own, and a control that hides leaves the page with its holder. Orca 43
// takes a control removed from beside a focused control of the same role (the calculator's "-" and "x" as ":" is
// pressed) for the focused one, gone and made anew: it then moves its place silently to the window's first field,
// and says nothing when the focus comes there. A holder has no role of a control.
struct Miroir {
    QPointer<QObject> objet;
    QAccessible::Role role;
    val element;
    val enveloppe; // its holder
    bool vu;       // met again by the current pass over the windows
    bool partant;  // a hidden control's element that had the focus, still in its place a moment (see passe)
};

std::vector<Miroir> miroirs;

// One window's mirror, in a holder of its own that outlives the window a moment (see hoteDe).
struct Support {
    QPointer<QWidget> fenetre;
    val element;
    val tete; // the window's own element, inside the holder
    bool vu;
    bool message;   // a message box
    bool presentee; // whose message has had the focus
};

std::vector<Support> supports;
// The next pass, once the changes Qt is telling of are done; a pass made meanwhile (for the focus) takes its place.
QTimer* prochainePasse = nullptr;
// Qt's own input, which it would focus for the keyboard whatever the control, and which tells the keyboard a tablet
// should open for the focused control.
val saisieQt = val::undefined();

std::string texte(const QString& s)
{
    return s.toStdString();
}

void attribut(const val& element, const std::string& nom, const std::string& valeur)
{
    const val present = element.call<val>("getAttribute", nom);
    if (valeur.empty())
        element.call<void>("removeAttribute", nom);
    else if (present.isNull() || present.as<std::string>() != valeur)
        element.call<void>("setAttribute", nom, valeur);
}

void propriete(val element, const char* nom, const val& valeur)
{
    if (!element[nom].strictlyEquals(valeur))
        element.set(nom, valeur);
}

// The page element that stands for a control of that role, or none for what only holds other controls.
const char* baliseDe(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
        return "button";
    case QAccessible::EditableText:
        return "input";
    case QAccessible::StaticText:
        return "p";
    case QAccessible::MenuItem:
        return "div";
    default:
        return nullptr;
    }
}

Miroir* miroirDe(const QObject* objet)
{
    if (!objet)
        return nullptr;
    for (Miroir& m : miroirs)
        if (m.objet == objet)
            return &m;
    return nullptr;
}

Miroir* miroirDeElement(const val& element)
{
    for (Miroir& m : miroirs)
        if (m.element.strictlyEquals(element))
            return &m;
    return nullptr;
}

bool partant(const val& enveloppe)
{
    return std::any_of(miroirs.begin(), miroirs.end(),
                       [&enveloppe](const Miroir& m) { return m.partant && m.enveloppe.strictlyEquals(enveloppe); });
}

// The window's element that holds a control's element.
val teteDe(const Miroir& m)
{
    return m.enveloppe["parentElement"];
}

// The element that holds Qt's windows, and its shadow root: the focused element inside is the root's activeElement.
val hoteQt()
{
    return val::global("document").call<val>("getElementById", std::string("qt-shadow-container"));
}

val racineQt()
{
    const val hote = hoteQt();
    return hote.isNull() ? val::undefined() : hote["shadowRoot"];
}

// The control that has the keyboard. An open box has it, whichever window Qt takes for the active one: the page's
// keys reach Qt's focused window, and Qt makes a box that opens in the page the active window only later, or not
// before a click.
QWidget* controleAuClavier()
{
    if (QWidget* boite = QApplication::activeModalWidget(); boite && boite->focusWidget())
        return boite->focusWidget();
    if (QWidget* controle = QApplication::focusWidget())
        return controle;
    QWidget* fenetre = QApplication::activeWindow();
    return fenetre ? fenetre->focusWidget() : nullptr;
}

// What the focus is on: an open menu's current entry (none before the first arrow key, as in Qt), or else the control
// that has the keyboard.
QObject* objetAuClavier()
{
    if (const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        return menu->activeAction();
    return controleAuClavier();
}

// Whether an open box keeps the pupil out of the control's window, as it keeps out clicks and keys.
bool bloque(const QWidget* controle)
{
    const QWidget* boite = QApplication::activeModalWidget();
    return boite && controle->window() != boite;
}

// The field's selection, or its cursor, as Qt holds it: a screen reader reads the selected text, or the line at
// the cursor (Qt selects a field's whole text when Tab or Shift+Tab reaches it).
void selectionne(val element, QAccessibleTextInterface* texte)
{
    if (!texte)
        return;
    int debut = texte->cursorPosition();
    int fin = debut;
    if (texte->selectionCount() > 0)
        texte->selection(0, &debut, &fin);
    if (element["selectionStart"].as<int>() != debut || element["selectionEnd"].as<int>() != fin)
        element.call<void>("setSelectionRange", debut, fin);
}

// A box that opens gives the focus to its message first, then to its button: a screen reader reads the box and its
// message once, and the message shows on a braille display. As an alert or described by its message, Orca 43 would
// read it twice in Chromium, once as it comes and once with the button, or not at all, as the browser's events
// happen to come. The windows it blocks leave the reading only then: the focus still in one as it goes, Orca
// takes the box's message for the focus without a word.
constexpr int delaiPresentation = 250; // ms, for the screen reader to have been told of the message
bool boiteEnPresentation = false;

void passe();

void presenteBoite()
{
    boiteEnPresentation = false;
    passe();
}

// A menu opened from the keyboard has no current entry until an arrow key: it has the focus itself meanwhile, and a
// screen reader's browse mode leaves it the arrow keys, which would otherwise move the reader in the page.
bool focaliseLeMenu(const val& racine, const val& options)
{
    const QWidget* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    const auto support =
        std::find_if(supports.begin(), supports.end(), [menu](const Support& s) { return s.fenetre == menu; });
    if (support == supports.end())
        return false;
    if (!racine["activeElement"].strictlyEquals(support->tete))
        support->tete.call<void>("focus", options);
    return true;
}

void suisLeFocus()
{
    QObject* objet = objetAuClavier();
    const Miroir* m = miroirDe(objet);
    const val racine = racineQt();
    if (racine.isUndefined() || racine.isNull())
        return;
    val options = val::object();
    options.set("preventScroll", true);
    if (!objet && focaliseLeMenu(racine, options))
        return;
    if (!m || racine["activeElement"].strictlyEquals(m->element))
        return;
    const auto boite = std::find_if(supports.begin(), supports.end(),
                                    [m](const Support& s) { return s.tete.strictlyEquals(teteDe(*m)) && s.message; });
    if (boite != supports.end() && !boite->presentee) {
        boite->presentee = true;
        const val message = boite->tete.call<val>("querySelector", std::string("p"));
        if (!message.isNull()) {
            message.call<void>("focus", options);
            boiteEnPresentation = true;
            QTimer::singleShot(delaiPresentation, qApp, presenteBoite);
            return;
        }
    }
    if (boiteEnPresentation)
        return;
    if (m->role == QAccessible::EditableText && !saisieQt.isUndefined())
        propriete(m->element, "inputMode", saisieQt["inputMode"]);
    m->element.call<void>("focus", options);
    // Focused, a field keeps the selection Qt gives it, not the browser's.
    if (m->role == QAccessible::EditableText)
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(objet))
            selectionne(m->element, iface->textInterface());
    // The page shows Qt's windows once the program has started, and nothing hidden takes the focus: it is given
    // again once they are shown.
    if (!racine["activeElement"].strictlyEquals(m->element)
        && hoteQt().call<val>("getClientRects")["length"].as<int>() == 0)
        QTimer::singleShot(100, qApp, suisLeFocus);
}

Miroir& miroir(QObject* objet, QAccessible::Role role, const char* balise)
{
    if (Miroir* m = miroirDe(objet); m && m->role == role)
        return *m;
    if (Miroir* m = miroirDe(objet)) {
        m->enveloppe.call<void>("remove");
        m->objet = nullptr;
    }
    val enveloppe = val::global("document").call<val>("createElement", std::string("div"));
    val element = val::global("document").call<val>("createElement", std::string(balise));
    enveloppe.call<void>("appendChild", element);
    element["style"].set("position", std::string("absolute"));
    element["classList"].call<void>("add", MIROIR);
    // Only what a control receives: a text that listened to clicks would be read as one that can be clicked.
    const val recoit = val::module_property("nombrillonLecteur");
    const auto ecoute = [&](std::initializer_list<const char*> sortes) {
        for (const char* sorte : sortes)
            element.call<void>("addEventListener", std::string(sorte), recoit);
    };
    if (role == QAccessible::Button) {
        element.set("type", std::string("button"));
        ecoute({"keydown", "click"});
    } else if (role == QAccessible::EditableText) {
        ecoute({"keydown", "input", "paste", "copy", "cut"});
    } else if (role == QAccessible::MenuItem) {
        element.call<void>("setAttribute", std::string("tabindex"), std::string("-1"));
        ecoute({"keydown", "click"});
    }
    miroirs.push_back({objet, role, element, enveloppe, false, false});
    return miroirs.back();
}

// A control that a text labels (the statement labels « Chercher le PGCD », the PGCD line its field) is read after
// that text, as a desktop screen reader reads a control and its label, aloud and in braille. Named so rather than by
// the browser's labelling relation, which Orca would read twice, as the label and within the name.
QString nomLu(QAccessibleInterface* iface)
{
    QStringList textes;
    for (const auto& [etiquette, relation] : iface->relations(QAccessible::Label))
        if (etiquette && !etiquette->state().invisible)
            textes << etiquette->text(QAccessible::Name);
    return (textes << iface->text(QAccessible::Name)).join(u' ');
}

void place(const val& element, const QRect& r)
{
    val style = element["style"];
    style.set("left", std::to_string(r.x()) + "px");
    style.set("top", std::to_string(r.y()) + "px");
    style.set("width", std::to_string(r.width()) + "px");
    style.set("height", std::to_string(r.height()) + "px");
}

// Brings the element of each shown control under iface into parent, in Qt's order, from rang on; returns the rang
// after them. An element already in its place is not moved: moving the focused element would take its focus.
// A box's message is the first thing the focus reaches in it (see suisLeFocus): focused, Chromium names a paragraph
// after its text, which Orca then reads twice, as the name and as the text. Its text is its name alone there.
unsigned mireEnfants(QAccessibleInterface* iface, const val& parent, unsigned rang, const QPoint& origine, bool boite)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* enfant = iface->child(i);
        if (!enfant || !enfant->isValid() || enfant->state().invisible)
            continue;
        const QAccessible::Role role = enfant->role();
        const char* balise = baliseDe(role);
        const QString nom = enfant->text(QAccessible::Name);
        if (!balise || !enfant->object() || (role == QAccessible::StaticText && nom.isEmpty())) {
            rang = mireEnfants(enfant, parent, rang, origine, boite);
            continue;
        }
        Miroir& m = miroir(enfant->object(), role, balise);
        m.vu = true;
        while (partant(parent["children"][rang]))
            ++rang;
        const val present = parent["children"][rang];
        if (!present.strictlyEquals(m.enveloppe))
            parent.call<void>("insertBefore", m.enveloppe, present.isUndefined() ? val::null() : present);
        ++rang;
        const QString lu = role == QAccessible::StaticText ? nom : nomLu(enfant);
        const bool message = boite && role == QAccessible::StaticText;
        attribut(m.element, "aria-label", lu == nom && role != QAccessible::EditableText && !message ? "" : texte(lu));
        if (role == QAccessible::EditableText) {
            propriete(m.element, "value", val(texte(enfant->text(QAccessible::Value))));
            propriete(m.element, "readOnly", val(bool(enfant->state().readOnly)));
            selectionne(m.element, enfant->textInterface());
        } else if (message) {
            // Focusable, it holds Tab back from the browser as the controls do.
            attribut(m.element, "tabindex", "-1");
            m.element.call<void>("addEventListener", std::string("keydown"), val::module_property("nombrillonLecteur"));
            if (!m.element["textContent"].strictlyEquals(val(texte(nom)))) {
                val cache = val::global("document").call<val>("createElement", std::string("span"));
                cache.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
                cache.set("textContent", texte(nom));
                m.element.call<void>("replaceChildren", cache);
            }
        } else {
            propriete(m.element, "textContent", val(texte(nom)));
        }
        if (role == QAccessible::MenuItem) {
            const QAccessible::State etat = enfant->state();
            attribut(m.element, "role", etat.checkable ? "menuitemcheckbox" : "menuitem");
            attribut(m.element, "aria-checked", !etat.checkable ? "" : etat.checked ? "true" : "false");
        }
        attribut(m.element, "aria-description", texte(enfant->text(QAccessible::Description)));
        attribut(m.element, "aria-disabled", enfant->state().disabled ? "true" : "");
        place(m.element, enfant->rect().translated(-origine));
    }
    return rang;
}

// The element of a shown window, in Qt's page element for it.
val elementDe(QWidget* fenetre)
{
    const val racine = racineQt();
    if (racine.isUndefined() || racine.isNull() || !fenetre->windowHandle() || !fenetre->windowHandle()->handle())
        return val::null();
    return racine.call<val>("getElementById", "qt-window-" + std::to_string(fenetre->windowHandle()->winId()));
}

// The program's first window, whose element holds every window's mirror: a box's or the calculator's mirror stays
// there a moment after its window is gone, until the focus is on the control that takes the keyboard back. Gone
// with its window, the focused button would take the page's focus with it, and a screen reader would pass the
// control that has the focus next over in silence. Every key pressed there reaches Qt's focused window.
QWidget* hoteDe(QWidget* fenetre)
{
    while (fenetre->parentWidget())
        fenetre = fenetre->parentWidget()->window();
    return fenetre;
}

Support* supportDe(QWidget* fenetre, const val& accessibilite)
{
    for (Support& s : supports)
        if (s.fenetre == fenetre)
            return &s;
    val element = val::global("document").call<val>("createElement", std::string("div"));
    element["classList"].call<void>("add", MIROIR);
    val tete = val::global("document").call<val>("createElement", std::string("div"));
    element.call<void>("appendChild", tete);
    accessibilite.call<void>("appendChild", element);
    supports.push_back({fenetre, element, tete, false, false, false});
    return &supports.back();
}

// Qt's own elements in a window's element (its English button, its title bar: the window's name is the mirror's)
// stay out of the reading.
void cacheLesElementsDeQt(const val& element)
{
    if (const val barre = element.call<val>("querySelector", std::string(".title-bar")); !barre.isNull())
        attribut(barre, "aria-hidden", "true");
    const val autres =
        element.call<val>("querySelectorAll", std::string(".qt-window-a11y-container > :not(." + MIROIR + ")"));
    for (int i = 0; i < autres["length"].as<int>(); ++i)
        propriete(autres[i], "hidden", val(true));
}

// Whether the open box has been presented, and the windows it blocks may leave the reading.
bool boitePresentee()
{
    const QWidget* boite = QApplication::activeModalWidget();
    return !boiteEnPresentation && std::any_of(supports.begin(), supports.end(), [boite](const Support& s) {
        return s.fenetre == boite && (s.presentee || !s.message);
    });
}

// The mirror of one shown window.
void mireFenetre(QWidget* fenetre)
{
    QWidget* hote = hoteDe(fenetre);
    const val element = elementDe(fenetre);
    const val elementHote = elementDe(hote);
    if (element.isNull() || elementHote.isNull())
        return;
    cacheLesElementsDeQt(element);
    const val accessibilite = elementHote.call<val>("querySelector", std::string(".qt-window-a11y-container"));
    if (accessibilite.isNull())
        return;
    Support* support = supportDe(fenetre, accessibilite);
    support->vu = true;
    const val tete = support->tete;

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(fenetre);
    if (!iface)
        return;
    const QAccessible::Role role = iface->role();
    support->message = role == QAccessible::AlertMessage;
    // The elements of the controls hidden since the last pass leave in passe.
    mireEnfants(iface, tete, 0, hote->mapToGlobal(QPoint(0, 0)), support->message);
    attribut(tete, "role",
             role == QAccessible::AlertMessage || role == QAccessible::Dialog ? "dialog"
             : role == QAccessible::PopupMenu                                 ? "menu"
                                                                              : "region");
    attribut(tete, "aria-label", texte(iface->text(QAccessible::Name)));
    attribut(tete, "aria-modal", fenetre->isModal() ? "true" : "");
    attribut(tete, "tabindex", role == QAccessible::PopupMenu ? "-1" : "");
    propriete(tete, "inert", val(bloque(fenetre) && boitePresentee()));
}

// Long enough for the browser to have told a screen reader where the focus went.
constexpr int delaiDepart = 300; // ms

void passe()
{
    prochainePasse->stop();
    for (Miroir& m : miroirs)
        m.vu = false;
    for (Support& s : supports)
        s.vu = false;
    for (QWidget* fenetre : QApplication::topLevelWidgets())
        if (fenetre->isVisible())
            mireFenetre(fenetre);
    // A control hidden in a shown window leaves the page at once, but for the focused one, which stays a moment
    // while the focus goes on: gone with its element, a screen reader would take the control focused next for its
    // place without a word. A window's mirror goes whole, a moment later.
    const auto montree = [](const val& tete) {
        return std::any_of(supports.begin(), supports.end(),
                           [&tete](const Support& s) { return s.vu && s.tete.strictlyEquals(tete); });
    };
    const val racine = racineQt();
    const val focus = racine.isUndefined() || racine.isNull() ? val::undefined() : racine["activeElement"];
    std::erase_if(miroirs, [&montree, &focus](Miroir& m) {
        if (m.vu || m.partant)
            return false;
        if (!montree(teteDe(m)))
            return true;
        if (!m.element.strictlyEquals(focus)) {
            m.enveloppe.call<void>("remove");
            return true;
        }
        // Shown again meanwhile, the control gets an element of its own.
        m.partant = true;
        m.objet = nullptr;
        QTimer::singleShot(delaiDepart, qApp, [enveloppe = m.enveloppe] {
            enveloppe.call<void>("remove");
            std::erase_if(miroirs, [&enveloppe](const Miroir& p) { return p.enveloppe.strictlyEquals(enveloppe); });
        });
        return false;
    });
    suisLeFocus();
    std::erase_if(supports, [](Support& s) {
        if (!s.vu)
            QTimer::singleShot(delaiDepart, qApp, [element = s.element] { element.call<void>("remove"); });
        return !s.vu;
    });
}

void prevoitPasse()
{
    prochainePasse->start(0);
}

// The focus follows where Qt's focus ends once the key press or touch that moved it is handled, still within it (a
// tablet opens its keyboard only then), with the mirror brought up to date first: closing a box gives the focus back
// to the control that had it, then the program may show a row and move on to its field. Followed at each step, a
// screen reader would say the control passed by, and the page would hold the focus while the box's element goes.
bool focusPrevu = false;

void suisLeFocusFinal()
{
    focusPrevu = false;
    passe();
}

// clang-format off
EM_JS(void, apresLEvenement, (), {
    queueMicrotask(() => Module.nombrillonFocus());
});
// clang-format on

void prevoitFocus()
{
    if (!focusPrevu) {
        focusPrevu = true;
        apresLEvenement();
    }
}

// The menus whose current entry is followed. Qt tells of a menu's current entry only once assistive technologies are
// on in the platform's sense, which Qt for the browser's English button does: the menu's own signal says it instead.
std::vector<QPointer<QMenu>> menusSuivis;

void suisLeMenu(QMenu* menu)
{
    std::erase_if(menusSuivis, [](const QPointer<QMenu>& m) { return m.isNull(); });
    if (!menu || std::find(menusSuivis.begin(), menusSuivis.end(), menu) != menusSuivis.end())
        return;
    menusSuivis.emplace_back(menu);
    QObject::connect(menu, &QMenu::hovered, qApp, prevoitFocus);
}

// Every change that Qt tells assistive technologies: the mirror is brought up to date once the change is done.
void surChangement(QAccessibleEvent* evenement)
{
    prevoitPasse();
    if (evenement->type() == QAccessible::Focus)
        prevoitFocus();
    else if (evenement->type() == QAccessible::PopupMenuStart)
        suisLeMenu(qobject_cast<QMenu*>(evenement->object()));
}

// A screen reader acts on the elements themselves: it focuses one, activates a button, or types into a field with a
// tablet's keyboard (a computer's keys reach Qt before the field). The clipboard's events come to the focused field,
// where Qt's input would have had them.
void recoit(val evenement)
{
    const std::string sorte = evenement["type"].as<std::string>();
    const Miroir* m = miroirDeElement(evenement.call<val>("composedPath")[0]);
    QWidget* controle = m ? qobject_cast<QWidget*>(m->objet.data()) : nullptr;
    if (sorte == "focusin") {
        // Qt focuses a window's canvas at times: the focus stays on the focused control's element, or the message
        // of a box that opens (suisLeFocus), which gives no focus to Qt (its text could take it, and then Tab).
        if (!controle)
            suisLeFocus();
        else if (m->role != QAccessible::StaticText && controle != controleAuClavier() && !bloque(controle)
                 && controle->isEnabled() && controle->focusPolicy() != Qt::NoFocus)
            controle->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto presse = [m] {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m->objet);
        if (iface && iface->actionInterface())
            iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    if (sorte == "keydown") {
        const std::string touche = evenement["key"].as<std::string>();
        // Tab is Qt's, which moves its focus and the page's with it, or keeps it where it is (in a box with one
        // button): the browser's own move would leave the keyboard to nothing.
        if (touche == "Tab") {
            evenement.call<void>("preventDefault");
        } else if ((touche == " " || touche == "Enter") && controle && m->role == QAccessible::Button
                   && controle != controleAuClavier() && !bloque(controle) && !QApplication::activePopupWidget()) {
            // A screen reader's browse mode focuses a button that takes no focus in Qt (the calculator's picture):
            // the keys that press a button press that one, not the control that has Qt's focus.
            evenement.call<void>("preventDefault");
            evenement.call<void>("stopPropagation");
            if (!evenement["repeat"].as<bool>())
                presse();
        }
        return;
    }
    if (sorte == "click" && m && m->role == QAccessible::MenuItem && m->objet) {
        // As a click on the entry does: the menu closes, then the entry does its work.
        evenement.call<void>("preventDefault");
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        presse();
        return;
    }
    if (!controle || bloque(controle))
        return;
    if (sorte == "click") {
        evenement.call<void>("preventDefault");
        presse();
    } else if (sorte == "copy" || sorte == "cut") {
        // Qt has copied the field's selection on Ctrl+C or Ctrl+X by then, and the browser asks for it.
        evenement.call<void>("preventDefault");
        evenement["clipboardData"].call<void>("setData", std::string("text/plain"),
                                              texte(QGuiApplication::clipboard()->text()));
    } else if (sorte == "paste") {
        evenement.call<void>("preventDefault");
        QInputMethodEvent collage;
        collage.setCommitString(
            QString::fromStdString(evenement["clipboardData"].call<std::string>("getData", std::string("text/plain"))));
        QCoreApplication::sendEvent(controle, &collage);
        prevoitPasse();
    } else if (sorte == "input") {
        const std::string genre = evenement["inputType"].isString() ? evenement["inputType"].as<std::string>() : "";
        if (genre == "deleteContentBackward") {
            QKeyEvent appui(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
            QKeyEvent relache(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
            QCoreApplication::sendEvent(controle, &appui);
            QCoreApplication::sendEvent(controle, &relache);
        } else if (evenement["data"].isString()) {
            QInputMethodEvent saisie;
            saisie.setCommitString(QString::fromStdString(evenement["data"].as<std::string>()));
            QCoreApplication::sendEvent(controle, &saisie);
        }
        // The field shows what Qt holds, whatever the browser wrote into it.
        prevoitPasse();
    }
}

// Qt's input, at the foot of the page, is no control of its own: the focused control's element takes the keys
// instead, and Qt's input is kept out of the reading and of the focus. Each focus given in Qt's windows is heard.
void suisLaSaisieDeQt()
{
    const val enfants = val::global("document")["body"]["children"];
    for (int i = 0; i < enfants["length"].as<int>(); ++i) {
        val element = enfants[i];
        if (!element["data-qinputcontext"].isUndefined()) {
            saisieQt = element;
            element.set("inert", true);
            element.call<void>("setAttribute", std::string("aria-hidden"), std::string("true"));
        }
    }
    const val racine = racineQt();
    if (!racine.isUndefined() && !racine.isNull())
        racine.call<void>("addEventListener", std::string("focusin"), val::module_property("nombrillonLecteur"));
}

// Qt focuses a window's canvas as it shows that window active (a box as it opens): the focused control's element
// keeps the focus instead, and a screen reader does not hear the control once more each time. A click still focuses
// the canvas, and the focus then goes back to the control's element.
// clang-format off
EM_JS(void, gardeLeFocusAuxControles, (), {
    const focus = HTMLCanvasElement.prototype.focus;
    HTMLCanvasElement.prototype.focus = function(options) {
        if (!this.classList.contains('qt-window-content'))
            focus.call(this, options);
    };
});
// clang-format on

} // namespace

EMSCRIPTEN_BINDINGS(nombrillon_lecteur)
{
    emscripten::function("nombrillonLecteur", &recoit);
    emscripten::function("nombrillonFocus", &suisLeFocusFinal);
}

void ouvreAuxLecteursDEcran()
{
    prochainePasse = new QTimer(qApp);
    prochainePasse->setSingleShot(true);
    QObject::connect(prochainePasse, &QTimer::timeout, qApp, passe);
    suisLaSaisieDeQt();
    gardeLeFocusAuxControles();
    QAccessible::installUpdateHandler(surChangement);
    prevoitPasse();
}
