/*
 * Decides whether a date-time passes a range filter and a thinning interval, and words the
 * interval setting for display. The setters keep a whole-minute number beside each date, so the
 * checks are integer arithmetic and ignore seconds. The interval also fixes the mode by which
 * CheckInterval picks its base, while the text methods test the same limits on the interval
 * itself.
 */
#include "model/clsExtractData.h"

#include "core/KvError.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"

namespace {

[[noreturn]] void myThrowType()
{
    throw KvError(KvMsg::TypeMismatch());
}

// Rounds down where C++ division cuts toward zero: -1 / 1440 gives 0 there but -1 here, so a
// negative minute number still falls into its own day.
qint64 myFloorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The minute number of a value from its calendar parts (seconds ignored,
// no time-zone shift whatever the value's zone setting): a difference of two
// of them is the difference in whole minutes after cutting both to the
// minute.
qint64 myMinuteOf(const QDateTime &v)
{
    if (!v.isValid())
        myThrowType();
    const QTime t = v.time();
    return v.date().toJulianDay() * 1440 + t.hour() * 60 + t.minute();
}

qint64 myDayMinuteOf(const QDateTime &v)
{
    return myFloorDiv(myMinuteOf(v), 1440) * 1440;
}

QDateTime myMakeDate(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC);
}

// Interval / divisor in the shortest decimal form (2, 1.5).
QString myRatio(qint16 interval, int divisor)
{
    return gDoubleToText(double(interval) / divisor);
}

} // namespace

clsExtractData::clsExtractData()
{
    // Going through the setters fills the minute numbers as well as the dates.
    setRangeStart(gZeroDate());
    setRangeEnd(gZeroDate());
    setBaseTime(myMakeDate(1900, 1, 1));
    setBaseDateTime(myMakeDate(2000, 1, 1));
}

void clsExtractData::setRangeStart(const QDateTime &v)
{
    // Computed first because it throws on an invalid value; the old date and its minute number
    // then stay paired.
    m_rangeStartMin = myMinuteOf(v);
    m_rangeStart = v;
}

void clsExtractData::setRangeEnd(const QDateTime &v)
{
    m_rangeEndMin = myMinuteOf(v);
    m_rangeEnd = v;
}

void clsExtractData::setInterval(qint16 v)
{
    m_interval = v;
    // 60 is still 'M', 61 and 1440 are 'H', 1441 is 'D'. Zero and negative values also land in
    // 'D', but CheckInterval returns before it looks at the mode.
    if (v >= 1 && v <= 60)
        m_intervalMode = 'M';
    else if (v >= 61 && v <= 1440)
        m_intervalMode = 'H';
    else
        m_intervalMode = 'D';
}

QString clsExtractData::IntervalMode() const
{
    return QString(QLatin1Char(m_intervalMode));
}

void clsExtractData::setBaseTime(const QDateTime &v)
{
    if (!v.isValid())
        myThrowType();
    const QTime t = v.time();
    // The given date is replaced by a fixed one, so only hour and minute act as the base.
    m_baseTime = QDateTime(QDate(1900, 1, 1), QTime(t.hour(), t.minute()), Qt::UTC);
    m_baseTimeMin = myMinuteOf(m_baseTime);
}

void clsExtractData::setBaseDateTime(const QDateTime &v)
{
    if (!v.isValid())
        myThrowType();
    const QTime t = v.time();
    m_baseDateTime = QDateTime(v.date(), QTime(t.hour(), t.minute()), Qt::UTC);
    m_baseDateTimeMin = myMinuteOf(m_baseDateTime);
}

bool clsExtractData::Check(const QDateTime &dTarget) const
{
    const bool range = CheckRange(dTarget);
    const bool interval = CheckInterval(dTarget);
    return range && interval;
}

bool clsExtractData::CheckRange(const QDateTime &dTarget) const
{
    if (!m_isUseRange)
        return true;
    const qint64 t = myMinuteOf(dTarget);
    // Both ends are inclusive to the minute: an end of 10:30 still admits 10:30:59. A start after
    // the end admits nothing.
    return m_rangeStartMin - t <= 0 && m_rangeEndMin - t >= 0;
}

bool clsExtractData::CheckInterval(const QDateTime &dTarget) const
{
    if (!m_isUseInterval)
        return true;
    // An interval of 0 or less cannot thin anything: every row passes.
    if (m_interval <= 0)
        return true;
    const qint64 i = m_interval;
    switch (m_intervalMode) {
    case 'M': {
        if (!dTarget.isValid())
            myThrowType();
        // Tests the minute of the hour, not elapsed time, and uses no base: 7 passes minutes 0, 7
        // ... 56, then 0 again.
        return dTarget.time().minute() % i == 0;
    }
    case 'H':
        // Counts from the base time on 1900-01-01, across midnights. With base 00:00, 90 hits the
        // same times each day, but 100 hits 23:20 and then 01:00 the next day.
        return (myMinuteOf(dTarget) - m_baseTimeMin) % i == 0;
    default:
        if (m_baseDateTimeIsDateOnly)
            return (myDayMinuteOf(dTarget) - myFloorDiv(m_baseDateTimeMin, 1440) * 1440) % i == 0;
        return (myMinuteOf(dTarget) - m_baseDateTimeMin) % i == 0;
    }
}

QString clsExtractData::GetSettingText() const
{
    if (!m_isUseInterval)
        return QStringLiteral("すべて");
    const qint16 i = m_interval;
    if (i >= 1 && i <= 60)
        return QString::number(i) + QStringLiteral("分ごと");
    // 90 is worded as 1.5 hours.
    if (i >= 61 && i <= 1440)
        return myRatio(i, 60) + QStringLiteral("時間ごと \r\n基準：")
               + gFormatDateTime(m_baseTime, QStringLiteral("hh:nn"));
    return myRatio(i, 1440) + QStringLiteral("日ごと\r\n基準：")
           + gFormatDateTime(m_baseDateTime, m_baseDateTimeIsDateOnly ? QStringLiteral("yyyy/mm/dd")
                                                                      : QStringLiteral("yyyy/mm/dd hh:nn"));
}

QString clsExtractData::GetSettingTextSimple() const
{
    if (!m_isUseInterval)
        return QStringLiteral("すべて");
    const qint16 i = m_interval;
    if (i >= 1 && i <= 60)
        return QString::number(i) + QStringLiteral("分");
    if (i >= 61 && i <= 1440)
        return myRatio(i, 60) + QStringLiteral("時間 ") + gFormatDateTime(m_baseTime, QStringLiteral("hh:nn"));
    // The short form shows the base date only when the date alone counts; otherwise just its time.
    return myRatio(i, 1440) + QStringLiteral("日 ")
           + gFormatDateTime(m_baseDateTime, m_baseDateTimeIsDateOnly ? QStringLiteral("yyyy/mm/dd")
                                                                      : QStringLiteral("hh:nn"));
}

std::unique_ptr<clsExtractData> clsExtractData::CreateCopy() const
{
    // Copying through the setters derives the mode and minute numbers anew, so they need no
    // copying of their own.
    auto copy = std::make_unique<clsExtractData>();
    copy->setIsUseRange(m_isUseRange);
    copy->setRangeStart(m_rangeStart);
    copy->setRangeEnd(m_rangeEnd);
    copy->setIsUseInterval(m_isUseInterval);
    copy->setInterval(m_interval);
    copy->setBaseTime(m_baseTime);
    copy->setBaseDateTime(m_baseDateTime);
    copy->setBaseDateTimeIsDateOnly(m_baseDateTimeIsDateOnly);
    return copy;
}
