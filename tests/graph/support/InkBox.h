#pragma once

// The smallest pixel rectangle that holds every pixel of a picture (or of
// a part of it) that differs from the background colour: where a drawing
// put its ink.

#include <QImage>
#include <QRect>

inline QRect gInkBox(const QImage &image, QRgb background = qRgb(255, 255, 255), QRect within = QRect())
{
    if (within.isNull())
        within = image.rect();
    int left = within.right() + 1, top = within.bottom() + 1, right = within.left() - 1, bottom = within.top() - 1;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x) {
            if ((line[x] & 0xFFFFFF) == (background & 0xFFFFFF))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left)
        return QRect();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}
