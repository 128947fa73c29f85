#pragma once

// A millisecond stopwatch on a 31-bit millisecond counter, so that a span
// is still right when the counter wraps (spans below about 24.8 days).

#include <QtGlobal>

#include <functional>

class clsTimer
{
public:
    // The clock gives a millisecond count; only its low 31 bits are used.
    using Clock = std::function<qint64()>;

    clsTimer();
    // A stopwatch on another clock (tests drive the counter by hand).
    explicit clsTimer(Clock clock);

    // Takes the counter's current value as the start time.
    void StartTimer();
    // Milliseconds since the start time, modulo 2^31.
    qint32 GetTimer() const;

    // The start time (0 in a new object).
    qint32 StartTime() const { return m_start; }

private:
    qint32 myNow() const;

    Clock m_clock;
    qint32 m_start = 0;
};
