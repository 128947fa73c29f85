/*
 * Checks the export settings model behind the writers: clsExport with its items, their child
 * sensors and the data types of each child. The first half saves and loads profiles, plain text
 * with one value per line, and covers defaults, exact round trips, unknown sensors, bad lines and
 * failed writes. Because the lines carry no names, a reader depends on their order and on the
 * counts that precede each list. The second half edits the lists in memory and checks sorting,
 * numbering, file names, column counts and copying.
 */
#include "ExportTest.h"

#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "export/clsExport.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include <QDir>
#include <QFile>

namespace {

class ExportModel : public ExportTest
{
protected:
    QStringList defaultsBlock(const QString &folder) const
    {
        return {folder, "True", "False", "1899/12/30 00:00", "1899/12/30 00:00", " ", "False", "False", "True"};
    }
    // The seven lines of one data type: its number, the ZEL code, the interval switch and minutes,
    // the two base times and the date-only flag.
    static QStringList typeLines(int dataType, int zel, bool thin, int minutes)
    {
        return {QString::number(dataType), QString::number(zel), thin ? "True" : "False", QString::number(minutes),
                "1900/01/01 00:00", "2000/01/01 00:00", "False"};
    }
};

} // namespace

TEST_F(ExportModel, DefaultsAndAMissingFileLoadAsTheDefaultsAndSaveAsTenLines)
{
    clsExport e;
    // The settings are changed before the load, so that the checks below prove a reset and not
    // just fresh defaults. A missing file counts as success.
    e.Items().AddSingle(addSensor(4, "A"), 1, "csv");
    e.setIsUseSec(true);
    ASSERT_TRUE(e.LoadParameter(dir.file("none")));
    EXPECT_EQ(e.Items().Count(), 0);
    EXPECT_EQ(e.ExportDir(), clsExport::DefaultExportDir());
    EXPECT_TRUE(e.ExportDir().endsWith('/'));
    EXPECT_TRUE(e.IsUseHeader());
    EXPECT_EQ(e.DateTimeDelimiter(), " ");
    EXPECT_FALSE(e.IsUseSec());
    EXPECT_FALSE(e.IsUse24());
    EXPECT_TRUE(e.IsUseSensorOption());
    EXPECT_FALSE(e.Extract().IsUseRange());

    e.setExportDir("/out/x");
    // A missing slash is added, an empty folder becomes "/", and a folder that already ends in a
    // slash keeps just the one.
    EXPECT_EQ(e.ExportDir(), "/out/x/");
    e.setExportDir("");
    EXPECT_EQ(e.ExportDir(), "/");
    e.setExportDir("/out/");
    ASSERT_TRUE(e.SaveParameter(dir.file("p")));
    // The tenth line is the item count, 0.
    EXPECT_EQ(dir.read("p"), crlf(defaultsBlock("/out/") << "0"));
    EXPECT_TRUE(debugLines().isEmpty());
}

// The profile of one file holding one single-point sensor with two data
// types, the second thinned to every 10 minutes, reads and writes back byte
// for byte; a profile of every field changed round-trips the same way.
TEST_F(ExportModel, TheThirtyOneLineProfileRoundTripsExactly)
{
    clsSensor *s = addSensor(4, "A");
    QStringList lines = defaultsBlock("/data/out/");
    // The item count, then the item: file name, the three TALVEN settings, its number of sensors,
    // then the sensor's ID and its number of data types. That makes 9 + 8 + 2 * 7 = 31 lines.
    lines << "1" << "A（伸縮計）.csv" << "0" << "N" << "0" << "1" << s->SensorID() << "2";
    lines << typeLines(1, 0, false, 60) << typeLines(2, 0, true, 10);
    ASSERT_EQ(lines.size(), 31);
    dir.write("p", crlf(lines));

    clsExport e;
    ASSERT_TRUE(e.LoadParameter(dir.file("p")));
    EXPECT_EQ(e.ExportDir(), "/data/out/");
    EXPECT_EQ(e.DateTimeDelimiter(), " ");
    ASSERT_EQ(e.Items().Count(), 1);
    clsExportItem *item = e.Items().Item(1);
    EXPECT_EQ(item->FileName(), "A（伸縮計）.csv");
    ASSERT_EQ(item->Childs().Count(), 1);
    const clsExportTypes &types = item->Childs().Item(1)->Types();
    ASSERT_EQ(types.Count(), 2);
    EXPECT_TRUE(types.Item(2)->Extract().IsUseInterval());
    EXPECT_EQ(types.Item(2)->Extract().Interval(), 10);
    ASSERT_TRUE(e.SaveParameter(dir.file("q")));
    EXPECT_EQ(dir.read("q"), dir.read("p"));

    // Every field away from its default.
    e.setExportDir("/x/");
    e.setIsUseHeader(false);
    e.setDateTimeDelimiter(",");
    e.setIsUseSec(true);
    e.setIsUse24(true);
    e.setIsUseSensorOption(false);
    e.Extract().setIsUseRange(true);
    e.Extract().setRangeStart(*gMakeDateTime(2024, 5, 1, 10, 20));
    e.Extract().setRangeEnd(*gMakeDateTime(2024, 6, 2, 0, 0));
    item->Talven().setSensorType(3);
    item->Talven().setNR("R");
    item->Talven().setDateTimeFormat(1);
    clsExportType *t = item->Childs().AddEx(addSensor(7, "C"), 1);
    t->setZelSensorNum(70);
    t->Extract().setIsUseInterval(true);
    t->Extract().setInterval(360);
    t->Extract().setBaseTime(*gMakeDateTime(1900, 1, 1, 3, 0));
    t->Extract().setBaseDateTime(*gMakeDateTime(2024, 1, 2, 6, 0));
    t->Extract().setBaseDateTimeIsDateOnly(true);
    ASSERT_TRUE(e.SaveParameter(dir.file("r")));
    // Loading r and saving it as s must reproduce it. That comparison alone would miss a field
    // which the save leaves out, so some values are also read back through their getters.
    clsExport back;
    ASSERT_TRUE(back.LoadParameter(dir.file("r")));
    ASSERT_TRUE(back.SaveParameter(dir.file("s")));
    EXPECT_EQ(dir.read("s"), dir.read("r"));
    EXPECT_EQ(back.Items().Item(1)->Talven().NR(), "R");
    EXPECT_EQ(back.Items().Item(1)->Childs().Item(2)->Types().Item(1)->Extract().BaseTime(), *gMakeDateTime(1900, 1, 1, 3, 0));
    EXPECT_EQ(back.Extract().RangeEnd(), *gMakeDateTime(2024, 6, 2, 0, 0));
    EXPECT_TRUE(debugLines().isEmpty());
}

// A sensor that is gone is read and dropped (an item left empty goes, the
// items after it keep their order); one listed twice merges into one child.
TEST_F(ExportModel, UnknownSensorsAreDroppedAndARepeatedOneMerges)
{
    clsSensor *a = addSensor(4, "A");
    clsSensor *b = addSensor(6, "B");
    QStringList lines = defaultsBlock("/o/");
    lines << "3";
    // Item "one" names three sensors: A, an unknown one, and A again with a lower data type.
    lines << "one" << "0" << "N" << "0" << "3" << a->SensorID() << "1" << typeLines(3, 0, false, 60);
    // The lines of an unknown sensor still have to be read to their end, otherwise everything
    // after them would be taken for the wrong field.
    lines << "SS9999" << "1" << typeLines(1, 0, false, 60);
    lines << a->SensorID() << "1" << typeLines(1, 25, true, 30);
    lines << "gone" << "0" << "N" << "0" << "1" << "TP9999" << "1" << typeLines(1, 0, false, 60);
    lines << "three" << "0" << "N" << "0" << "1" << b->SensorID() << "1" << typeLines(1, 0, false, 60);
    dir.write("p", crlf(lines));

    clsExport e;
    ASSERT_TRUE(e.LoadParameter(dir.file("p")));
    ASSERT_EQ(e.Items().Count(), 2);
    EXPECT_EQ(e.Items().Item(1)->FileName(), "one");
    EXPECT_EQ(e.Items().Item(2)->FileName(), "three");
    // The index is renumbered once "gone" has been dropped, so it is 2 and not the 3 of the file.
    EXPECT_EQ(e.Items().Item(2)->Index(), 2);
    const clsExportChilds &childs = e.Items().Item(1)->Childs();
    ASSERT_EQ(childs.Count(), 1);
    const clsExportTypes &types = childs.Item(1)->Types();
    // Both mentions of A end up in one child, sorted by data type: type 1 comes first although it
    // was read last, and it keeps its own code 25 and interval 30.
    ASSERT_EQ(types.Count(), 2);
    EXPECT_EQ(types.Item(1)->DataType(), 1);
    EXPECT_EQ(types.Item(1)->ZelSensorNum(), 25);
    EXPECT_EQ(types.Item(1)->Extract().Interval(), 30);
    EXPECT_EQ(types.Item(2)->DataType(), 3);
    EXPECT_EQ(types.Item(2)->Index(), 2);
    EXPECT_TRUE(debugLines().isEmpty());
}

// A line that does not convert, or the file ending early, fails the load
// with the line of the list that met it; the settings keep what was read.
TEST_F(ExportModel, ALineThatDoesNotConvertFailsTheLoadWithItsLogLine)
{
    clsSensor *a = addSensor(4, "A");
    // 24 lines in all: 1 to 9 the defaults, 10 the item count, 15 the sensor count, 17 the type
    // count and 18 to 24 the data type.
    const QStringList good = QStringList(defaultsBlock("/o/")) << "1" << "f" << "0" << "N" << "0" << "1" << a->SensorID()
                                                                 << "1" << typeLines(1, 0, false, 60);
    struct Case
    {
        int line;            // 1-based line replaced, 0: the file cut after 20 lines
        const char *text;
        const char *logStart;
    } cases[] = {
        {2, "yes", "clsExport.LoadParameter()Err = "},
        {4, "2024/13/45", "clsExport.LoadParameter()Err = "},
        {10, "x", "clsExportItems.LoadList()Err = "},
        {15, "-1", "clsExportChilds.LoadList()Err = "},
        {17, "1.5e", "clsExportTypes.LoadList()Err = "},
        {20, "maybe", "clsExportTypes.LoadList()Err = "},
        {0, "", "clsExportTypes.LoadList()Err = "},
    };
    for (const Case &c : cases) {
        QStringList lines = good;
        if (c.line == 0)
            lines = lines.mid(0, 20);
        else
            lines[c.line - 1] = c.text;
        dir.write("p", crlf(lines));
        // The log is global, so lines from the previous case would otherwise be taken for this
        // one's.
        gLogDebug.Clear();
        clsExport e;
        EXPECT_FALSE(e.LoadParameter(dir.file("p"))) << c.line;
        const QStringList log = debugLines();
        ASSERT_FALSE(log.isEmpty()) << c.line;
        EXPECT_TRUE(log.first().startsWith(c.logStart)) << c.line << " " << log.first().toStdString();
        // A failure in the general settings also logs the file name. One in a nested list logs a
        // single line, so the outer levels must not add their own.
        if (QString(c.logStart).startsWith("clsExport."))
            EXPECT_EQ(log.value(1), "filename=" + dir.file("p"));
        else
            EXPECT_EQ(log.size(), 1);
        EXPECT_EQ(e.ExportDir(), "/o/") << c.line;
    }
    // Booleans in any case and as whole numbers.
    QStringList lines = good;
    lines[1] = "fALSE";
    // Any number other than 0 counts as true, so -2 switches the seconds on.
    lines[6] = "-2";
    lines[7] = "0";
    dir.write("p", crlf(lines));
    clsExport e;
    ASSERT_TRUE(e.LoadParameter(dir.file("p")));
    EXPECT_FALSE(e.IsUseHeader());
    EXPECT_TRUE(e.IsUseSec());
    EXPECT_FALSE(e.IsUse24());
}

// A save that cannot write (a folder path under a regular file) fails with
// its two lines; the earlier file of a path stays whole.
TEST_F(ExportModel, AFailedSaveLogsAndLeavesTheEarlierFile)
{
    clsExport e;
    dir.write("plain", "x");
    EXPECT_FALSE(e.SaveParameter(dir.file("plain/p")));
    const QStringList log = debugLines();
    ASSERT_GE(log.size(), 2);
    // Counted from the end, because other lines may precede these two.
    EXPECT_TRUE(log[log.size() - 2].startsWith("clsExport.SaveParameter()Err = "));
    EXPECT_EQ(log.last(), "filename=" + dir.file("plain/p"));

    clsSensor *a = addSensor(4, "A");
    // Fifty items make the first file much longer than the second save would be, so a file
    // truncated or half overwritten could not compare equal.
    for (int i = 0; i < 50; ++i)
        e.Items().AddSingle(a, 1, "csv");
    ASSERT_TRUE(e.SaveParameter(dir.file("p")));
    const QByteArray before = dir.read("p");
    e.Items().Clear();
    e.setExportDir("/elsewhere/");
    // Even the ten-line profile exceeds 20 bytes, so this save has to fail partway through
    // writing.
    EXPECT_FALSE(gRunWithFileSizeLimit(20, [&] { return e.SaveParameter(dir.file("p")); }));
    EXPECT_EQ(dir.read("p"), before);
}

TEST_F(ExportModel, TypesStaySortedAndUniqueAndChildsRenumber)
{
    clsSensor *a = addSensor(4, "A");
    clsSensor *b = addSensor(6, "B");
    clsSensor *c = addSensor(6, "C");
    clsExportItem item;
    // Added out of order: the list sorts by data type, so types 1, 2 and 3 end up at positions 1,
    // 2 and 3.
    for (int t : {3, 1, 2})
        item.Childs().AddEx(a, t);
    // Adding a type that is already there returns the existing object, and the count stays 3.
    clsExportType *again = item.Childs().AddEx(a, 2);
    const clsExportTypes &types = item.Childs().Item(1)->Types();
    ASSERT_EQ(types.Count(), 3);
    EXPECT_EQ(again, types.Item(2));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(types.Item(i)->DataType(), i);
        EXPECT_EQ(types.Item(i)->Index(), i);
    }
    // 10:07 passes the fresh filters of these types, while a list without types lets nothing
    // through.
    EXPECT_TRUE(types.CheckExtract(*gMakeDateTime(2024, 5, 1, 10, 7)));
    EXPECT_FALSE(clsExportTypes().CheckExtract(*gMakeDateTime(2024, 5, 1, 10, 7)));

    item.Childs().AddEx(b, 1);
    item.Childs().AddEx(c, 1);
    // Type 1 was B's only type, so the whole child goes and C moves from position 3 to 2.
    item.Childs().Remove(b, 1);
    ASSERT_EQ(item.Childs().Count(), 2);
    EXPECT_EQ(item.Childs().Item(2)->Sensor(), c);
    EXPECT_EQ(item.Childs().Item(2)->Index(), 2);
    item.Childs().Remove(b, 1);      // not there: ignored
    item.Childs().Remove(a, 9);
    EXPECT_EQ(types.Count(), 3);

    item.Childs().SortUp(2);
    EXPECT_EQ(item.Childs().Item(1)->Sensor(), c);
    EXPECT_EQ(item.Childs().Item(1)->Index(), 1);
    // These three calls change nothing: the first entry cannot go up, the last cannot go down, and
    // 7 is outside the list.
    item.Childs().SortUp(1);
    item.Childs().SortDown(2);
    item.Childs().SortDown(7);
    EXPECT_EQ(item.Childs().Item(2)->Sensor(), a);
    item.Childs().SortDown(1);
    EXPECT_EQ(item.Childs().Item(1)->Sensor(), a);
    EXPECT_EQ(item.Childs().ItemEx(c), item.Childs().Item(2));
    // A position past the end gives null and no error, so callers must check.
    EXPECT_EQ(item.Childs().Item(3), nullptr);
}

TEST_F(ExportModel, FileNamesTakeTheirExtensionByTheThreeSteps)
{
    const struct
    {
        const char *name, *ext, *stored;
    } cases[] = {
        {"data", "csv", "data.csv"}, {"data.csv", "csv", "data.csv"}, {"data.CSV", "csv", "data.csv"},
        {"data.txt", "csv", "data.txt.csv"}, {"a:b", "", "a:b"}, {"", "csv", ".csv"},
    };
    for (const auto &c : cases) {
        clsExportItem item;
        item.SetFileName(c.name, c.ext);
        EXPECT_EQ(item.FileName(), c.stored) << c.name;
    }
}

TEST_F(ExportModel, DefaultNamesColumnsAndCopies)
{
    clsSensor *a = addSensor(99, "A/B");
    clsExport e;
    clsExportType *t = e.Items().AddSingle(a, 1, "csv");
    clsExportItem *item = e.Items().Item(1);
    // The slash is replaced because it cannot be part of a file name. AddSingle adds the data
    // type's name after the sensor type; the child's own default name, checked next, does without
    // it.
    EXPECT_EQ(item->FileName(), "A_B（" + a->SensorTypeName() + "_" + a->DataTypeName(1) + "）.csv");
    EXPECT_EQ(item->Childs().Item(1)->CreateDefaultFileName(), "A_B（" + a->SensorTypeName() + "）");
    // AddSingle returns the new data type, not the item that holds it.
    EXPECT_EQ(t, item->Childs().Item(1)->Types().Item(1));
    EXPECT_EQ(item->Index(), 1);

    // Three points and two data types take six columns; the next sensor
    // starts at column 7.
    auto *c = static_cast<clsSensor_Temp2 *>(addSensor(7, "C"));
    c->SetSensorCount(3);
    clsExportItem two;
    two.Childs().AddEx(c, 1);
    two.Childs().Item(1)->Types().Add(2);
    two.Childs().AddEx(a, 1);
    EXPECT_EQ(two.Childs().Item(1)->CalcCols(), 6);
    // The start column is the sum of the columns of the children before it, plus one: 6 + 1 = 7.
    EXPECT_EQ(two.CalcStartCols(*two.Childs().Item(2)), 7);
    EXPECT_EQ(two.CalcCols(), 7);
    EXPECT_TRUE(two.CheckPluralSensorExists());
    EXPECT_FALSE(item->CheckPluralSensorExists());
    clsExportChild stranger;
    // For a child that is not in the item the sum runs over all children, giving the first free
    // column, 7 + 1 = 8.
    EXPECT_EQ(two.CalcStartCols(stranger), 8);

    // A copy takes the name and the children with their filters, not the
    // TALVEN settings.
    two.SetFileName("two.csv", "");
    two.Childs().Item(1)->Types().Item(2)->setZelSensorNum(70);
    two.Childs().Item(1)->Types().Item(2)->Extract().setIsUseInterval(true);
    two.Childs().Item(1)->Types().Item(2)->Extract().setInterval(720);
    two.Talven().setSensorType(4);
    item->Talven().setSensorType(2);
    // The direction is from two to item: the object it is called on is the source, and the
    // argument loses its former child list.
    two.Copy(*item);
    EXPECT_EQ(item->FileName(), "two.csv");
    ASSERT_EQ(item->Childs().Count(), 2);
    EXPECT_EQ(item->Childs().Item(1)->Sensor(), c);
    const clsExportType *copied = item->Childs().Item(1)->Types().Item(2);
    EXPECT_EQ(copied->ZelSensorNum(), 70);
    EXPECT_EQ(copied->ZelSensorName(), "温度計");
    EXPECT_EQ(copied->Extract().Interval(), 720);
    EXPECT_TRUE(copied->Extract().IsUseInterval());
    // The copy has its own filter object, so a later change to one item does not reach the other.
    EXPECT_NE(&copied->Extract(), &two.Childs().Item(1)->Types().Item(2)->Extract());
    EXPECT_EQ(item->Talven().SensorType(), 2);

    e.Items().AddSingle(c, 1, "csv");
    e.Items().AddSingle(a, 1, "csv");
    // The list is now "two.csv", C, A, and moving the first down gives C, "two.csv", A. Remove(1)
    // then drops C, and Remove(9) is ignored because there is no such position.
    e.Items().SortDown(1);
    EXPECT_EQ(e.Items().Item(2)->FileName(), "two.csv");
    EXPECT_EQ(e.Items().Item(2)->Index(), 2);
    e.Items().Remove(1);
    e.Items().Remove(9);
    EXPECT_EQ(e.Items().Count(), 2);
    EXPECT_EQ(e.Items().Item(1)->Index(), 1);
}

// The lookup needs no object. A code that is not in the table, such as 0 or 36 right next to the
// valid 35, gives an empty name.
TEST(ExportTypeNames, ZelCodesHaveTheirNames)
{
    EXPECT_EQ(clsExportType::ZelSensorNameOf(35), "地中傾斜計");
    EXPECT_EQ(clsExportType::ZelSensorNameOf(90), "変位計");
    EXPECT_EQ(clsExportType::ZelSensorNameOf(0), "");
    EXPECT_EQ(clsExportType::ZelSensorNameOf(36), "");
}
