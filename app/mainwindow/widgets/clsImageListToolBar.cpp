/*
 * Draws the 24 x 24 toolbar pictures from simple shapes when they are first asked for. Image
 * checks the key against Keys(), lets myDraw paint it and keeps the icon in the cache, so each key
 * is drawn at most once per object. myDraw sets up the pixmap and the painter and picks the shapes
 * by key; the helpers paint on that same painter and leave their pen and brush set, so whatever is
 * drawn after them has to set its own.
 */
#include "mainwindow/widgets/clsImageListToolBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 24;

// A page with folded corner and a few text lines.
void myPage(QPainter &g, const QColor &lines)
{
    g.setPen(QColor(90, 90, 90));
    g.setBrush(Qt::white);
    g.drawPolygon(QPolygon({QPoint(4, 2), QPoint(15, 2), QPoint(19, 6), QPoint(19, 21), QPoint(4, 21)}));
    g.setPen(lines);
    // Gives four lines, at y = 7, 10, 13 and 16.
    for (int y = 7; y <= 17; y += 3)
        g.drawLine(7, y, 16, y);
}

// An arrow from (x1, y) to (x2, y) with its head at x2.
void myArrow(QPainter &g, int x1, int x2, int y, const QColor &c)
{
    g.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(x1, y, x2, y);
    // The barbs run back from the head towards the tail: for 9 to 22 they end at x = 17, for 22 to
    // 9 at x = 14.
    const int d = x2 > x1 ? -5 : 5;
    g.drawLine(x2, y, x2 + d, y - 4);
    g.drawLine(x2, y, x2 + d, y + 4);
}

// One or two filled triangles pointing left (back) or right (forward).
void myTriangles(QPainter &g, bool forward, int count)
{
    g.setPen(QColor(0, 60, 120));
    g.setBrush(QColor(40, 120, 210));
    // A single triangle spans x = 7 to 17, centred on 12; two narrower ones span 3 to 11 and 12 to
    // 20, since the loop steps by the width plus one.
    const int w = count == 1 ? 10 : 8;
    int x = count == 1 ? 7 : 3;
    for (int i = 0; i < count; ++i, x += w + 1) {
        if (forward)
            g.drawPolygon(QPolygon({QPoint(x, 5), QPoint(x + w, 12), QPoint(x, 19)}));
        else
            g.drawPolygon(QPolygon({QPoint(x + w, 5), QPoint(x, 12), QPoint(x + w, 19)}));
    }
}

// A double-headed arrow across the picture, with the two bounds.
void myFit(QPainter &g, bool vertical)
{
    g.setPen(QPen(QColor(120, 120, 120), 1));
    if (vertical) {
        g.drawLine(3, 2, 20, 2);
        g.drawLine(3, 21, 20, 21);
    } else {
        g.drawLine(2, 3, 2, 20);
        g.drawLine(21, 3, 21, 20);
    }
    // The arrow runs from 5 to 18 between bounds at 2 and 21, which keeps a gap of three at both
    // ends.
    g.setPen(QPen(QColor(0, 130, 60), 2, Qt::SolidLine, Qt::RoundCap));
    if (vertical) {
        g.drawLine(12, 5, 12, 18);
        g.drawPolyline(QPolygon({QPoint(8, 9), QPoint(12, 5), QPoint(16, 9)}));
        g.drawPolyline(QPolygon({QPoint(8, 14), QPoint(12, 18), QPoint(16, 14)}));
    } else {
        g.drawLine(5, 12, 18, 12);
        g.drawPolyline(QPolygon({QPoint(9, 8), QPoint(5, 12), QPoint(9, 16)}));
        g.drawPolyline(QPolygon({QPoint(14, 8), QPoint(18, 12), QPoint(14, 16)}));
    }
}

// Builds the gear as one path, eight tooth rectangles around a disc of radius r, and then paints a
// white hub over it. With r = 7 a tooth reaches from 4.55 to 8.75 from the centre, so it overlaps
// the disc and stands out 1.75 beyond it.
void myGear(QPainter &g, const QPointF &c, double r)
{
    g.setPen(QColor(60, 60, 60));
    g.setBrush(QColor(170, 170, 170));
    QPainterPath p;
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        // Translating before rotating turns the tooth about the gear's centre and not about the
        // picture's corner.
        t.translate(c.x(), c.y());
        t.rotate(i * 45);
        // mapRect returns an upright bounding box, so at the odd multiples of 45 degrees the tooth
        // becomes a square: 3.5 x 4.2 turns into about 5.4 x 5.4 for r = 7.
        p.addRect(t.mapRect(QRectF(-r * 0.25, -r * 1.25, r * 0.5, r * 0.6)));
    }
    p.addEllipse(c, r, r);
    // The teeth reach into the disc; simplified() resolves the crossing edges before the outline
    // is drawn.
    g.drawPath(p.simplified());
    g.setBrush(Qt::white);
    g.drawEllipse(c, r * 0.4, r * 0.4);
}

// Paints the picture of one key on a transparent pixmap, or returns a null icon when no branch
// knows the key. A new picture needs a branch here and an entry in Keys(), because Image does not
// call this for a key missing from that list.
QIcon myDraw(const QString &key)
{
    QPixmap px(kSize, kSize);
    px.fill(Qt::transparent);
    QPainter g(&px);
    g.setRenderHint(QPainter::Antialiasing);
    if (key == QLatin1String("IMG_LOG")) {
        myPage(g, QColor(60, 60, 160));
    } else if (key == QLatin1String("IMG_IMPORT")) {
        myPage(g, QColor(180, 180, 180));
        // Drawn after the page so that it lies on top: it comes in from the right across the
        // page's edge at x = 19, while the export arrow goes out over it.
        myArrow(g, 22, 9, 12, QColor(0, 140, 0));
    } else if (key == QLatin1String("IMG_EXPORT")) {
        myPage(g, QColor(180, 180, 180));
        myArrow(g, 9, 22, 12, QColor(200, 90, 0));
    } else if (key == QLatin1String("IMG_PROPERTY")) {
        g.setPen(QColor(90, 90, 90));
        g.setBrush(QColor(250, 250, 240));
        g.drawRect(3, 3, 17, 17);
        g.setBrush(QColor(40, 120, 210));
        g.drawRect(3, 3, 17, 4);
        g.setPen(QColor(90, 90, 90));
        for (int y = 10; y <= 17; y += 3) {
            g.drawRect(6, y - 1, 2, 2);
            g.drawLine(10, y, 17, y);
        }
    } else if (key == QLatin1String("IMG_EDIT1") || key == QLatin1String("IMG_EDIT2")) {
        // Both states share one drawing; only the paper's fill and the pencil's colour differ.
        const bool on = key == QLatin1String("IMG_EDIT2");
        g.setPen(QColor(90, 90, 90));
        g.setBrush(on ? QColor(255, 240, 200) : Qt::white);
        g.drawRect(2, 4, 16, 16);
        g.setPen(QPen(on ? QColor(200, 40, 40) : QColor(200, 150, 0), 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(9, 16, 20, 5);
        g.setPen(QPen(QColor(60, 60, 60), 1));
        g.drawLine(7, 18, 9, 16);
    } else if (key == QLatin1String("IMG_AUTO_ON") || key == QLatin1String("IMG_AUTO_OFF")) {
        const bool on = key == QLatin1String("IMG_AUTO_ON");
        const QColor c = on ? QColor(220, 40, 40) : QColor(40, 90, 200);
        g.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock:
        // from 30 over 280 degrees ends at 310, leaving an 80 degree gap at the right.
        g.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 280 * 16);
        g.setBrush(c);
        g.setPen(Qt::NoPen);
        g.drawPolygon(QPolygon({QPoint(17, 2), QPoint(22, 9), QPoint(14, 9)}));
        // The centre dot marks the on state, in the brush and without the outline set for the
        // arrow head.
        if (on)
            g.drawEllipse(QPointF(12, 12), 3, 3);
    } else if (key == QLatin1String("IMG_AUTO_OPTION")) {
        myGear(g, QPointF(12, 12), 7);
    } else if (key == QLatin1String("IMG_LIST")) {
        g.setPen(QColor(90, 90, 90));
        g.setBrush(Qt::white);
        g.drawRect(2, 3, 19, 17);
        for (int y = 7; y <= 17; y += 4) {
            g.setBrush(QColor(40, 120, 210));
            g.drawRect(4, y - 1, 3, 3);
            g.drawLine(9, y, 19, y);
        }
    } else if (key == QLatin1String("IMG_GRAPH")) {
        g.setPen(QPen(Qt::black, 1));
        g.drawLine(3, 2, 3, 21);
        g.drawLine(3, 21, 22, 21);
        g.setPen(QPen(QColor(220, 0, 0), 2));
        g.drawPolyline(QPolygon({QPoint(4, 17), QPoint(9, 9), QPoint(14, 13), QPoint(21, 4)}));
        g.setPen(QPen(QColor(0, 0, 200), 2));
        g.drawPolyline(QPolygon({QPoint(4, 19), QPoint(10, 15), QPoint(15, 17), QPoint(21, 11)}));
    } else if (key == QLatin1String("IMG_XBB")) {
        myTriangles(g, false, 2);
    } else if (key == QLatin1String("IMG_XB")) {
        myTriangles(g, false, 1);
    } else if (key == QLatin1String("IMG_XF")) {
        myTriangles(g, true, 1);
    } else if (key == QLatin1String("IMG_XFF")) {
        myTriangles(g, true, 2);
    } else if (key == QLatin1String("IMG_FITY")) {
        myFit(g, true);
    } else if (key == QLatin1String("IMG_FITX")) {
        myFit(g, false);
    } else {
        return QIcon();
    }
    // Painting ends before the icon takes the pixmap, so that it is no longer a painter's target.
    g.end();
    return QIcon(px);
}

} // namespace

const QStringList &clsImageListToolBar::Keys()
{
    static const QStringList keys = {
        QStringLiteral("IMG_LOG"),         QStringLiteral("IMG_IMPORT"),   QStringLiteral("IMG_EXPORT"),
        QStringLiteral("IMG_PROPERTY"),    QStringLiteral("IMG_EDIT1"),    QStringLiteral("IMG_EDIT2"),
        QStringLiteral("IMG_AUTO_ON"),     QStringLiteral("IMG_AUTO_OFF"), QStringLiteral("IMG_AUTO_OPTION"),
        QStringLiteral("IMG_LIST"),        QStringLiteral("IMG_GRAPH"),    QStringLiteral("IMG_XBB"),
        QStringLiteral("IMG_XB"),          QStringLiteral("IMG_XF"),       QStringLiteral("IMG_XFF"),
        QStringLiteral("IMG_FITY"),        QStringLiteral("IMG_FITX"),
    };
    return keys;
}

QIcon clsImageListToolBar::Image(const QString &key) const
{
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    // The null icon of an unknown key is cached too, so asking again is answered from the cache.
    const QIcon icon = Keys().contains(key) ? myDraw(key) : QIcon();
    m_cache.insert(key, icon);
    return icon;
}
