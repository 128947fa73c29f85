/*
 * Makes IDs from a prefix and a four-digit clock number, trying the numbers in turn until the
 * caller's test finds one free.
 */
#include "model/modNewId.h"

#include "core/modNumberText.h"

#include <QTime>


namespace {
std::function<qint32()> &clockOverride()
{
    static std::function<qint32()> f;
    return f;
}
}

qint32 gNewIdStartNumber()
{
    // The double modulo lifts negative clock values into range: -1 gives 9999.
    if (clockOverride())
        return ((clockOverride()() % 10000) + 10000) % 10000;
    return gNewIdStartNumberAt(QTime::currentTime());
}

qint32 gNewIdStartNumberAt(const QTime &time)
{
    // 12345678 ms give 1234567.8, rounded to 1234568, and so the number 4568.
    const double hundredths = time.msecsSinceStartOfDay() / 10.0;
    const qint64 n = static_cast<qint64>(gRoundHalfEven(hundredths));
    return static_cast<qint32>(n % 10000);
}

QString gMakeNewId(const QString &prefix, qint32 start,
                   const std::function<bool(const QString &)> &isTaken)
{
    qint32 n = ((start % 10000) + 10000) % 10000;
    // 10000 steps try each number once.
    for (int tries = 0; tries < 10000; ++tries) {
        const QString candidate = prefix + gFormatZeroPadded(n, 4);
        if (!isTaken(candidate))
            return candidate;
        n = (n + 1) % 10000;
    }
    return QString();
}

void gSetNewIdClock(std::function<qint32()> clock)
{
    clockOverride() = std::move(clock);
}
