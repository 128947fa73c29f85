#pragma once

// The field encodings of a ZEL file, in CP932 bytes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The text left-justified in `width` bytes: cut by whole characters from the
// end, filled with blanks (a cut double-byte character leaves one blank).
QByteArray gZelText(const QString &text, int width);
// The number right-justified in `width` characters; a longer one keeps its
// last `width` characters.
QByteArray gZelCount(qint64 value, int width);
// A real in eight characters: "000000000.#######" cut to its last eight
// (a negative value "-" and the last seven of its magnitude), 0 as
// "00000000". When that cut would drop a non-zero integer digit or the
// point, as few decimals fewer are written as keep them (1.23456789 gives
// "1.234568"); a value whose integer digits do not fit keeps the cut.
QByteArray gZelReal8(double value);
// The low 16 bits as four upper-case hexadecimal digits.
QByteArray gZelHex4(qint64 value);
// Year modulo 100, month, day, hour and minute, two hexadecimal digits
// each; "8080808080" for a text that is no date-time.
QByteArray gZelDate10(const QDateTime &value);
QByteArray gZelDate10(const QString &text);
