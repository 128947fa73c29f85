#pragma once

// Feeding a sensor in tests: one raw row through AddByNama (the caller's
// row must stay as it was), giving the stored row of that time.

#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"

#include <gtest/gtest.h>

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
