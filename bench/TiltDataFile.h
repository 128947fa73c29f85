#pragma once

// A data file of a tilt meter for the grid benchmarks: one row every 10
// minutes from 2023/01/01 00:00 with three stored values a point, each
// ((r * 31 + c * 7) % 2000 + shift) hundredths for row r and column c.

#include "core/modDateText.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

// Writes the file; gives its size in bytes.
inline qint64 gWriteTiltDataFile(const QString &path, int rows, int points, int shift)
{
    QByteArray text;
    text.reserve(qsizetype(rows) * points * 3 * 7);
    QDateTime t = *gMakeDateTime(2023, 1, 1);
    for (int r = 0; r < rows; ++r, t = t.addSecs(600)) {
        text += gDateTimeToText(t).toLatin1();
        for (int c = 1; c <= points * 3; ++c) {
            text += ',';
            text += QByteArray::number(((r * 31 + c * 7) % 2000 + shift) * 0.01, 'f', 2);
        }
        text += "\r\n";
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return text.size();
}
