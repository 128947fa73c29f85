/*
 * Checks the alarm history: messages and limit hits become TAB-separated lines in gLogAlarm, which
 * are written to a CP932 text file and read back. The tests build hits as clsAlarmItem objects,
 * pass them to AddEx and compare the whole line, so the order of the fields is pinned here. Saving
 * and loading work in the fixture's folder, while the global list carries its lines from one step
 * of a test to the next. ConvToAlarmLog is tested without the fixture, turning a single line back
 * into a clsAlarmLog record.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmItem.h"
#include "alarm/clsAlarmLog.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/modCp932.h"

#include "AlarmTest.h"

#include <gtest/gtest.h>

namespace {

class AlarmHistoryTest : public AlarmTest
{
protected:
    // A crossed upper limit of point 2, data type 1, at level 2.
    clsAlarmItem limitHit(clsSensor &sensor)
    {
        // The hit keeps the address of the sensor, so the sensor must outlive it; the tests below
        // declare the sensor before the hit.
        clsAlarmItem hit;
        hit.setSensor(&sensor);
        hit.setSensorNum(2);
        hit.setDataType(1);
        hit.setDateTimeText("2024/03/01 12:30");
        hit.setValue("12.34");
        hit.setLevel(2);
        hit.setUL("U");
        hit.setAlarmValue("12");
        return hit;
    }
};

} // namespace

TEST_F(AlarmHistoryTest, MessageLinesCarryTheMinuteAndStayOneLine)
{
    // With no time argument the line takes the current minute, which is 2024/03/05 07:08 under
    // this fixture. The type is padded to three digits, so 99 becomes 099.
    gLogAlarm.Add(99, "見出し");
    // Each TAB, CR and LF in a message becomes one blank, so the CR LF leaves two blanks in the
    // expected text.
    gLogAlarm.Add(98, "失敗\tした\r\nイベント", "2023/12/31 23:59");
    EXPECT_EQ(historyLines(), QStringList({"2024/03/05 07:08\t099\t見出し",
                                           "2023/12/31 23:59\t098\t失敗 した  イベント"}));
}

TEST_F(AlarmHistoryTest, HitLinesInEveryModeAndTheirFieldsKeptApart)
{
    AlarmTestSensor s(2, 3);
    s.setSensorID("KS0001");
    s.setName("孔1");
    // Two decimals apply to the limit in the message, where "12" turns into 12.00; the raw limit
    // field near the end of the line stays "12".
    s.setFigureNum(2);
    const clsAlarmItem hit = limitHit(s);

    // Mode 0 leaves the level out of the message, while modes 1 and 2 both put it before the
    // limit.
    const struct { qint32 mode; const char *levelPart; } modes[] = {{0, ""}, {1, "ﾚﾍﾞﾙ2, "}, {2, "ﾚﾍﾞﾙ2, "}};
    for (const auto &m : modes) {
        gAlarm.setAlarmMode(m.mode);
        gLogAlarm.Add(99, "x");   // a line before, to show AddEx appends
        gLogAlarm.AddEx(hit);
        // Ten fields: time, type, message, sensor ID, data type, point, value, limit, U or L,
        // level. The last seven repeat parts of the message in raw form so that ConvToAlarmLog can
        // read them back.
        EXPECT_EQ(gLogAlarm.Line(gLogAlarm.Count()),
                  QStringLiteral("2024/03/01 12:30\t000\t孔1 No.2, テスト計 値1, 12.34 (mm), ") + QString::fromUtf8(m.levelPart)
                      + QStringLiteral("上限値, 12.00 (mm)\tKS0001\t1\t2\t12.34\t12\tU\t2"))
            << m.mode;
    }

    clsAlarmItem lower = hit;
    lower.setUL("L");
    lower.setAlarmValue("-3.5");
    gAlarm.setAlarmMode(1);
    gLogAlarm.AddEx(lower);
    EXPECT_EQ(gLogAlarm.Line(gLogAlarm.Count()).section('\t', 2, 2),
              "孔1 No.2, テスト計 値1, 12.34 (mm), ﾚﾍﾞﾙ2, 下限値, -3.50 (mm)");

    // Point, U/L and level are not set here, so the 1, U and 1 in the line are the defaults of a
    // fresh item. A type 1 hit is logged as 001, and its message stops after the value, without
    // unit, level or limit, although mode 1 is on.
    clsAlarmItem bad;
    bad.setSensor(&s);
    bad.setAlarmType(1);
    bad.setDataType(2);
    bad.setDateTimeText("2024/03/01 13:00");
    bad.setValue("#ERR");
    gLogAlarm.AddEx(bad);
    EXPECT_EQ(gLogAlarm.Line(gLogAlarm.Count()),
              "2024/03/01 13:00\t001\t孔1 No.1, テスト計 値2, #ERR\tKS0001\t2\t1\t#ERR\t\tU\t1");

    // A single-point sensor has no point label; a TAB or a line break in a
    // name or a value is a blank, so the line keeps its ten fields.
    AlarmTestSensor one;
    one.setSensorID("KS0002");
    one.setName("北\t斜面\r\n上");
    clsAlarmItem odd = limitHit(one);
    odd.setSensorNum(1);
    odd.setValue("1\t2");
    gAlarm.setAlarmMode(0);
    const qint32 before = gLogAlarm.Count();
    gLogAlarm.AddEx(odd);
    ASSERT_EQ(gLogAlarm.Count(), before + 1);
    // split keeps empty parts, so a TAB left inside a name or value would show up as an eleventh
    // field.
    const QStringList fields = gLogAlarm.Line(gLogAlarm.Count()).split('\t');
    ASSERT_EQ(fields.size(), 10);
    // No figure count is set on this sensor, and the limit "12" is shown with one decimal.
    EXPECT_EQ(fields[2], "北 斜面  上, テスト計 値1, 1 2 (mm), 上限値, 12.0 (mm)");
    EXPECT_EQ(fields[6], "1 2");

    // Other kinds of hit, and hits without a sensor, write nothing.
    clsAlarmItem other = hit;
    other.setAlarmType(2);
    gLogAlarm.AddEx(other);
    gLogAlarm.AddEx(clsAlarmItem());
    EXPECT_EQ(gLogAlarm.Count(), before + 1);
}

TEST_F(AlarmHistoryTest, KeepsTheNewestThousandLinesAddingAndLoading)
{
    for (int i = 1; i <= 1001; ++i)
        gLogAlarm.Add(99, QString::number(i));
    ASSERT_EQ(gLogAlarm.Count(), 1000);
    // The first of the 1001 lines has been dropped. The TAB in the compared ending makes sure that
    // the whole message is "2" and not, say, "12".
    EXPECT_TRUE(gLogAlarm.Line(1).endsWith("\t2"));
    EXPECT_TRUE(gLogAlarm.Line(1000).endsWith("\t1001"));

    // 1500 lines with blank ones between, CR LF, LF and CR line ends.
    QByteArray bytes;
    // The three line ends take turns, and every hundredth line is followed by an empty one. Empty
    // lines must not count towards the thousand: 1500 lines less 1000 makes 501 the first one
    // kept.
    for (int i = 1; i <= 1500; ++i) {
        bytes += gToCp932(QStringLiteral("2024/01/01 00:00\t099\t行") + QString::number(i));
        bytes += i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r";
        if (i % 100 == 0)
            bytes += "\r\n";
    }
    dir.write("log_alarm.txt", bytes);
    ASSERT_TRUE(gLogAlarm.LoadFromFile());
    ASSERT_EQ(gLogAlarm.Count(), 1000);
    EXPECT_EQ(gLogAlarm.Line(1), "2024/01/01 00:00\t099\t行501");
    EXPECT_EQ(gLogAlarm.Line(1000), "2024/01/01 00:00\t099\t行1500");
}

TEST_F(AlarmHistoryTest, FilesThatGiveNothingLoadNothing)
{
    // The case without a file has to come first, because the later ones write log_alarm.txt. The
    // cast gives the list a single element type, which a bare nullptr beside string literals would
    // not.
    for (const char *content : {static_cast<const char *>(nullptr), "", "\r\n\r\n\n"}) {
        // A line is put in before each load to show that a load that returns false still empties
        // the list.
        gLogAlarm.Add(99, "前の行");
        if (content)
            dir.write("log_alarm.txt", content);
        EXPECT_FALSE(gLogAlarm.LoadFromFile()) << (content ? content : "missing");
        EXPECT_EQ(gLogAlarm.Count(), 0);
    }
    gLogAlarm.setFileName(QString());
    EXPECT_FALSE(gLogAlarm.LoadFromFile());
    EXPECT_FALSE(gLogAlarm.SaveToFile());
    EXPECT_FALSE(gLogAlarm.SaveByAppend(QString()));
}

TEST_F(AlarmHistoryTest, SavesInCp932WithCrLfAndAppendsAfterTheSeparator)
{
    gLogAlarm.Add(99, "警報①");
    gLogAlarm.Add(98, "ﾃｽﾄ");
    ASSERT_TRUE(gLogAlarm.SaveToFile());
    // The text mixes a circled digit and half-width katakana, which CP932 can hold, so the bytes
    // on disk show the encoding as well as the CR LF after the last line.
    const QByteArray saved = gToCp932(QStringLiteral("2024/03/05 07:08\t099\t警報①\r\n2024/03/05 07:08\t098\tﾃｽﾄ\r\n"));
    EXPECT_EQ(dir.read("log_alarm.txt"), saved);

    // The target does not exist yet: appending creates it, and the separator is written even at
    // the top of a new file.
    ASSERT_TRUE(gLogAlarm.SaveByAppend(dir.file("詳細ログ情報.txt")));
    const QByteArray separator = gToCp932(QStringLiteral("☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆\r\n"));
    EXPECT_EQ(dir.read("詳細ログ情報.txt"), separator + saved);
    dir.write("other.txt", "before\r\n");
    ASSERT_TRUE(gLogAlarm.SaveByAppend(dir.file("other.txt")));
    EXPECT_EQ(dir.read("other.txt"), "before\r\n" + separator + saved);

    // Loading still reads log_alarm.txt, so SaveByAppend has not changed the list's own file name.
    ASSERT_TRUE(gLogAlarm.LoadFromFile());
    EXPECT_EQ(historyLines(), QStringList({"2024/03/05 07:08\t099\t警報①", "2024/03/05 07:08\t098\tﾃｽﾄ"}));
}

TEST_F(AlarmHistoryTest, FailedSavesAreSilentAndKeepTheLines)
{
    gLogAlarm.Add(99, "残る");
    gLogAlarm.setFileName(dir.file("no_such_folder/log_alarm.txt"));
    EXPECT_FALSE(gLogAlarm.SaveToFile());
    EXPECT_FALSE(gLogAlarm.SaveByAppend(dir.file("no_such_folder/detail.txt")));
    EXPECT_EQ(gLogAlarm.Count(), 1);
    EXPECT_TRUE(debugLines().isEmpty());
}

TEST_F(AlarmHistoryTest, RemoveAndClearTouchOnlyTheLinesInMemory)
{
    for (const char *t : {"a", "b", "c"})
        gLogAlarm.Add(99, t);
    ASSERT_TRUE(gLogAlarm.SaveToFile());
    // Lines are numbered from 1, so this drops "b" and "c" moves up to 2. The numbers 0 and 9 lie
    // outside the list and are ignored.
    gLogAlarm.Remove(2);
    gLogAlarm.Remove(0);
    gLogAlarm.Remove(9);
    ASSERT_EQ(gLogAlarm.Count(), 2);
    EXPECT_TRUE(gLogAlarm.Line(2).endsWith("\tc"));
    gLogAlarm.Clear();
    EXPECT_EQ(gLogAlarm.Count(), 0);
    ASSERT_TRUE(gLogAlarm.LoadFromFile());
    EXPECT_EQ(gLogAlarm.Count(), 3);
}

TEST(AlarmLogLine, SplitsIntoTheRecord)
{
    clsAlarmLog rec;
    // A message line has just three fields; the numbers it lacks read as 1 and the texts as empty.
    ASSERT_TRUE(clsAlarmLogs::ConvToAlarmLog("2024/03/05 07:08\t099\t見出し", rec));
    EXPECT_EQ(rec.DateTimeText(), "2024/03/05 07:08");
    EXPECT_EQ(rec.LogType(), 99);
    EXPECT_EQ(rec.Text(), "見出し");
    EXPECT_EQ(rec.DataType(), 1);
    EXPECT_EQ(rec.SensorNum(), 1);
    EXPECT_EQ(rec.Level(), 1);
    EXPECT_EQ(rec.SensorID(), "");
    EXPECT_EQ(rec.UL(), "");

    clsAlarmLog hit;
    // Fields after the tenth are ignored, and the time is taken as text, so "t" passes.
    ASSERT_TRUE(clsAlarmLogs::ConvToAlarmLog("t\t000\tx\tKS0001\t3\t2\t12.5\t12\tL\t4\textra\tmore", hit));
    EXPECT_EQ(hit.LogType(), 0);
    EXPECT_EQ(hit.SensorID(), "KS0001");
    EXPECT_EQ(hit.DataType(), 3);
    EXPECT_EQ(hit.SensorNum(), 2);
    EXPECT_EQ(hit.Value(), "12.5");
    EXPECT_EQ(hit.AlarmValue(), "12");
    EXPECT_EQ(hit.UL(), "L");
    EXPECT_EQ(hit.Level(), 4);

    clsAlarmLog empty;
    ASSERT_TRUE(clsAlarmLogs::ConvToAlarmLog("", empty));
    EXPECT_EQ(empty.LogType(), 0);
    EXPECT_EQ(empty.Level(), 1);

    // A number field that does not read fails; the fields before it are set.
    clsAlarmLog bad;
    EXPECT_FALSE(clsAlarmLogs::ConvToAlarmLog("t\tabc\tx", bad));
    EXPECT_EQ(bad.DateTimeText(), "t");
    EXPECT_EQ(bad.Text(), "");
    // The same record is used again: the ID is stored before "one" fails as the data type, which
    // shows that fields are converted from left to right.
    EXPECT_FALSE(clsAlarmLogs::ConvToAlarmLog("t\t000\tx\tKS0001\tone", bad));
    EXPECT_EQ(bad.SensorID(), "KS0001");
    EXPECT_FALSE(clsAlarmLogs::ConvToAlarmLog("t\t001\tx\tKS0001\t1\t1\t#ERR\t\tU\tz", bad));
}
