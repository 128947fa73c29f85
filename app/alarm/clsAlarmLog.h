/*
 * Carries the fields of one parsed history line from clsAlarmLogs::ConvToAlarmLog to its readers,
 * without checking them.
 */
#pragma once

// One line of the alarm history split into its ten fields (a message line
// has only the first three).

#include <QString>

class clsAlarmLog
{
public:
    QString DateTimeText() const { return m_dateTimeText; }
    void setDateTimeText(const QString &v) { m_dateTimeText = v; }
    // 0 limit crossed, 1 abnormal value, 98 failed event, 99 headline.
    qint32 LogType() const { return m_logType; }
    void setLogType(qint32 v) { m_logType = v; }
    QString Text() const { return m_text; }
    void setText(const QString &v) { m_text = v; }
    QString SensorID() const { return m_sensorID; }
    void setSensorID(const QString &v) { m_sensorID = v; }
    qint32 DataType() const { return m_dataType; }
    void setDataType(qint32 v) { m_dataType = v; }
    qint32 SensorNum() const { return m_sensorNum; }
    void setSensorNum(qint32 v) { m_sensorNum = v; }
    // The value and the limit are kept as the hit held them; the formatted figures with their unit
    // stand only in Text.
    QString Value() const { return m_value; }
    void setValue(const QString &v) { m_value = v; }
    QString AlarmValue() const { return m_alarmValue; }
    void setAlarmValue(const QString &v) { m_alarmValue = v; }
    QString UL() const { return m_ul; }
    void setUL(const QString &v) { m_ul = v; }
    // The hit's own level; the overall level it leads to in mode 2 is one higher.
    qint32 Level() const { return m_level; }
    void setLevel(qint32 v) { m_level = v; }

private:
    QString m_dateTimeText;
    qint32 m_logType = 0;
    QString m_text;
    QString m_sensorID;
    // A new record holds 0, but parsing a message line sets this, the point and the level to 1.
    qint32 m_dataType = 0;
    qint32 m_sensorNum = 0;
    QString m_value;
    QString m_alarmValue;
    QString m_ul;
    qint32 m_level = 0;
};
