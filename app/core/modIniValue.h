#pragma once

// Values of a settings file converted the way the sensors and the objects
// they own read them. A text that does not convert throws KvError, which
// the caller's load traps and logs: "型が一致しません。" for a text that is no
// number (or date), "オーバーフローしました。" for a number beyond its range.
// Whole numbers are rounded half to even; an empty text is no number.

#include "core/KvError.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

[[noreturn]] inline void gThrowIniValue(QStringView text)
{
    throw KvError(gIsNumeric(text) ? KvMsg::Overflow()
                                   : KvMsg::TypeMismatch());
}

// A flag: any non-zero number is True; "True" and "False" (any case) are
// read as such.
inline bool gIniTextToFlag(QStringView text)
{
    if (const auto v = gTextToDouble(text))
        return *v != 0;
    const QStringView t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw KvError(KvMsg::TypeMismatch());
}

// A 32-bit whole number.
inline qint32 gIniTextToLong(QStringView text)
{
    const auto v = gTextToLong(text);
    if (!v)
        gThrowIniValue(text);
    return *v;
}

// A count read from a file (points, decimals, list entries): a whole number
// from lowest to highest, so that no file can make a load run for ever or
// ask for more memory than there is; any other value throws KvError
// ("インデックスが有効範囲にありません。" for a number out of that range).
inline qint32 gIniTextToCount(QStringView text, qint32 lowest, qint32 highest)
{
    const auto v = gTextToLong(text);
    if (!v)
        gThrowIniValue(text);
    if (*v < lowest || *v > highest)
        throw KvError(KvMsg::IndexOutOfRange());
    return *v;
}

// A 16-bit whole number.
inline qint16 gIniTextToInt(QStringView text)
{
    const auto v = gTextToInt(text);
    if (!v)
        gThrowIniValue(text);
    return *v;
}

inline double gIniTextToDouble(QStringView text)
{
    const auto v = gTextToDouble(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

inline QDateTime gIniTextToDateTime(QStringView text)
{
    const auto v = gTextToDateTime(text.toString());
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}
