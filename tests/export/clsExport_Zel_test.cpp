/*
 * Exports sensors through clsExport_Zel and checks the fixed-width ZEL file byte by byte, partly
 * against whole expected files and partly at computed offsets. A file is a 256-byte header, one
 * 128-byte block per channel, then one record per date-time holding a 16-byte time field and four
 * hex digits per channel. Tests set up sensors and write their rows before running ExportExec. One
 * test also reads the channel table that the engine still holds after the run.
 */
#include "ExportTest.h"

#include "core/modDateText.h"
#include "core/modIniFileIO.h"
#include "core/modNumberText.h"
#include "export/clsExport_Zel.h"
#include "export/modZelFields.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray blanks(int n)
{
    return QByteArray(n, ' ');
}

// The company name is a global that goes into the header, so TearDown clears it before the base
// TearDown and later tests do not inherit it.
class ZelExport : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        out = dir.path() + "out/";
        QDir().mkpath(out);
        engine.Export().setExportDir(out);
        gCompanyName = "会社";
    }
    void TearDown() override
    {
        gCompanyName.clear();
        ExportTest::TearDown();
    }
    clsExportItem *addItem(const QString &name)
    {
        auto item = std::make_unique<clsExportItem>();
        item->SetFileName(name, "zel");
        return engine.Export().Items().AddObject(std::move(item));
    }
    // Builds the expected 256 bytes. The start time lies at offset 8, the end time at 24, the
    // record count at 64 and the channel count at 80. Times are two hex digits each for year,
    // month, day, hour and minute: 2024/05/01 10:00 is "1805010A00".
    QByteArray header(const char *start, const char *end, int records, int channels) const
    {
        return "01" + blanks(6) + start + blanks(6) + end + blanks(6) + "Kelvara" + blanks(9) + blanks(8)
               + gZelCount(records, 10) + blanks(6) + gZelCount(channels, 3) + blanks(5) + gZelText(gCompanyName, 48)
               + blanks(8) + blanks(48) + blanks(8) + blanks(48) + "MORU00-W";
    }
    // The 4 bytes of channel `ch` in data record `record` (1-based).
    static QByteArray rawAt(const QByteArray &file, int channels, int record, int ch)
    {
        // Skips the header, the channel blocks, the earlier records and this record's time field.
        // With two channels, record 2, channel 1 lies at 256 + 256 + 24 + 16 = 552.
        const int at = 256 + 128 * channels + (record - 1) * (16 + 4 * channels) + 16 + 4 * (ch - 1);
        return file.mid(at, 4);
    }

    clsExport_Zel engine;
    QString out;
};

} // namespace

// A ground tilt meter in minutes, three decimals, start value 0.02: the
// value 1.5 minutes is 90 seconds, 900 tenths of a second.
TEST_F(ZelExport, AGroundTiltMeterIsWrittenInSecondsOfArc)
{
    auto *jk = static_cast<clsSensor_JibanKeisya *>(addSensor(10, "JK-1"));
    jk->SetUnit(1);
    jk->setFigureNum(3);
    // The start value is in the sensor's unit as well: 0.02 minutes is 1.2 seconds, or 12 tenths,
    // which gives the "00000012" in the channel block.
    jk->Parts()->Item(1)->setStartJitu(0.02);
    writeData(*jk, {rowOf(*jk, "2024/05/01 10:00", {{1, "1.5"}})});
    addItem("t")->Childs().AddEx(jk, 1);
    ASSERT_EQ(engine.ExportExec(), 0);
    QByteArray want = header("1805010A00", "1805010A00", 1, 1);
    // One channel block of 128 bytes: code, name, the coefficient 0.1 and the start value, then
    // zero fields and blanks. The coefficient means that a stored count of 900 stands for 90.0
    // seconds.
    want += "37" + blanks(6) + gZelText("JK-1", 20) + blanks(4) + "000000.1" + "00000012" + QByteArray("00000000").repeated(4)
            + "0000" + blanks(4) + "00000000" + blanks(32);
    // The only record: the time padded to 16 bytes, then 900 as hex 0384.
    want += "1805010A00" + blanks(6) + "0384";
    EXPECT_EQ(dir.read("out/t.zel"), want);

    // Degrees and seconds: 0.0125 degrees and 45 seconds both give 450;
    // 30 degrees is over range.
    jk->SetUnit(0);
    writeData(*jk, {rowOf(*jk, "2024/05/01 10:00", {{1, "0.0125"}}), rowOf(*jk, "2024/05/01 10:10", {{1, "30"}}),
                    rowOf(*jk, "2024/05/01 10:20", {{1, "#ERR"}})});
    ASSERT_EQ(engine.ExportExec(), 0);
    QByteArray file = dir.read("out/t.zel");
    // 0.0125 * 3600 * 10 = 450, hex 01C2. 30 degrees would be 1080000, too large for four hex
    // digits, and is marked "8000"; "#ERR" counts as no value and is marked "7FFF".
    EXPECT_EQ(rawAt(file, 1, 1, 1), "01C2");
    EXPECT_EQ(rawAt(file, 1, 2, 1), "8000");
    EXPECT_EQ(rawAt(file, 1, 3, 1), "7FFF");
    // The start value sits 40 bytes into the channel block and follows the change of unit: 0.02
    // degrees is now 720 tenths of a second.
    EXPECT_EQ(file.mid(256 + 40, 8), gZelReal8(gRoundHalfEven(0.02 * 10 * 3600)));
    jk->SetUnit(2);
    writeData(*jk, {rowOf(*jk, "2024/05/01 10:00", {{1, "45"}})});
    ASSERT_EQ(engine.ExportExec(), 0);
    EXPECT_EQ(rawAt(dir.read("out/t.zel"), 1, 1, 1), "01C2");
}

// Every type fills its channels by its own rule; values are taken as
// stored whatever the display options.
TEST_F(ZelExport, ChannelsAreFilledByTheSensorsType)
{
    clsSensor *ph = addSensor(1, "PH");
    setPoints(*ph, 3);
    // These values show half-to-even rounding: 12.5 becomes 12, 13.5 becomes 14 and -0.4 becomes
    // 0.
    const double phStart[] = {12.5, 13.5, -0.4};
    for (int i = 1; i <= 3; ++i) {
        ph->Parts()->Item(i)->setDepth(i);
        ph->Parts()->Item(i)->setStartJitu(phStart[i - 1]);
    }
    clsSensor *ks = addSensor(2, "KS");
    setPoints(*ks, 2);
    ks->Parts()->Item(2)->setDepth(1.0);
    // Param1 means different things by type: here it ends up as the channel's maximum depth, for
    // WL below as the altitude.
    ks->Parts()->Item(2)->setParam1(0.5);
    ks->Parts()->Item(2)->setZero(100);
    clsSensor *wl = addSensor(3, "WL");
    wl->Parts()->Item(1)->setParam1(250.5);
    clsSensor *ss = addSensor(4, "SS");
    ss->Parts()->Item(1)->setStartJitu(12.34);
    // A display option that the export must ignore: the stored 20 is written as 20, not reduced by
    // 12.34.
    ss->setIsUseStartValue(true);
    clsSensor *ra = addSensor(5, "RA");
    clsSensor *tp = addSensor(6, "TP");
    clsSensor *t2 = addSensor(7, "T2");
    setPoints(*t2, 2);
    clsSensor *ay = addSensor(99, "AY");
    ay->Parts()->Item(1)->setStartJitu(2.5);
    clsSensor *fl = addSensor(8, "FL");

    // Channels are numbered in the order of these calls, one per point: PH takes 1 to 3 and again
    // 4 to 6 for its second data type, KS 7 and 8, WL to TP 9 to 13, T2 14 and 15, AY 16 and FL
    // 17.
    clsExportItem *item = addItem("all");
    item->Childs().AddEx(ph, 1);
    item->Childs().AddEx(ph, 2);
    item->Childs().AddEx(ks, 1);
    item->Childs().AddEx(wl, 1);
    item->Childs().AddEx(ss, 1);
    item->Childs().AddEx(ss, 2);
    item->Childs().AddEx(ra, 1);
    item->Childs().AddEx(tp, 1);
    item->Childs().AddEx(t2, 1);
    // AY and FL get their codes, 80 and 83, from the export type; the other sensors here have none
    // set.
    item->Childs().AddEx(ay, 1)->setZelSensorNum(80);
    item->Childs().AddEx(fl, 1)->setZelSensorNum(83);
    for (clsSensor *s : {ph, ks, wl, ra, tp, t2, ay, fl})
        writeData(*s, {rowOf(*s, "2024/05/01 10:00", {{1, "1"}})});
    // SS has the same time as the others, so all 17 channels share one record.
    writeData(*ss, {rowOf(*ss, "2024/05/01 10:00", {{1, "20"}})});
    ASSERT_EQ(engine.ExportExec(), 0) << engine.GetErrMsg().toStdString();

    // The engine keeps the last file it built. Since this is a reference, it has to be read before
    // the next export.
    const clsZelFile &f = engine.ZelFile();
    ASSERT_EQ(f.ChCount(), 17);
    struct Want
    {
        qint32 ch, code;
        QString name;
        double coefficient, zero, depth, maxDepth, altitude, startWL;
        qint32 start;
    };
    // Just the first data type carries a start value: channel 10 has 12.34 / 0.01 = 1234 while
    // channel 11, the second type of SS, has 0, and channel 5 has PH's depth but no start. AY's
    // 2.5 becomes a start water level of -2.5.
    const Want wants[] = {
        {1, 10, "PH", 0, 0, 1, 0, 0, 0, 12},   {2, 10, "PH", 0, 0, 2, 0, 0, 0, 14},
        {3, 10, "PH", 0, 0, 3, 0, 0, 0, 0},    {5, 10, "PH", 0, 0, 2, 0, 0, 0, 0},
        {8, 35, "KS", 0.1, 0, 1.0, 0.5, 0, 0, 100},
        {9, 40, "WL", 0.01, 0, 0, 0, 250.5, 0, 0},
        {10, 25, "SS", 0.01, 1234, 0, 0, 0, 0, 0}, {11, 25, "SS", 0.01, 0, 0, 0, 0, 0, 0},
        {12, 66, "RA", 0.1, 0, 0, 0, 0, 0, 0},
        {13, 70, "", 0.01, 0, 0, 0, 0, 0, 0},
        {15, 70, t2->SensorPartName(2), 0.01, 0, 0, 0, 0, 0, 0},
        {16, 80, "", 0.01, 0, 0, 0, 0, -2.5, 0},
        {17, 83, "", 0.01, 0, 0, 0, 0, 0, 0},
    };
    for (const Want &w : wants) {
        const clsZelFileCh &c = f.ChInfo(w.ch);
        EXPECT_EQ(c.Col(), w.ch);
        EXPECT_EQ(c.SensorNum(), w.code) << w.ch;
        EXPECT_EQ(c.SensorName(), w.name) << w.ch;
        EXPECT_DOUBLE_EQ(c.Coefficient(), w.coefficient) << w.ch;
        EXPECT_DOUBLE_EQ(c.Zero(), w.zero) << w.ch;
        EXPECT_DOUBLE_EQ(c.Depth(), w.depth) << w.ch;
        EXPECT_DOUBLE_EQ(c.MaxDepth(), w.maxDepth) << w.ch;
        EXPECT_DOUBLE_EQ(c.Altitude(), w.altitude) << w.ch;
        EXPECT_DOUBLE_EQ(c.StartWL(), w.startWL) << w.ch;
        EXPECT_EQ(c.StartValue(), w.start) << w.ch;
    }
    const QByteArray file = dir.read("out/all.zel");
    EXPECT_EQ(file.size(), 256 + 128 * 17 + 16 + 4 * 17);
    // Block 13 starts after twelve earlier blocks. The 28 bytes cover the code, its padding and
    // the 20-byte name.
    EXPECT_EQ(file.mid(256 + 128 * 12, 28), "70" + blanks(26));         // a thermometer's name is blank
    EXPECT_EQ(rawAt(file, 17, 1, 10), "07D0");                          // 20 / 0.01, as stored
    EXPECT_EQ(rawAt(file, 17, 1, 11), "7FFF");                          // no value
    EXPECT_EQ(rawAt(file, 17, 1, 16), "0064");                          // 1 / 0.01
}

// Rows merge by date-time across sensors; a sensor without a row at a time
// has "7FFF"; a range without rows gives the empty-buffer form.
TEST_F(ZelExport, RecordsMergeByDateTimeAndAnEmptyRangeGivesOneEmptyRecord)
{
    clsSensor *a = addSensor(6, "A");
    clsSensor *b = addSensor(6, "B");
    writeData(*a, {"2024/05/01 10:00,1", "2024/05/01 10:20,2"});
    writeData(*b, {"2024/05/01 10:10,3"});
    clsExportItem *item = addItem("m");
    item->Childs().AddEx(a, 1);
    item->Childs().AddEx(b, 1);
    ASSERT_EQ(engine.ExportExec(), 0);
    QByteArray file = dir.read("out/m.zel");
    // Two channel blocks follow the header, and each of the three records takes 16 + 2 * 4 = 24
    // bytes.
    ASSERT_EQ(file.size(), 256 + 256 + 3 * 24);
    EXPECT_EQ(file.mid(8, 10), "1805010A00");
    EXPECT_EQ(file.mid(24, 10), "1805010A14");
    // B's 10:10 falls between A's two rows although B was added second. With the coefficient 0.01
    // the values 1, 3 and 2 become 0064, 012C and 00C8.
    EXPECT_EQ(file.mid(512), "1805010A00" + blanks(6) + "00647FFF" + "1805010A0A" + blanks(6) + "7FFF012C" + "1805010A14"
                                 + blanks(6) + "00C87FFF");

    engine.Export().Extract().setIsUseRange(true);
    engine.Export().Extract().setRangeStart(*gMakeDateTime(2025, 1, 1));
    engine.Export().Extract().setRangeEnd(*gMakeDateTime(2025, 1, 2));
    ASSERT_EQ(engine.ExportExec(), 0);
    file = dir.read("out/m.zel");
    // Without rows the record count is still 1, and start and end both read 99/12/30 00:00 (hex
    // 63, 0C, 1E).
    EXPECT_EQ(file.left(256), header("630C1E0000", "630C1E0000", 1, 2));
    EXPECT_EQ(file.mid(512), "8080808080" + blanks(6) + "7FFF7FFF");
}

// The count field keeps three digits: an item of more channels writes no
// file and reports the save failure.
TEST_F(ZelExport, AnItemOfMoreThan999ChannelsIsASaveFailure)
{
    clsSensor *t2 = addSensor(7, "T2");
    setPoints(*t2, 1000);
    writeData(*t2, {"2024/05/01 10:00,1"});
    addItem("big")->Childs().AddEx(t2, 1);
    // 1000 channels is the first count that no longer fits, and 999 below is the last that does.
    EXPECT_EQ(engine.ExportExec(), 1);
    EXPECT_EQ(engine.GetErrMsg(), "ファイル「big.zel」の保存に失敗しました。\r\n");
    EXPECT_FALSE(QFile::exists(out + "big.zel"));
    setPoints(*t2, 999);
    EXPECT_EQ(engine.ExportExec(), 0);
    // Offset 80 is the channel count in the header.
    EXPECT_EQ(dir.read("out/big.zel").mid(80, 3), "999");
}
