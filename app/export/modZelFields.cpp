/*
 * Builds the fixed-width fields of a ZEL file from texts, counts, reals and date-times. The
 * functions share no state, so a record is made by joining their results.
 */
#include "export/modZelFields.h"

#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"

#include <cmath>

QByteArray gZelText(const QString &text, int width)
{
    // The cut comes before the padding and measures CP932 bytes, so the fill below counts bytes
    // too, not characters.
    QByteArray out = gToCp932(gCp932Left(text, width));
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), ' '));
    return out;
}

QByteArray gZelCount(qint64 value, int width)
{
    QByteArray n = QByteArray::number(value);
    if (n.size() > width)
        return n.right(width);
    return QByteArray(width - n.size(), ' ') + n;
}

namespace {

// The magnitude with `decimals` decimals (trailing zeros and a trailing
// point dropped), its integer part padded to nine digits.
QByteArray paddedMagnitude(double magnitude, int decimals)
{
    QByteArray s = gFormatFixed(magnitude, decimals).toLatin1();
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    const qsizetype point = s.indexOf('.');
    const qsizetype intDigits = point < 0 ? s.size() : point;
    // With nine integer digits the text is never shorter than the cut: 12.5 gives "000000012.5",
    // then "000012.5".
    if (intDigits < 9)
        s.prepend(QByteArray(9 - intDigits, '0'));
    return s;
}

// True when cutting the text to its last `keep` characters drops nothing
// but zeros.
bool cutDropsOnlyZeros(const QByteArray &s, qsizetype keep)
{
    if (s.size() <= keep)
        return true;
    const QByteArray dropped = s.left(s.size() - keep);
    for (char c : dropped)
        if (c != '0')
            return false;
    return true;
}

} // namespace

QByteArray gZelReal8(double value)
{
    if (value == 0 || !std::isfinite(value))
        return "00000000";
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    const qsizetype keep = negative ? 7 : 8;
    QByteArray s = paddedMagnitude(magnitude, 7);
    if (!cutDropsOnlyZeros(s, keep)) {
        // Decimals are given up one by one: 1234.5678 would lose its 1, while three decimals give
        // "000001234.568" and so "1234.568". If even none are too long, s stays as it was.
        for (int d = 6; d >= 0; --d) {
            const QByteArray shorter = paddedMagnitude(magnitude, d);
            if (cutDropsOnlyZeros(shorter, keep)) {
                s = shorter;
                break;
            }
        }
    }
    const QByteArray field = s.right(keep);
    return negative ? "-" + field : field;
}

QByteArray gZelHex4(qint64 value)
{
    // The mask gives a negative count its two's complement form: -1 becomes "FFFF".
    return QByteArray::number(quint16(value & 0xFFFF), 16).toUpper().rightJustified(4, '0');
}

QByteArray gZelDate10(const QDateTime &value)
{
    if (!value.isValid())
        return "8080808080";
    const QDate d = value.date();
    const QTime t = value.time();
    QByteArray out;
    // 2024/03/15 10:30 gives "18030F0A1E".
    for (int part : {d.year() % 100, d.month(), d.day(), t.hour(), t.minute()})
        out += QByteArray::number(part, 16).toUpper().rightJustified(2, '0');
    return out;
}

QByteArray gZelDate10(const QString &text)
{
    // A text that does not convert is passed on as an invalid QDateTime, which the other overload
    // turns into the marker.
    const auto when = gTextToDateTime(text);
    return gZelDate10(when ? *when : QDateTime());
}
