/*
 * Drives the log object through its public calls and checks the resulting rows, flags and files.
 * Text goes in through Add or LoadFromFile, is held as tab-separated rows counted from 1, and is
 * read back either whole with Line or field by field after SetCurRow. The later tests send the
 * same rows to disk, where a save replaces the file and an append adds a separator and a block.
 * The last test interrupts appends by a size limit and by SIGKILL, and accepts only a file with
 * the whole block or none of it.
 */
#include "core/clsLogs.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/modCp932.h"
#include "TestDataDir.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Both ends are included, so (1, 700) gives 700 lines. Each one ends in CR LF, which lets the
// results be joined without running two lines together.
QString fileOfLines(int from, int to)
{
    QString s;
    for (int i = from; i <= to; ++i)
        s += QString("2024/01/01 00:00:00\t000\tline %1\r\n").arg(i);
    return s;
}

} // namespace

TEST(clsLogs, AddSplitsAtCrLfAndStampsEveryLineAlike)
{
    clsLogs log;
    log.Add(1, "a\r\nb");
    ASSERT_EQ(log.Count(), 2);
    EXPECT_TRUE(log.IsErr());
    log.SetCurRow(1);
    // The stamp of row 1 is the yardstick for row 2: one Add must use one stamp text for all its
    // lines, even if the clock moves on meanwhile.
    const QString stamp = log.CurLineDateTimeByText();
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$").match(stamp).hasMatch()) << stamp.toStdString();
    EXPECT_EQ(log.CurLineErrNum(), "001");
    EXPECT_EQ(log.CurLineText(), "a");
    log.SetCurRow(2);
    EXPECT_EQ(log.CurLineDateTimeByText(), stamp);
    EXPECT_EQ(log.CurLineText(), "b");
    EXPECT_EQ(log.Line(2), stamp + "\t001\tb");

    // a text ending in CR LF gives a last line with an empty text
    log.Clear();
    // A third argument stands in for the time, so the whole row can be compared exactly.
    log.Add(0, "x\r\n", "STAMP");
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Line(1), "STAMP\t000\tx");
    EXPECT_EQ(log.Line(2), "STAMP\t000\t");
}

TEST(clsLogs, EachLineIsStampedInTheFormatSetWhenItIsAdded)
{
    // Lines of one second share their stamp text, but never across a
    // change of the format.
    clsLogs log;
    log.Add(0, "a");
    // The three Adds normally fall within one second. A stamp reused by its second alone would
    // give "b" the format of "a".
    log.setDateTimeFormat("yyyy年mm月dd日");
    log.Add(0, "b");
    log.setDateTimeFormat("yyyy/mm/dd hh:nn:ss");
    log.Add(0, "c");
    ASSERT_EQ(log.Count(), 3);
    const QRegularExpression full("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\t000\t");
    EXPECT_TRUE(full.match(log.Line(1)).hasMatch()) << log.Line(1).toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d{4}年\\d{2}月\\d{2}日\t000\tb$").match(log.Line(2)).hasMatch())
        << log.Line(2).toStdString();
    EXPECT_TRUE(full.match(log.Line(3)).hasMatch()) << log.Line(3).toStdString();
}

TEST(clsLogs, NumbersAndTheErrorFlag)
{
    struct Case { qint32 n; const char *text; };
    // The number is padded to three digits, not cut to them: 1234 stays whole, and the minus of -5
    // stands outside the padding.
    const Case cases[] = {{0, "000"}, {5, "005"}, {103, "103"}, {1234, "1234"}, {-5, "-005"}};
    for (const Case &c : cases) {
        clsLogs log;
        log.Add(c.n, "t", "S");
        EXPECT_EQ(log.Line(1), QString("S\t") + c.text + "\tt");
        EXPECT_EQ(log.IsErr(), c.n != 0);
    }
    clsLogs log;
    log.Add(0, "");
    EXPECT_EQ(log.Count(), 0);
    EXPECT_FALSE(log.IsErr());
    // An empty text adds no row, but a number other than 0 still raises the error flag.
    // EnableIsErr then lowers it.
    log.Add(1, "");
    EXPECT_EQ(log.Count(), 0);
    EXPECT_TRUE(log.IsErr());
    log.EnableIsErr();
    EXPECT_FALSE(log.IsErr());
}

TEST(clsLogs, TabsAndLoneLineBreaksInATextBecomeBlanks)
{
    clsLogs log;
    // Only the pair CR LF splits a text. The tab has to go because it separates the fields of a
    // row: left in, "b" would be read as the first tag.
    log.Add(0, "a\tb\nc\rd", "S");
    ASSERT_EQ(log.Count(), 1);
    log.SetCurRow(1);
    EXPECT_EQ(log.CurLineText(), "a b c d");
    EXPECT_EQ(log.CurLineTag1(), "");
    EXPECT_EQ(log.CurLineTag2(), "");
}

TEST(clsLogs, CapKeepsTheNewestLines)
{
    clsLogs log;
    for (int i = 1; i <= 1000; ++i)
        log.Add(0, QString::number(i), "S");
    // This makes 1002 rows for a cap of 1000, so "1" and "2" drop out and "3" becomes row 1.
    log.Add(0, "new1\r\nnew2", "S");
    ASSERT_EQ(log.Count(), 1000);
    EXPECT_EQ(log.Line(1), "S\t000\t3");
    EXPECT_EQ(log.Line(999), "S\t000\tnew1");
    EXPECT_EQ(log.Line(1000), "S\t000\tnew2");

    // A lower cap trims at once. The ten newest are 993 to 1000 and the two new lines, so row 1 is
    // "993".
    log.setMaxRows(10);
    EXPECT_EQ(log.Count(), 10);
    EXPECT_EQ(log.Line(1), "S\t000\t993");
}

TEST(clsLogs, RemoveAndCurrentRow)
{
    clsLogs log;
    log.Add(0, "a\r\nb\r\nc", "S");
    // Rows 0 and 4 lie outside 1 to 3, and removing them is silently ignored.
    log.Remove(4);
    log.Remove(0);
    EXPECT_EQ(log.Count(), 3);
    log.Remove(2);
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Line(2), "S\t000\tc");

    log.SetCurRow(2);
    EXPECT_EQ(log.CurRow(), 2);
    EXPECT_THROW(log.SetCurRow(3), KvError);
    EXPECT_EQ(log.CurRow(), 3);   // already changed when it fails
    log.Clear();
    EXPECT_EQ(log.CurRow(), 0);
    EXPECT_EQ(log.Count(), 0);
}

TEST(clsLogs, LoadingKeepsTheNewest1000LinesOfAnyLineEnd)
{
    TestDataDir dir;
    clsLogs log;
    log.setFileName(dir.file("missing.txt"));
    // A missing file counts as a successful load of nothing, while a file that exists but holds no
    // line with text is a failure.
    EXPECT_TRUE(log.LoadFromFile());
    EXPECT_EQ(log.Count(), 0);

    dir.write("empty.txt", "");
    log.setFileName(dir.file("empty.txt"));
    EXPECT_FALSE(log.LoadFromFile());

    dir.write("blank.txt", "\r\n\r\n");
    log.setFileName(dir.file("blank.txt"));
    EXPECT_FALSE(log.LoadFromFile());

    // more lines than the cap: the newest are kept; blank lines do not count
    dir.writeCp932("big.txt", fileOfLines(1, 700) + "\r\n\r\n" + fileOfLines(701, 1500));
    log.setFileName(dir.file("big.txt"));
    EXPECT_TRUE(log.LoadFromFile());
    ASSERT_EQ(log.Count(), 1000);
    EXPECT_EQ(log.Line(1), "2024/01/01 00:00:00\t000\tline 501");
    EXPECT_EQ(log.Line(1000), "2024/01/01 00:00:00\t000\tline 1500");
    EXPECT_EQ(log.CurRow(), 1);
    EXPECT_EQ(log.CurLineText(), "line 501");

    // CP932 text, any line end, lines kept as they are (extra fields too)
    dir.write("jp.txt", gToCp932("S\t001\tセンサ『A』\tt1\tt2\nS\t000\tb\rS\t000\tc"));
    log.setFileName(dir.file("jp.txt"));
    EXPECT_TRUE(log.LoadFromFile());
    // Three rows, not 1003: a load replaces what the log held before.
    ASSERT_EQ(log.Count(), 3);
    EXPECT_EQ(log.CurLineText(), "センサ『A』");
    EXPECT_EQ(log.CurLineTag1(), "t1");
    EXPECT_EQ(log.CurLineTag2(), "t2");
    // The first row carries number 001, yet loading does not raise the error flag.
    EXPECT_FALSE(log.IsErr());
}

TEST(clsLogs, SavesAndAppendsRoundTripAndAFailedSaveKeepsTheLog)
{
    TestDataDir dir;
    clsLogs log;
    EXPECT_TRUE(log.SaveToFile());   // no file name: nothing written

    log.Add(1, "エラー\r\nb", "S");
    log.setFileName(dir.file("log_debug.txt"));
    ASSERT_TRUE(log.SaveToFile());
    EXPECT_EQ(dir.read("log_debug.txt"), gToCp932("S\t001\tエラー\r\nS\t001\tb\r\n"));

    const QString sep = "☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆";
    ASSERT_TRUE(log.SaveByAppend(dir.file("詳細ログ情報.txt")));
    // The first append creates the file. The second repeats separator and rows, since an append
    // does not take rows out of the log.
    ASSERT_TRUE(log.SaveByAppend(dir.file("詳細ログ情報.txt")));
    const QString copy = sep + "\r\nS\t001\tエラー\r\nS\t001\tb\r\n";
    EXPECT_EQ(dir.readCp932("詳細ログ情報.txt"), copy + copy);

    // a round trip through the file keeps every line
    clsLogs back;
    back.setFileName(dir.file("log_debug.txt"));
    ASSERT_TRUE(back.LoadFromFile());
    EXPECT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Line(1), log.Line(1));

    // a failed save is silent and leaves the log as it was
    log.setFileName(dir.file("no/such/folder/log.txt"));
    EXPECT_FALSE(log.SaveToFile());
    EXPECT_FALSE(log.SaveByAppend(dir.file("no/such/folder/all.txt")));
    EXPECT_EQ(log.Count(), 2);
}

TEST(clsLogs, AnAppendLeavesTheOldFileOrTheOldFileAndTheWholeBlock)
{
    TestDataDir dir;
    const QString path = dir.file("詳細ログ情報.txt");
    const QByteArray old = gToCp932(fileOfLines(1, 3000));
    clsLogs log;
    for (int i = 1; i <= 1000; ++i)
        log.Add(0, QString("行 %1 ").arg(i) + QString(40, u'x'), "S");
    // The bytes one append must add, built here independently: the separator line, then every row
    // with CR LF.
    const QByteArray block = gToCp932("☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆☆\r\n" + QString()) + [&] {
        QByteArray b;
        for (int i = 1; i <= log.Count(); ++i)
            b += gToCp932(log.Line(i)) + "\r\n";
        return b;
    }();

    // A full disk part-way through the block.
    dir.write("詳細ログ情報.txt", old);
    // The limit leaves room for the old content and half the block, so writing in place would
    // leave a cut block behind.
    EXPECT_FALSE(gRunWithFileSizeLimit(old.size() + block.size() / 2, [&] { return log.SaveByAppend(path); }));
    EXPECT_EQ(dir.read("詳細ログ情報.txt"), old);

    // Kills at many moments of an append.
    for (int round = 0; round < 20; ++round) {
        dir.write("詳細ログ情報.txt", old);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never leaves this loop. It puts the old content back before each append,
            // so the file should only ever be the old one or the old one plus one block.
            for (;;) {
                static_cast<void>(clsAtomicFile(path).Replace(old));
                static_cast<void>(log.SaveByAppend(path));   // killed at any moment
            }
        }
        // The delay varies from 300 to 5947 microseconds, for instance 300 + 5517 in round 9 and
        // 300 + 130 in round 10, so the kills land at different steps.
        usleep(useconds_t(300 + round * 613 % 6000));
        kill(pid, SIGKILL);
        // The child must be gone before the file is read, or it could still be changing it.
        waitpid(pid, nullptr, 0);
        const QByteArray now = dir.read("詳細ログ情報.txt");
        EXPECT_TRUE(now == old || now == old + block) << "round " << round << " size " << now.size();
    }
    EXPECT_TRUE(log.SaveByAppend(path));
    // Hidden files are listed too: after one good append nothing of the killed writes may remain
    // in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"詳細ログ情報.txt"});
}
