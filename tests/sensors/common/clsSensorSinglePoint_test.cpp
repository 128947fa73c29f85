/*
 * Drives the shared single-point sensor code through a minimal subclass that supplies names, a
 * unit, graph defaults and two extra setting keys. The first test feeds raw and already converted
 * lines into one row buffer and checks conversion, rounding, time order and the last line. The
 * second builds column headers from the subclass's names and unit. The third saves a sensor to its
 * settings file, loads it into a fresh object and copies it to another, so one key list is
 * exercised by all three operations.
 */
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "sensors/common/clsSensorSinglePoint.h"

#include "TestDataDir.h"

#include <QDir>

#include "FakeDataGrid.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A type of one value column with what the frame gives by default: the
// linear formula, no move speeds, no display option.
class PlainPoint : public clsSensorSinglePoint
{
public:
    PlainPoint() : clsSensorSinglePoint(99, 1, false, DisplayOption::None)
    {
        // One decimal place is what turns 2.25 into 2.3 and keeps 1.5 as it is in the expectations
        // below.
        setFigureNum(1);
        SetSensorCount(1);
    }
    QString SensorTypeName() const override { return QStringLiteral("汎用センサ"); }
    // Data types other than 1 give an empty name, and the header test relies on this when it asks
    // for type 2.
    QString DataTypeName(qint32 t) const override { return t == 1 ? QStringLiteral("測定値") : QString(); }
    QString Unit(qint32 t) const override { return t == 1 ? QStringLiteral("V") : QString(); }

protected:
    qint32 myDefaultNameColor() const override { return 0; }
    GraphScaleDefaults myGraphScaleDefaults() const override { return {1, 0, 1, 1}; }
    void myAddSettingKeys(Keys &keys) const override
    {
        // Keys added here land in the file between NameColor and IsWebOutput, in the order they
        // are added, so reordering them changes the expected file text.
        keys.Add(QStringLiteral("IsUseStartValue"), &clsSensor::IsUseStartValue, &clsSensor::setIsUseStartValue,
                 true, SettingCopy::Yes);
        myAddPointKey(keys, gPointKey<&clsSensorPart::Coefficient, &clsSensorPart::setCoefficient>(
                                "Coefficient", PointKeyKind::Double),
                      SettingCopy::Yes);
    }
};

} // namespace

TEST(SinglePointFrame, DefaultPipelineWithoutDerivedColumns)
{
    PlainPoint s;
    s.Parts()->Item(1)->setCoefficient(0.25);
    s.Parts()->Item(1)->setParam1(1);
    EXPECT_EQ(s.Cols(), 1);
    // With coefficient 0.25 and Param1 1, the raw value 10 gives 10 * 0.25 - 1 = 1.5.
    EXPECT_EQ(s.ConvertNama(QStringLiteral("10")), QStringLiteral("1.5"));

    clsCsvLines buf;
    // The sensor has one column, so the surplus 77 must not reach the stored row.
    clsCsvLine raw(QStringLiteral("2024/01/01 00:10,10,77"));
    s.AddByNama(buf, raw, nullptr);
    clsCsvLine jitu(QStringLiteral("2024/01/01 00:00,2.25"));
    s.AddByJitu(buf, jitu, nullptr);
    // AddByJitu rewrites the line passed to it, not just the buffer. 2.25 is exact in binary, so
    // 2.3 also shows that a tie rounds up rather than to the even digit.
    EXPECT_EQ(jitu.Line(), QStringLiteral("2024/01/01 00:00,2.3"));
    clsCsvLine marker(QStringLiteral("2024/01/01 00:20,OVERF"));
    s.AddByJitu(buf, marker, nullptr);
    // The 00:00 line was added after the 00:10 one yet comes first, because rows are kept in time
    // order. The marker OVERF is stored as OVER_F instead of being converted as a number.
    EXPECT_EQ(buf.Rows(), QStringList({"2024/01/01 00:00,2.3", "2024/01/01 00:10,1.5", "2024/01/01 00:20,OVER_F"}));
    EXPECT_EQ(s.GetLastLine(true), QStringLiteral("2024/01/01 00:20,OVER_F"));

    // The start-value flag means nothing to a type without that option.
    s.Parts()->Item(1)->setStartJitu(1);
    clsCsvLine shown(QStringLiteral("2024/01/01 00:00,2.3"));
    s.CalcValue(shown);
    // Subtracting the start value of 1 would have shown 1.3 here.
    EXPECT_EQ(shown.Line(), QStringLiteral("2024/01/01 00:00,2.3"));

    // Nothing to recalculate in the grid.
    FakeDataGrid grid{{"2024/01/01 00:00,x"}};
    s.GridReCalcLineOn(grid, 1);
    EXPECT_EQ(grid.rows.at(0), QStringLiteral("2024/01/01 00:00,x"));
}

TEST(SinglePointFrame, HeadersFromNamesAndUnits)
{
    PlainPoint s;
    EXPECT_EQ(s.HeaderName(0, 1, false), QStringLiteral("汎用センサ"));
    // With the last argument true, the unit follows the name in brackets on a second line.
    EXPECT_EQ(s.HeaderName(1, 1, true), QStringLiteral("測定値\r\n(V)"));
    EXPECT_EQ(s.HeaderName(1, 2, false), QString());
    EXPECT_EQ(s.SensorPartName(1), QString());
}

TEST(SinglePointFrame, SettingsFileAndCopyFromTheKeyList)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    // The ini cache outlives a single test, so it is emptied before files in the new directory are
    // used.
    clsIniFile::ClearCache();
    QDir(dir.path()).mkdir(QStringLiteral("AY0001"));
    PlainPoint s;
    s.setSensorID(QStringLiteral("AY0001"));
    s.setName(QStringLiteral("p"));
    s.setIsUseStartValue(false);
    s.Parts()->Item(1)->setCoefficient(2);
    s.LastLine().setLine(QStringLiteral("2024/01/01 00:00,4.0"));
    ASSERT_TRUE(s.SaveSensorParameter());
    EXPECT_EQ(dir.readCp932(QStringLiteral("AY0001/sensor.ini")),
              QStringLiteral("[SensorSetting]\r\nName=p\r\nMemo=\r\nNameColor=0\r\nIsUseStartValue=0\r\nCoefficient=2\r\n"
                             "IsWebOutput=1\r\nWebPermission=255\r\nWebDataTypePermission_1=255\r\n"
                             "[LastLine]\r\nLastLineDateTime=2024/01/01 00:00\r\nCol_1=4.0\r\n"
                             "[AlarmValuesSetting]\r\nAlarmValueCount=0\r\n[LinkSetting]\r\nLinkTmCount=0\r\n"));
    // Only the ID is set on this object, so the values checked below must have come from the file.
    PlainPoint back;
    back.setSensorID(QStringLiteral("AY0001"));
    ASSERT_TRUE(back.LoadSensorParameter());
    EXPECT_EQ(back.GetLastLine(false), QStringLiteral("2024/01/01 00:00,4.0"));
    EXPECT_EQ(back.Parts()->Item(1)->Coefficient(), 2);

    PlainPoint copy;
    clsSensorSinglePoint::CopySettingsOf<PlainPoint>(s, copy);
    EXPECT_EQ(copy.Name(), QStringLiteral("p"));
    EXPECT_FALSE(copy.IsUseStartValue());
    EXPECT_EQ(copy.Parts()->Item(1)->Coefficient(), 2);
    // A sensor without its point cannot be copied.
    copy.Parts()->Clear();
    EXPECT_THROW(clsSensorSinglePoint::CopySettingsOf<PlainPoint>(s, copy), KvError);
    // The data directory is global state, so it is reset before the local directory object goes
    // out of scope.
    gSetDataDir(QString());
}
