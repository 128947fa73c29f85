#include "alarm/clsAlarmValue.h"

#include "core/KvError.h"
#include "core/clsIndexedNames.h"
#include "core/clsIniFile.h"
#include "core/clsSlabPool.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modNumberText.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

#include <QString>

#include <algorithm>
#include <cmath>

KV_SLAB_POOLED(clsAlarmValue)

clsAlarmValue::clsAlarmValue() = default;

namespace {

// A converted limit as an actual value: outside -99999..99999 it is taken
// as 99999, so that it never reads as the no-limit marker. The result is
// rounded at the 14th significant digit of the larger of the elevation and
// the value: the subtraction leaves an error far below that, so a limit
// read and stored again through the accessors gives back the stored depth
// exactly, and an elevation compares equal to the row value it stands for.
double myConverted(double p, double x)
{
    const double d = p - x;
    if (!(d >= -clsAlarmValue::MaxActual && d <= clsAlarmValue::MaxActual))
        return clsAlarmValue::MaxActual;
    const double magnitude = std::max(std::abs(p), std::abs(d));
    if (magnitude == 0)
        return d;
    const int digits = int(std::floor(std::log10(magnitude))) + 1;
    const int decimals = std::clamp(14 - digits, 0, 14);
    return QString::number(d, 'f', decimals).toDouble();
}

} // namespace

const clsSensorPart *clsAlarmValue::myAltitudePoint() const
{
    if (!m_sensor || !m_sensor->IsUseAltitude())
        return nullptr;
    const SensorTypeInfo *type = gSensorTypeInfo(m_sensor->SensorType());
    if (!type || !type->LimitsAsAltitude)
        return nullptr;
    return m_sensor->Parts() ? m_sensor->Parts()->Item(1) : nullptr;
}

double clsAlarmValue::myPresent(const Limits &limits, qint32 step) const
{
    if (step < 1 || step > qint32(limits.size()))
        return NoLimit;
    const double s = limits[step - 1];
    if (s == NoLimit)
        return s;
    const clsSensorPart *p = myAltitudePoint();
    return p ? myConverted(p->Param1(), s) : s;
}

void clsAlarmValue::myStore(Limits &limits, qint32 step, double v)
{
    m_stamp.Touch();
    if (step < 1 || step > qint32(limits.size()))
        return;
    const clsSensorPart *p = v == NoLimit ? nullptr : myAltitudePoint();
    limits[step - 1] = p ? myConverted(p->Param1(), v) : v;
}

double clsAlarmValue::Upper(qint32 step) const { return myPresent(m_upper, step); }
void clsAlarmValue::setUpper(qint32 step, double v) { myStore(m_upper, step, v); }
double clsAlarmValue::Lower(qint32 step) const { return myPresent(m_lower, step); }
void clsAlarmValue::setLower(qint32 step, double v) { myStore(m_lower, step, v); }

QString clsAlarmValue::UpperByText(qint32 step) const
{
    const double v = Upper(step);
    return v == NoLimit ? QString() : gDoubleToText(v);
}

QString clsAlarmValue::LowerByText(qint32 step) const
{
    const double v = Lower(step);
    return v == NoLimit ? QString() : gDoubleToText(v);
}

void clsAlarmValue::SyncToAlarmLevels(qint32 lngAlarmLevelCount)
{
    m_stamp.Touch();
    const qint32 m = lngAlarmLevelCount < 2 ? 1 : lngAlarmLevelCount - 1;
    m_upper.resize(m, NoLimit);
    m_lower.resize(m, NoLimit);
    if (m_level > lngAlarmLevelCount)
        m_level = lngAlarmLevelCount;
}

void clsAlarmValue::LoadAlarmValueParameter(clsIniFile &objIniFile)
{
    m_stamp.Touch();
    m_level = gReadIniValue(objIniFile, u"Level", gIniTextToLong, u"1");
    m_isBadStatus = gReadIniValue(objIniFile, u"IsBadStatus", gIniTextToFlag, u"0");
    const qint32 c = gReadIniValue(objIniFile, u"ParamCount", gIniTextToLong, u"0");
    if (c < 0 || c > MaxSteps)
        throw KvError(KvMsg::Overflow());
    if (c != 0)
        SyncToAlarmLevels(c + 1);
    // A hand-edited level below 1 would make the check read step 0.
    if (m_level < 1)
        m_level = 1;
    if (c == 0)
        return;
    // A missing limit is "999999".
    KV_LOADER_THREAD_LOCAL clsIndexedNames upper(u"Upper");
    KV_LOADER_THREAD_LOCAL clsIndexedNames lower(u"Lower");
    const qint32 steps = std::min(c, qint32(StepCount()));
    for (qint32 j = 1; j <= steps; ++j) {
        m_upper[j - 1] = gReadIniValue(objIniFile, upper(j), gIniTextToDouble, u"999999");
        m_lower[j - 1] = gReadIniValue(objIniFile, lower(j), gIniTextToDouble, u"999999");
    }
}

bool clsAlarmValue::SaveAlarmValueParameter(clsIniFile &objIniFile) const
{
    bool ok = true;
    ok &= gWriteIniLong(objIniFile, QStringLiteral("Level"), m_level);
    ok &= gWriteIniFlag(objIniFile, QStringLiteral("IsBadStatus"), m_isBadStatus);
    ok &= gWriteIniLong(objIniFile, QStringLiteral("ParamCount"), StepCount());
    KV_LOADER_THREAD_LOCAL clsIndexedNames upper(u"Upper");
    KV_LOADER_THREAD_LOCAL clsIndexedNames lower(u"Lower");
    for (qint32 j = 1; j <= StepCount(); ++j) {
        ok &= gWriteIniDouble(objIniFile, upper(j), m_upper[j - 1]);
        ok &= gWriteIniDouble(objIniFile, lower(j), m_lower[j - 1]);
    }
    return ok;
}
