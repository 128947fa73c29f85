// The monthly backup on its own (a move, its taking back, newest first),
// then the store's size cap that moves its oldest month through it and the
// save that commits or takes back that move.

#include "model/clsCsvMonthlyBackup.h"

#include "CsvLinesTest.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modTextLines.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

// ---- The backup on its own -------------------------------------------------------------

namespace {

using MonthlyBackupTest = CsvLinesTest;

} // namespace

// Two moves of January into one file that already held a row of it: each
// merges by date-time (the file's cells win, its gaps are filled), and the
// taking back restores the file's first bytes and returns every row, in
// order, to the front of the rows.
TEST_F(MonthlyBackupTest, MovesMergeIntoTheirMonthsFileAndAreTakenBackNewestFirst)
{
    const QString file = QStringLiteral("backup-2024年01月-01.csv");
    const QByteArray before = "2024/01/01 00:00,0,\r\n";
    dir.write(file, before);
    clsCsvMonthlyBackup backup;
    QStringList rows = {"2024/01/01 00:00,1,1", "2024/01/02 00:00,2", "2024/02/01 00:00,3"};
    EXPECT_EQ(backup.MoveOldestMonth(rows, dir.path()), at(2024, 1, 1));
    EXPECT_EQ(rows, QStringList{"2024/02/01 00:00,3"});
    EXPECT_EQ(dir.read(file), QByteArray("2024/01/01 00:00,0,1\r\n2024/01/02 00:00,2\r\n"));

    rows.prepend("2024/01/02 00:00,,5");
    EXPECT_EQ(backup.MoveOldestMonth(rows, dir.path()), at(2024, 1, 2));
    EXPECT_EQ(dir.read(file), QByteArray("2024/01/01 00:00,0,1\r\n2024/01/02 00:00,2,5\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList({"backup-*"}, QDir::Files), QStringList{file});
    EXPECT_EQ(backup.HeldCount(), 2);

    ASSERT_TRUE(backup.RollBack(&rows));
    EXPECT_EQ(dir.read(file), before);
    EXPECT_EQ(rows, (QStringList{"2024/01/01 00:00,1,1", "2024/01/02 00:00,2", "2024/01/02 00:00,,5",
                                 "2024/02/01 00:00,3"}));
    EXPECT_EQ(backup.HeldCount(), 0);
    EXPECT_FALSE(backup.RollBack(&rows));
}

// A committed move stays; one that is not goes with the object. A file of
// the month that holds none of its date-times is left alone for the next
// free number.
TEST_F(MonthlyBackupTest, ACommittedMoveStaysAndAnUncommittedOneGoesWithTheObject)
{
    QStringList rows = {"2024/01/05 00:00,1", "2024/02/01 00:00,2"};
    {
        clsCsvMonthlyBackup backup;
        EXPECT_EQ(backup.MoveOldestMonth(rows, dir.path()), at(2024, 1, 5));
        backup.Commit();
        EXPECT_EQ(backup.HeldCount(), 0);
    }
    EXPECT_EQ(dir.read("backup-2024年01月-01.csv"), QByteArray("2024/01/05 00:00,1\r\n"));

    rows.prepend("2024/01/06 00:00,3");
    {
        clsCsvMonthlyBackup backup;
        EXPECT_EQ(backup.MoveOldestMonth(rows, dir.path()), at(2024, 1, 6));
        EXPECT_EQ(dir.read("backup-2024年01月-02.csv"), QByteArray("2024/01/06 00:00,3\r\n"));
    }
    EXPECT_FALSE(QFile::exists(dir.file("backup-2024年01月-02.csv")));
    EXPECT_EQ(dir.read("backup-2024年01月-01.csv"), QByteArray("2024/01/05 00:00,1\r\n"));
    EXPECT_EQ(rows, QStringList{"2024/02/01 00:00,2"});
}

// ---- The store's size cap --------------------------------------------------------------

namespace {

// The store's size cap, which moves a month through clsCsvMonthlyBackup.
// Three January rows (one of them no date) and three February rows.
const QStringList kTwoMonths = {"2024/01/30 10:00,1", "broken,2", "2024/01/31 23:59,3",
                                "2024/02/01 00:00,4", "2024/02/02 00:00,5", "2024/02/03 00:00,6"};

class SizeCapTest : public CsvLinesTest
{
protected:
    // kTwoMonths at a cap of 6 rows with the backup folder `folder`, then
    // one newer row.
    static void pastTheCap(clsCsvLines &s, const QString &folder)
    {
        s.setBackupDir(folder);
        s.setMaxRows(6);
        addAll(s, kTwoMonths);
        addSort(s, "2024/02/04 00:00,7");
    }
};

} // namespace

TEST_F(SizeCapTest, CapMovesTheOldestMonthIntoTheNextFreeBackupFile)
{
    for (int existing : {0, 1}) {
        SCOPED_TRACE(existing);
        TestDataDir d;
        if (existing)
            d.write("backup-2024年01月-01.csv", "keep");
        clsCsvLines s;
        pastTheCap(s, d.path());
        EXPECT_TRUE(s.IsBackupExec());
        EXPECT_EQ(s.BackupDateTime(), at(2024, 1, 30, 10, 0));
        EXPECT_EQ(rowsOf(s), kTwoMonths.mid(3) + QStringList{"2024/02/04 00:00,7"});
        const QString name = existing ? "backup-2024年01月-02.csv" : "backup-2024年01月-01.csv";
        EXPECT_EQ(d.read(name), QByteArray("2024/01/30 10:00,1\r\n2024/01/31 23:59,3\r\n"));
        if (existing) {
            EXPECT_EQ(d.read("backup-2024年01月-01.csv"), QByteArray("keep"));
        }
    }
}

TEST_F(SizeCapTest, CapAtTheDefaultLimitOfAStoreOfMinuteRows)
{
    EXPECT_EQ(clsCsvLines().MaxRows(), 65000);
    clsCsvLines s;
    s.setBackupDir(dir.path());
    const QDateTime start = at(2024, 1, 1);
    for (int i = 0; i < 65000; ++i)
        s.AddLine2(rowAt(start.addSecs(60LL * i)));
    addSort(s, rowAt(start.addSecs(60LL * 65000)));
    ASSERT_TRUE(s.IsBackupExec());
    EXPECT_EQ(s.BackupDateTime(), start);
    EXPECT_EQ(s.Count(), 65001 - 31 * 24 * 60);
    EXPECT_EQ(s.RowText(1), QStringLiteral("2024/02/01 00:00,1"));
    EXPECT_EQ(dir.read("backup-2024年01月-01.csv").count("\r\n"), 31 * 24 * 60);

    // The caller clears the flag; the next insert is below the cap.
    s.setIsBackupExec(false);
    addSort(s, rowAt(start.addSecs(60LL * 65001)));
    EXPECT_FALSE(s.IsBackupExec());
}

TEST_F(SizeCapTest, CapThatCannotWriteItsBackupKeepsEveryRowAndRetriesLater)
{
    for (int n = 1; n <= 99; ++n)
        dir.write(QStringLiteral("backup-2024年01月-%1.csv").arg(n, 2, 10, QLatin1Char('0')), "x");
    clsCsvLines s;
    pastTheCap(s, dir.path());
    EXPECT_TRUE(s.IsBackupExec());
    EXPECT_TRUE(gIsZeroDate(s.BackupDateTime()));
    EXPECT_EQ(s.Count(), 7);                       // nothing dropped
    EXPECT_TRUE(debugLines().contains("clsCsvLines.myExecBackup_MakeFileName()Err"));

    // Once a name is free again, the next insert moves the month.
    QFile::remove(dir.file("backup-2024年01月-42.csv"));
    s.setIsBackupExec(false);
    addSort(s, "2024/02/05 00:00,8");
    EXPECT_TRUE(s.IsBackupExec());
    EXPECT_EQ(s.BackupDateTime(), at(2024, 1, 30, 10, 0));
    EXPECT_EQ(s.Count(), 5);
    EXPECT_EQ(dir.read("backup-2024年01月-42.csv"), QByteArray("2024/01/30 10:00,1\r\n2024/01/31 23:59,3\r\n"));
}

TEST_F(SizeCapTest, CapWithAnUnwritableBackupFolderKeepsEveryRow)
{
    clsCsvLines s;
    pastTheCap(s, dir.file("gone/"));
    EXPECT_TRUE(s.IsBackupExec());
    EXPECT_TRUE(gIsZeroDate(s.BackupDateTime()));
    EXPECT_EQ(s.Count(), 7);
    const QStringList lines = debugLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("clsCsvLines.myExecBackup_SaveToFile()Err="));
    EXPECT_EQ(lines[1], "filename=" + dir.file("gone/backup-2024年01月-01.csv"));
}

TEST_F(SizeCapTest, CapThatWouldTakeEveryRowMovesNothing)
{
    clsCsvLines s;
    s.setBackupDir(dir.path());
    s.setMaxRows(2);
    addAll(s, {"2024/01/01 00:00,1", "2024/01/02 00:00,2"});
    addSort(s, "2024/01/03 00:00,3");
    EXPECT_TRUE(s.IsBackupExec());
    EXPECT_TRUE(gIsZeroDate(s.BackupDateTime()));
    EXPECT_EQ(s.Count(), 3);
    EXPECT_FALSE(QFile::exists(dir.file("backup-2024年01月-01.csv")));
}

TEST_F(SizeCapTest, WithoutBackupFolderTheStoreGrowsPastTheCap)
{
    clsCsvLines s;
    s.setMaxRows(3);
    addAll(s, kTwoMonths);
    addSort(s, "2024/02/04 00:00,7");
    EXPECT_FALSE(s.IsBackupExec());
    EXPECT_EQ(s.Count(), 7);
}

// ---- A moved month and the save it belongs to -------------------------------------------------

namespace {

// A data file of 30 January rows and 300 February rows at a cap of 330:
// one newer row moves January into a backup file.
class BackupSaveTest : public CsvLinesTest
{
protected:
    void SetUp() override
    {
        CsvLinesTest::SetUp();
        QByteArray bytes;
        for (int i = 0; i < 30; ++i)
            bytes += rowAt(at(2024, 1, 1).addSecs(3600LL * i), QString::number(i)).toLatin1() + "\r\n";
        for (int i = 0; i < 300; ++i)
            bytes += rowAt(at(2024, 2, 1).addSecs(3600LL * i), QString::number(100 + i)).toLatin1() + "\r\n";
        dir.write("j_data.csv", bytes);
        original = bytes;
    }

    // An import of one new row, saved; true when the save went through.
    bool runImport()
    {
        clsCsvLines s;
        s.setFileName(dir.file("j_data.csv"));
        if (!s.LoadFromFile())
            return false;
        s.setBackupDir(dir.path());
        s.setMaxRows(330);
        addSort(s, "2024/03/01 00:00,new");
        return s.SaveToFile(0);
    }

    // How often each date-time stands in the data file and the backups.
    std::map<QString, int> readingCounts() const
    {
        std::map<QString, int> n;
        const QStringList files = QDir(dir.path()).entryList({"j_data.csv", "backup-*.csv"}, QDir::Files);
        for (const QString &f : files) {
            for (const QString &line : gSplitLines(gFromCp932(dir.read(f)))) {
                if (!line.isEmpty())
                    ++n[line.section(QLatin1Char(','), 0, 0)];
            }
        }
        return n;
    }

    void expectEveryReadingOnce(int expected) const
    {
        const auto n = readingCounts();
        EXPECT_EQ(int(n.size()), expected);
        for (const auto &[when, count] : n)
            EXPECT_EQ(count, 1) << qPrintable(when);
    }

    QStringList backupFiles() const { return QDir(dir.path()).entryList({"backup-*"}, QDir::Files); }

    QByteArray original;
};

} // namespace

TEST_F(BackupSaveTest, TheMonthAndTheDataFileAreWrittenTogether)
{
    ASSERT_TRUE(runImport());
    EXPECT_EQ(backupFiles(), QStringList{"backup-2024年01月-01.csv"});
    EXPECT_EQ(dir.read("backup-2024年01月-01.csv").count("\r\n"), 30);
    EXPECT_TRUE(gSplitLines(gFromCp932(dir.read("j_data.csv"))).first().startsWith("2024/02/01 00:00,"));
    expectEveryReadingOnce(331);
}

// A kill at each step of the save, then the same import again (its import
// points did not move): every reading ends in exactly one file, and a month
// whose backup was already written merges into it instead of a "-02" file.
TEST_F(BackupSaveTest, AKillAtAnyStepOfTheSaveLosesAndDoublesNoReading)
{
    for (const char *step : {"backup written", "data written", "data committed"}) {
        SCOPED_TRACE(step);
        dir.write("j_data.csv", original);
        for (const QString &f : backupFiles())
            QFile::remove(dir.file(f));

        ASSERT_TRUE(killedAtStep(step, [this] { runImport(); }));
        if (std::strcmp(step, "data committed") != 0) {
            EXPECT_EQ(dir.read("j_data.csv"), original);        // the old state whole
        }

        ASSERT_TRUE(runImport());
        EXPECT_EQ(backupFiles(), QStringList{"backup-2024年01月-01.csv"});
        expectEveryReadingOnce(331);
    }
}

// The disk fills between the backup and the data file: the save fails, the
// backup is taken back and the store holds every row again.
TEST_F(BackupSaveTest, AFailedSaveTakesTheBackupBack)
{
    clsCsvLines s;
    s.setFileName(dir.file("j_data.csv"));
    ASSERT_TRUE(s.LoadFromFile());
    s.setBackupDir(dir.path());
    s.setMaxRows(330);
    const bool saved = gRunWithFileSizeLimit(2000, [&] {
        addSort(s, "2024/03/01 00:00,new");
        EXPECT_EQ(s.PendingBackupCount(), 1);
        return s.SaveToFile(0);
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(s.PendingBackupCount(), 0);
    EXPECT_EQ(s.Count(), 331);
    EXPECT_EQ(s.RowText(1), rowAt(at(2024, 1, 1), "0"));
    EXPECT_TRUE(backupFiles().isEmpty());
    EXPECT_EQ(dir.read("j_data.csv"), original);
    EXPECT_TRUE(debugLines().contains("clsCsvLines.SaveToFile() BackupTakenBack"));

    // The next save moves the month again and writes both.
    addSort(s, "2024/03/01 01:00,later");
    ASSERT_TRUE(s.SaveToFile(0));
    EXPECT_EQ(backupFiles(), QStringList{"backup-2024年01月-01.csv"});
    expectEveryReadingOnce(332);
}

// A store dropped without its save (an import that failed on a row) takes
// its backup back; a month merged into an existing file gets the file's
// bytes back.
TEST_F(BackupSaveTest, AStoreDroppedWithoutItsSaveTakesTheBackupBack)
{
    dir.write("backup-2024年01月-01.csv", "2024/01/01 00:00,0\r\n2024/01/01 01:00,\r\n");
    {
        clsCsvLines s;
        s.setFileName(dir.file("j_data.csv"));
        ASSERT_TRUE(s.LoadFromFile());
        s.setBackupDir(dir.path());
        s.setMaxRows(330);
        addSort(s, "2024/03/01 00:00,new");
        EXPECT_EQ(s.BackupDateTime(), at(2024, 1, 1));
        EXPECT_EQ(backupFiles(), QStringList{"backup-2024年01月-01.csv"});      // merged, no "-02"
        const QStringList merged = gSplitLines(gFromCp932(dir.read("backup-2024年01月-01.csv")));
        EXPECT_EQ(merged.at(1), "2024/01/01 01:00,1");                          // a gap filled
        EXPECT_EQ(merged.size(), 30);
    }
    EXPECT_EQ(dir.read("backup-2024年01月-01.csv"), QByteArray("2024/01/01 00:00,0\r\n2024/01/01 01:00,\r\n"));
    EXPECT_EQ(dir.read("j_data.csv"), original);
}
