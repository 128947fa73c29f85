/*
 * Paints the small 16 x 16 icons with QPainter and hands them out by key. Image looks in the cache
 * first and draws only on a miss, choosing the picture by the key's place in Keys(). The order of
 * that list and the case numbers of the switch therefore have to change together.
 */
#include "mainwindow/widgets/clsImageList.h"

#include <QPainter>
#include <QPixmap>

namespace {

QPixmap myBlank()
{
    QPixmap p(16, 16);
    // A new pixmap's content is undefined until it is filled; the transparent fill also lets the
    // background show wherever nothing is painted.
    p.fill(Qt::transparent);
    return p;
}

QIcon mySquare(const QColor &c)
{
    QPixmap p = myBlank();
    QPainter g(&p);
    g.setPen(c.darker(160));
    g.setBrush(c);
    // The pen's outline adds a pixel to the size: 9 from x = 3 covers 3 to 12, leaving three free
    // pixels on either side.
    g.drawRect(3, 3, 9, 9);
    return QIcon(p);
}

QIcon myFolder(bool open)
{
    QPixmap p = myBlank();
    QPainter g(&p);
    g.setPen(QColor(150, 110, 20));
    g.setBrush(QColor(240, 200, 90));
    g.drawRect(1, 4, 13, 10);
    g.drawRect(1, 2, 5, 2);
    if (open) {
        // The front flap is painted last so that it covers the body; both end at y = 14.
        g.setBrush(QColor(250, 225, 140));
        g.drawRect(3, 7, 12, 7);
    }
    return QIcon(p);
}

QIcon myGraph()
{
    QPixmap p = myBlank();
    QPainter g(&p);
    g.setPen(Qt::black);
    g.drawLine(2, 1, 2, 14);
    g.drawLine(2, 14, 15, 14);
    g.setPen(QPen(QColor(255, 0, 0), 2));
    g.drawPolyline(QPolygon({QPoint(3, 11), QPoint(7, 6), QPoint(10, 9), QPoint(14, 3)}));
    return QIcon(p);
}

QIcon myAlarm()
{
    QPixmap p = myBlank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(128, 0, 0));
    g.setBrush(QColor(255, 40, 40));
    g.drawPolygon(QPolygon({QPoint(8, 1), QPoint(15, 14), QPoint(1, 14)}));
    g.setPen(Qt::white);
    g.drawLine(8, 5, 8, 10);
    g.drawPoint(8, 12);
    return QIcon(p);
}

QIcon myBadStatus()
{
    QPixmap p = myBlank();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QColor(90, 0, 90));
    g.setBrush(QColor(200, 0, 200));
    g.drawEllipse(1, 1, 14, 14);
    g.setPen(QPen(Qt::white, 2));
    g.drawLine(5, 5, 11, 11);
    g.drawLine(11, 5, 5, 11);
    return QIcon(p);
}

} // namespace

const QStringList &clsImageList::Keys()
{
    static const QStringList keys = {
        QStringLiteral("IMG_FOLDER_CLOSE"), QStringLiteral("IMG_FOLDER_OPEN"), QStringLiteral("IMG_SQR_BLUE"),
        QStringLiteral("IMG_SQR_RED"),      QStringLiteral("IMG_SQR_YELLOW"),  QStringLiteral("IMG_SQR_PURPLE"),
        QStringLiteral("IMG_GRAPH"),        QStringLiteral("IMG_ALARM"),       QStringLiteral("IMG_BADSTATUS"),
    };
    return keys;
}

QString clsImageList::KeyOf(qint32 lngIndex)
{
    // 1 gives "IMG_FOLDER_CLOSE" and 9 "IMG_BADSTATUS"; 0 and 10 give an empty string.
    return lngIndex >= 1 && lngIndex <= Keys().size() ? Keys().at(lngIndex - 1) : QString();
}

QIcon clsImageList::Image(const QString &key) const
{
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    QIcon icon;
    // indexOf returns -1 for an unknown key, so the sum is 0 and the default case returns before
    // anything is cached.
    switch (Keys().indexOf(key) + 1) {
    case 1: icon = myFolder(false); break;
    case 2: icon = myFolder(true); break;
    case 3: icon = mySquare(QColor(0, 0, 255)); break;
    case 4: icon = mySquare(QColor(255, 0, 0)); break;
    case 5: icon = mySquare(QColor(255, 255, 0)); break;
    case 6: icon = mySquare(QColor(128, 0, 128)); break;
    case 7: icon = myGraph(); break;
    case 8: icon = myAlarm(); break;
    case 9: icon = myBadStatus(); break;
    default: return QIcon();
    }
    m_cache.insert(key, icon);
    return icon;
}
