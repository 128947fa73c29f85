#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmItem.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/clsAlarmValues.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "core/modTextLines.h"
#include "graph/clsGraphChild.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorBase.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include "SensorFeed.h"
#include "SensorFamilies.h"
#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <span>
#include <typeinfo>

namespace {

using RawRows = std::span<const char *const>;

struct TypeRow
{
    qint32 type;
    const char *prefix;
    const char *typeName;
    // The stored row of a new sensor fed kRawRow.
    const char *fedRow;

    // The feed round trip of the type: the settings given to a new sensor,
    // a row already in its store (or nullptr), the raw rows fed in turn and
    // a raw row of the stored row's time fed after them (or nullptr), all
    // with the alarms on;
    void (*arrange)(clsSensor &);
    const char *stored;
    RawRows raw;
    const char *merged;
    // what holds after the feed (nullptr: no alarm was raised);
    void (*expectFed)(clsSensor &, const clsAlarm &);
    // the rows of the data file, the last line (GetLastLine(false)) and the
    // settings a second register reads back.
    QStringList rows;
    const char *lastLine;
    void (*expectLoaded)(clsSensor &);
};

// One raw row for every type: a count, a negative one, one beyond a
// 16-bit count and a text that is no count.
const char *const kRawRow = "2024/04/01 00:00,1000,-200,32001,abc";

void PrintTo(const TypeRow &r, std::ostream *os) { *os << r.prefix; }

// The raw rows of each family's feed round trip.
const char *const kTiltRaw[] = {"2024/04/01 00:00,150", "2024/04/01 12:00,200", "2024/04/02 00:00,#ERR"};
const char *const kRainRaw[] = {"2024/06/01 09:50,2", "2024/06/01 10:00,1", "2024/06/01 10:10,OVERF",
                                "2024/06/01 10:20,0"};
const char *const kWaterLevelRaw[] = {"2024/06/01 10:00,1050", "2024/06/01 10:10,#ERR"};
const char *const kSinglePointRaw[] = {
    "2024/04/01 00:00,100",
    "2024/04/01 00:30,OVERF",
    "2024/04/01 01:00,130,999",   // only the first raw column counts
    "2024/04/01 01:10,",
    "2024/04/01 01:20,abc",
    "2024/04/01 01:30,120",       // speed 1 from the marker row at 00:30
    "2024/04/01 00:30,110",       // the marker row stays as stored
    "2024/03/31 23:00,90",        // older than the newest row
};
const char *const kGaugeFlowRaw[] = {
    "2024/04/01 00:00,1000",
    "2024/04/01 00:10,OVERF",
    "2024/04/01 00:20,",
    "2024/04/01 00:30,abc",
    "2024/04/01 00:40,32001",
    "2024/04/01 00:50,1200,5",      // only the first raw cell counts
    "2024/03/31 23:50,-3000",
};
const char *const kTemperatureRaw[] = {
    "2024/04/01 00:00,350,100,200",
    "2024/04/01 00:10,OVERF,OVER_F,#ERR",
    "2024/04/01 00:20,,32001,abc",
    "2024/04/01 00:30,-250",           // missing cells of the borehole points stay empty
    "2024/03/31 23:50,400,300,300",    // older than the newest row
};
const char *const kSoilGenericRaw[] = {
    "2024/04/01 00:00,500",
    "2024/04/01 00:10,OVERF",
    "2024/04/01 00:20,1234,999",   // only the first raw column counts
    "2024/04/01 00:30,",
    "2024/04/01 00:40,abc",
    "2024/04/01 00:50,#ERR",
    "2024/04/01 01:00,32001",
    "2024/03/31 23:00,0",          // older than the newest row
};

// The borehole tilt meter's rows: 1000 x 0.5 x sin((count - 100) x 0.02
// degrees), one decimal. Within a day of the first row speed 1 (one day)
// and speed 2 (one month) both compare with it.
QStringList tiltRows()
{
    const double v1 = 500 * std::sin(50 * 0.02 * 3.14159265358979 / 180);
    const double v2 = 500 * std::sin(100 * 0.02 * 3.14159265358979 / 180);
    const QString k1 = gFormatFixed(v1, 1), k2 = gFormatFixed(v2, 1);
    const QString kd = gFormatFixed(gTextToDouble(k2).value() - gTextToDouble(k1).value(), 1);
    return {QStringLiteral("2024/04/01 00:00,") + k1 + QStringLiteral(",0.0,0.0"),
            QStringLiteral("2024/04/01 12:00,") + k2 + QLatin1Char(',') + kd + QLatin1Char(',') + kd,
            QStringLiteral("2024/04/02 00:00,#ERR,#ERR,#ERR")};
}

clsSensorPart &point1(clsSensor &s) { return *s.Parts()->Item(1); }

// Every sensor type, with the registration of its family below.
const TypeRow kTypes[] = {
    {.type = 1, .prefix = "PH", .typeName = "パイプ歪計", .fedRow = "2024/04/01 00:00,1000,0,0",
     .arrange = [](clsSensor &s) { point1(s).setCoefficient(2.5); },
     .stored = nullptr, .raw = kTiltRaw, .merged = nullptr, .expectFed = nullptr,
     .rows = {"2024/04/01 00:00,375,0,0", "2024/04/01 12:00,500,125,125", "2024/04/02 00:00,#ERR,#ERR,#ERR"},
     .lastLine = "2024/04/02 00:00,#ERR,#ERR,#ERR",
     .expectLoaded = [](clsSensor &s) { EXPECT_EQ(point1(s).Coefficient(), 2.5); }},
    {.type = 2, .prefix = "KS", .typeName = "孔内傾斜計", .fedRow = "2024/04/01 00:00,0.0,0.0,0.0",
     .arrange =
         [](clsSensor &s) {
             point1(s).setCoefficient(0.02);
             point1(s).setParam1(0.5);
             point1(s).setZero(100);
         },
     .stored = nullptr, .raw = kTiltRaw, .merged = nullptr, .expectFed = nullptr,
     .rows = tiltRows(),
     .lastLine = "2024/04/02 00:00,#ERR,#ERR,#ERR",
     .expectLoaded = [](clsSensor &s) { EXPECT_EQ(point1(s).Zero(), 100); }},
    {.type = 3, .prefix = "WL", .typeName = "孔内水位計", .fedRow = "2024/04/01 00:00,-1000.00",
     .arrange =
         [](clsSensor &s) {
             dynamic_cast<clsSensor_WaterLevel &>(s).setWLCalcType(1);
             point1(s).setDepth(20);
             point1(s).setZero(50);
             point1(s).setCoefficient(0.01);
         },
     .stored = nullptr, .raw = kWaterLevelRaw, .merged = nullptr, .expectFed = nullptr,
     .rows = {"2024/06/01 10:00,10.00", "2024/06/01 10:10,#ERR"},
     .lastLine = "2024/06/01 10:10,#ERR",
     .expectLoaded = [](clsSensor &s) { EXPECT_EQ(dynamic_cast<clsSensor_WaterLevel &>(s).WLCalcType(), 1); }},
    // The extensometer: count x 0.1 - 1, two decimals; a row before BaseTime
    // gets no speeds. The stored row of 02:30 keeps its cells and takes
    // speed 1.
    {.type = 4, .prefix = "SS", .typeName = "伸縮計", .fedRow = "2024/04/01 00:00,100.00,0.00,0.00",
     .arrange =
         [](clsSensor &s) {
             s.setName(QStringLiteral("伸縮-1"));
             point1(s).setParam1(1);
             s.setBaseTime(*gMakeDateTime(2024, 4, 1));
         },
     .stored = "2024/04/01 02:30,5.0,,7.0", .raw = kSinglePointRaw, .merged = "2024/04/01 02:30,140",
     .expectFed = nullptr,
     .rows = {"2024/03/31 23:00,8.00,,", "2024/04/01 00:00,9.00,0.00,0.00", "2024/04/01 00:30,OVER_F,OVER_F,OVER_F",
              "2024/04/01 01:00,12.00,3.00,3.00", "2024/04/01 01:10,,,", "2024/04/01 01:20,#ERR,#ERR,#ERR",
              "2024/04/01 01:30,11.00,OVER_F,2.00", "2024/04/01 02:30,5.0,2.00,7.0"},
     .lastLine = "2024/04/01 02:30,5.0,2.00,7.0",
     .expectLoaded =
         [](clsSensor &s) {
             EXPECT_EQ(s.Name(), QStringLiteral("伸縮-1"));
             EXPECT_EQ(point1(s).Param1(), 1);
             EXPECT_EQ(s.BaseTime(), *gMakeDateTime(2024, 4, 1));
         }},
    // The flag waits for the first computed row (not the first row of the
    // empty store), which restarts the event with its own rain; 10:00 has
    // no earlier effective value, so its own 1-hour rainfall is one.
    {.type = 5, .prefix = "RA", .typeName = "雨量計", .fedRow = "2024/04/01 00:00,500.00,500.00,500.00,500.00,500.00",
     .arrange =
         [](clsSensor &s) {
             s.setName(QStringLiteral("雨量-1"));
             dynamic_cast<clsSensor_Rain &>(s).setRenzokuResetExecFlag(true);
         },
     .stored = nullptr, .raw = kRainRaw, .merged = nullptr,
     .expectFed =
         [](clsSensor &s, const clsAlarm &alarm) {
             EXPECT_FALSE(dynamic_cast<clsSensor_Rain &>(s).RenzokuResetExecFlag());
             EXPECT_EQ(alarm.AlarmItems().Count(), 0);
         },
     .rows = {"2024/06/01 09:50,1.00,1.00,1.00,1.00,", "2024/06/01 10:00,0.50,1.50,1.50,0.50,1.50",
              "2024/06/01 10:10,OVER_F,OVER_F,OVER_F,OVER_F,", "2024/06/01 10:20,0.00,OVER_F,OVER_F,OVER_F,"},
     .lastLine = "2024/06/01 10:20,0.00,OVER_F,OVER_F,OVER_F,1.50",
     .expectLoaded =
         [](clsSensor &s) {
             EXPECT_EQ(s.Name(), QStringLiteral("雨量-1"));
             EXPECT_FALSE(dynamic_cast<clsSensor_Rain &>(s).RenzokuResetExecFlag());
         }},
    {.type = 6, .prefix = "TP", .typeName = "温度計", .fedRow = "2024/04/01 00:00,1000.0",
     .arrange =
         [](clsSensor &s) {
             s.setName(QStringLiteral("気温"));
             point1(s).setZero(100);
             point1(s).setCoefficient(0.1);
         },
     .stored = nullptr, .raw = kTemperatureRaw, .merged = nullptr, .expectFed = nullptr,
     .rows = {"2024/03/31 23:50,30.0", "2024/04/01 00:00,25.0", "2024/04/01 00:10,OVER_F", "2024/04/01 00:20,",
              "2024/04/01 00:30,-35.0"},
     .lastLine = "2024/04/01 00:30,-35.0",
     .expectLoaded =
         [](clsSensor &s) {
             EXPECT_EQ(s.Name(), QStringLiteral("気温"));
             EXPECT_EQ(point1(s).Zero(), 100);
         }},
    {.type = 7, .prefix = "T2", .typeName = "孔内温度計", .fedRow = "2024/04/01 00:00,1000.0",
     .arrange =
         [](clsSensor &s) {
             dynamic_cast<clsSensor_Temp2 &>(s).SetSensorCount(3);
             for (clsSensorPart *p : *s.Parts()) {
                 p->setDepth(p->Index() * 2.5);
                 p->setCoefficient(0.01 * p->Index());
             }
         },
     .stored = nullptr, .raw = kTemperatureRaw, .merged = nullptr, .expectFed = nullptr,
     .rows = {"2024/03/31 23:50,4.0,6.0,9.0", "2024/04/01 00:00,3.5,2.0,6.0", "2024/04/01 00:10,OVER_F,OVER_F,#ERR",
              "2024/04/01 00:20,,OVER_F,#ERR", "2024/04/01 00:30,-2.5,,"},
     .lastLine = "2024/04/01 00:30,-2.5,,",
     .expectLoaded =
         [](clsSensor &s) {
             ASSERT_EQ(s.Parts()->Count(), 3);
             EXPECT_EQ(s.SensorPartName(3), QStringLiteral(" 7.50m"));
             EXPECT_EQ(s.Parts()->Item(2)->Coefficient(), 0.02);
         }},
    // A weir in metres, JIS formula, litres per minute.
    {.type = 8, .prefix = "FL", .typeName = "流量計", .fedRow = "2024/04/01 00:00,OVER_F",
     .arrange =
         [](clsSensor &s) {
             dynamic_cast<clsSensor_Flow &>(s).SetUnit(11);
             point1(s).setCoefficient(0.0001);
             point1(s).setDepth(0.5);
             point1(s).setParam1(0.3);
             point1(s).setParam2(1.0);
         },
     .stored = nullptr, .raw = kGaugeFlowRaw, .merged = nullptr, .expectFed = nullptr,
     .rows = {"2024/03/31 23:50,0.00", "2024/04/01 00:00,4108.08", "2024/04/01 00:10,OVER_F", "2024/04/01 00:20,",
              "2024/04/01 00:30,#ERR", "2024/04/01 00:40,OVER_F",
              "2024/04/01 00:50,4839.93"},     // head 0.32 m: K = 83.5533
     .lastLine = "2024/04/01 00:50,4839.93",
     .expectLoaded = [](clsSensor &s) { EXPECT_EQ(s.Unit(1), QStringLiteral("L/min")); }},
    // A gauge from the installation level.
    {.type = 9, .prefix = "W2", .typeName = "水位計", .fedRow = "2024/04/01 00:00,1000.00",
     .arrange =
         [](clsSensor &s) {
             dynamic_cast<clsSensor_WaterLevel2 &>(s).SetUnit(1);
             point1(s).setStartJitu(12.5);
             point1(s).setStartNama(1000);
             point1(s).setCoefficient(0.01);
         },
     .stored = nullptr, .raw = kGaugeFlowRaw, .merged = nullptr, .expectFed = nullptr,
     .rows = {"2024/03/31 23:50,-27.50", "2024/04/01 00:00,12.50", "2024/04/01 00:10,OVER_F", "2024/04/01 00:20,",
              "2024/04/01 00:30,#ERR", "2024/04/01 00:40,OVER_F", "2024/04/01 00:50,14.50"},
     .lastLine = "2024/04/01 00:50,14.50",
     .expectLoaded = [](clsSensor &s) { EXPECT_EQ(s.Unit(1), QStringLiteral("cm")); }},
    // The ground tilt meter: count x 0.5, one decimal; speed 2 over two days
    // from the first row in the window.
    {.type = 10, .prefix = "JK", .typeName = "地盤傾斜計", .fedRow = "2024/04/01 00:00,1000.0,0.0,0.0",
     .arrange =
         [](clsSensor &s) {
             dynamic_cast<clsSensor_JibanKeisya &>(s).SetUnit(2);
             point1(s).setCoefficient(0.5);
             s.MoveSpeed2()->setValue(2);
         },
     .stored = "2024/04/01 02:30,5.0,,7.0", .raw = kSinglePointRaw, .merged = "2024/04/01 02:30,140",
     .expectFed = nullptr,
     .rows = {"2024/03/31 23:00,45.0,0.0,0.0", "2024/04/01 00:00,50.0,0.0,0.0", "2024/04/01 00:30,OVER_F,OVER_F,OVER_F",
              "2024/04/01 01:00,65.0,15.0,15.0", "2024/04/01 01:10,,,", "2024/04/01 01:20,#ERR,#ERR,#ERR",
              "2024/04/01 01:30,60.0,OVER_F,10.0", "2024/04/01 02:30,5.0,10.0,7.0"},
     .lastLine = "2024/04/01 02:30,5.0,10.0,7.0",
     .expectLoaded =
         [](clsSensor &s) {
             EXPECT_EQ(dynamic_cast<clsSensor_JibanKeisya &>(s).GetUnit(), 2);
             EXPECT_EQ(s.Unit(3), QStringLiteral("秒/2d"));
             EXPECT_EQ(point1(s).Coefficient(), 0.5);
         }},
    // Soil moisture with a1 = 7.25, one decimal; the stored empty row of
    // 00:30 takes the value of the later raw row of that time.
    {.type = 11, .prefix = "SM", .typeName = "土壌水分計", .fedRow = "2024/04/01 00:00,69.0",
     .arrange =
         [](clsSensor &s) {
             s.setName(QStringLiteral("土壌-1"));
             point1(s).setParam2(7.25);
         },
     .stored = "2024/04/01 00:30,", .raw = kSoilGenericRaw, .merged = "2024/04/01 00:30,2000", .expectFed = nullptr,
     .rows = {"2024/03/31 23:00,-8.3", "2024/04/01 00:00,41.2", "2024/04/01 00:10,OVER_F", "2024/04/01 00:20,106.0",
              "2024/04/01 00:30,738.7", "2024/04/01 00:40,#ERR", "2024/04/01 00:50,#ERR", "2024/04/01 01:00,OVER_F"},
     .lastLine = "2024/04/01 01:00,OVER_F",
     .expectLoaded =
         [](clsSensor &s) {
             EXPECT_EQ(s.NameWithType(), QStringLiteral("（土壌水分計）土壌-1"));
             EXPECT_EQ(point1(s).Param2(), 7.25);
             clsGraphChild g;
             ASSERT_TRUE(s.LoadGraphDefault(g, 1));
             EXPECT_EQ(g.Title(), QStringLiteral("土壌水分計　経時変化グラフ"));
         }},
    // The generic sensor: count x 0.1 - 3, two decimals, stored without the
    // start value.
    {.type = 99, .prefix = "AY", .typeName = "汎用センサ", .fedRow = "2024/04/01 00:00,1000.00",
     .arrange =
         [](clsSensor &s) {
             s.setName(QStringLiteral("汎用-1"));
             auto &any = dynamic_cast<clsSensor_Any &>(s);
             any.SetSensorTypeName(QStringLiteral("伸び\t計"));
             any.SetUnit(QStringLiteral("cm"));
             point1(s).setCoefficient(0.1);
             point1(s).setParam1(3);
             point1(s).setStartJitu(100);
             s.AlarmValues()->Add(1, 1)->setUpper(1, 50);
         },
     .stored = "2024/04/01 00:30,", .raw = kSoilGenericRaw, .merged = "2024/04/01 00:30,2000",
     // The marker of 00:10 (abnormal status) and 2000 x 0.1 - 3 - 100 = 97 >
     // 50 at 00:30. The history line of the limit keeps its ten fields; the
     // TAB of the type name is a blank there.
     .expectFed =
         [](clsSensor &s, const clsAlarm &alarm) {
             ASSERT_EQ(alarm.AlarmItems().Count(), 2);
             const clsAlarmItem *limit = alarm.AlarmItems().Item(2);
             EXPECT_EQ(alarm.AlarmItems().Item(1)->Sensor(), &s);
             EXPECT_EQ(alarm.AlarmItems().Item(1)->AlarmType(), 1);
             EXPECT_EQ(limit->Sensor(), &s);
             EXPECT_EQ(limit->AlarmType(), 0);
             EXPECT_EQ(limit->Value(), QStringLiteral("97.00"));
             clsAlarmLogs logs;
             logs.AddEx(*limit);
             ASSERT_EQ(logs.Count(), 1);
             const QStringList fields = logs.Line(1).split(QLatin1Char('\t'));
             ASSERT_EQ(fields.size(), 10) << logs.Line(1).toStdString();
             EXPECT_TRUE(fields.at(2).startsWith(QStringLiteral("汎用-1, 伸び 計 測定値, 97.00 (cm)")))
                 << fields.at(2).toStdString();
         },
     .rows = {"2024/03/31 23:00,-3.00", "2024/04/01 00:00,47.00", "2024/04/01 00:10,OVER_F", "2024/04/01 00:20,120.40",
              "2024/04/01 00:30,197.00", "2024/04/01 00:40,#ERR", "2024/04/01 00:50,#ERR", "2024/04/01 01:00,OVER_F"},
     .lastLine = "2024/04/01 01:00,OVER_F",
     .expectLoaded =
         [](clsSensor &s) {
             EXPECT_EQ(s.NameWithType(), QStringLiteral("（伸び\t計）汎用-1"));
             EXPECT_EQ(s.HeaderName(0, 1, false), QStringLiteral("伸び\t計"));
             EXPECT_EQ(s.HeaderName(1, 1, false), QStringLiteral("測定値\r\n(cm)"));
             EXPECT_EQ(point1(s).StartJitu(), 100);
             EXPECT_EQ(s.AlarmValues()->ItemEx(1, 1)->Upper(1), 50);
             EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/04/01 01:00,OVER_F"));
         }},
};

// ---- Each type's expected files -------------------------------------------------
// Kept beside this test in data/<code>/:
//   new-sensor.ini    "sensor.ini" of a new sensor, every key in its order;
//   new-graph.ini     "graph.ini" with the defaults of every built-in graph;
//   altered-*.ini     the files written back after reading the altered
//                     new files (gAltered);
//   copied-sensor.ini "sensor.ini" of a new sensor after the settings copy
//                     from the altered one.
QString goldenPath(const TypeRow &r, const char *name)
{
    return qEnvironmentVariable("KELVARA_SOURCE_DIR") + QStringLiteral("/tests/sensors/data/")
           + QString::fromLatin1(r.prefix) + QLatin1Char('/') + QString::fromLatin1(name);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file of a sensor's folder, byte for byte as the type's expected one.
void expectGolden(const TypeRow &r, const char *name, const QString &path)
{
    const QByteArray actual = fileBytes(path);
    EXPECT_EQ(gFromCp932(actual), gFromCp932(fileBytes(goldenPath(r, name)))) << name;
    EXPECT_EQ(actual, fileBytes(goldenPath(r, name))) << name;
}

// The text of a settings file with every stored setting given another value
// of its kind, so that a key read into the wrong member, or not read at
// all, shows in the file written back: flags ("Is..." keys, "...Flag")
// turn round, numbers grow by one (a full mask loses its last bit), times
// become 2024/05/06 07:08, time units h, d and m rotate, texts get an "X";
// a point count becomes 3, the other counts, the last line, the monitored
// values and the links stay as they are.
QString gAltered(const QString &text)
{
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d$"));
    static const QRegularExpression date(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d$"));
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    QString out;
    QString section;
    for (const QString &line : gSplitLines(text)) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[')) {
            section = line.mid(1, line.size() - 2);
            out += line + QStringLiteral("\r\n");
            continue;
        }
        const QString key = line.section(u'=', 0, 0);
        QString v = line.mid(key.size() + 1);
        const bool kept = section == u"LastLine" || section == u"AlarmValuesSetting" || section == u"LinkSetting"
                          || (key.endsWith(u"Count") && key != u"SensorCount");
        if (kept) {
        } else if (key == u"SensorCount") {
            v = QStringLiteral("3");
        } else if ((key == u"Unit" || key == u"XTimeUnit") && (v == u"h" || v == u"d" || v == u"m")) {
            v = v == u"h" ? QStringLiteral("d") : v == u"d" ? QStringLiteral("m") : QStringLiteral("h");
        } else if (dateTime.match(v).hasMatch()) {
            v = QStringLiteral("2024/05/06 07:08");
        } else if (date.match(v).hasMatch()) {
            v = QStringLiteral("2024/05/06");
        } else if (key.startsWith(u"Is") || key.contains(u"-Is") || key.endsWith(u"Flag") || key.endsWith(u"IsDateOnly")) {
            v = v == u"0" ? QStringLiteral("1") : QStringLiteral("0");
        } else if (whole.match(v).hasMatch()) {
            v = v == u"255" ? QStringLiteral("254") : QString::number(v.toLongLong() + 1);
        } else if (const auto d = gTextToDouble(v)) {
            v = gDoubleToText(*d + 1);
        } else {
            v += QLatin1Char('X');
        }
        out += key + QLatin1Char('=') + v + QStringLiteral("\r\n");
    }
    return out;
}

// The (section, key) -> value pairs of a settings text, in file order.
QList<std::pair<QString, QString>> iniPairs(const QString &text)
{
    QList<std::pair<QString, QString>> out;
    QString section;
    for (const QString &line : gSplitLines(text)) {
        if (line.startsWith(u'['))
            section = line.mid(1, line.size() - 2);
        else if (line.contains(u'='))
            out.append({section + QLatin1Char('/') + line.section(u'=', 0, 0), line.section(u'=', 1)});
    }
    return out;
}

class AllSensorTypes : public ::testing::TestWithParam<TypeRow>
{
protected:
    void SetUp() override
    {
        useDataDirWithEveryFamily(m_dir.path());
        gLogDebug.Clear();
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
    }
    void TearDown() override { leaveDataDirWithEveryFamily(); }

    // A sensor of the row's type made by the register.
    clsSensor *addSensor()
    {
        clsSensor *s = gSensors.Add(GetParam().type, QStringLiteral("DIR0001"), QString());
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Writes the altered new files of the row's type into the sensor's
    // folder and reads its settings from them.
    void loadAltered(clsSensor &s)
    {
        writeBytes(s.DataDir() + QStringLiteral("sensor.ini"),
                   gToCp932(gAltered(gFromCp932(fileBytes(goldenPath(GetParam(), "new-sensor.ini"))))));
        writeBytes(s.DataDir() + QStringLiteral("graph.ini"),
                   gToCp932(gAltered(gFromCp932(fileBytes(goldenPath(GetParam(), "new-graph.ini"))))));
        clsIniFile::ClearCache();
        ASSERT_TRUE(s.LoadSensorParameter());
    }
    // The two sides of a settings copy: a source with the altered settings
    // and a stored row, and a new sensor (nullptr on failure).
    clsSensor *addCopySource()
    {
        clsSensor *src = addSensor();
        if (!src)
            return nullptr;
        loadAltered(*src);
        clsCsvLines buf;
        gFeedRawRow(*src, buf, kRawRow);
        return src;
    }
    // The sensor of that ID as a second register reads it from the files
    // (nullptr, with the failure, when it cannot).
    static clsSensor *readBack(clsSensors &again, const QString &id)
    {
        clsIniFile::ClearCache();
        if (!again.LoadSensorList()) {
            ADD_FAILURE() << "the sensor list does not load";
            return nullptr;
        }
        clsSensor *back = again.Item(id);
        if (!back)
            ADD_FAILURE() << id.toStdString() << " is not in the list read back";
        else if (!back->LoadSensorParameter())
            ADD_FAILURE() << "the settings of " << id.toStdString() << " do not load";
        else
            return back;
        return nullptr;
    }
    // The rows of the sensor's data file.
    static QStringList storedRows(const clsSensor &s)
    {
        clsCsvLines data;
        data.setFileName(s.FileNameData());
        EXPECT_TRUE(data.LoadFromFile()) << s.FileNameData().toStdString();
        return data.Rows();
    }
    // Every built-in graph's defaults read and written back in turn.
    static void roundTripGraphDefaults(clsSensor &s)
    {
        for (qint32 n = 1; n <= s.GraphTypeCount(); ++n) {
            clsGraphChild g;
            EXPECT_TRUE(s.LoadGraphDefault(g, n)) << n;
            EXPECT_TRUE(s.SaveGraphDefault(g, n)) << n;
        }
    }

    TestDataDir m_dir;
};

} // namespace

// Each type: created by the register with an ID of its prefix, named through
// the interface, copied into a sensor of the same class, saved and read back
// by a second register.
TEST_P(AllSensorTypes, CreateCopySaveAndLoadThroughTheRegister)
{
    const TypeRow &row = GetParam();
    const QString typeName = QString::fromUtf8(row.typeName);
    clsSensor *s = gSensors.Add(row.type, QStringLiteral("DIR0001"), QString());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->SensorType(), row.type);
    EXPECT_TRUE(s->SensorID().startsWith(QString::fromLatin1(row.prefix))) << s->SensorID().toStdString();
    EXPECT_TRUE(clsSensorBase::IsValidSensorID(s->SensorID()));
    EXPECT_TRUE(QDir(s->DataDir()).exists());
    EXPECT_EQ(s->SensorTypeName(), typeName);
    s->setName(QStringLiteral("N-1"));
    EXPECT_EQ(s->NameWithType(), QStringLiteral("（") + typeName + QStringLiteral("）N-1"));
    const char *const raw[] = {kRawRow};
    ASSERT_TRUE(gFeedAndSave(*s, raw));
    EXPECT_EQ(s->GetLastLine(false), QString::fromUtf8(row.fedRow));

    std::unique_ptr<clsSensor> copy = gCreateSensorOfSameType(*s);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(*s));
    EXPECT_EQ(copy->SensorID(), QString());
    s->setMemo(QStringLiteral("memo"));
    s->setFigureNum(4);
    ASSERT_TRUE(gCopySensorSettings(*s, *copy));
    EXPECT_EQ(copy->Name(), QStringLiteral("N-1"));
    EXPECT_EQ(copy->Memo(), QStringLiteral("memo"));
    EXPECT_EQ(copy->FigureNum(), 4);
    EXPECT_EQ(copy->NameWithType(), s->NameWithType());
    EXPECT_EQ(copy->SensorID(), QString());

    ASSERT_TRUE(s->SaveSensorParameter());
    ASSERT_TRUE(gSensors.SaveSensorList());
    clsSensors again;
    clsSensor *back = readBack(again, s->SensorID());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SensorType(), row.type);
    EXPECT_EQ(back->NameWithType(), s->NameWithType());
    EXPECT_EQ(back->Memo(), QStringLiteral("memo"));
    EXPECT_EQ(back->GetLastLine(false), QString::fromUtf8(row.fedRow));
    EXPECT_EQ(storedRows(*back), QStringList{QString::fromUtf8(row.fedRow)});
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// Each type: a sensor made by the register, given settings of its own, takes
// raw rows of every kind (markers, blanks, texts, extra cells, counts out of
// range, older rows, a row of a stored time) with the alarms on, saves its
// data, settings, graph defaults and the sensor list, and a second register
// reads all back as the type computes and keeps them.
TEST_P(AllSensorTypes, FedRowsAndSettingsComeBackThroughTheRegister)
{
    const TypeRow &row = GetParam();
    clsSensor *s = addSensor();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->SensorID().startsWith(QString::fromLatin1(row.prefix))) << s->SensorID().toStdString();
    EXPECT_TRUE(QFile::exists(s->FileNameSensorMemo()));
    row.arrange(*s);

    clsAlarm alarm;
    alarm.setIsUseAlarm(true);
    alarm.AlarmLevels().Add();
    alarm.AlarmLevels().Add();
    clsCsvLines buf;
    buf.setFileName(s->FileNameData());
    if (row.stored)
        buf.AddLine2(QString::fromUtf8(row.stored));
    gFeedRawRows(*s, buf, row.raw, &alarm);
    if (row.merged) {
        clsCsvLine merge(QString::fromUtf8(row.merged));
        s->AddByNama(buf, merge, &alarm);
    }
    if (row.expectFed)
        row.expectFed(*s, alarm);
    else
        EXPECT_EQ(alarm.AlarmItems().Count(), 0);
    ASSERT_TRUE(buf.SaveToFile(0));
    ASSERT_TRUE(s->SaveSensorParameter());
    roundTripGraphDefaults(*s);
    ASSERT_TRUE(gSensors.SaveSensorList());
    EXPECT_EQ(s->GetLastLine(false), QString::fromUtf8(row.lastLine));

    clsSensors again;
    clsSensor *back = readBack(again, s->SensorID());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->SensorType(), row.type);
    row.expectLoaded(*back);
    EXPECT_EQ(back->GetLastLine(false), s->GetLastLine(false));
    EXPECT_EQ(storedRows(*back), row.rows);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// A new sensor writes every key of its settings and of its graph defaults in
// its order, byte for byte as ever.
TEST_P(AllSensorTypes, NewSensorWritesEveryKeyInOrder)
{
    clsSensor *s = addSensor();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->SaveSensorParameter());
    expectGolden(GetParam(), "new-sensor.ini", s->DataDir() + QStringLiteral("sensor.ini"));
    roundTripGraphDefaults(*s);
    expectGolden(GetParam(), "new-graph.ini", s->DataDir() + QStringLiteral("graph.ini"));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// Every stored setting changed in the files is read into its member and
// written back as it was read (keys read under other names or not at all
// come back as the type writes them).
TEST_P(AllSensorTypes, ChangedSettingsComeBackByteForByte)
{
    clsSensor *s = addSensor();
    ASSERT_NE(s, nullptr);
    loadAltered(*s);
    ASSERT_TRUE(s->SaveSensorParameter());
    expectGolden(GetParam(), "altered-sensor.ini", s->DataDir() + QStringLiteral("sensor.ini"));
    roundTripGraphDefaults(*s);
    expectGolden(GetParam(), "altered-graph.ini", s->DataDir() + QStringLiteral("graph.ini"));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// A save that changed nothing lets the next one only compare its writes:
// the settings copied in after it are all written, byte for byte as a
// sensor saved without that check writes them.
TEST_P(AllSensorTypes, SettingsCopiedAfterAnUnchangedSaveAreAllWritten)
{
    clsSensor *src = addCopySource();
    clsSensor *dst = addSensor();
    ASSERT_TRUE(src && dst);
    ASSERT_TRUE(dst->SaveSensorParameter());
    ASSERT_TRUE(dst->SaveSensorParameter());
    const QByteArray fresh = fileBytes(dst->DataDir() + QStringLiteral("sensor.ini"));
    ASSERT_TRUE(dst->SaveSensorParameter());
    EXPECT_EQ(fileBytes(dst->DataDir() + QStringLiteral("sensor.ini")), fresh);

    ASSERT_TRUE(gCopySensorSettings(*src, *dst));
    ASSERT_TRUE(dst->SaveSensorParameter());
    expectGolden(GetParam(), "copied-sensor.ini", dst->DataDir() + QStringLiteral("sensor.ini"));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

// The settings copy carries the settings: every key of the copy holds the
// source's value, except the sensor's own state (its import and web flags,
// its last tab and its last line), which keeps the new sensor's.
TEST_P(AllSensorTypes, SettingsCopyCarriesTheSettingsOnly)
{
    clsSensor *src = addCopySource();
    clsSensor *dst = addSensor();
    ASSERT_TRUE(src && dst);
    const QString dstId = dst->SensorID();
    ASSERT_TRUE(dst->SaveSensorParameter());
    const QString fresh = gFromCp932(fileBytes(dst->DataDir() + QStringLiteral("sensor.ini")));

    ASSERT_TRUE(gCopySensorSettings(*src, *dst));
    EXPECT_EQ(dst->SensorID(), dstId);
    ASSERT_TRUE(src->SaveSensorParameter());
    ASSERT_TRUE(dst->SaveSensorParameter());
    expectGolden(GetParam(), "copied-sensor.ini", dst->DataDir() + QStringLiteral("sensor.ini"));

    const auto source = iniPairs(gFromCp932(fileBytes(src->DataDir() + QStringLiteral("sensor.ini"))));
    const auto own = iniPairs(fresh);
    const auto copied = iniPairs(gFromCp932(fileBytes(dst->DataDir() + QStringLiteral("sensor.ini"))));
    auto valueIn = [](const QList<std::pair<QString, QString>> &pairs, const QString &key) {
        for (const auto &p : pairs)
            if (p.first == key)
                return std::optional<QString>(p.second);
        return std::optional<QString>();
    };
    static const QRegularExpression ownState(QStringLiteral(
        "^SensorSetting/(IsAutoImport|LastTabIndex|IsWebOutput|WebPermission|WebDataTypePermission_\\d+)$"));
    for (const auto &[key, value] : copied) {
        SCOPED_TRACE(key.toStdString());
        if (key.startsWith(u"LastLine/")) {
            EXPECT_TRUE(value.isEmpty() || value == u"1899/12/30 00:00") << value.toStdString();
        } else if (ownState.match(key).hasMatch()) {
            EXPECT_EQ(value, valueIn(own, key).value_or(QStringLiteral("(none)")));
        } else {
            EXPECT_EQ(value, valueIn(source, key).value_or(QStringLiteral("(none)")));
        }
    }
    EXPECT_EQ(gLogDebug.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryType, AllSensorTypes, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<TypeRow> &info) { return std::string(info.param.prefix); });

// Every type that has a descriptor also has a class once the families are
// registered; the table above lists each one.
TEST(AllSensorTypesTable, CoversEveryRegisteredType)
{
    registerEverySensorFamily();
    for (const SensorTypeInfo &t : gSensorTypes()) {
        if (!gIsSensorTypeRegistered(t.Type))
            continue;
        const bool listed = std::any_of(std::begin(kTypes), std::end(kTypes), [&](const TypeRow &r) {
            return r.type == t.Type && QString::fromLatin1(r.prefix) == QString::fromLatin1(t.Code);
        });
        EXPECT_TRUE(listed) << t.Code;
    }
    for (const TypeRow &r : kTypes)
        gUnregisterSensorType(r.type);
}
