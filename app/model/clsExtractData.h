#pragma once

// A row filter on a row's date-time: a date range (both ends included, to
// the minute) and a thinning interval of Interval minutes, anchored to the
// full hour ("M", 1..60), to a base time of day ("H", 61..1440) or to a
// base date-time ("D", everything else). An interval of 0 or less passes
// every row. The members trap no errors: an invalid date-time given to a
// test or a setter throws KvError.

#include <QDateTime>
#include <QString>

#include <memory>

class clsExtractData
{
public:
    clsExtractData();

    QString GetSettingText() const;
    QString GetSettingTextSimple() const;
    bool Check(const QDateTime &dTarget) const;          // both tests
    bool CheckRange(const QDateTime &dTarget) const;
    bool CheckInterval(const QDateTime &dTarget) const;

    bool IsUseRange() const { return m_isUseRange; }
    void setIsUseRange(bool v) { m_isUseRange = v; }
    QDateTime RangeStart() const { return m_rangeStart; }
    void setRangeStart(const QDateTime &v);
    QDateTime RangeEnd() const { return m_rangeEnd; }
    void setRangeEnd(const QDateTime &v);
    bool IsUseInterval() const { return m_isUseInterval; }
    void setIsUseInterval(bool v) { m_isUseInterval = v; }
    qint16 Interval() const { return m_interval; }
    void setInterval(qint16 v);                           // also sets IntervalMode
    QString IntervalMode() const;                         // "M", "H" or "D"
    QDateTime BaseTime() const { return m_baseTime; }
    void setBaseTime(const QDateTime &v);                 // hour and minute on 1900/01/01
    QDateTime BaseDateTime() const { return m_baseDateTime; }
    void setBaseDateTime(const QDateTime &v);             // seconds dropped
    bool BaseDateTimeIsDateOnly() const { return m_baseDateTimeIsDateOnly; }
    void setBaseDateTimeIsDateOnly(bool v) { m_baseDateTimeIsDateOnly = v; }

    // A new, independent filter with the same settings.
    std::unique_ptr<clsExtractData> CreateCopy() const;

private:
    bool m_isUseRange = false;
    QDateTime m_rangeStart;
    QDateTime m_rangeEnd;
    bool m_isUseInterval = false;
    qint16 m_interval = 60;
    char m_intervalMode = 'M';
    QDateTime m_baseTime;
    QDateTime m_baseDateTime;
    bool m_baseDateTimeIsDateOnly = false;
    // Minute numbers of the range ends and bases, kept with their values so
    // that a test computes only the target's.
    qint64 m_rangeStartMin = 0;
    qint64 m_rangeEndMin = 0;
    qint64 m_baseTimeMin = 0;
    qint64 m_baseDateTimeMin = 0;
};
