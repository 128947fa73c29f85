#pragma once

// A borehole tilt meter and its store, one row every 10 minutes from
// 2023/01/01 00:00. The displacements start together at the start values
// and move apart, the upper points more, with a daily swing and reading
// noise, as such a borehole shows them.

#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include <QDateTime>
#include <QString>

#include <cmath>

// Gives the sensor `points` points and fills `rows` with `count` rows;
// returns the time of the first row.
inline QDateTime gFillBoreholeTiltRows(clsSensor_Keisya &sensor, clsCsvLines &rows, int points, int count)
{
    sensor.SetSensorCount(points);
    for (clsSensorPart *p : *sensor.Parts()) {
        p->setDepth(p->Index() * 0.5);
        p->setStartJitu(p->Index() * 0.1);
    }
    const QDateTime t0 = *gMakeDateTime(2023, 1, 1);
    QDateTime t = t0;
    for (int r = 0; r < count; ++r, t = t.addSecs(600)) {
        QString line = gDateTimeToText(t);
        for (int p = 1; p <= points; ++p) {
            const double creep = (points + 1 - p) * 3.0 * r / count;
            const double swing = 0.4 * std::sin(r * 2 * M_PI / 144 + p);
            const double noise = ((r * 7919 + p * 31) % 11 - 5) / 50.0;
            line += QLatin1Char(',') + gFormatFixed(p * 0.1 + creep + swing + noise, 2);
        }
        rows.AddLine2(line);
    }
    return t0;
}
