#pragma once

// Values of a settings file converted the way the sensors and the objects
// they own read them. A text that does not convert throws KvError, which
// the caller's load traps and logs: "型が一致しません。" for a text that is no
// number (or date), "オーバーフローしました。" for a number beyond its range.
// Whole numbers are rounded half to even; an empty text is no number.

#include "core/KvError.h"
#include "core/modConvert.h"

#include <QDateTime>
#include <QString>

[[noreturn]] inline void gThrowIniValue(const QString &text)
{
    throw KvError(gIsNumeric(text) ? KvMsg::Overflow()
                                   : KvMsg::TypeMismatch());
}

// A flag: any non-zero number is True; "True" and "False" (any case) are
// read as such.
inline bool gIniTextToFlag(const QString &text)
{
    if (const auto v = gTextToDouble(text))
        return *v != 0;
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw KvError(KvMsg::TypeMismatch());
}

// A 32-bit whole number.
inline qint32 gIniTextToLong(const QString &text)
{
    const auto v = gTextToLong(text);
    if (!v)
        gThrowIniValue(text);
    return *v;
}

// A 16-bit whole number.
inline qint16 gIniTextToInt(const QString &text)
{
    const auto v = gTextToInt(text);
    if (!v)
        gThrowIniValue(text);
    return *v;
}

inline double gIniTextToDouble(const QString &text)
{
    const auto v = gTextToDouble(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}

inline QDateTime gIniTextToDateTime(const QString &text)
{
    const auto v = gTextToDateTime(text);
    if (!v)
        throw KvError(KvMsg::TypeMismatch());
    return *v;
}
