/*
 * Exports hand-made sensors through clsExport_Talv and compares the written text files, and the
 * debug log on failure, with literal expected text. A test first adds sensors and writes their
 * data rows, then attaches the sensors to export items, runs ExportExec and reads the files back.
 * The engine keeps its items and settings between runs, so several tests change a sensor or a
 * setting and export again over the same file. The table of kinds is checked separately, on a bare
 * clsTalvenSensor without any export.
 */
#include "ExportTest.h"

#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "export/clsExport_Talv.h"
#include "export/clsTalvenSensor.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"

#include <QDir>
#include <QFile>

namespace {

// Each test gets its own engine and an "out/" folder below dir. Items made by addItem belong to
// the engine's list, so their pointers must not be used after that list is cleared.
class TalvExport : public ExportTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first because the output path is built from dir. The folder is
        // created here so that a missing folder cannot be the cause of a failed save.
        ExportTest::SetUp();
        out = dir.path() + "out/";
        QDir().mkpath(out);
        engine.Export().setExportDir(out);
    }
    // The kind has to be set before the file name, because FileExt() depends on it: kind 2 gives
    // "k2.tic". Ownership moves to the engine's list and the caller keeps a plain pointer.
    clsExportItem *addItem(qint32 kind, const QString &nr = "N", qint32 format = 0)
    {
        auto item = std::make_unique<clsExportItem>();
        item->Talven().setSensorType(kind);
        item->Talven().setNR(nr);
        item->Talven().setDateTimeFormat(format);
        item->SetFileName("k" + QString::number(kind), item->Talven().FileExt());
        return engine.Export().Items().AddObject(std::move(item));
    }
    clsSensor *profileSensor(qint32 type, const QString &name, std::initializer_list<double> depths)
    {
        clsSensor *s = addSensor(type, name);
        // The points must exist before their depths are set. Parts are numbered from 1, hence the
        // pre-increment below: {0.5, 1.0} goes to parts 1 and 2.
        setPoints(*s, qint32(depths.size()));
        qint32 i = 0;
        for (double d : depths)
            s->Parts()->Item(++i)->setDepth(d);
        return s;
    }
    // A row of a multi-point sensor: one value per point, data type 1.
    static QString pointsRow(const clsSensor &s, const QString &when, const QStringList &values)
    {
        clsCsvLine row;
        // The row gets its full width before items are set. Col(i, 1) then finds the column of
        // point i for data type 1, and points beyond the end of values receive no text.
        row.setChCount(s.Cols());
        row.setDateTimeByText(when);
        for (qint32 i = 1; i <= values.size(); ++i)
            row.setItem(s.Col(i, 1), values[i - 1]);
        return row.Line();
    }
    QString fileText(const clsExportItem &item) const { return dir.readCp932("out/" + item.FileName()); }
    // The last line ends in CRLF too, so a file holding nothing but its type line is expected as
    // "RIN\r\n".
    static QString lines(const QStringList &l) { return l.join("\r\n") + "\r\n"; }

    clsExport_Talv engine;
    QString out;
};

} // namespace

TEST(TalvenKinds, TheKindTableAndDateFormats)
{
    const struct
    {
        qint32 kind;
        const char *name, *type, *ext;
        bool nr, twoWay, rain;
    } kinds[] = {
        {0, "パイプ式歪計 1方向", "DST", "tds", true, false, false}, {1, "パイプ式歪計 2方向", "DST", "tds", true, true, false},
        {2, "孔内傾斜計 1方向", "ICL", "tic", true, false, false},   {3, "孔内傾斜計 2方向", "ICL", "tic", true, true, false},
        {4, "孔内水位計", "WAT", "twa", false, false, false},         {5, "地盤傾斜計 1方向", "TLT", "ttl", false, false, false},
        {6, "地盤傾斜計 2方向", "TLT", "ttl", false, true, false},    {7, "地盤伸縮計", "EXP", "tex", false, false, false},
        {8, "降水量（01時間雨量）", "RIN", "tri", false, false, true}, {9, "降水量（24時間雨量）", "RIN", "tri", false, false, true},
        {10, "気温", "TPR", "ttp", false, false, false},              {11, "", "", "", false, false, false},
        {-1, "", "", "", false, false, false},
    };
    // One object is switched through all the kinds, so a text or flag left over from the kind
    // before would show up. Kinds 11 and -1 lie just outside the valid range and must give empty
    // texts and false flags.
    clsTalvenSensor t;
    EXPECT_EQ(t.SensorType(), 0);
    EXPECT_EQ(t.NR(), "N");
    for (const auto &k : kinds) {
        t.setSensorType(k.kind);
        EXPECT_EQ(t.SensorTypeName(), QString::fromUtf8(k.name)) << k.kind;
        EXPECT_EQ(t.SensorTypeString(), k.type) << k.kind;
        EXPECT_EQ(t.FileExt(), k.ext) << k.kind;
        EXPECT_EQ(t.IsUseNR(), k.nr) << k.kind;
        EXPECT_EQ(t.Is2Way(), k.twoWay) << k.kind;
        EXPECT_EQ(t.IsRain(), k.rain) << k.kind;
    }
    const char *formats[] = {"yyyy/mm/dd, hh:nn", "yyyy/mm/dd, hh", "yyyy/mm/dd", ""};
    // Index 3 is one past the last format and gives an empty string.
    for (qint32 f = 0; f < 4; ++f) {
        t.setDateTimeFormat(f);
        EXPECT_EQ(t.DateTimeFormatString(), formats[f]);
    }
}

// Depths from the first sensor, value pairs in the order of N or R.
TEST_F(TalvExport, DepthProfilesOneWayAndTwoWay)
{
    clsSensor *ks = profileSensor(2, "KS", {0.5, 1.0});
    writeData(*ks, {pointsRow(*ks, "2024/05/01 13:00", {"1.5", "-0.25"})});
    clsExportItem *item = addItem(2);
    item->Childs().AddEx(ks, 1);
    ASSERT_EQ(engine.ExportExec(), 0);
    // With N the stored value comes first and its negative second, so 1.5 becomes "1.5,-1.5".
    // Depths are written with two decimals, the values without padding.
    EXPECT_EQ(fileText(*item), lines({"ICL", "2024/05/01, 13:00", "0.50,1.5,-1.5", "1.00,-0.25,0.25"}));
    // The same item is exported again over the same file; R swaps the two halves of each pair.
    item->Talven().setNR("R");
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(fileText(*item), lines({"ICL", "2024/05/01, 13:00", "0.50,-1.5,1.5", "1.00,0.25,-0.25"}));

    // Two ways, R, hours: X has "#ERR" at its second point; a zero is 0,0.
    clsSensor *x = profileSensor(2, "X", {1.0, 2.5});
    // Y's depths 9.0 and 9.5 must not reach the file. The depth column comes from the first child,
    // so the order of the two AddEx calls below matters.
    clsSensor *y = profileSensor(2, "Y", {9.0, 9.5});
    writeData(*x, {pointsRow(*x, "2024/05/01 13:40", {"0.5", "#ERR"}), pointsRow(*x, "2024/05/01 14:00", {"0", "1"})});
    writeData(*y, {pointsRow(*y, "2024/05/01 13:40", {"-2", "0.125"})});
    // This removes the one-way item, so the pointer item must not be used from here on.
    engine.Export().Items().Clear();
    clsExportItem *two = addItem(3, "R", 1);
    two->Childs().AddEx(x, 1);
    two->Childs().AddEx(y, 1);
    ASSERT_EQ(engine.ExportExec(), 0);
    // Each row is X's depth, X's pair, then Y's pair. At 13:40 "#ERR" empties X's pair at 2.50
    // while Y's 0.125 still gives "-0.125,0.125"; at 14:00 Y has no row, so both its pairs are
    // empty.
    EXPECT_EQ(fileText(*two), lines({"ICL", "2024/05/01, 13", "1.00,-0.5,0.5,2,-2", "2.50,,,-0.125,0.125", "2024/05/01, 14",
                                     "1.00,0,0,,", "2.50,-1,1,,"}));

    // A Y sensor of fewer points leaves the missing pairs empty; one of
    // more points is cut to X's count.
    setPoints(*y, 1);
    writeData(*y, {pointsRow(*y, "2024/05/01 13:40", {"3"})});
    ASSERT_EQ(engine.ExportExec(), 0);
    // mid(2, 2) skips the type line and the first date line, leaving the two depth rows of 13:40.
    EXPECT_EQ(fileText(*two).split("\r\n").mid(2, 2), QStringList({"1.00,-0.5,0.5,-3,3", "2.50,,,,"}));
    // Y's third value, 5, has no depth in X to stand beside and is dropped.
    setPoints(*y, 3);
    writeData(*y, {pointsRow(*y, "2024/05/01 13:40", {"3", "4", "5"})});
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(fileText(*two).split("\r\n").mid(2, 2), QStringList({"1.00,-0.5,0.5,-3,3", "2.50,,,-4,4"}));
}

// One row for each single-value kind.
TEST_F(TalvExport, SingleValueTiltAndRainKinds)
{
    clsSensor *wl = addSensor(3, "WL");
    writeData(*wl, {rowOf(*wl, "2024/05/01 13:00", {{1, "12.3456"}})});
    auto *jx = static_cast<clsSensor_JibanKeisya *>(addSensor(10, "X"));
    // Unit 0 is degrees and unit 2, used for Y, is seconds. The file holds seconds for both, so
    // 0.0125 degrees becomes 0.0125 * 3600 = 45.0 and 12.34 seconds is rounded to 12.3.
    jx->SetUnit(0);
    jx->setFigureNum(4);
    auto *jy = static_cast<clsSensor_JibanKeisya *>(addSensor(10, "Y"));
    jy->SetUnit(2);
    writeData(*jx, {rowOf(*jx, "2024/05/01 13:00", {{1, "0.0125"}})});
    writeData(*jy, {rowOf(*jy, "2024/05/01 13:00", {{1, "12.34"}})});
    clsSensor *ra = addSensor(5, "RA");
    // The hourly value sits in column 2 and the daily one in column 3, so each row is empty for
    // one of the two rain items.
    writeData(*ra, {rowOf(*ra, "2024/05/01 14:00", {{2, "2.5"}}), rowOf(*ra, "2024/05/02 00:00", {{3, "31"}})});
    clsSensor *tp = addSensor(6, "TP");
    writeData(*tp, {rowOf(*tp, "2024/05/01 13:00", {{1, ""}})});
    clsSensor *ss = addSensor(4, "SS");
    writeData(*ss, {rowOf(*ss, "2024/05/01 13:00", {{1, "OVER_F"}}), rowOf(*ss, "2024/05/01 13:10", {{1, "-0.04"}})});

    clsExportItem *k4 = addItem(4);
    k4->Childs().AddEx(wl, 1);
    clsExportItem *k6 = addItem(6);
    k6->Childs().AddEx(jx, 1);
    k6->Childs().AddEx(jy, 1);
    clsExportItem *k8 = addItem(8, "N", 1);
    // With thinning off both rain rows are exported, including the 00:00 row that has no hourly
    // value.
    k8->Childs().AddEx(ra, 2)->Extract().setIsUseInterval(false);
    clsExportItem *k9 = addItem(9, "N", 2);
    clsExportType *daily = k9->Childs().AddEx(ra, 3);
    daily->Extract().setIsUseInterval(true);
    // 1440 minutes is one day: the 00:00 row passes and the 14:00 row is left out of the daily
    // file.
    daily->Extract().setInterval(1440);
    clsExportItem *k10 = addItem(10);
    k10->Childs().AddEx(tp, 1);
    clsExportItem *k7 = addItem(7);
    k7->Childs().AddEx(ss, 1);
    clsExportItem *k5 = addItem(5);
    k5->Childs().AddEx(jx, 1);

    ASSERT_EQ(engine.ExportExec(), 0) << engine.GetErrMsg().toStdString();
    EXPECT_EQ(fileText(*k4), lines({"WAT", "2024/05/01, 13:00,12.346"}));
    EXPECT_EQ(fileText(*k6), lines({"TLT", "2024/05/01, 13:00,45.0,12.3"}));
    EXPECT_EQ(fileText(*k5), lines({"TLT", "2024/05/01, 13:00,45.0"}));
    // Labels are one hour early: 14:00 is written as 13, and 00:00 on 2 May as 23 on 1 May. The
    // missing value leaves an empty field after its comma.
    EXPECT_EQ(fileText(*k8), lines({"RIN", "2024/05/01, 13,2.5", "2024/05/01, 23,"}));
    EXPECT_EQ(fileText(*k9), lines({"RIN", "2024/05/01,31.0"}));
    EXPECT_EQ(fileText(*k10), lines({"TPR", "2024/05/01, 13:00,"}));
    // "OVER_F" becomes an empty field but keeps its row. -0.04 rounds to "0.0", without a minus
    // sign.
    EXPECT_EQ(fileText(*k7), lines({"EXP", "2024/05/01, 13:00,", "2024/05/01, 13:10,0.0"}));

    // Minutes: 0.5 is 30 seconds.
    jx->SetUnit(1);
    writeData(*jx, {rowOf(*jx, "2024/05/01 13:00", {{1, "0.5"}})});
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(fileText(*k5), lines({"TLT", "2024/05/01, 13:00,30.0"}));
}

// The rain kinds read their range one hour (one day) later and label each
// row with the hour (day) before; the run's own range stays.
TEST_F(TalvExport, RainKindsShiftTheirRange)
{
    clsSensor *ra = addSensor(5, "RA");
    QStringList rows;
    // Each value equals its hour, which makes a shifted row easy to recognise. Hours 0 and 25 lie
    // outside the shifted range of 01:00 to 24:00 and test both of its ends.
    for (int h = 0; h <= 25; ++h)
        rows << rowOf(*ra, gDateTimeToText(gMakeDateTime(2024, 5, 1)->addSecs(h * 3600)), {{2, QString::number(h)}});
    writeData(*ra, rows);
    clsExportItem *k8 = addItem(8, "N", 1);
    k8->Childs().AddEx(ra, 2);
    engine.Export().Extract().setIsUseRange(true);
    engine.Export().Extract().setRangeStart(*gMakeDateTime(2024, 5, 1, 0, 0));
    engine.Export().Extract().setRangeEnd(*gMakeDateTime(2024, 5, 1, 23, 0));
    ASSERT_EQ(engine.ExportExec(), 0);
    const QStringList l = fileText(*k8).split("\r\n", Qt::SkipEmptyParts);
    // One type line and 24 data rows; the empty part after the last CRLF has been skipped.
    ASSERT_EQ(l.size(), 25);
    // The 01:00 reading stands under label 00, and the 00:00 reading is absent.
    EXPECT_EQ(l[1], "2024/05/01, 00,1.0");
    EXPECT_EQ(l[24], "2024/05/01, 23,24.0");
    EXPECT_EQ(engine.Export().Extract().RangeStart(), *gMakeDateTime(2024, 5, 1, 0, 0));

    // No rows in the range: the type line alone.
    engine.Export().Extract().setRangeStart(*gMakeDateTime(2025, 5, 1));
    engine.Export().Extract().setRangeEnd(*gMakeDateTime(2025, 5, 2));
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(fileText(*k8), lines({"RIN"}));
}

// A kind outside 0..10 and a tilt kind of a sensor that is no ground tilt
// meter write no file: the save failure with its two debug lines.
TEST_F(TalvExport, UnwritableItemsAreSaveFailures)
{
    clsSensor *tp = addSensor(6, "TP");
    writeData(*tp, {rowOf(*tp, "2024/05/01 13:00", {{1, "1"}})});
    clsExportItem *bad = addItem(11);
    // Kind 11 has no extension of its own, so the name is set by hand to have something to find in
    // the message.
    bad->SetFileName("bad.txt", "");
    bad->Childs().AddEx(tp, 1);
    clsExportItem *tilt = addItem(5);
    tilt->Childs().AddEx(tp, 1);
    // The result is 1 although two items fail, and the second item is still tried after the first.
    // The message gets one line per failed item, in item order.
    EXPECT_EQ(engine.ExportExec(), 1);
    EXPECT_EQ(engine.GetErrMsg(), "ファイル「bad.txt」の保存に失敗しました。\r\nファイル「k5.ttl」の保存に失敗しました。\r\n");
    // The folder must be empty, so a failed item may not leave a partial or temporary file behind
    // either.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList());
    const QStringList log = debugLines();
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[0].startsWith("clsExport_Talv.mySaveToFile()Err="));
    EXPECT_EQ(log[1], "filename=" + out + "bad.txt");
    EXPECT_EQ(log[3], "filename=" + out + "k5.ttl");
}
