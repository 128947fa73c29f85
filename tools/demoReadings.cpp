#include "demoReadings.h"

#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"
#include "sensors/common/clsSensorMultiDepth.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace {

constexpr qint32 kRainType = 5;
// The alarm limits stand this share of the normal series' range beyond it.
constexpr double kLimit1 = 0.25;
constexpr double kLimit2 = 0.6;

// A series of counts: base + slow wave + daily wave + noise, the base moved
// by `step` and the daily wave scaled by `dailyFall` to the power of the
// channel number less one (deeper points feel less of the day).
struct Shape
{
    double base, step, slow, daily, dailyFall, noise;
};

// An alarm rise after a feed's start: from minute `start` up over `ramp`
// minutes to the normal series' top plus `over` of its range, held for
// `hold` minutes, then down over `fall` minutes.
struct Rise
{
    int start, ramp, hold, fall;
    double over;
};

std::optional<Shape> myShape(qint32 type)
{
    switch (type) {
    case 1: return Shape{40, -6, 12, 3, 0.8, 1};      // pipe strain, x 1 micro-strain
    case 2: return Shape{150, -25, 20, 4, 0.7, 1};    // tilt, x 0.002 degrees on a 0.5 m span
    case 3: return Shape{350, 0, 25, 2, 1, 1};        // borehole level, 10 m - x 0.01 m
    case 4: return Shape{30, 0, 6, 2, 1, 1};          // extensometer, x 0.1 mm
    case 6: return Shape{80, 0, 40, 45, 1, 2};        // thermometer, x 0.1 degrees
    case 7: return Shape{140, 3, 10, 20, 0.3, 1};     // borehole thermometer, x 0.1 degrees
    case 8: return Shape{600, 0, 15, 5, 1, 2};        // weir, water depth in mm
    case 9: return Shape{150, 0, 12, 2, 1, 1};        // water level, cm
    case 10: return Shape{50, 0, 25, 10, 1, 3};       // ground tilt, x 0.01 minutes of arc
    case 11: return Shape{380, 0, 30, 5, 1, 2};       // soil moisture, probe millivolts
    case 99: return Shape{450, 0, 30, 5, 1, 2};       // generic (a pore pressure), x 0.1 kPa
    default: return std::nullopt;
    }
}

std::optional<Rise> myRise(qint32 type)
{
    switch (type) {
    case 4: return Rise{3, 3, 6, 5, 0.45};   // past the first limit only
    case 9: return Rise{7, 5, 8, 8, 0.9};    // past the first and second limits
    default: return std::nullopt;
    }
}

std::uint64_t myHash(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// -1 .. 1, fixed per key.
double myNoise(std::uint64_t key)
{
    return double(myHash(key) % 20001) / 10000.0 - 1.0;
}

const QDateTime &myEpoch()
{
    static const QDateTime epoch = *gMakeDateTime(2000, 1, 1, 0, 0);
    return epoch;
}

qint64 myMinuteOf(const QDateTime &t)
{
    return myEpoch().secsTo(t) / 60;
}

double myTop(const Shape &s, qint32 ch)
{
    return s.base + s.step * (ch - 1) + s.slow + s.daily * std::pow(s.dailyFall, ch - 1) + s.noise;
}

double myBottom(const Shape &s, qint32 ch)
{
    return s.base + s.step * (ch - 1) - s.slow - s.daily * std::pow(s.dailyFall, ch - 1) - s.noise;
}

double myNormal(const Shape &s, qint32 type, qint32 ch, qint64 minute)
{
    const double hours = minute / 60.0;
    const double slow = s.slow * std::sin(2 * M_PI * hours / (24 * 11.3) + 0.7 * ch + type);
    // The day's peak in the afternoon, later at depth.
    const double daily = s.daily * std::pow(s.dailyFall, ch - 1)
                         * std::cos(2 * M_PI * (std::fmod(hours, 24.0) - 15 - 2 * (ch - 1)) / 24);
    const double noise = s.noise * myNoise(std::uint64_t(minute) * 131 + std::uint64_t(ch) * 7 + std::uint64_t(type));
    return s.base + s.step * (ch - 1) + slow + daily + noise;
}

// 0 .. 1: how far the rise has got `minutes` after the feed's start.
double myRiseShare(const Rise &r, double minutes)
{
    const double m = minutes - r.start;
    if (m <= 0)
        return 0;
    if (m < r.ramp)
        return m / r.ramp;
    if (m < r.ramp + r.hold)
        return 1;
    if (m < r.ramp + r.hold + r.fall)
        return 1 - (m - r.ramp - r.hold) / r.fall;
    return 0;
}

// The rain: on about one day in four it rains from a start hour for a few
// hours, a number of tips spread evenly; a row counts the tips of its
// minutes.
struct RainDay
{
    double from, to;   // minutes of the day
    int tips;
};

RainDay myRainDay(qint64 day)
{
    const std::uint64_t h = myHash(std::uint64_t(day) * 977 + 5);
    if (h % 4 != 0)
        return {0, 0, 0};
    const double from = 60.0 * double(2 + (h >> 8) % 14);
    const double hours = double(3 + (h >> 16) % 6);
    return {from, from + 60 * hours, int(4 + (h >> 24) % 37)};
}

// Tips of the day up to minute m of the day (at or before it).
int myTipsUpTo(const RainDay &d, double m)
{
    if (d.tips == 0 || m < d.from)
        return 0;
    const double gap = (d.to - d.from) / d.tips;
    // Tip k falls at from + (k + 0.5) x gap.
    const int n = int(std::floor((m - d.from) / gap + 0.5));
    return qBound(0, n, d.tips);
}

int myRainTips(qint64 minute, qint32 minutes)
{
    int tips = 0;
    for (qint64 day = (minute - minutes) / 1440; day <= minute / 1440; ++day) {
        const RainDay d = myRainDay(day);
        const double first = double(minute - minutes - day * 1440);   // exclusive
        const double last = double(minute - day * 1440);
        tips += myTipsUpTo(d, last) - myTipsUpTo(d, first);
    }
    return tips;
}

qint32 myCount(qint32 type, qint32 ch, const QDateTime &when, qint32 minutes, const QDateTime &feedStart)
{
    const qint64 minute = myMinuteOf(when);
    if (type == kRainType)
        return myRainTips(minute, minutes);
    const std::optional<Shape> s = myShape(type);
    if (!s)
        return 1000;
    double v = myNormal(*s, type, ch, minute);
    if (const std::optional<Rise> r = myRise(type); r && feedStart.isValid()) {
        const double top = myTop(*s, ch);
        const double peak = top + r->over * (top - myBottom(*s, ch));
        v += myRiseShare(*r, feedStart.secsTo(when) / 60.0) * (peak - v);
    }
    return qint32(std::lround(v));
}

void myPart(clsSensor &s, qint32 p, double coefficient, qint32 zero = 0)
{
    if (clsSensorPart *part = s.Parts() ? s.Parts()->Item(p) : nullptr) {
        part->setCoefficient(coefficient);
        part->setZero(zero);
    }
}

} // namespace

void gDemoSetUpSensor(clsSensor &objSensor)
{
    clsSensorParts *parts = objSensor.Parts();
    // The types of several measuring points get five, the others one.
    if (parts) {
        const bool several = dynamic_cast<clsSensorMultiDepth *>(&objSensor) || objSensor.SensorType() == 7;
        const qint32 wanted = several ? 5 : 1;
        while (parts->Count() < wanted)
            parts->Add();
    }
    const qint32 points = parts ? parts->Count() : 0;
    for (qint32 p = 1; p <= points; ++p) {
        clsSensorPart *part = parts->Item(p);
        switch (objSensor.SensorType()) {
        case 1:
            myPart(objSensor, p, 1.0);
            part->setDepth(1.0 * p);
            break;
        case 2:
            myPart(objSensor, p, 0.002);
            part->setParam1(0.5);   // the span, in metres
            part->setDepth(0.5 * p);
            break;
        case 3:
            myPart(objSensor, p, 0.01);
            part->setStartNama(0);
            part->setStartJitu(10.0);
            break;
        case 4:
            myPart(objSensor, p, 0.1);
            part->setParam1(0);
            break;
        case 6:
            myPart(objSensor, p, 0.1);
            break;
        case 7:
            myPart(objSensor, p, 0.1);
            part->setDepth(2.0 * p);
            break;
        case 8:
            // A V-notch weir (formula 1), its notch 0.4 m above the bottom
            // where the gauge stands (1.5 m wide); the gauge counts
            // millimetres of water.
            myPart(objSensor, p, 0.001);
            part->setDepth(0);
            part->setParam1(0.4);
            part->setParam2(1.5);
            break;
        case 9:
            myPart(objSensor, p, 1.0);   // centimetres
            part->setStartNama(0);
            part->setStartJitu(0);
            break;
        case 10:
            myPart(objSensor, p, 0.01);   // minutes of arc
            part->setParam1(0);
            break;
        case 11:
            // The probe's values for organic soils.
            part->setParam1(1.3);
            part->setParam2(7.7);
            break;
        case 99:
            myPart(objSensor, p, 0.1);
            part->setParam1(0);
            break;
        default:
            break;
        }
    }
    if (auto *flow = dynamic_cast<clsSensor_Flow *>(&objSensor)) {
        flow->setFlowType(1);
        flow->setParamUnit(0);   // metres
        flow->SetUnit(10);       // litres a second
    }
    if (auto *level = dynamic_cast<clsSensor_WaterLevel2 *>(&objSensor)) {
        level->setWLCalcType(0);
        level->SetUnit(1);       // centimetres
        level->setFigureNum(1);
    }
    if (auto *level = dynamic_cast<clsSensor_WaterLevel *>(&objSensor)) {
        // Shown as elevations of the water, the top of the borehole 125.5 m
        // above sea level.
        level->setWLCalcType(0);
        if (parts && parts->Count() > 0)
            parts->Item(1)->setParam1(125.5);
        level->setIsUseAltitude(true);
    }
    if (auto *tilt = dynamic_cast<clsSensor_JibanKeisya *>(&objSensor)) {
        tilt->SetUnit(1);        // minutes of arc
        tilt->setFigureNum(2);
    }
    if (auto *rain = dynamic_cast<clsSensor_Rain *>(&objSensor))
        rain->setHangenki(24);
    if (auto *any = dynamic_cast<clsSensor_Any *>(&objSensor)) {
        any->SetSensorTypeName(QStringLiteral("水圧計"));
        any->SetUnit(QStringLiteral("kPa"));
        any->setFigureNum(1);
    }
}

QString gDemoLoggerRow(qint32 lngSensorType, qint32 channels, const QDateTime &when, qint32 minutes,
                       const QDateTime &feedStart)
{
    QString row = gDateTimeToText(when);
    for (qint32 ch = 1; ch <= channels; ++ch)
        row += QLatin1Char(',') + QString::number(myCount(lngSensorType, ch, when, minutes, feedStart));
    return row;
}

QString gDemoConvertCount(clsSensor &objSensor, qint32 count)
{
    const qint32 channels = objSensor.Parts() && objSensor.Parts()->Count() > 0 ? objSensor.Parts()->Count() : 1;
    QString raw = QStringLiteral("2000/01/01 00:00");
    for (qint32 ch = 1; ch <= channels; ++ch)
        raw += QLatin1Char(',') + QString::number(count);
    clsCsvLines scratch;
    clsCsvLine line;
    line.setLine(raw);
    objSensor.AddByNama(scratch, line, nullptr);
    if (scratch.Count() < 1)
        return QString();
    // As the alarm check sees it (an elevation where the sensor shows them).
    clsCsvLine shown;
    shown.setLine(scratch.RowText(1));
    objSensor.CalcValue(shown);
    return shown.Item(objSensor.Col(1, 1));
}

bool gDemoSetAlarmLimits(clsSensor &objSensor)
{
    clsAlarmValues *values = objSensor.AlarmValues();
    if (!values || objSensor.Cols() < 1)
        return false;
    clsAlarmValue *v = values->Add(1, 1);
    if (!v)
        return false;
    v->SyncToAlarmLevels(3);
    const qint32 type = objSensor.SensorType();
    double top = 15, bottom = 0;   // the rain: tips an hour at most
    if (const std::optional<Shape> s = myShape(type)) {
        top = myTop(*s, 1);
        bottom = myBottom(*s, 1);
    } else if (type != kRainType) {
        return false;
    }
    const double range = top - bottom;
    const auto value = [&](double count) { return gTextToDouble(gDemoConvertCount(objSensor, qint32(std::lround(count)))); };
    const std::optional<double> up1 = value(std::ceil(top + kLimit1 * range));
    const std::optional<double> up2 = value(std::ceil(top + kLimit2 * range));
    const std::optional<double> low1 = value(std::floor(bottom - kLimit1 * range));
    const std::optional<double> low2 = value(std::floor(bottom - kLimit2 * range));
    if (!up1 || !up2 || !low1 || !low2)
        return false;
    // A conversion that falls as the count rises turns the limits round,
    // unless the alarm check turns them round itself (values read as
    // depths: a smaller number is a higher level).
    const SensorTypeInfo *info = gSensorTypeInfo(type);
    const bool depths = info && info->LimitsAsAltitude && !objSensor.IsUseAltitude();
    const bool rising = (*up2 > *low2) != depths;
    v->setUpper(1, rising ? *up1 : *low1);
    v->setUpper(2, rising ? *up2 : *low2);
    if (type != kRainType) {
        v->setLower(1, rising ? *low1 : *up1);
        v->setLower(2, rising ? *low2 : *up2);
    }
    return true;
}

std::optional<std::pair<double, double>> gDemoCountRange(qint32 lngSensorType, qint32 channels)
{
    const std::optional<Shape> s = myShape(lngSensorType);
    if (!s)
        return std::nullopt;
    const std::optional<Rise> r = myRise(lngSensorType);
    const double above = std::max(kLimit2, r ? r->over : 0.0);
    double lo = 0, hi = 0;
    for (qint32 ch = 1; ch <= std::max(1, channels); ++ch) {
        const double top = myTop(*s, ch), bottom = myBottom(*s, ch), range = top - bottom;
        const double chLo = std::floor(bottom - kLimit2 * range), chHi = std::ceil(top + above * range);
        lo = ch == 1 ? chLo : std::min(lo, chLo);
        hi = ch == 1 ? chHi : std::max(hi, chHi);
    }
    return std::pair{lo, hi};
}

qint32 gDemoRiseStartMinute(qint32 lngSensorType)
{
    const std::optional<Rise> r = myRise(lngSensorType);
    return r ? r->start : 0;
}
