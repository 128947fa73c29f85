#pragma once

// Clock-based IDs of the registers: a prefix followed by four digits taken
// from the time of day in hundredths of a second, stepped on by one (9999
// wraps to 0000) until the register has no item of that ID.

#include <QString>
#include <QTime>

#include <functional>

// The start number: hundredths of a second since midnight, modulo 10000.
qint32 gNewIdStartNumber();
// The same number for a given time of day (clocks of their own, as the
// graph list's).
qint32 gNewIdStartNumberAt(const QTime &time);

// The first free candidate from `start` on, or "" when all 10000 numbers of
// the prefix are taken. `isTaken` tells whether a candidate may not be used.
QString gMakeNewId(const QString &prefix, qint32 start,
                   const std::function<bool(const QString &)> &isTaken);

// Replaces the clock of gNewIdStartNumber (tests); an empty function brings
// the system clock back.
void gSetNewIdClock(std::function<qint32()> clock);
