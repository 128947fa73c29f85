#include "alarm/clsAlarmValue.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modConvert.h"
#include "core/modIniValue.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

clsAlarmValue::clsAlarmValue() : m_upper(1, NoLimit), m_lower(1, NoLimit) {}

bool clsAlarmValue::myIsAltitude() const
{
    if (!m_sensor || !m_sensor->IsUseAltitude())
        return false;
    const SensorTypeInfo *type = gSensorTypeInfo(m_sensor->SensorType());
    return type && type->LimitsAsAltitude;
}

double clsAlarmValue::myPresent(const std::vector<double> &limits, qint32 step) const
{
    if (step < 1 || step > qint32(limits.size()))
        return NoLimit;
    const double s = limits[step - 1];
    if (s == NoLimit || !myIsAltitude())
        return s;
    const clsSensorPart *p = m_sensor->Parts() ? m_sensor->Parts()->Item(1) : nullptr;
    if (!p)
        return s;
    // Unchecked against the value range so that a limit read and stored
    // again through the accessors gives back the stored depth.
    return p->Param1() - s;
}

void clsAlarmValue::myStore(std::vector<double> &limits, qint32 step, double v)
{
    if (step < 1 || step > qint32(limits.size()))
        return;
    if (v == NoLimit || !myIsAltitude()) {
        limits[step - 1] = v;
        return;
    }
    const clsSensorPart *p = m_sensor->Parts() ? m_sensor->Parts()->Item(1) : nullptr;
    limits[step - 1] = p ? p->Param1() - v : v;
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
    const qint32 m = lngAlarmLevelCount < 2 ? 1 : lngAlarmLevelCount - 1;
    m_upper.resize(m, NoLimit);
    m_lower.resize(m, NoLimit);
    if (m_level > lngAlarmLevelCount)
        m_level = lngAlarmLevelCount;
}

void clsAlarmValue::LoadAlarmValueParameter(clsIniFile &objIniFile)
{
    m_level = gIniTextToLong(objIniFile.ReadStr(QStringLiteral("Level"), QStringLiteral("1")));
    m_isBadStatus = gIniTextToFlag(objIniFile.ReadStr(QStringLiteral("IsBadStatus"), QStringLiteral("0")));
    const qint32 c = gIniTextToLong(objIniFile.ReadStr(QStringLiteral("ParamCount"), QStringLiteral("0")));
    if (c == 0)
        return;
    SyncToAlarmLevels(c + 1);
    const QString none = QStringLiteral("999999");
    for (qint32 j = 1; j <= c && j <= StepCount(); ++j) {
        m_upper[j - 1] = gIniTextToDouble(objIniFile.ReadStr(QStringLiteral("Upper") + QString::number(j), none));
        m_lower[j - 1] = gIniTextToDouble(objIniFile.ReadStr(QStringLiteral("Lower") + QString::number(j), none));
    }
}

bool clsAlarmValue::SaveAlarmValueParameter(clsIniFile &objIniFile) const
{
    bool ok = true;
    ok &= objIniFile.WriteStr(QStringLiteral("Level"), QString::number(m_level));
    ok &= objIniFile.WriteStr(QStringLiteral("IsBadStatus"), gBoolToText(m_isBadStatus));
    ok &= objIniFile.WriteStr(QStringLiteral("ParamCount"), QString::number(StepCount()));
    for (qint32 j = 1; j <= StepCount(); ++j) {
        ok &= objIniFile.WriteStr(QStringLiteral("Upper") + QString::number(j), gDoubleToText(m_upper[j - 1]));
        ok &= objIniFile.WriteStr(QStringLiteral("Lower") + QString::number(j), gDoubleToText(m_lower[j - 1]));
    }
    return ok;
}
