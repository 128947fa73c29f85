#pragma once

// One hit of the alarm pass under way: a crossed limit (AlarmType 0) or an
// abnormal value (AlarmType 1) of one monitored value on one data row.

#include <QString>

class clsSensor;

class clsAlarmItem
{
public:
    qint32 AlarmType() const { return m_alarmType; }
    void setAlarmType(qint32 v) { m_alarmType = v; }
    clsSensor *Sensor() const { return m_sensor; }     // not owned
    void setSensor(clsSensor *v) { m_sensor = v; }
    qint32 SensorNum() const { return m_sensorNum; }
    void setSensorNum(qint32 v) { m_sensorNum = v; }
    qint32 DataType() const { return m_dataType; }
    void setDataType(qint32 v) { m_dataType = v; }
    QString DateTimeText() const { return m_dateTimeText; }
    void setDateTimeText(const QString &v) { m_dateTimeText = v; }
    QString Value() const { return m_value; }
    void setValue(const QString &v) { m_value = v; }
    qint32 Level() const { return m_level; }
    void setLevel(qint32 v) { m_level = v; }
    QString UL() const { return m_ul; }
    void setUL(const QString &v) { m_ul = v; }
    QString AlarmValue() const { return m_alarmValue; }
    void setAlarmValue(const QString &v) { m_alarmValue = v; }

private:
    qint32 m_alarmType = 0;
    clsSensor *m_sensor = nullptr;
    qint32 m_sensorNum = 1;
    qint32 m_dataType = 1;
    QString m_dateTimeText;
    QString m_value;
    qint32 m_level = 1;
    QString m_ul = QStringLiteral("U");
    QString m_alarmValue;
};
