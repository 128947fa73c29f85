#include "core/clsTimer.h"

#include <QElapsedTimer>

namespace {

constexpr qint64 kMask31 = 0x7FFFFFFF;

// Milliseconds of the monotonic clock; the start point is of no concern,
// only differences are used.
qint64 mySystemMilliseconds()
{
    QElapsedTimer t;
    t.start();
    return t.msecsSinceReference();
}

} // namespace

clsTimer::clsTimer() : m_clock(&mySystemMilliseconds) {}

clsTimer::clsTimer(Clock clock) : m_clock(clock ? std::move(clock) : Clock(&mySystemMilliseconds)) {}

qint32 clsTimer::myNow() const
{
    return static_cast<qint32>(m_clock() & kMask31);
}

void clsTimer::StartTimer()
{
    m_start = myNow();
}

qint32 clsTimer::GetTimer() const
{
    const qint32 now = myNow();
    if (now >= m_start)
        return now - m_start;
    // The 31-bit counter wrapped since the start.
    return static_cast<qint32>((kMask31 - m_start) + now + 1);
}
