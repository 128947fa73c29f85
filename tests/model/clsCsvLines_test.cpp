#include "model/clsCsvLines.h"

#include "CsvLinesTest.h"
#include "LookAlikeNames.h"
#include "core/KvError.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/modTextLines.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvSearch.h"
#include "model/clsExtractData.h"
#include "model/clsSensorBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

// ---- Loading ---------------------------------------------------------------------

TEST_F(CsvLinesTest, MissingFileOrFileWithoutDatesLoadsEmptyAndSilently)
{
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    EXPECT_TRUE(s.LoadFromFile());
    EXPECT_EQ(s.Count(), 0);

    dir.writeCp932("j_data.csv", "\r\nabc,1\r\n\r\n日時,値\r\n");
    s.AddLine2("2024/01/01 00:00,1");
    EXPECT_TRUE(s.LoadFromFile());
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(CsvLinesTest, LoadNormalisesEveryLineNotInTheSystemFormAndSkipsBadLines)
{
    dir.writeCp932("j_data.csv",
                   "2024/03/05 07:00,1,,OVER_F\r\n"
                   "\r\n"
                   "2024/3/5 7:08,2\n"
                   "\"2024/3/5 7:09:30\",3\r"
                   "abc,4\r\n"
                   "2024-03-05 07:10,5\r\n");
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    ASSERT_TRUE(s.LoadFromFile());
    EXPECT_EQ(rowsOf(s), (QStringList{"2024/03/05 07:00,1,,OVER_F", "2024/03/05 07:08,2",
                                      "2024/03/05 07:09,3", "2024/03/05 07:10,5"}));
    EXPECT_EQ(debugLines(), (QStringList{"clsCsvLines.LoadFromFile() Bad DateTimePart",
                                         "File = " + dir.file("j_data.csv"), "DateTimePart = abc"}));
    EXPECT_EQ(s.FileName(), dir.file("j_data.csv"));
}

TEST_F(CsvLinesTest, RewrittenRowsOutOfTimeOrderArePutInOrder)
{
    // Kept in the order of their texts, as a store of mixed forms wrote it.
    dir.writeCp932("j_data.csv", "2024/03/05 07:10,a\r\n2024/3/5 7:08,b\r\n2024/3/5 7:09:30,c\r\n"
                                 "2024/3/5 7:08:30,d\r\n");
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    ASSERT_TRUE(s.LoadFromFile());
    EXPECT_EQ(rowsOf(s), (QStringList{"2024/03/05 07:08,b", "2024/03/05 07:08,d", "2024/03/05 07:09,c",
                                      "2024/03/05 07:10,a"}));
    EXPECT_EQ(debugLines(), (QStringList{"clsCsvLines.LoadFromFile() RowsSorted", "File = " + dir.file("j_data.csv")}));

    // A new row then lands in its place.
    addSort(s, "2024/03/05 07:09:59,e");
    EXPECT_EQ(s.RowText(4), "2024/03/05 07:09:59,e");
}

TEST_F(CsvLinesTest, FilteredLoadKeepsPassingRowsInFileOrder)
{
    clsSensorBase sensor;
    sensor.setSensorID("TP0042");
    dir.writeCp932("TP0042/j_data.csv",
                   "2024/01/01 10:00,1\r\n\r\n2024/1/1 10:30,2\r\nxyz,3\r\n2024/01/01 11:00,4\r\n2024/01/01 12:00,5\r\n");
    clsExtractData filter;
    filter.setIsUseRange(true);
    filter.setRangeStart(at(2024, 1, 1, 10, 30));
    filter.setRangeEnd(at(2024, 1, 1, 11, 0));

    clsCsvLines s;
    s.setFileName("old.csv");
    ASSERT_TRUE(s.LoadFromFileEx(sensor, filter));
    EXPECT_EQ(rowsOf(s), (QStringList{"2024/1/1 10:30,2", "2024/01/01 11:00,4"}));
    EXPECT_EQ(s.FileName(), QString());

    filter.setRangeStart(at(2030, 1, 1));
    filter.setRangeEnd(at(2030, 1, 2));
    ASSERT_TRUE(s.LoadFromFileEx(sensor, filter));
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(CsvLinesTest, FilteredLoadOfAMissingOrQuotedFileFailsWithTwoLines)
{
    clsSensorBase sensor;
    sensor.setSensorID("TP0043");
    clsExtractData filter;
    clsCsvLines s;
    EXPECT_FALSE(s.LoadFromFileEx(sensor, filter));
    QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("clsCsvLines.LoadFromFileEx()Err="));
    EXPECT_EQ(lines[1], "filename=" + dir.file("TP0043/j_data.csv"));

    // A date only once its quotes are removed cannot be read as a date-time.
    gLogDebug.Clear();
    dir.writeCp932("TP0043/j_data.csv", "2024/01/01 10:00,1\r\n\"2024/01/01 10:10\",2\r\n");
    EXPECT_FALSE(s.LoadFromFileEx(sensor, filter));
    EXPECT_EQ(rowsOf(s), QStringList{"2024/01/01 10:00,1"});
    EXPECT_EQ(gLogDebug.Count(), 2);
}

// ---- Saving ------------------------------------------------------------------------

TEST_F(CsvLinesTest, SaveWritesAllOrTheLastRows)
{
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    ASSERT_TRUE(s.SaveToFile(0));
    EXPECT_EQ(dir.read("j_data.csv"), QByteArray("\r\n"));

    addAll(s, {"2024/01/01 00:01,1", "2024/01/01 00:02,2", "2024/01/01 00:03,3", "2024/01/01 00:04,4",
               "2024/01/01 00:05,5"});
    struct Case
    {
        qint32 n;
        QByteArray bytes;
    };
    const Case cases[] = {
        {2, "2024/01/01 00:04,4\r\n2024/01/01 00:05,5\r\n"},
        {10, "2024/01/01 00:01,1\r\n2024/01/01 00:02,2\r\n2024/01/01 00:03,3\r\n2024/01/01 00:04,4\r\n"
             "2024/01/01 00:05,5\r\n"},
        {0, "2024/01/01 00:01,1\r\n2024/01/01 00:02,2\r\n2024/01/01 00:03,3\r\n2024/01/01 00:04,4\r\n"
            "2024/01/01 00:05,5\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.n);
        ASSERT_TRUE(s.SaveToFile(c.n));
        EXPECT_EQ(dir.read("j_data.csv"), c.bytes);
    }
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"j_data.csv"});   // no temporary left
}

TEST_F(CsvLinesTest, SaveThatCannotCreateItsFileTriesThreeTimes)
{
    clsCsvLines s;
    s.setFileName(dir.file("missing/j_data.csv"));
    s.AddLine2("2024/01/01 00:01,1");
    EXPECT_FALSE(s.SaveToFile(0));
    const QStringList lines = debugLines();
    EXPECT_EQ(lines.count("clsCsvLines.mySaveToFileSub()Err"), 3);
    EXPECT_EQ(s.Count(), 1);
}

TEST_F(CsvLinesTest, SaveFailingPartWayLeavesTheOldFileWhole)
{
    const QByteArray old = "2024/01/01 00:00,0\r\n";
    dir.write("j_data.csv", old);
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    for (int i = 0; i < 2000; ++i)
        s.AddLine2(rowAt(at(2024, 1, 2).addSecs(60LL * i), "1.234,5.678,9.012"));

    // A file-size limit makes the write stop part-way, as a full disk does.
    const bool ok = gRunWithFileSizeLimit(4096, [&] { return s.SaveToFile(0); });

    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.read("j_data.csv"), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"j_data.csv"});
    const QStringList lines = debugLines();
    EXPECT_EQ(lines.count("filename=" + dir.file("j_data.csv")), 3);
    EXPECT_TRUE(lines.first().startsWith("clsCsvLines.SaveToFile()Err="));
    EXPECT_EQ(s.Count(), 2000);
    EXPECT_TRUE(s.SaveToFile(0));   // the rows are still there for a later save
    EXPECT_EQ(dir.read("j_data.csv").count("\r\n"), 2000);
}

// ---- Sorted insert and merge -----------------------------------------------------------

TEST_F(CsvLinesTest, AddSortPlacesRowsByTheirDateTimeText)
{
    clsCsvLines s;
    addSort(s, "2024/01/01 10:10,b");
    addSort(s, "2024/01/01 10:30,d");     // after all
    addSort(s, "2024/01/01 10:00,a");     // before all
    addSort(s, "2024/01/01 10:20,c");     // between
    addSort(s, "2024/01/01 10:40,e");
    EXPECT_EQ(rowsOf(s), (QStringList{"2024/01/01 10:00,a", "2024/01/01 10:10,b", "2024/01/01 10:20,c",
                                      "2024/01/01 10:30,d", "2024/01/01 10:40,e"}));
    EXPECT_FALSE(s.IsBackupExec());
}

// Several rows in one gap between stored rows, given out of order, and a
// repeat of one of them, come out in order once the rows are read.
TEST_F(CsvLinesTest, RowsInOneGapComeOutInOrderAndARepeatMerges)
{
    clsCsvLines s;
    for (const char *r : {"2024/01/01 10:00,a", "2024/01/01 10:10,b", "2024/01/01 10:20,c"})
        addSort(s, r);
    for (const char *r : {"2024/01/01 10:07,x", "2024/01/01 10:03,", "2024/01/01 10:15,y",
                          "2024/01/01 10:05,z", "2024/01/01 10:03,w", "2024/01/01 09:59,p"})
        addSort(s, r);
    EXPECT_EQ(s.Count(), 8);
    EXPECT_EQ(rowsOf(s), (QStringList{"2024/01/01 09:59,p", "2024/01/01 10:00,a", "2024/01/01 10:03,w",
                                      "2024/01/01 10:05,z", "2024/01/01 10:07,x", "2024/01/01 10:10,b",
                                      "2024/01/01 10:15,y", "2024/01/01 10:20,c"}));
}

TEST_F(CsvLinesTest, AddSortMergesIntoTheStoredRowAndStoredCellsWin)
{
    struct Case
    {
        const char *stored;
        const char *added;
        const char *storedAfter;
        const char *addedAfter;
    };
    const Case cases[] = {
        {"2024/01/01 10:10,1,,3", "2024/01/01 10:10,9,8,,7", "2024/01/01 10:10,1,8,3,7", "2024/01/01 10:10,1,8,3,7"},
        {"2024/01/01 10:10,1,2,3", "2024/01/01 10:10,,5", "2024/01/01 10:10,1,2,3", "2024/01/01 10:10,1,2"},
        {"2024/01/01 10:10,OVER_F,#ERR", "2024/01/01 10:10,4,5", "2024/01/01 10:10,OVER_F,#ERR",
         "2024/01/01 10:10,OVER_F,#ERR"},
        {"2024/01/01 10:10", "2024/01/01 10:10,4", "2024/01/01 10:10,4", "2024/01/01 10:10,4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.added);
        clsCsvLines s;
        s.setBackupDir(dir.path());
        s.setMaxRows(2);
        addAll(s, {"2024/01/01 10:00,x", QString::fromUtf8(c.stored), "2024/01/01 10:20,y"});
        clsCsvLine row(QString::fromUtf8(c.added));
        s.AddSort(row);
        EXPECT_EQ(s.Count(), 3);
        EXPECT_EQ(s.RowText(2), QString::fromUtf8(c.storedAfter));
        EXPECT_EQ(row.Line(), QString::fromUtf8(c.addedAfter));
        EXPECT_FALSE(s.IsBackupExec());   // a merge never runs the cap
    }
}

// A backfill of thousands of rows between and before stored rows, in a
// scrambled order and with repeats, mixed with appends and reads: the
// store ends as the ordered union, a repeat fills the gaps of the row
// added first, and every read in between sees the rows in order.
TEST_F(CsvLinesTest, BackfillMixedWithAppendsAndReadsKeepsTheOrderedUnion)
{
    clsCsvLines s;
    std::map<QString, QString> expected;
    const QDateTime t0 = at(2024, 1, 1);
    const auto put = [&](int minute, const QString &cells) {
        const QString key = gDateTimeToText(t0.addSecs(60LL * minute));
        clsCsvLine row(key + QLatin1Char(',') + cells);
        s.AddSort(row);
        auto [it, fresh] = expected.emplace(key, key + QLatin1Char(',') + cells);
        if (!fresh && it->second.endsWith(QLatin1Char(',')))
            it->second = key + QLatin1Char(',') + cells;       // a gap filled
    };
    for (int m = 0; m < 4000; m += 2)
        put(m, QString::number(m));
    for (int i = 0; i < 3000; ++i) {
        const int m = int((i * 7919LL) % 1999) * 2 + 1;       // odd minutes, scrambled
        put(m, i % 3 == 0 ? QString() : QString::number(m));
        if (i % 3 == 0)
            put(m, QStringLiteral("filled"));                  // a repeat fills the empty cell
        if (i % 500 == 0) {
            put(4000 + i, QStringLiteral("new"));               // newer than every row
            EXPECT_EQ(s.Count(), qint32(expected.size()));
            EXPECT_EQ(s.RowText(1), expected.begin()->second);
            // Every row read by its number, the rows placed between stored
            // ones still aside, and a search over them.
            qint32 n = 0;
            for (const auto &e : expected)
                ASSERT_EQ(s.RowText(++n), e.second) << n;
            clsCsvSearch search;
            search.SearchDateTime(s, gDateTimeToText(t0.addSecs(60LL * 1001)));
            EXPECT_EQ(search.IsFind(), expected.count(gDateTimeToText(t0.addSecs(60LL * 1001))) > 0);
            search.SearchBeforeTime(s, gDateTimeToText(t0.addSecs(60LL * 2000)), 30);
            EXPECT_TRUE(search.IsFind());
            EXPECT_EQ(s.RowText(search.FindRow()), expected.lower_bound(gDateTimeToText(t0.addSecs(60LL * 1970)))->second);
        }
    }
    QStringList want;
    for (const auto &e : expected)
        want.append(e.second);
    EXPECT_EQ(s.Count(), want.size());
    EXPECT_TRUE(rowsOf(s) == want);
    s.RemoveRow(2);
    want.removeAt(1);
    put(1, QStringLiteral("back"));
    want.insert(1, gDateTimeToText(t0.addSecs(60)) + QStringLiteral(",back"));
    EXPECT_TRUE(rowsOf(s) == want);
}

TEST_F(CsvLinesTest, RowsOfOneMinuteInTwoFormsAreNotMerged)
{
    clsCsvLines s;
    addSort(s, "2024/3/5 7:08,1");
    addSort(s, "2024/03/05 07:08,2");
    EXPECT_EQ(rowsOf(s), (QStringList{"2024/03/05 07:08,2", "2024/3/5 7:08,1"}));
}

TEST_F(CsvLinesTest, AddSortOfARowWithoutItemsRaises)
{
    clsCsvLines s;
    s.AddLine2("2024/01/01 10:00,1");
    clsCsvLine empty;
    empty.setLine(QString());
    EXPECT_THROW(s.AddSort(empty), KvError);
    EXPECT_EQ(s.Count(), 1);
}

// Rows that nobody changed are written back with their own bytes: lone
// bytes and characters CP932 holds under two codes.
TEST_F(CsvLinesTest, RowsKeepTheirBytesThroughALoadAndASave)
{
    const QByteArray bytes = "2024/01/01 00:00,1,\xed\x93\r\n"
                             "2024/01/01 01:00,\x88\x87\x90,\xfa\x54\r\n"
                             "2024/01/01 02:00,\xa0\x82\r\n";
    dir.write("j_data.csv", bytes);
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    ASSERT_TRUE(s.LoadFromFile());
    addSort(s, "2024/01/01 03:00,4");
    ASSERT_TRUE(s.SaveToFile(0));
    EXPECT_EQ(dir.read("j_data.csv"), bytes + "2024/01/01 03:00,4\r\n");
}

// ---- Row access ------------------------------------------------------------------------------

TEST_F(CsvLinesTest, RowAccessByPosition)
{
    clsCsvLines s;
    EXPECT_EQ(s.ChCount(), 0);
    addAll(s, {"2024/01/01 00:01,1,2,3", "2024/01/01 00:02,4", "2024/01/01 00:03,5"});
    EXPECT_EQ(s.ChCount(), 3);
    s.setRowText(3, "last");
    s.setRowText(1, "first");
    EXPECT_EQ(rowsOf(s), (QStringList{"first", "2024/01/01 00:02,4", "last"}));
    s.RemoveRow(2);
    EXPECT_EQ(rowsOf(s), (QStringList{"first", "last"}));
    EXPECT_THROW(s.RemoveRow(0), KvError);
    EXPECT_THROW(s.RowText(3), KvError);
    EXPECT_THROW(s.setRowText(0, "x"), KvError);

    QStringList walked;
    for (const QString &r : s)
        walked.append(r);
    EXPECT_EQ(walked, rowsOf(s));

    s.setFileName("f");
    s.setBackupDir("b/");
    s.setIsBackupExec(true);
    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.FileName(), "f");
    EXPECT_EQ(s.BackupDir(), "b/");
    EXPECT_TRUE(s.IsBackupExec());
}

// ---- Damaged and foreign files ----------------------------------------------------

TEST_F(CsvLinesTest, RowsInTheSystemFormOutOfTimeOrderAreSortedAndThenMerged)
{
    // Written backwards by another program: every part already in the
    // system's form.
    QByteArray file;
    for (int mi = 5; mi >= 1; --mi)
        file += gToCp932(rowAt(at(2024, 3, 5, 7, mi), QString::number(mi)) + "\r\n");
    dir.write("j_data.csv", file);
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    ASSERT_TRUE(s.LoadFromFile());
    EXPECT_EQ(s.RowText(1), "2024/03/05 07:01,1");
    EXPECT_EQ(s.RowText(5), "2024/03/05 07:05,5");
    EXPECT_EQ(debugLines(), (QStringList{"clsCsvLines.LoadFromFile() RowsSorted", "File = " + dir.file("j_data.csv")}));

    // Five inserts of stored date-times and one new one: six rows.
    for (int mi = 1; mi <= 6; ++mi)
        addSort(s, rowAt(at(2024, 3, 5, 7, mi), "x"));
    ASSERT_EQ(s.Count(), 6);
    EXPECT_EQ(s.RowText(3), "2024/03/05 07:03,3");
    EXPECT_EQ(s.RowText(6), "2024/03/05 07:06,x");

    // Rows of one date-time (two files joined) are all kept, in file order.
    dir.write("j_data.csv", "2024/03/05 07:02,b\r\n2024/03/05 07:01,a\r\n2024/03/05 07:02,c\r\n");
    ASSERT_TRUE(s.LoadFromFile());
    EXPECT_EQ(rowsOf(s), (QStringList{"2024/03/05 07:01,a", "2024/03/05 07:02,b", "2024/03/05 07:02,c"}));
}

TEST_F(CsvLinesTest, AFileThatIsThereButCannotBeReadFailsTheLoad)
{
    clsCsvLines s;
    ASSERT_TRUE(QDir().mkdir(dir.file("j_data.csv")));
    s.setFileName(dir.file("j_data.csv"));
    s.AddLine2("2024/03/05 07:01,1");
    EXPECT_FALSE(s.LoadFromFile());
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(debugLines().value(1), "filename=" + dir.file("j_data.csv"));
    EXPECT_TRUE(debugLines().value(0).startsWith("clsCsvLines.LoadFromFile()Err"));

    gLogDebug.Clear();
    ASSERT_TRUE(QFile::link(dir.file("nowhere.csv"), dir.file("link.csv")));
    s.setFileName(dir.file("link.csv"));
    EXPECT_FALSE(s.LoadFromFile());
    EXPECT_EQ(debugLines().size(), 2);
}

TEST_F(CsvLinesTest, BytesThatAreNoCp932SurviveALoadAndASave)
{
    const QByteArray file = "2024/03/05 07:01,\x80\xa0,\x82\xa0\r\n"
                            "2024/03/05 07:02,\xfd\xfe\xff,\xed\x40\r\n";
    dir.write("j_data.csv", file);
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    ASSERT_TRUE(s.LoadFromFile());
    ASSERT_EQ(s.Count(), 2);
    addSort(s, "2024/03/05 07:03,1,2");
    ASSERT_TRUE(s.SaveToFile(0));
    const QByteArray saved = dir.read("j_data.csv");
    EXPECT_TRUE(saved.startsWith("2024/03/05 07:01,\x80\xa0,\x82\xa0\r\n2024/03/05 07:02,\xfd\xfe\xff,"))
        << saved.toHex().toStdString();
    EXPECT_TRUE(saved.endsWith("2024/03/05 07:03,1,2\r\n"));
}

// ---- Appending save ---------------------------------------------------------------------------

namespace {

quint64 inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

} // namespace

// Rows newer than the loaded ones are appended (the file keeps its inode);
// every other case is saved whole. Either way the file ends as the full save
// writes it.
TEST_F(CsvLinesTest, ASaveAppendsOnlyToAFileInTheSavedFormWithItsRowsUnchanged)
{
    const QByteArray saved = "2024/01/01 00:00,1,2\r\n2024/01/01 00:10,3,測定\r\n";
    struct Case
    {
        const char *name;
        QByteArray file;
        std::function<void(clsCsvLines &)> change;
        bool appends;
    };
    const auto newer = [](clsCsvLines &s) {
        clsCsvLine r(QStringLiteral("2024/01/01 00:20,5,6"));
        s.AddSort(r);
        clsCsvLine again(QStringLiteral("2024/01/01 00:20,5,6"));
        s.AddSort(again);                                  // merges, unchanged
        clsCsvLine r2(QStringLiteral("2024/01/01 00:30,7"));
        s.AddSort(r2);
    };
    const Case cases[] = {
        {"newer rows", saved, newer, true},
        {"a loaded row merged unchanged", saved,
         [&](clsCsvLines &s) {
             clsCsvLine r(QStringLiteral("2024/01/01 00:00,1"));
             s.AddSort(r);
             newer(s);
         },
         true},
        {"nothing new", saved, [](clsCsvLines &) {}, true},
        {"LF line ends", "2024/01/01 00:00,1,2\n2024/01/01 00:10,3,測定\n", newer, false},
        {"an empty line", "2024/01/01 00:00,1,2\r\n\r\n2024/01/01 00:10,3,測定\r\n", newer, false},
        {"another date form", "2024/1/1 0:00,1,2\r\n2024/01/01 00:10,3,測定\r\n", newer, false},
        {"rows out of order", "2024/01/01 00:10,3,測定\r\n2024/01/01 00:00,1,2\r\n", newer, false},
        {"a lone CR LF", "\r\n", newer, false},
        {"a gap of a loaded row filled", "2024/01/01 00:00,1,\r\n2024/01/01 00:10,3,測定\r\n",
         [&](clsCsvLines &s) {
             clsCsvLine r(QStringLiteral("2024/01/01 00:00,1,9"));
             s.AddSort(r);
             newer(s);
         },
         false},
        {"an older row", saved,
         [&](clsCsvLines &s) {
             clsCsvLine r(QStringLiteral("2024/01/01 00:05,4"));
             s.AddSort(r);
             newer(s);
         },
         false},
        {"a row edited", saved,
         [&](clsCsvLines &s) {
             s.setRowText(1, QStringLiteral("2024/01/01 00:00,8,8"));
             newer(s);
         },
         false},
        {"a row removed", saved,
         [&](clsCsvLines &s) {
             s.RemoveRow(2);
             newer(s);
         },
         false},
        {"the file changed on disk", saved,
         [&](clsCsvLines &s) {
             dir.write("j_data.csv", "2024/01/01 00:00,1,2\r\n2024/01/01 00:10,3,4\r\n");
             newer(s);
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("j_data.csv", c.file);
        const quint64 inode = inodeOf(dir.file("j_data.csv"));
        clsCsvLines s;
        s.setFileName(dir.file("j_data.csv"));
        ASSERT_TRUE(s.LoadFromFile());
        c.change(s);
        EXPECT_EQ(s.CanAppend(), c.appends);
        // A temporary copy left by a killed save goes with the next save
        // that writes, whether it replaces or appends; a name that only
        // looks alike ("j_data.csv.202412") is somebody's file and stays.
        const QString leftover = dir.file(gKilledSaveName("j_data.csv"));
        dir.write(gKilledSaveName("j_data.csv"), "2024/01/01 00:00,ha");
        for (const QString &name : gLookAlikeNames("j_data.csv"))
            dir.write(name, "kept");
        ASSERT_TRUE(s.SaveToFile(0));
        EXPECT_EQ(inodeOf(dir.file("j_data.csv")) == inode, c.appends);
        EXPECT_EQ(dir.read("j_data.csv"), savedForm(s.Rows()));
        if (!c.appends) {
            EXPECT_FALSE(QFile::exists(leftover));
        }
        // The file written is known again: the next newer row is appended.
        const quint64 now = inodeOf(dir.file("j_data.csv"));
        addSort(s, "2024/01/02 00:00,9");
        EXPECT_TRUE(s.CanAppend());
        dir.write(gKilledSaveName("j_data.csv"), "2024/01/01 00:00,ha");
        ASSERT_TRUE(s.SaveToFile(0));
        EXPECT_EQ(inodeOf(dir.file("j_data.csv")), now);
        EXPECT_EQ(dir.read("j_data.csv"), savedForm(s.Rows()));
        EXPECT_FALSE(QFile::exists(leftover)) << "an append removes it too";
        for (const QString &name : gLookAlikeNames("j_data.csv"))
            EXPECT_EQ(dir.read(name), "kept") << name.toStdString();
    }
}

// A disk that fills during the append: the file is cut back to its rows
// before, and the rows stay for a later save.
TEST_F(CsvLinesTest, AnAppendThatFailsPartWayLeavesTheFileAsItWas)
{
    const QByteArray old = "2024/01/01 00:00,0\r\n";
    dir.write("j_data.csv", old);
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    ASSERT_TRUE(s.LoadFromFile());
    for (int i = 0; i < 2000; ++i)
        addSort(s, rowAt(at(2024, 1, 2).addSecs(60LL * i), "1.234,5.678,9.012"));
    ASSERT_TRUE(s.CanAppend());
    const bool ok = gRunWithFileSizeLimit(4096, [&] { return s.SaveToFile(0); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.read("j_data.csv"), old);
    EXPECT_TRUE(debugLines().first().startsWith("clsCsvLines.SaveToFile()Err="));
    EXPECT_EQ(s.Count(), 2001);
    ASSERT_TRUE(s.SaveToFile(0));
    EXPECT_EQ(dir.read("j_data.csv"), savedForm(s.Rows()));
}

// A last line without a line end is the tail of a write that did not finish.
TEST_F(CsvLinesTest, ACutLastLineIsLeftOutOrGivesWayToTheNextRowOfItsTime)
{
    const QByteArray whole = "2024/01/01 00:00,1,2\r\n";
    struct Case
    {
        QByteArray tail;
        const char *logLine;
        int rowsLoaded;
    };
    const Case cases[] = {
        {"2024/01/01 00:1", "clsCsvLines.LoadFromFile() CutLastLineLeftOut", 1},
        {"2024/01/01 00:10", "clsCsvLines.LoadFromFile() CutLastLineLeftOut", 1},
        {"2024/01/01 00:10,3.", "clsCsvLines.LoadFromFile() LastLineWithoutLineEnd", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tail.constData());
        gLogDebug.Clear();
        dir.write("j_data.csv", whole + c.tail);
        clsCsvLines s;
        s.setFileName(dir.file("j_data.csv"));
        ASSERT_TRUE(s.LoadFromFile());
        EXPECT_EQ(s.Count(), c.rowsLoaded);
        EXPECT_EQ(debugLines().value(0), c.logLine);
        EXPECT_EQ(debugLines().value(1), "File = " + dir.file("j_data.csv"));
        EXPECT_FALSE(s.CanAppend());
        // The same rows again (the import point did not move): each once,
        // with the cells the logger gave.
        addSort(s, "2024/01/01 00:00,1,2");
        addSort(s, "2024/01/01 00:10,3.25,4");
        addSort(s, "2024/01/01 00:20,5,6");
        ASSERT_TRUE(s.SaveToFile(0));
        EXPECT_EQ(dir.read("j_data.csv"),
                  QByteArray("2024/01/01 00:00,1,2\r\n2024/01/01 00:10,3.25,4\r\n2024/01/01 00:20,5,6\r\n"));
    }
}

namespace {

// An import of two newer rows into a data file of three, saved by appending.
class AppendSaveTest : public CsvLinesTest
{
protected:
    void SetUp() override
    {
        CsvLinesTest::SetUp();
        original = "2024/01/01 00:00,1\r\n2024/01/01 00:10,2\r\n2024/01/01 00:20,3\r\n";
        dir.write("j_data.csv", original);
    }

    bool runImport()
    {
        clsCsvLines s;
        s.setFileName(dir.file("j_data.csv"));
        if (!s.LoadFromFile())
            return false;
        addSort(s, "2024/01/01 00:30,4");
        addSort(s, "2024/01/01 00:40,5");
        return s.SaveToFile(0);
    }

    QByteArray original;
};

} // namespace

// A kill during the append or right after it (before the import point is
// written), then the same import again: every reading stands once.
TEST_F(AppendSaveTest, AKillAtAnyStepOfTheAppendLosesAndDoublesNoReading)
{
    const QByteArray expected = original + "2024/01/01 00:30,4\r\n2024/01/01 00:40,5\r\n";
    for (const char *step : {"data appended", "data committed"}) {
        SCOPED_TRACE(step);
        dir.write("j_data.csv", original);
        ASSERT_TRUE(killedAtStep(step, [this] { runImport(); }));
        EXPECT_EQ(dir.read("j_data.csv"), expected);

        const quint64 inode = inodeOf(dir.file("j_data.csv"));
        ASSERT_TRUE(runImport());
        EXPECT_EQ(dir.read("j_data.csv"), expected);
        EXPECT_EQ(inodeOf(dir.file("j_data.csv")), inode);    // nothing to write
    }
    // A write cut anywhere in the appended bytes (a power cut before the
    // flush), then the import again.
    for (qsizetype cut = 1; cut < expected.size() - original.size(); ++cut) {
        SCOPED_TRACE(cut);
        dir.write("j_data.csv", expected.left(original.size() + cut));
        ASSERT_TRUE(runImport());
        EXPECT_EQ(dir.read("j_data.csv"), expected);
    }
}

// ---- Reading a file's end ---------------------------------------------------------

namespace {

// A data file larger than the end a store reads, written by a whole save of
// this process: a store that then loads its end alone behaves as one that
// loads it whole, in every read and write. Its rows hold a CP932 text, or
// (the usual data file) ASCII only.
class TailLoadTest : public CsvLinesTest, public ::testing::WithParamInterface<bool>
{
protected:
    static constexpr int kRows = 6000;   // about 130 KB

    void SetUp() override
    {
        CsvLinesTest::SetUp();
        clsCsvLines s;
        s.setFileName(file());
        QDateTime t = at(2024, 1, 1);
        for (int i = 0; i < kRows; ++i, t = t.addSecs(600))
            s.AddLine2(rowAt(t, QStringLiteral("%1,%2").arg(i).arg(GetParam() ? QStringLiteral("pt") : QStringLiteral("測点"))));
        ASSERT_TRUE(s.SaveToFile(0));
        last = t.addSecs(-600);
    }

    QString file() const { return dir.file("j_data.csv"); }

    QDateTime last;
};

} // namespace

TEST_P(TailLoadTest, AStoreOfTheEndReadsAndWritesAsAWholeOne)
{
    const QByteArray before = dir.read("j_data.csv");
    // Each job on a store of the end and on a whole store: the same
    // answers and the same file.
    struct Job
    {
        const char *name;
        bool readsBack;   // reads rows before the end it loaded
        std::function<QString(clsCsvLines &)> run;
    };
    const QDateTime newer = last.addSecs(600);
    const Job jobs[] = {
        {"newer rows, last row, near search", false,
         [&](clsCsvLines &s) {
             addSort(s, rowAt(newer, "a"));
             addSort(s, rowAt(newer.addSecs(600), "b"));
             gCsvSearch.SearchBeforeTime(s, gDateTimeToText(newer), 60);
             QString out = QString::number(gCsvSearch.FindRow()) + gCsvSearch.FindCsvLine().Line();
             gCsvSearch.SearchDateTime(s, gDateTimeToText(last));
             return out + QString::number(gCsvSearch.FindRow()) + s.RowText(s.Count());
         }},
        {"search far back", true,
         [&](clsCsvLines &s) {
             gCsvSearch.SearchBeforeTime(s, gDateTimeToText(newer), 60 * 24 * 30);
             const QString out = QString::number(gCsvSearch.FindRow()) + gCsvSearch.FindCsvLine().Line();
             addSort(s, rowAt(newer, "a"));
             return out;
         }},
        {"exact search of an old row", true,
         [&](clsCsvLines &s) {
             gCsvSearch.SearchDateTime(s, gDateTimeToText(at(2024, 1, 2)));
             return QString::number(gCsvSearch.FindRow()) + QString::number(gCsvSearch.IsFind());
         }},
        {"older row merged and a new one between", true,
         [&](clsCsvLines &s) {
             addSort(s, rowAt(at(2024, 1, 1, 0, 10), "x,y,z"));
             addSort(s, rowAt(at(2024, 1, 1, 0, 15), "between"));
             return s.RowText(2) + s.RowText(3);
         }},
        {"first row and channel count", true, [&](clsCsvLines &s) { return s.RowText(1) + QString::number(s.ChCount()); }},
        {"row changed in place", true,
         [&](clsCsvLines &s) {
             s.setRowText(s.Count(), rowAt(last, "changed"));
             return QString::number(s.Count());
         }},
    };
    for (const Job &job : jobs) {
        SCOPED_TRACE(job.name);
        dir.write("j_data.csv", before);
        clsCsvLines whole;
        whole.setFileName(file());
        ASSERT_TRUE(whole.LoadFromFile());
        const QString wholeOut = job.run(whole);
        ASSERT_TRUE(whole.SaveToFile(0));
        const QByteArray wholeBytes = dir.read("j_data.csv");

        dir.write("j_data.csv", before);
        clsCsvLines full;
        full.setFileName(file());
        ASSERT_TRUE(full.LoadFromFile());    // the process knows the file
        clsCsvLines tail;
        tail.setFileName(file());
        ASSERT_TRUE(tail.LoadTailFromFile());
        const qint32 first = tail.FirstLoadedRow();
        EXPECT_GT(first, kRows / 2);
        EXPECT_EQ(tail.Count(), kRows);
        EXPECT_EQ(job.run(tail), wholeOut);
        EXPECT_EQ(tail.FirstLoadedRow() < first, job.readsBack);
        EXPECT_EQ(tail.Rows(), whole.Rows());
        ASSERT_TRUE(tail.SaveToFile(0));
        EXPECT_EQ(dir.read("j_data.csv"), wholeBytes);
    }
}

// Once the process has read a file back far, a search as far back in a
// later store of its end (after an append) reads a few rows near a mark
// instead of every row after it, and answers as a whole store does; a
// search before every marked row still reads back.
TEST_P(TailLoadTest, ASearchFarBackIsAnsweredFromTheMarksOfAnEarlierRead)
{
    const QDateTime newer = last.addSecs(600);
    {
        clsCsvLines full;
        full.setFileName(file());
        ASSERT_TRUE(full.LoadFromFile());
        clsCsvLines first;
        first.setFileName(file());
        ASSERT_TRUE(first.LoadTailFromFile());
        gCsvSearch.SearchBeforeTime(first, gDateTimeToText(newer), 60 * 24 * 35);
        ASSERT_TRUE(gCsvSearch.IsFind());
        addSort(first, rowAt(newer, "a"));
        ASSERT_TRUE(first.CanAppend());
        ASSERT_TRUE(first.SaveToFile(0));
    }
    dir.write("copy.csv", dir.read("j_data.csv"));
    clsCsvLines whole;
    whole.setFileName(dir.file("copy.csv"));
    ASSERT_TRUE(whole.LoadFromFile());

    struct Case
    {
        qint32 minutes;
        bool readsBack;
    };
    // On a row, between rows, on a marked row, far back, before every mark.
    for (const Case c : {Case{60 * 24 * 30, false}, Case{60 * 24 * 30 + 5, false}, Case{60 * 24 * 20 - 3, false},
                         Case{60 * 24 * 34, false}, Case{60 * 24 * 40, false}, Case{59900, true}}) {
        SCOPED_TRACE(c.minutes);
        const QString t = gDateTimeToText(newer.addSecs(600));
        gCsvSearch.SearchBeforeTime(whole, t, c.minutes);
        const QString expected = QString::number(gCsvSearch.IsFind()) + QString::number(gCsvSearch.FindRow())
                                 + gCsvSearch.FindCsvLine().Line();
        clsCsvLines tail;
        tail.setFileName(file());
        ASSERT_TRUE(tail.LoadTailFromFile());
        const qint32 firstRow = tail.FirstLoadedRow();
        ASSERT_GT(firstRow, 1);
        gCsvSearch.SearchBeforeTime(tail, t, c.minutes);
        EXPECT_EQ(QString::number(gCsvSearch.IsFind()) + QString::number(gCsvSearch.FindRow())
                      + gCsvSearch.FindCsvLine().Line(),
                  expected);
        EXPECT_EQ(tail.FirstLoadedRow() < firstRow, c.readsBack);
    }
    // Every marked row lies where its mark says: each one found exactly.
    clsCsvLines tail;
    tail.setFileName(file());
    ASSERT_TRUE(tail.LoadTailFromFile());
    for (qint32 row = whole.Count() - 4800; row < tail.FirstLoadedRow(); row += 7) {
        qint32 found = 0;
        QString text;
        const QString key = whole.RowText(row).left(16);
        ASSERT_TRUE(tail.FindRowFromMark(key, found, text)) << row;
        EXPECT_EQ(found, row);
        EXPECT_EQ(text, whole.RowText(row));
    }
    // Just after the last row not read: the first row read is the answer.
    const qint32 firstRead = tail.FirstLoadedRow();
    qint32 found = 0;
    QString text;
    ASSERT_TRUE(tail.FindRowFromMark(whole.RowText(firstRead - 1).left(15) + QStringLiteral("5"), found, text));
    EXPECT_EQ(found, firstRead);
    EXPECT_EQ(text, whole.RowText(firstRead));
    EXPECT_EQ(tail.FirstLoadedRow(), firstRead);
}

TEST_P(TailLoadTest, TheWholeFileIsReadWhenItsEndAloneCannotBeTrusted)
{
    const QByteArray bytes = dir.read("j_data.csv");
    struct Case
    {
        const char *name;
        QByteArray file;
    };
    // Each written from outside: a file the process did not write as it is.
    const Case cases[] = {
        {"same bytes written again", bytes},
        {"a row in another form", QByteArray("2023/1/1 0:00,1\r\n") + bytes},
        {"rows out of order", bytes + "2024/01/01 00:00,9\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("j_data.csv", c.file);
        {
            // a minute back, so that the write below leaves a later file time than the load saw
            QFile f(file());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        clsCsvLines whole;
        whole.setFileName(file());
        ASSERT_TRUE(whole.LoadFromFile());
        dir.write("j_data.csv", c.file);
        clsCsvLines tail;
        tail.setFileName(file());
        ASSERT_TRUE(tail.LoadTailFromFile());
        EXPECT_EQ(tail.FirstLoadedRow(), 1);
        EXPECT_EQ(tail.Rows(), whole.Rows());
    }
}

// A file changed by another program after its end was read: the first read
// of the rest loads it whole instead (a debug line, no error) and takes the
// rows added since again, so the search answers and the save writes what
// the same work on a whole load of the changed file gives.
TEST_P(TailLoadTest, AFileChangedAfterItsEndWasReadIsLoadedWholeWithTheRowsTakenSince)
{
    clsCsvLines tail;
    tail.setFileName(file());
    ASSERT_TRUE(tail.LoadTailFromFile());
    ASSERT_GT(tail.FirstLoadedRow(), 1);
    addSort(tail, rowAt(last.addSecs(600), "new"));
    const QByteArray changed = "2023/12/31 00:00,0\r\n" + dir.read("j_data.csv");
    dir.write("j_data.csv", changed);
    gLogDebug.Clear();
    gCsvSearch.SearchBeforeTime(tail, gDateTimeToText(last.addSecs(600)), 60 * 24 * 30);
    const QString found = gCsvSearch.FindCsvLine().Line();
    EXPECT_EQ(tail.FirstLoadedRow(), 1);
    EXPECT_EQ(tail.RowText(1), "2023/12/31 00:00,0");
    ASSERT_TRUE(tail.SaveToFile(0));
    EXPECT_TRUE(debugLines().contains(QStringLiteral("clsCsvLines.LoadTailFromFile() ReadWhole=file changed since it was read")));

    dir.write("copy.csv", changed);
    clsCsvLines whole;
    whole.setFileName(dir.file("copy.csv"));
    ASSERT_TRUE(whole.LoadFromFile());
    addSort(whole, rowAt(last.addSecs(600), "new"));
    gCsvSearch.SearchBeforeTime(whole, gDateTimeToText(last.addSecs(600)), 60 * 24 * 30);
    EXPECT_EQ(found, gCsvSearch.FindCsvLine().Line());
    ASSERT_TRUE(whole.SaveToFile(0));
    EXPECT_EQ(dir.read("j_data.csv"), dir.read("copy.csv"));
}

INSTANTIATE_TEST_SUITE_P(Cells, TailLoadTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &p) { return p.param ? "Ascii" : "Cp932"; });
