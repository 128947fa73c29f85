#pragma once

// What the alarm tests share: a sensor whose layout and texts they know,
// and a fixture with a fresh data folder in which gAlarm, gLogAlarm (bound
// to "log_alarm.txt", its clock at 2024/03/05 07:08:09), gSensors and the
// alarm bindings start empty and are emptied again afterwards.

#include "../../model/support/DataDirTest.h"

#include "alarm/clsAlarmValues.h"
#include "model/clsSensorBase.h"
#include "model/clsSensorParts.h"
#include "QStringPrint.h"

#include <QDateTime>
#include <QString>

#include <ostream>

class clsAlarmValue;

// Points 1..n and data types 1..2, one column each: the column of point p
// and data type t is (t - 1) * n + p. Its texts: type name "テスト計", data
// types "値1"/"値2", units "mm"/"mm/h", point labels "No.p" when it has more
// than one point, values formatted with FigureNum decimals. With the start
// value option on, every value shows 100 more than it holds.
class AlarmTestSensor : public clsSensorBase
{
public:
    explicit AlarmTestSensor(qint32 type = 2, qint32 points = 1);

    qint32 SensorType() const override { return m_type; }
    QString SensorTypeName() const override { return QStringLiteral("テスト計"); }
    QString SensorPartName(qint32 lngSensorNum) const override;
    qint32 DataTypeCount() const override { return 2; }
    QString DataTypeName(qint32 lngDataType) const override;
    QString Unit(qint32 lngDataType) const override;
    qint32 Cols() const override { return 2 * m_points; }
    qint32 Col(qint32 lngSensorNum, qint32 lngDataType) const override;
    clsSensorParts *Parts() const override { return const_cast<clsSensorParts *>(&m_parts); }
    clsAlarmValues *AlarmValues() const override { return const_cast<clsAlarmValues *>(&m_values); }
    void CalcValue(clsCsvLine &row) const override;
    QString FormatValue(const QString &strValue) const override;

    // A monitored value fitted to n levels, with the limits of its steps
    // as {upper, lower} pairs (NoLimit where none).
    clsAlarmValue *watch(qint32 num, qint32 dataType, qint32 levels,
                         std::initializer_list<std::pair<double, double>> limits);

private:
    qint32 m_type;
    qint32 m_points;
    clsSensorParts m_parts;
    clsAlarmValues m_values;
};

class AlarmTest : public DataDirTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // gAlarm with that mode, monitoring on and n levels of default names.
    static void setUpAlarm(qint32 mode, qint32 levels);
    // The history's lines, oldest first.
    static QStringList historyLines();

    static QDateTime clock();   // 2024/03/05 07:08:09
};
