#include "boites.h"

#include "titre.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace {

void afficheBoite(QMessageBox::Icon icone, const QString& texte)
{
    // No parent: the box is centred on the screen and blocks both windows.
    QMessageBox boite(icone, titreApplication(), texte, QMessageBox::Ok);
    // The text may hold what the pupil typed: it is shown as typed, never read as markup.
    boite.setTextFormat(Qt::PlainText);
    boite.setDefaultButton(QMessageBox::Ok);
    boite.setEscapeButton(QMessageBox::Ok);
    const QPointer<QWidget> active = QApplication::activeWindow();
    boite.exec();
    // The window the pupil was in takes the keyboard back at once, before the handler goes on,
    // so that its focused control is where the focus keys continue from.
    if (active && active->isVisible())
        QApplication::setActiveWindow(active);
}

} // namespace

void afficheMessage(const QString& texte)
{
    afficheBoite(QMessageBox::NoIcon, texte);
}

void afficheFaute(const QString& message)
{
    afficheBoite(QMessageBox::Critical, texteFaute(message));
}

QString texteFaute(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
