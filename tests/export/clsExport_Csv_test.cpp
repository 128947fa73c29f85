#include "ExportTest.h"

#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "export/clsExportEvents.h"
#include "export/clsExport_Csv.h"
#include "model/clsCsvLine.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include <QDir>

#include <functional>

namespace {

// The events of a run as lines, and a cancel at a chosen status event.
class Recorder : public clsExportEvents
{
public:
    void FileReadStart(clsExportItem &item, clsExportChild &child) override
    {
        log << QStringLiteral("read %1 %2").arg(item.FileName(), child.Sensor()->Name());
    }
    void ExportStart(clsExportItem &, clsExportChild &child, qint32 count) override
    {
        log << QStringLiteral("start %1 %2").arg(child.Sensor()->Name()).arg(count);
    }
    void ExportStatus(clsExportItem &, clsExportChild &child, qint32 count, qint32 index, qint16 &cancel) override
    {
        log << QStringLiteral("status %1 %2/%3").arg(child.Sensor()->Name()).arg(index).arg(count);
        EXPECT_EQ(cancel, 0);
        if (++statuses == cancelAt)
            cancel = 1;
    }
    QStringList log;
    int statuses = 0;
    int cancelAt = 0;
};

class CsvExport : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        out = dir.path() + "out/";
        QDir().mkpath(out);
        engine.setEvents(&events);
        engine.Export().setExportDir(out);
    }
    QByteArray outFile(const QString &name) const { return dir.read("out/" + name); }
    bool hasOutFile(const QString &name) const { return QFile::exists(out + name); }
    clsExportItem *addItem(const QString &name)
    {
        auto item = std::make_unique<clsExportItem>();
        item->SetFileName(name, "csv");
        return engine.Export().Items().AddObject(std::move(item));
    }
    // A single-point sensor (an extensometer) with hourly rows from 10:00.
    clsSensor *rowsSensor(const QString &name, int rows)
    {
        clsSensor *s = addSensor(4, name);
        QStringList lines;
        QDateTime t = *gMakeDateTime(2024, 5, 1, 10, 0);
        for (int i = 0; i < rows; ++i, t = t.addSecs(3600))
            lines << gDateTimeToText(t) + ",1,2,3";
        writeData(*s, lines);
        return s;
    }

    clsExport_Csv engine;
    Recorder events;
    QString out;
};

} // namespace

// The worked example: A (one point, data types 1 and 3, type 3 every 60
// minutes), then C (three points), comma, seconds and 24:00.
TEST_F(CsvExport, TheWorkedExampleIsWrittenByteForByte)
{
    clsSensor *a = addSensor(4, "A");
    auto *c = static_cast<clsSensor_Temp2 *>(addSensor(7, "C"));
    c->SetSensorCount(3);
    writeData(*a, {"2024/05/01 23:50,1.5,,0.2", "2024/05/02 00:00,1.6,,0.3"});
    writeData(*c, {"2024/05/02 00:00,10,11,12"});
    clsExportItem *item = addItem("x");
    item->Childs().AddEx(a, 1);
    clsExportType *t3 = item->Childs().AddEx(a, 3);
    t3->Extract().setIsUseInterval(true);
    t3->Extract().setInterval(60);
    item->Childs().AddEx(c, 1);
    clsExport &e = engine.Export();
    e.setDateTimeDelimiter(",");
    e.setIsUseSec(true);
    e.setIsUse24(true);

    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(engine.GetErrMsg(), "");
    const QString ta = a->SensorTypeName(), tc = c->SensorTypeName();
    const QString uc = c->Unit(1);
    EXPECT_EQ(outFile("x.csv"), crlf({
                                    ",,A,A,C,,",
                                    ",," + ta + "," + ta + "," + tc + ",,",
                                    ",," + a->DataTypeName(1) + "," + a->DataTypeName(3) + "," + c->DataTypeName(1) + ",,",
                                    ",," + a->Unit(1) + "," + a->Unit(3) + "," + uc + "," + uc + "," + uc,
                                    ",,,," + c->SensorPartName(1) + "," + c->SensorPartName(2) + "," + c->SensorPartName(3),
                                    "2024/05/01,23:50:00,1.5,,,,",
                                    "2024/05/01,24:00:00,1.6,0.3,10,11,12",
                                }));
    EXPECT_EQ(events.log, QStringList({"read x.csv A", "start A 2", "read x.csv C", "start C 1"}));
}

// Date and time: the delimiter, the seconds and 24:00 in their
// combinations; a row at 00:10 keeps its day.
TEST_F(CsvExport, DateTimesFollowTheDelimiterSecondsAnd24Options)
{
    clsSensor *a = addSensor(99, "A");
    writeData(*a, {"2024/01/01 00:00,1", "2024/01/01 00:10,2"});
    addItem("x")->Childs().AddEx(a, 1);
    engine.Export().setIsUseHeader(false);
    const struct
    {
        const char *delimiter;
        bool sec, use24;
        const char *midnight, *after;
    } cases[] = {
        {" ", false, false, "2024/01/01 00:00,1", "2024/01/01 00:10,2"},
        {" ", false, true, "2023/12/31 24:00,1", "2024/01/01 00:10,2"},
        {",", true, false, "2024/01/01,00:00:00,1", "2024/01/01,00:10:00,2"},
        {",", true, true, "2023/12/31,24:00:00,1", "2024/01/01,00:10:00,2"},
        {",", false, true, "2023/12/31,24:00,1", "2024/01/01,00:10,2"},
    };
    for (const auto &c : cases) {
        engine.Export().setDateTimeDelimiter(c.delimiter);
        engine.Export().setIsUseSec(c.sec);
        engine.Export().setIsUse24(c.use24);
        ASSERT_EQ(engine.ExportExec(), 0);
        EXPECT_EQ(outFile("x.csv"), crlf({c.midnight, c.after})) << c.midnight;
    }
}

// Rows merge by date-time across sensors, in ascending order; the range
// keeps its bounds; a thinned data type leaves its cells empty at other
// minutes; a date-time that every type of a sensor rejects adds no row.
TEST_F(CsvExport, RowsMergeByDateTimeWithinTheRangeAndPerTypeThinning)
{
    clsSensor *a = addSensor(4, "A");
    clsSensor *b = addSensor(99, "B");
    writeData(*a, {"2024/05/01 10:00,1,2,3", "2024/05/01 10:05,4,5,6", "2024/05/01 10:10,7,8,9",
                   "2024/05/01 10:15,10,11,12", "2024/05/01 10:20,13,14,15"});
    writeData(*b, {"2024/05/01 10:07,0.5", "2024/05/01 10:10,0.6", "2024/05/01 10:13,0.7", "2024/05/01 10:16,0.8"});
    clsExportItem *item = addItem("x");
    item->Childs().AddEx(a, 1);
    clsExportType *thin = item->Childs().AddEx(a, 2);
    thin->Extract().setIsUseInterval(true);
    thin->Extract().setInterval(10);
    clsExportType *bt = item->Childs().AddEx(b, 1);
    bt->Extract().setIsUseInterval(true);
    bt->Extract().setInterval(60);   // B contributes nothing but 10:00 sharp
    clsExportType *onlyB = addItem("y")->Childs().AddEx(b, 1);
    (void)onlyB;
    engine.Export().setIsUseHeader(false);
    engine.Export().Extract().setIsUseRange(true);
    engine.Export().Extract().setRangeStart(*gMakeDateTime(2024, 5, 1, 10, 5));
    engine.Export().Extract().setRangeEnd(*gMakeDateTime(2024, 5, 1, 10, 15));

    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(outFile("x.csv"), crlf({"2024/05/01 10:05,4,,", "2024/05/01 10:10,7,8,", "2024/05/01 10:15,10,,"}));
    EXPECT_EQ(outFile("y.csv"), crlf({"2024/05/01 10:07,0.5", "2024/05/01 10:10,0.6", "2024/05/01 10:13,0.7"}));

    // Two sensors sharing some minutes and not others.
    bt->Extract().setIsUseInterval(false);
    thin->Extract().setIsUseInterval(false);
    engine.Export().Extract().setIsUseRange(false);
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(outFile("x.csv"), crlf({"2024/05/01 10:00,1,2,", "2024/05/01 10:05,4,5,", "2024/05/01 10:07,,,0.5",
                                      "2024/05/01 10:10,7,8,0.6", "2024/05/01 10:13,,,0.7", "2024/05/01 10:15,10,11,",
                                      "2024/05/01 10:16,,,0.8", "2024/05/01 10:20,13,14,"}));
}

// With the sensor options off, header texts and values are those of the
// stored values and the sensor's own options are the same afterwards; on,
// the values are the displayed ones.
TEST_F(CsvExport, SensorOptionsApplyOnlyWhenAskedFor)
{
    clsSensor *a = addSensor(4, "A");
    a->Parts()->Item(1)->setStartJitu(1.0);
    a->setIsUseStartValue(true);
    writeData(*a, {"2024/05/01 10:00,3.5,,"});
    addItem("x")->Childs().AddEx(a, 1);

    clsCsvLine shown("2024/05/01 10:00,3.5,,");
    a->CalcValue(shown);
    ASSERT_NE(shown.Item(1), "3.5");
    const QString nameOn = a->DataTypeName(1), unitOn = a->Unit(1);
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(outFile("x.csv"), crlf({",A", "," + a->SensorTypeName(), "," + nameOn, "," + unitOn,
                                      "2024/05/01 10:00," + shown.Item(1)}));

    a->SensorOptionBackup();
    const QString nameOff = a->DataTypeName(1), unitOff = a->Unit(1);
    a->SensorOptionRestore();
    engine.Export().setIsUseSensorOption(false);
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(outFile("x.csv"), crlf({",A", "," + a->SensorTypeName(), "," + nameOff, "," + unitOff, "2024/05/01 10:00,3.5"}));
    EXPECT_TRUE(a->IsUseStartValue());
}

// A header text holding "," is quoted so that the columns stay in place;
// a date range without data gives the header alone, or an empty file.
TEST_F(CsvExport, HeaderTextsWithCommasAreQuotedAndEmptyRangesWriteHeadersOnly)
{
    clsSensor *a = addSensor(99, "a,\"b\"");
    writeData(*a, {"2024/05/01 10:00,1"});
    addItem("x")->Childs().AddEx(a, 1);
    engine.Export().Extract().setIsUseRange(true);
    engine.Export().Extract().setRangeStart(*gMakeDateTime(2025, 1, 1));
    engine.Export().Extract().setRangeEnd(*gMakeDateTime(2025, 2, 1));
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(outFile("x.csv"), crlf({",\"a,\"\"b\"\"\"", "," + a->SensorTypeName(), "," + a->DataTypeName(1), "," + a->Unit(1)}));
    engine.Export().setIsUseHeader(false);
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(outFile("x.csv"), QByteArray());
}

// Events come at every 100th row only; a cancel at the first one ends the
// run at once: that item's file is not written (an older one stays),
// earlier items' files stay, later items are not tried.
TEST_F(CsvExport, StatusComesEveryHundredRowsAndCancelStopsTheRun)
{
    clsSensor *small = rowsSensor("S", 99);
    clsSensor *big = rowsSensor("B", 250);
    addItem("first")->Childs().AddEx(small, 1);
    addItem("second")->Childs().AddEx(big, 1);
    addItem("third")->Childs().AddEx(small, 1);
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(events.log, QStringList({"read first.csv S", "start S 99", "read second.csv B", "start B 250",
                                       "status B 100/250", "status B 200/250", "read third.csv S", "start S 99"}));

    dir.write("out/second.csv", "old");
    dir.write("out/first.csv", "kept");
    QFile::remove(out + "third.csv");
    engine.Export().Items().SortDown(1);   // second, first, third
    events.log.clear();
    events.statuses = 0;
    events.cancelAt = 1;
    EXPECT_EQ(engine.ExportExec(), 2);
    EXPECT_EQ(outFile("second.csv"), "old");
    EXPECT_EQ(outFile("first.csv"), "kept");
    EXPECT_FALSE(hasOutFile("third.csv"));
    EXPECT_EQ(events.log.last(), "status B 100/250");
    EXPECT_EQ(engine.GetErrMsg(), "");
}

// A sensor without its data file fails its item (no file) and the run
// goes on; the result is 1 even when later items succeed. Six failing items
// stop after the fifth with the limit message.
TEST_F(CsvExport, ReadFailuresAreCollectedUpToTheLimit)
{
    clsSensor *missing = addSensor(99, "M");
    clsSensor *good = rowsSensor("G", 2);
    clsExportItem *bad = addItem("bad");
    bad->Childs().AddEx(good, 1);
    bad->Childs().AddEx(missing, 1);
    addItem("good")->Childs().AddEx(good, 1);
    EXPECT_EQ(engine.ExportExec(), 1);
    EXPECT_EQ(engine.GetErrMsg(), "センサ「M」のデータファイル読み込みに失敗しました。\r\n");
    EXPECT_FALSE(hasOutFile("bad.csv"));
    EXPECT_TRUE(hasOutFile("good.csv"));
    EXPECT_TRUE(debugLines().contains("filename=" + missing->FileNameData()));

    engine.Export().Items().Clear();
    for (int i = 1; i <= 6; ++i)
        addItem(QString::number(i))->Childs().AddEx(missing, 1);
    events.log.clear();
    EXPECT_EQ(engine.ExportExec(), 1);
    const QString msg = "センサ「M」のデータファイル読み込みに失敗しました。\r\n";
    EXPECT_EQ(engine.GetErrMsg(), msg.repeated(5) + "エラーの発生回数が多くなったので、処理を中断しました。\r\n");
    EXPECT_EQ(events.log.filter("read ").size(), 5);
    // Five failures that end with the last item still add the limit message.
    engine.Export().Items().Remove(6);
    EXPECT_EQ(engine.ExportExec(), 1);
    EXPECT_TRUE(engine.GetErrMsg().endsWith("処理を中断しました。\r\n"));
}

// A file that cannot be written (a folder path under a regular file) and a
// file name that could leave the folder or is no file name (a hand-edited
// profile) are save failures; nothing is written.
TEST_F(CsvExport, SaveFailuresAndUnusableFileNames)
{
    clsSensor *g = rowsSensor("G", 2);
    dir.write("plain", "x");
    engine.Export().setExportDir(dir.file("plain"));
    addItem("x")->Childs().AddEx(g, 1);
    EXPECT_EQ(engine.ExportExec(), 1);
    EXPECT_EQ(engine.GetErrMsg(), "ファイル「x.csv」の保存に失敗しました。\r\n");
    const QStringList log = debugLines();
    ASSERT_GE(log.size(), 2);
    EXPECT_TRUE(log[log.size() - 2].startsWith("clsExport_Csv.mySaveToFile()Err="));
    EXPECT_EQ(log.last(), "filename=" + dir.file("plain/x.csv"));

    engine.Export().setExportDir(out);
    for (const char *name : {"", ".", "..", "../up.csv", "a:b.csv", "a\\b"}) {
        engine.Export().Items().Item(1)->SetFileName(name, "");
        events.log.clear();
        EXPECT_EQ(engine.ExportExec(), 1) << name;
        EXPECT_EQ(engine.GetErrMsg(), QStringLiteral("ファイル「%1」の保存に失敗しました。\r\n").arg(name)) << name;
        EXPECT_TRUE(events.log.isEmpty());
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(dir.file("up.csv")));
}

TEST_F(CsvExport, ARunWithoutItemsReturnsZero)
{
    EXPECT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(engine.GetErrMsg(), "");
}
