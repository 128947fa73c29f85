#include "demoSensorSettings.h"

#include "demoReadings.h"

#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "core/modNumberText.h"
#include "graph/clsGraphChild.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// 1, 2 or 5 times a power of ten: the least of them not below x (> 0).
double myRoundStep(double x)
{
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    for (const double f : {1.0, 2.0, 5.0})
        if (f * power >= x * (1 - 1e-9))
            return f * power;
    return 10 * power;
}

// Fits the value axis of a graph (templates 1 and 2) to what it shows of
// the sensor: the values of the lowest and the highest count its readings
// take, shown with the graph's own display flags, and the alarm limits of
// its first point, with a little room around them and in round steps. The
// axis keeps its direction: downwards where the default shows depths.
// False when there is nothing to fit (the rain gauge keeps its own scale).
bool myFitValueAxis(clsSensor &s, clsGraphChild &g)
{
    const qint32 channels = s.Parts() ? std::max(1, s.Parts()->Count()) : 1;
    const auto counts = gDemoCountRange(s.SensorType(), channels);
    if (!counts)
        return false;
    std::vector<double> values;
    const bool startValue = s.IsUseStartValue(), ruiseki = s.IsUseRuiseki(), altitude = s.IsUseAltitude();
    s.setIsUseStartValue(g.IsUseStartValue());
    s.setIsUseRuiseki(g.IsUseRuiseki());
    s.setIsUseAltitude(g.IsUseAltitude());
    for (const double count : {counts->first, counts->second})
        if (const std::optional<double> v = gTextToDouble(gDemoConvertCount(s, qint32(std::lround(count)))))
            values.push_back(*v);
    s.setIsUseStartValue(startValue);
    s.setIsUseRuiseki(ruiseki);
    s.setIsUseAltitude(altitude);
    if (const clsAlarmValue *av = s.AlarmValues() ? s.AlarmValues()->ItemEx(1, 1) : nullptr) {
        for (qint32 step = 1; step <= av->StepCount(); ++step)
            for (const double limit : {av->Upper(step), av->Lower(step)})
                if (limit != clsAlarmValue::NoLimit)
                    values.push_back(limit);
    }
    if (values.size() < 2)
        return false;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    if (!(*lo < *hi))
        return false;
    const double step = myRoundStep((*hi - *lo) / 5);
    const double room = 0.05 * (*hi - *lo);
    const double bottom = std::floor((*lo - room) / step) * step;
    const double top = std::ceil((*hi + room) / step) * step;
    const bool downwards = g.YScaleU() < g.YScaleD() && !g.IsUseAltitude();
    g.setYScaleU(downwards ? bottom : top);
    g.setYScaleD(downwards ? top : bottom);
    g.setYScaleDiv1(step);
    g.setYScaleDiv2(step / 2);
    return true;
}

} // namespace

bool gDemoSensorSettings()
{
    bool ok = true;
    for (clsSensor *s : gSensors) {
        clsGraphChild g;
        s->LoadGraphDefault(g, 1);
        // The borehole water level's graph shows elevations, as the sensor
        // shows its values from the start (gDemoSetUpSensor).
        if (dynamic_cast<clsSensor_WaterLevel *>(s))
            g.setIsUseAltitude(true);
        if ((g.GraphTemplate() == 1 || g.GraphTemplate() == 2) && myFitValueAxis(*s, g))
            ok = s->SaveGraphDefault(g, 1) && ok;
    }
    return ok;
}
