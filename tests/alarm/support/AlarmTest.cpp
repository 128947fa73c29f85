/*
 * Implements the sensor and the fixture that the alarm tests share. The sensor derives its columns
 * and texts from the point count by plain arithmetic, so expected values can be worked out by
 * hand. The fixture resets the global gAlarm and gLogAlarm both before and after a test, and on
 * the way out also empties gSensors and drops the host and the event list.
 */
#include "AlarmTest.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmEventList.h"
#include "alarm/clsAlarmHost.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/modDateText.h"
#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsSensors.h"

AlarmTestSensor::AlarmTestSensor(qint32 type, qint32 points) : m_type(type), m_points(points)
{
    m_values.SetParent(this);
    for (qint32 i = 0; i < points; ++i)
        m_parts.Add();
    setIsUseStartValue(false);
    setFigureNum(1);
}

QString AlarmTestSensor::SensorPartName(qint32 lngSensorNum) const
{
    return m_points > 1 ? QStringLiteral("No.") + QString::number(lngSensorNum) : QString();
}

QString AlarmTestSensor::DataTypeName(qint32 lngDataType) const
{
    return QStringLiteral("値") + QString::number(lngDataType);
}

QString AlarmTestSensor::Unit(qint32 lngDataType) const
{
    return lngDataType == 1 ? QStringLiteral("mm") : QStringLiteral("mm/h");
}

qint32 AlarmTestSensor::Col(qint32 lngSensorNum, qint32 lngDataType) const
{
    // With 3 points, point 2 of data type 2 is in column (2 - 1) * 3 + 2 = 5.
    return (lngDataType - 1) * m_points + lngSensorNum;
}

void AlarmTestSensor::CalcValue(clsCsvLine &row) const
{
    if (!IsUseStartValue())
        return;
    // A cell holding 12.5 becomes 112.5; a cell that is not a number stays as it is.
    for (qint32 c = 1; c <= row.ChCount(); ++c)
        if (const auto v = gTextToDouble(row.Item(c)))
            row.setItem(c, gDoubleToText(*v + 100));
}

QString AlarmTestSensor::FormatValue(const QString &strValue) const
{
    const auto v = gTextToDouble(strValue);
    return v ? gFormatFixed(*v, FigureNum()) : strValue;
}

clsAlarmValue *AlarmTestSensor::watch(qint32 num, qint32 dataType, qint32 levels,
                                      std::initializer_list<std::pair<double, double>> limits)
{
    clsAlarmValue *v = m_values.Add(num, dataType);
    // Must come before the limits, because it makes the steps they go into: three levels give two
    // steps, so two pairs fit.
    v->SyncToAlarmLevels(levels);
    qint32 step = 0;
    for (const auto &[upper, lower] : limits) {
        // Steps count from 1, so the increment comes first and the lower limit reuses the same
        // step.
        v->setUpper(++step, upper);
        v->setLower(step, lower);
    }
    return v;
}

void AlarmTest::SetUp()
{
    // The base fixture goes first, since the log file below is placed in its folder.
    DataDirTest::SetUp();
    gAlarm.setAlarmMode(0);
    gAlarm.setIsUseAlarm(false);
    gAlarm.AlarmLevels().Clear();
    gAlarm.AlarmStatus().Init();
    gAlarm.AlarmItems().Clear();
    gLogAlarm.Clear();
    gLogAlarm.setFileName(dir.file("log_alarm.txt"));
    gLogAlarm.setClock(&AlarmTest::clock);
}

void AlarmTest::TearDown()
{
    gSetAlarmHost(nullptr);
    gSetAlarmEventList(nullptr);
    // Removing the first sensor until none is left avoids tracking shifting indexes.
    while (gSensors.Count() > 0)
        gSensors.Remove(1);
    gAlarm.AlarmItems().Clear();
    gAlarm.AlarmLevels().Clear();
    gAlarm.AlarmStatus().Init();
    gAlarm.setIsUseAlarm(false);
    gAlarm.setAlarmMode(0);
    gLogAlarm.Clear();
    gLogAlarm.setFileName(QString());
    gLogAlarm.setClock({});
    DataDirTest::TearDown();
}

void AlarmTest::setUpAlarm(qint32 mode, qint32 levels)
{
    gAlarm.setAlarmMode(mode);
    gAlarm.setIsUseAlarm(true);
    // Lets a test call this repeatedly, as a loop over modes does, without the levels piling up.
    gAlarm.AlarmLevels().Clear();
    for (qint32 i = 0; i < levels; ++i)
        gAlarm.AlarmLevels().Add();
}

QStringList AlarmTest::historyLines()
{
    QStringList out;
    for (qint32 i = 1; i <= gLogAlarm.Count(); ++i)
        out.append(gLogAlarm.Line(i));
    return out;
}

QDateTime AlarmTest::clock()
{
    return *gMakeDateTime(2024, 3, 5, 7, 8, 9);
}
