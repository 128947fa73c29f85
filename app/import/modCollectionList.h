#pragma once

// Rules that the logger lists of all four collection programs share.

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modIniValue.h"

#include <QString>
#include <QStringView>

// The lists number their entries with 16-bit positions, so a list holds at
// most 32767 of them. A count beyond that fails the list's load, and so does
// adding one entry more: no file can make a load run on for hours.
constexpr qint32 kMaxCollectionListCount = 32767;

inline void gCheckCollectionListCount(qint32 count)
{
    if (count > kMaxCollectionListCount)
        throw KvError(KvMsg::Overflow());
}

// The "ListCount" text of a list file (clsNumberedList::ReadCount, default
// "0") as a count; throws KvError when it does not convert or passes the
// limit.
inline qint32 gCollectionListCount(QStringView text)
{
    const qint32 count = gIniTextToLong(text);
    gCheckCollectionListCount(count);
    return count;
}

// Two entries of one number (one serial number) conflict when they have the
// same letter or either letter is "": a one-block logger and a block of a
// two-block logger never share one, and each letter occurs once.
inline bool gIsLoggerLetterConflict(const QString &a, const QString &b)
{
    return a == b || a.isEmpty() || b.isEmpty();
}

// A listed logger matches a link when its serial number and letter equal
// the link's exactly (case-sensitive, no trimming, never as numbers) and
// its serial number is not empty.
inline bool gIsLoggerMatch(const QString &listedSerial, const QString &listedIsAB,
                           const QString &serial, const QString &isAB)
{
    return !listedSerial.isEmpty() && listedSerial == serial && listedIsAB == isAB;
}
