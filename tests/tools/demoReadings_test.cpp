// The demo's readings taken in through every sensor type's own raw
// conversion: a week of hourly history, then a live feed a minute apart.

#include "demoReadings.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

#include <algorithm>
#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int kFeedMinutes = 40;

struct Series
{
    std::vector<double> history, feed;   // point 1, data type 1
    std::vector<qint32> levels;          // its alert level after each fed row
    double upper1 = 0, upper2 = 0, lower1 = 0, lower2 = 0;
    QString unit;
};

// The value of point 1, data type 1, as the alarm check sees it (an
// elevation where the sensor shows them), of every row of the buffer from
// row `from` on, times `sign`; a cell that is no number fails the test.
std::vector<double> values(const clsSensor &s, const clsCsvLines &buf, qint32 from, double sign)
{
    std::vector<double> out;
    clsCsvLine row;
    for (qint32 i = from; i <= buf.Count(); ++i) {
        row.setLine(buf.RowText(i));
        s.CalcValue(row);
        const QString cell = row.Item(s.Col(1, 1));
        const std::optional<double> v = gTextToDouble(cell);
        EXPECT_TRUE(v.has_value()) << s.SensorTypeName().toStdString() << " row " << i << ": "
                                   << cell.toStdString();
        out.push_back(sign * v.value_or(0));
    }
    return out;
}

class DemoReadings : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        gRegisterAllSensorTypes();
        const QDateTime last = *gMakeDateTime(2026, 12, 16, 13, 0);
        const QDateTime feedStart = last.addSecs(20 * 60);
        for (const SensorTypeInfo &type : gSensorTypes()) {
            std::unique_ptr<clsSensor> s = gCreateSensor(type.Type);
            if (!s)
                continue;
            gDemoSetUpSensor(*s);
            EXPECT_TRUE(gDemoSetAlarmLimits(*s)) << type.Type;
            const qint32 channels = s->Parts() ? qMax(1, s->Parts()->Count()) : 1;
            clsCsvLines buf;
            clsCsvLine row;
            for (QDateTime t = last.addDays(-7); t <= last; t = t.addSecs(3600)) {
                row.setLine(gDemoLoggerRow(type.Type, channels, t, 60));
                s->AddByNama(buf, row, nullptr);
            }
            Series &out = series[type.Type];
            // Values read as depths have their alarm senses turned round:
            // compared here with the sign turned, their limits read as
            // everybody else's.
            const SensorTypeInfo *info = gSensorTypeInfo(type.Type);
            const double k = info && info->LimitsAsAltitude && !s->IsUseAltitude() ? -1 : 1;
            out.history = values(*s, buf, 1, k);
            const qint32 fed = buf.Count() + 1;
            // The feed goes through the alarm check, as the import's does.
            const clsAlarmValue *v = s->AlarmValues()->Item(1);
            clsAlarm alarm;
            alarm.setIsUseAlarm(true);
            alarm.setAlarmMode(1);
            alarm.AlarmLevels().Clear();
            for (int i = 0; i < 3; ++i)
                alarm.AlarmLevels().Add();
            for (int m = 0; m < kFeedMinutes; ++m) {
                row.setLine(gDemoLoggerRow(type.Type, channels, feedStart.addSecs(60 * m), 1, feedStart));
                s->AddByNama(buf, row, &alarm);
                out.levels.push_back(v->Level());
            }
            out.feed = values(*s, buf, fed, k);
            out.upper1 = k * v->Upper(1);
            out.upper2 = k * v->Upper(2);
            out.lower1 = k * v->Lower(1);
            out.lower2 = k * v->Lower(2);
            out.unit = s->Unit(1);
        }
    }
    static void TearDownTestSuite() { series.clear(); }

    static std::map<qint32, Series> series;
};

std::map<qint32, Series> DemoReadings::series;

// The first minute of the feed whose value is above the limit; -1: none.
int firstAbove(const std::vector<double> &feed, double limit)
{
    for (size_t m = 0; m < feed.size(); ++m)
        if (feed[m] > limit)
            return int(m);
    return -1;
}

TEST_F(DemoReadings, EveryTypeReadsInItsOwnRangeAndTheFeedGoesOnInsideItsLimits)
{
    ASSERT_EQ(series.size(), 12u);
    for (const auto &[type, s] : series) {
        SCOPED_TRACE(type);
        ASSERT_EQ(s.history.size(), 7u * 24 + 1);
        ASSERT_EQ(s.feed.size(), size_t(kFeedMinutes));
        // The rain has upper limits only.
        const bool rain = type == 5;
        const double lower1 = rain ? -1 : s.lower1;
        if (!rain) {
            EXPECT_LT(s.lower2, s.lower1);
        } else {
            EXPECT_EQ(s.lower1, clsAlarmValue::NoLimit);
        }
        EXPECT_LT(lower1, s.upper1);
        EXPECT_LT(s.upper1, s.upper2);
        const auto [lo, hi] = std::minmax_element(s.history.begin(), s.history.end());
        EXPECT_GT(*lo, lower1);
        EXPECT_LT(*hi, s.upper1);
        if (!rain) {   // the rain may hold off for a week
            EXPECT_LT(*lo, *hi) << "the history does not move";
        }
        // The feed goes on in the history's range; the rising sensors do
        // until their rise begins.
        const int rise = gDemoRiseStartMinute(type);
        const size_t calm = rise > 0 ? size_t(rise) : s.feed.size();
        const double span = *hi - *lo;
        for (size_t m = 0; m < calm; ++m) {
            EXPECT_EQ(s.levels[m], 1) << m;
            EXPECT_GT(s.feed[m], lower1) << m;
            EXPECT_LT(s.feed[m], s.upper1) << m;
            EXPECT_GE(s.feed[m], *lo - 0.25 * span) << m;
            EXPECT_LE(s.feed[m], *hi + 0.25 * span) << m;
        }
    }
    // Real flows over the weir, in litres a second.
    EXPECT_EQ(series[8].unit, QStringLiteral("L/sec"));
    EXPECT_GT(*std::min_element(series[8].history.begin(), series[8].history.end()), 0.1);
}

TEST_F(DemoReadings, TwoSensorsCrossTheirLimitsOneAfterTheOtherAndFallBack)
{
    std::vector<qint32> rising;
    for (const auto &[type, s] : series)
        if (gDemoRiseStartMinute(type) > 0)
            rising.push_back(type);
    ASSERT_EQ(rising, (std::vector<qint32>{4, 9}));

    const Series &ext = series[4];
    const Series &level = series[9];
    const int extAt = firstAbove(ext.feed, ext.upper1);
    const int levelAt = firstAbove(level.feed, level.upper1);
    EXPECT_GE(extAt, 3);
    EXPECT_LT(extAt, levelAt);
    EXPECT_LT(levelAt, 15);
    EXPECT_EQ(firstAbove(ext.feed, ext.upper2), -1);
    EXPECT_GT(firstAbove(level.feed, level.upper2), levelAt);
    // The alarm check sees the same: the extensometer reaches level 2, the
    // water level 2 and then 3, and every other sensor stays at level 1.
    for (const auto &[type, s] : series) {
        SCOPED_TRACE(type);
        const qint32 top = *std::max_element(s.levels.begin(), s.levels.end());
        EXPECT_EQ(top, type == 4 ? 2 : type == 9 ? 3 : 1);
    }
    EXPECT_EQ(ext.levels[size_t(extAt)], 2);
    EXPECT_EQ(level.levels[size_t(levelAt)], 2);
    // Both are back inside by the end of the feed.
    EXPECT_LT(ext.feed.back(), ext.upper1);
    EXPECT_LT(level.feed.back(), level.upper1);
}

TEST(DemoRain, AnHourOfTipsIsTheSumOfItsMinutes)
{
    const QDateTime start = *gMakeDateTime(2026, 11, 1);
    int total = 0;
    for (int h = 1; h <= 30 * 24; ++h) {
        const QDateTime end = start.addSecs(3600LL * h);
        clsCsvLine hour;
        hour.setLine(gDemoLoggerRow(5, 1, end, 60));
        int minutes = 0;
        for (int m = 59; m >= 0; --m) {
            clsCsvLine one;
            one.setLine(gDemoLoggerRow(5, 1, end.addSecs(-60 * m), 1));
            minutes += one.Item(1).toInt();
        }
        ASSERT_EQ(hour.Item(1).toInt(), minutes) << h;
        total += minutes;
    }
    EXPECT_GT(total, 0) << "a month without rain";
}

} // namespace
