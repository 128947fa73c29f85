#pragma once

// Feeding a sensor in tests: one raw row through AddByNama (the caller's
// row must stay as it was), giving the stored row of that time.

#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>

inline QString gFeedRawRow(clsSensor &s, clsCsvLines &buf, const char *raw, clsAlarm *alarm = nullptr)
{
    clsCsvLine row(QString::fromUtf8(raw));
    s.AddByNama(buf, row, alarm);
    EXPECT_EQ(row.Line(), QString::fromUtf8(raw));
    for (const QString &text : buf)
        if (text.startsWith(QString::fromUtf8(raw).left(16)))
            return text;
    return QString();
}

// Each raw row through AddByNama in turn, into buf.
inline void gFeedRawRows(clsSensor &s, clsCsvLines &buf, std::span<const char *const> raw, clsAlarm *alarm = nullptr)
{
    for (const char *r : raw) {
        clsCsvLine row(QString::fromUtf8(r));
        s.AddByNama(buf, row, alarm);
    }
}
inline void gFeedRawRows(clsSensor &s, clsCsvLines &buf, std::initializer_list<const char *> raw,
                         clsAlarm *alarm = nullptr)
{
    gFeedRawRows(s, buf, std::span<const char *const>(raw.begin(), raw.size()), alarm);
}

// The raw rows fed into a fresh store on the sensor's data file, then the
// data and the sensor's settings saved; false when either save fails.
inline bool gFeedAndSave(clsSensor &s, std::span<const char *const> raw)
{
    clsCsvLines buf;
    buf.setFileName(s.FileNameData());
    gFeedRawRows(s, buf, raw);
    return buf.SaveToFile(0) && s.SaveSensorParameter();
}

// The row after the sensor's calculation for display (CalcValue) or, with
// show false, its recalculation of the stored values (ReCalcValue).
inline QString gCalcRow(const clsSensor &s, const QString &line, bool show)
{
    clsCsvLine row(line);
    if (show)
        s.CalcValue(row);
    else
        s.ReCalcValue(row);
    return row.Line();
}
