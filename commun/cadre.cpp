// SPDX-License-Identifier: GPL-3.0-or-later
#include "cadre.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// On Wayland the compositor places every window: a window there is only ever given a size.
bool surWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Where the compositor draws no frame, Qt draws its own title bar: its caption, in 14-pixel type,
// is centred on the whole bar and cut where its three buttons begin, 77 pixels from the right
// edge. The window is kept wide enough for its whole caption, with a few pixels to spare.
constexpr int taillePoliceTitreQt = 14;
constexpr int boutonsTitreQt = 77 + 4;

int largeurTitreQt(const QWidget* fenetre)
{
    QFont police = QGuiApplication::font();
    police.setPixelSize(taillePoliceTitreQt);
    return QFontMetrics(police).horizontalAdvance(fenetre->windowTitle()) + 2 * boutonsTitreQt;
}

// Watches a window until the window manager has drawn its frame, then gives it the client
// geometry that puts the frame where it belongs. Gone once that is done, so that the pupil moves
// and resizes the window freely afterwards.
class Cadre : public QObject {
public:
    using Placement = std::function<QRect(const QMargins&)>;

    Cadre(QWidget* fenetre, Placement placement)
        : QObject(fenetre)
        , fenetre(fenetre)
        , placement(std::move(placement))
    {
        // A window is placed by its last placement only.
        delete fenetre->findChild<QObject*>(nomCadre, Qt::FindDirectChildrenOnly);
        setObjectName(nomCadre);
        // The window manager changes a window in bursts (frame, position, size, state): the frame
        // is read once the burst is over.
        attente.setSingleShot(true);
        attente.setInterval(50);
        connect(&attente, &QTimer::timeout, this, &Cadre::ajuste);
        fenetre->installEventFilter(this);
        if (fenetre->isVisible())
            attente.start();
    }

protected:
    bool eventFilter(QObject* /*objet*/, QEvent* evenement) override
    {
        switch (evenement->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            attente.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static inline const QString nomCadre = QStringLiteral("nombrillon-cadre");

    void ajuste()
    {
        if (!fenetre->isVisible() || fenetre->windowState() != Qt::WindowNoState)
            return;
        const QMargins marges = fenetre->windowHandle()->frameMargins();
        // No frame yet: the window manager may still be framing a window shown while the program
        // was busy, and no event tells when it is done, so it is looked at again a while. With a
        // window manager that draws none, the guess stands.
        if (marges.isNull()) {
            if (++attentesCadre < 40)
                attente.start();
            return;
        }
        QRect client = placement(marges);
        if (surWayland()) {
            // Frame margins on Wayland are those of Qt's own title bar; the place is the
            // compositor's.
            client.setWidth(std::max(client.width(), largeurTitreQt(fenetre) - marges.left() - marges.right()));
            if (fenetre->size() == client.size() || ++essais > 3)
                return fin();
            fenetre->resize(client.size());
            return;
        }
        // A window manager may refuse a geometry: after a few tries the window stays where it is.
        if (fenetre->geometry() == client || ++essais > 3)
            return fin();
        fenetre->setGeometry(client);
    }

    void fin()
    {
        fenetre->removeEventFilter(this);
        deleteLater();
    }

    QWidget* fenetre;
    Placement placement;
    QTimer attente;
    int essais = 0;
    int attentesCadre = 0;
};

QMargins cadreDe(const QWidget* fenetre)
{
    const QWindow* handle = fenetre != nullptr ? fenetre->windowHandle() : nullptr;
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// The client geometry that centres a frame of these margins around a client of this size.
QRect centre(const QWidget* fenetre, const QMargins& marges)
{
    const QRect ecran = fenetre->screen()->availableGeometry();
    QRect exterieur({}, fenetre->size().grownBy(marges));
    exterieur.moveCenter(ecran.center());
    return exterieur.marginsRemoved(marges);
}

} // namespace

void placeCadre(QWidget* fenetre, const QRect& exterieur)
{
    // Qt places a top-level window by its frame, which it takes as null until it knows it.
    const QMargins connu = cadreDe(fenetre);
    if (!surWayland())
        fenetre->move(exterieur.topLeft());
    fenetre->resize(exterieur.size().shrunkBy(connu.isNull() ? cadreSuppose : connu));
    new Cadre(fenetre, [exterieur](const QMargins& marges) { return exterieur.marginsRemoved(marges); });
}

void centreCadre(QWidget* fenetre)
{
    const QWidget* parent = fenetre->parentWidget();
    const QMargins suppose = cadreDe(parent != nullptr ? parent->window() : nullptr);
    if (!surWayland())
        fenetre->move(centre(fenetre, suppose).topLeft() - QPoint(suppose.left(), suppose.top()));
    new Cadre(fenetre, [fenetre](const QMargins& marges) { return centre(fenetre, marges); });
}

int largeurTitreWayland(const QWidget* fenetre)
{
    return surWayland() ? largeurTitreQt(fenetre) : 0;
}
