/*
 * Checks that the time from StartTimer to GetTimer is the counter difference modulo 2^31, first on
 * a counter the test sets by hand, then on the real clock.
 */
#include "core/clsTimer.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

struct TimerCase
{
    qint64 start;
    qint64 now;
    qint32 expected;
};

class clsTimerSpan : public ::testing::TestWithParam<TimerCase> {};

TEST_P(clsTimerSpan, MeasuresModulo31Bits)
{
    const TimerCase c = GetParam();
    qint64 counter = c.start;
    // The lambda holds a reference, so changing counter after StartTimer moves the clock that
    // GetTimer reads.
    clsTimer timer([&counter] { return counter; });
    timer.StartTimer();
    counter = c.now;
    EXPECT_EQ(timer.GetTimer(), c.expected);
}

// In the last case the low 31 bits go from 2147483647 to 3, and 3 - 2147483647 + 2147483648 gives
// 4.
INSTANTIATE_TEST_SUITE_P(
    Spans, clsTimerSpan,
    ::testing::Values(TimerCase{1000, 1500, 500},
                      TimerCase{1000, 1000, 0},
                      // a start 8 ms below the top of the 31-bit range, read at 2
                      TimerCase{2147483648LL - 8, 2, 10},
                      TimerCase{2147483647, 0, 1},
                      // only the low 31 bits of the counter count
                      TimerCase{0x80000000LL + 5, 0x80000000LL + 25, 20},
                      TimerCase{0xFFFFFFFFLL, 0x100000003LL, 4}));

TEST(clsTimer, NewObjectStartsAtZeroAndRealClockAdvances)
{
    clsTimer timer;
    EXPECT_EQ(timer.StartTime(), 0);
    timer.StartTimer();
    QThread::msleep(30);
    const qint32 elapsed = timer.GetTimer();
    EXPECT_GE(elapsed, 30);
    // The wide upper bound leaves room for a loaded machine to oversleep.
    EXPECT_LT(elapsed, 2000);
}

} // namespace
