#include "ressources.h"

#include <QBitmap>

QIcon iconeFenetre()
{
    return QIcon(QStringLiteral(":/nombrillon/fenetre.png"));
}

QIcon iconeProgramme()
{
    return QIcon(QStringLiteral(":/nombrillon/programme.png"));
}

QPixmap dessinCalculette()
{
    QPixmap dessin(QStringLiteral(":/nombrillon/calculette.png"));
    dessin.setMask(dessin.createMaskFromColor(Qt::white));
    return dessin;
}
