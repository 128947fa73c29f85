#pragma once

// One monitored value of a sensor: a measuring point and a data type, with
// an upper and a lower limit per limit step, its current alert level and
// its abnormal-value flag. 999999 means "no limit".

#include "model/clsChangeStamp.h"

#include <QString>

#include <cstddef>
#include <QVarLengthArray>

class clsIniFile;
class clsSensor;
class clsSensorPart;

class clsAlarmValue
{
public:
    // Objects of the class come and go in numbers with their sensor: their
    // memory comes from a pool of places of their size.
    static void *operator new(std::size_t size);
    static void operator delete(void *p, std::size_t size);

    static constexpr double NoLimit = 999999.0;
    // The largest actual value; a converted limit beyond the range is this.
    static constexpr double MaxActual = 99999.0;
    // Limit steps: one fewer than the most alert levels.
    static constexpr qint32 MaxSteps = 9;

    clsAlarmValue();

    // Reads / writes the value's own keys in the section the caller has
    // selected. A key that does not convert, or a ParamCount outside
    // 0..MaxSteps, throws KvError; a Level below 1 is read as 1.
    void LoadAlarmValueParameter(clsIniFile &objIniFile);
    [[nodiscard]] bool SaveAlarmValueParameter(clsIniFile &objIniFile) const;

    void SetParent(clsSensor *objSensor) { m_sensor = objSensor; m_stamp.Touch(); }
    clsSensor *Sensor() const { return m_sensor; }
    void setSensor(clsSensor *objSensor) { m_sensor = objSensor; m_stamp.Touch(); }
    qint32 SensorNum() const { return m_sensorNum; }
    void setSensorNum(qint32 v) { m_sensorNum = v; m_stamp.Touch(); }
    qint32 DataType() const { return m_dataType; }
    void setDataType(qint32 v) { m_dataType = v; m_stamp.Touch(); }

    // The limit of a step (from 1) as presented: NoLimit when not set or
    // beyond the stored steps. For a type whose limits are presented as
    // altitudes (SensorTypeInfo::LimitsAsAltitude, the borehole water level)
    // with the altitude option on, a set limit is presented as the first point's
    // Param1 minus the stored depth and the setter stores the inverse; a
    // converted value outside the actual range is MaxActual. Within the
    // range, reading and storing again keeps the stored depth.
    double Upper(qint32 step) const;
    void setUpper(qint32 step, double v);
    double Lower(qint32 step) const;
    void setLower(qint32 step, double v);
    // "" for NoLimit, otherwise the presented limit as decimal text.
    QString UpperByText(qint32 step) const;
    QString LowerByText(qint32 step) const;

    qint32 Level() const { return m_level; }
    void setLevel(qint32 v) { m_level = v; m_stamp.Touch(); }
    bool IsBadStatus() const { return m_isBadStatus; }
    void setIsBadStatus(bool v) { m_isBadStatus = v; m_stamp.Touch(); }

    // n - 1 steps (at least 1), existing ones kept, new ones NoLimit; the
    // level is capped at n.
    void SyncToAlarmLevels(qint32 lngAlarmLevelCount);
    qint32 StepCount() const { return qint32(m_upper.size()); }

    // Changes with every change of the value (see clsChangeStamp).
    quint64 ChangeStamp() const { return m_stamp.Value(); }

private:
    // The limits of the steps, held in the value itself up to MaxSteps.
    using Limits = QVarLengthArray<double, MaxSteps>;

    // The first point of a water-level sensor showing elevations, else
    // nullptr.
    const clsSensorPart *myAltitudePoint() const;
    double myPresent(const Limits &limits, qint32 step) const;
    void myStore(Limits &limits, qint32 step, double v);

    clsSensor *m_sensor = nullptr;
    qint32 m_sensorNum = 0;
    qint32 m_dataType = 0;
    Limits m_upper{NoLimit};
    Limits m_lower{NoLimit};
    qint32 m_level = 1;
    bool m_isBadStatus = false;
    clsChangeStamp m_stamp;
};
