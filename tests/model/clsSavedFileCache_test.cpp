#include "model/clsSavedFileCache.h"

#include "DataDirTest.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsCsvSearch.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A data file saved by the store in an earlier process (its record in a
// cache folder of the test's own), then read in a new one.
class SavedFileCacheTest : public DataDirTest
{
protected:
    static constexpr int kRows = 6000;

    void SetUp() override
    {
        DataDirTest::SetUp();
        clsCsvLines::setSaveRetryWaitMs(0);
        clsSavedFileCache::SetFolder(cache.path());
        clsCsvLines s;
        s.setFileName(file());
        QDateTime t = *gMakeDateTime(2024, 1, 1, 0, 0);
        for (int i = 0; i < kRows; ++i, t = t.addSecs(600))
            s.AddLine2(gDateTimeToText(t) + QStringLiteral(",%1,測点").arg(i));
        ASSERT_TRUE(s.SaveToFile(0));
        next = t;
        clsCsvLines::ForgetKnownFiles();   // the next process
        gLogDebug.Clear();
    }
    void TearDown() override
    {
        clsSavedFileCache::SetFolder(QString());
        clsCsvLines::ForgetKnownFiles();
        DataDirTest::TearDown();
    }

    QString file() const { return dir.file("j_data.csv"); }
    QString recordFile() const
    {
        const QStringList recs = QDir(cache.path()).entryList({QStringLiteral("*.rec")}, QDir::Files);
        return recs.size() == 1 ? cache.file(recs.first()) : QString();
    }
    QString newRow() const { return gDateTimeToText(next) + QStringLiteral(",new"); }
    // The data file of these bytes, saved again by a store, with its record.
    void saveWithItsRecord(const QByteArray &bytes)
    {
        dir.write("j_data.csv", bytes);
        clsCsvLines s;
        s.setFileName(file());
        ASSERT_TRUE(s.LoadFromFile());
        s.setRowText(1, s.RowText(1));
        ASSERT_TRUE(s.SaveToFile(0));
    }

    TestDataDir cache;
    QDateTime next;
};

} // namespace

// A new process reads only the end of the file it saved last, and its
// import saves what a whole load would: appended, byte for byte, and again
// in the process after that. Nothing goes beside the data file.
TEST_F(SavedFileCacheTest, ANewProcessReadsTheEndOfAFileItSavedLast)
{
    for (int process = 0; process < 2; ++process) {
        SCOPED_TRACE(process);
        dir.write("copy.csv", dir.read("j_data.csv"));
        clsCsvLines whole;
        whole.setFileName(dir.file("copy.csv"));
        ASSERT_TRUE(whole.LoadFromFile());
        clsCsvLine a(newRow());
        whole.AddSort(a);
        ASSERT_TRUE(whole.SaveToFile(0));

        clsCsvLines tail;
        tail.setFileName(file());
        ASSERT_TRUE(tail.LoadTailFromFile());
        EXPECT_GT(tail.FirstLoadedRow(), kRows / 2);
        EXPECT_EQ(tail.Count(), whole.Count() - 1);
        clsCsvLine b(newRow());
        tail.AddSort(b);
        EXPECT_TRUE(tail.CanAppend());
        ASSERT_TRUE(tail.SaveToFile(0));
        EXPECT_EQ(dir.read("j_data.csv"), dir.read("copy.csv"));
        EXPECT_EQ(debugLines(), QStringList());

        next = next.addSecs(600);
        QFile::remove(dir.file("copy.csv"));
        clsCsvLines::ForgetKnownFiles();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("j_data.csv")});
}

// A search far back (a month's move speed) in the new process starts
// from the rows the last searches before the save started from, instead
// of reading back every row after them, and answers as a whole store does.
TEST_F(SavedFileCacheTest, ASearchFarBackStartsFromTheMarksOfTheLastSave)
{
    const auto search = [](const clsCsvLines &s, const QDateTime &t) {
        gCsvSearch.SearchBeforeTime(s, gDateTimeToText(t), 60 * 24 * 30);
        return QString::number(gCsvSearch.IsFind()) + QString::number(gCsvSearch.FindRow())
            + gCsvSearch.FindCsvLine().Line();
    };
    {
        clsCsvLines tail;   // an import: the month's search, a new row, the save
        tail.setFileName(file());
        ASSERT_TRUE(tail.LoadTailFromFile());
        search(tail, next);
        clsCsvLine row(newRow());
        tail.AddSort(row);
        ASSERT_TRUE(tail.SaveToFile(0));
    }
    next = next.addSecs(600);
    clsCsvLines::ForgetKnownFiles();
    clsCsvLines tail;
    tail.setFileName(file());
    ASSERT_TRUE(tail.LoadTailFromFile());
    const qint32 first = tail.FirstLoadedRow();
    ASSERT_GT(first, kRows / 2);
    const QString answer = search(tail, next);
    EXPECT_EQ(tail.FirstLoadedRow(), first);   // nothing read back
    clsCsvLines whole;
    whole.setFileName(file());
    ASSERT_TRUE(whole.LoadFromFile());
    EXPECT_EQ(search(whole, next), answer);
    EXPECT_EQ(debugLines(), QStringList());
}

// A file changed by anyone since the save, or a record that cannot be
// trusted: the file is read whole, as without a record, with a debug line.
TEST_F(SavedFileCacheTest, AChangedFileOrABadRecordIsReadWhole)
{
    const QByteArray saved = dir.read("j_data.csv");
    QFile recordIn(recordFile());
    ASSERT_TRUE(recordIn.open(QIODevice::ReadOnly));
    const QByteArray record = recordIn.readAll();
    ASSERT_FALSE(record.isEmpty());
    const auto writeRecord = [&](const QByteArray &bytes) {
        QFile f(recordFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    struct Case
    {
        const char *name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a row appended by another program",
         [&] {
             QFile f(file());
             f.open(QIODevice::Append);
             f.write(gToCp932(newRow()) + "\r\n");
         }},
        {"the same bytes written again", [&] { dir.write("j_data.csv", saved); }},
        {"replaced by a copy",
         [&] {
             dir.write("other.csv", saved);
             ::rename(QFile::encodeName(dir.file("other.csv")).constData(), QFile::encodeName(file()).constData());
         }},
        {"a torn record", [&] { writeRecord(record.left(record.size() / 2)); }},
        {"an altered record",
         [&] {
             QByteArray r = record;
             r[r.indexOf(' ') + 1] = r.at(r.indexOf(' ') + 1) == '1' ? '2' : '1';
             writeRecord(r);
         }},
        {"a record of another last row",
         [&] {
             struct stat st {};
             ::stat(QFile::encodeName(file()).constData(), &st);
             clsSavedFileCache::Store(file(), qint64(st.st_size),
                                      qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                                      quint64(st.st_ino), kRows, "2024/01/01 00:00,0,x\r\n");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(saveWithItsRecord(saved));
        clsCsvLines::ForgetKnownFiles();
        ::usleep(20000);   // a later file time than the save's
        c.change();
        gLogDebug.Clear();
        clsCsvLines whole;
        whole.setFileName(file());
        ASSERT_TRUE(whole.LoadFromFile());
        clsCsvLines::ForgetKnownFiles();

        clsCsvLines tail;
        tail.setFileName(file());
        ASSERT_TRUE(tail.LoadTailFromFile());
        EXPECT_EQ(tail.FirstLoadedRow(), 1);
        EXPECT_EQ(tail.Rows(), whole.Rows());
        const QStringList lines = debugLines();
        ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("clsSavedFileCache.Find() RecordIgnored="))) << lines.at(0).toStdString();
        EXPECT_EQ(lines.at(1), QStringLiteral("filename=") + file());
        clsCsvLines::ForgetKnownFiles();
    }
}

// A file whose end cannot be read alone, or a record the file contradicts:
// an import's searches far back and its rows before the end read, the
// record is dropped and the file loaded whole in the same import (a debug
// line, never an error), and the file saved holds what the same import of
// a whole load gives. The record of the save after it is one the end is
// read by (or none while the file holds two rows of one minute).
TEST_F(SavedFileCacheTest, AFileTheEndCannotBeReadByIsLoadedWholeInTheSameImport)
{
    const QByteArray saved = dir.read("j_data.csv");
    const auto record = [&] { return clsSavedFileCache::Find(file()); };
    const auto forgeRows = [&](qint64 delta) {
        const auto r = record();
        ASSERT_TRUE(r);
        clsSavedFileCache::Store(file(), r->size, r->mtimeNs, r->inode, r->rows + delta, r->lastRow, r->marks);
    };
    // A row of about a week back, as the file holds it.
    const qsizetype weekBack = [&] {
        qsizetype at = saved.size();
        for (int i = 0; i <= 7 * 144; ++i)
            at = saved.lastIndexOf('\n', at - 2) + 1;
        return at;
    }();
    const QByteArray weekBackRow = saved.mid(weekBack, saved.indexOf('\n', weekBack) + 1 - weekBack);
    const auto saveWhole = [&](const QByteArray &bytes) {
        dir.write("j_data.csv", bytes);
        clsCsvLines s;   // the first import after the change: the file is read whole
        s.setFileName(file());
        ASSERT_TRUE(s.LoadTailFromFile());
        clsCsvLine row(newRow());
        s.AddSort(row);
        ASSERT_TRUE(s.SaveToFile(0));
        next = next.addSecs(600);
    };
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        const char *debugLine;
    };
    const Case cases[] = {
        {"a row pasted twice a week back",
         [&] { saveWhole(QByteArray(saved).insert(weekBack, weekBackRow)); }, nullptr},
        {"a line with seconds a week back",
         [&] {
             saveWhole(QByteArray(saved).insert(weekBack, weekBackRow.left(16) + ":30" + weekBackRow.mid(16)));
         },
         nullptr},
        {"a record of one row more", [&] { forgeRows(+1); }, "clsSavedFileCache.Find() RecordIgnored=row count"},
        {"a record of one row fewer", [&] { forgeRows(-1); }, "clsSavedFileCache.Find() RecordIgnored=row count"},
        {"a record of many rows fewer", [&] { forgeRows(-1000); }, "clsSavedFileCache.Find() RecordIgnored=row count"},
        {"a record whose mark is not at its row",
         [&] {
             auto r = record();
             ASSERT_TRUE(r);
             r->marks = {clsSavedFileCache::Mark{weekBack, kRows - 7 * 144, QStringLiteral("2024/01/01 00:00")}};
             clsSavedFileCache::Store(file(), r->size, r->mtimeNs, r->inode, r->rows, r->lastRow, r->marks);
         },
         "clsSavedFileCache.Find() RecordIgnored=marks"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(saveWithItsRecord(saved));
        c.arrange();
        clsCsvLines::ForgetKnownFiles();   // the next process
        gLogDebug.Clear();
        dir.write("copy.csv", dir.read("j_data.csv"));

        // An import: a search ten days back, a row of three days back, a
        // new row; the same on a whole load of a copy.
        const auto import = [&](clsCsvLines &s, bool tail) {
            ASSERT_TRUE(tail ? s.LoadTailFromFile() : s.LoadFromFile());
            gCsvSearch.SearchBeforeTime(s, gDateTimeToText(next), 60 * 24 * 10);
            // (the row's text: its number in a store of the file's end
            // counts on the record until a read reaches the file's start)
            const QString found = gCsvSearch.FindCsvLine().Line();
            clsCsvLine older(gDateTimeToText(next.addDays(-3).addSecs(300)) + QStringLiteral(",older"));
            s.AddSort(older);
            clsCsvLine row(newRow());
            s.AddSort(row);
            s.setIsBackupExec(false);
            EXPECT_EQ(s.RowText(1), s.Rows().constFirst());
            ASSERT_TRUE(s.SaveToFile(0));
            s.setFileName(QString());
            s.AddLine2(found);   // what the search found, for the comparison
        };
        clsCsvLines tail;
        tail.setFileName(file());
        EXPECT_NO_THROW(import(tail, true));
        const QStringList lines = debugLines();
        if (c.debugLine) {
            EXPECT_TRUE(lines.contains(QString::fromLatin1(c.debugLine))) << lines.join(u'\n').toStdString();
        }
        clsCsvLines::ForgetKnownFiles();
        clsCsvLines whole;
        whole.setFileName(dir.file("copy.csv"));
        import(whole, false);
        EXPECT_EQ(dir.read("j_data.csv"), dir.read("copy.csv"));
        EXPECT_EQ(tail.Rows().constLast(), whole.Rows().constLast());   // the search's answer
        // The next process takes the file from its end when it can, and
        // its record holds.
        clsCsvLines::ForgetKnownFiles();
        gLogDebug.Clear();
        clsCsvLines again;
        again.setFileName(file());
        ASSERT_TRUE(again.LoadTailFromFile());
        EXPECT_EQ(again.FirstLoadedRow() > 1, c.debugLine != nullptr);
        EXPECT_EQ(again.Rows(), whole.Rows().mid(0, whole.Rows().size() - 1));
        EXPECT_EQ(debugLines(), QStringList());
        next = next.addSecs(600);
    }
}

// A save killed after its append and before its record (a record always
// follows its file): the next process finds the record stale, reads the
// file whole and has every row, the appended one included.
TEST_F(SavedFileCacheTest, ASaveKilledBeforeItsRecordLeavesTheFileReadWhole)
{
    const QString added = newRow();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        clsCsvLines::setSaveStepHook([](const char *step) {
            if (std::strcmp(step, "data committed") == 0)
                ::kill(::getpid(), SIGKILL);
        });
        clsCsvLines tail;
        tail.setFileName(file());
        if (tail.LoadTailFromFile()) {
            clsCsvLine row(added);
            tail.AddSort(row);
            (void)tail.SaveToFile(0);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    clsCsvLines tail;
    tail.setFileName(file());
    ASSERT_TRUE(tail.LoadTailFromFile());
    EXPECT_EQ(tail.FirstLoadedRow(), 1);
    EXPECT_EQ(tail.Count(), kRows + 1);
    EXPECT_EQ(tail.RowText(tail.Count()), added);
    ASSERT_EQ(debugLines().size(), 2);
    EXPECT_EQ(debugLines().at(0), QStringLiteral("clsSavedFileCache.Find() RecordIgnored=file changed since the last save"));
}

TEST_F(SavedFileCacheTest, WithoutAFolderNothingIsRecordedOrTrusted)
{
    QFile::remove(recordFile());
    clsSavedFileCache::SetFolder(QString());
    {
        clsCsvLines s;
        s.setFileName(file());
        ASSERT_TRUE(s.LoadFromFile());
        clsCsvLine row(newRow());
        s.AddSort(row);
        ASSERT_TRUE(s.SaveToFile(0));
    }
    clsCsvLines::ForgetKnownFiles();
    clsCsvLines tail;
    tail.setFileName(file());
    ASSERT_TRUE(tail.LoadTailFromFile());
    EXPECT_EQ(tail.FirstLoadedRow(), 1);
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(debugLines(), QStringList());
}

// The append chain of a data file: the same through appends, in this
// process and the next (by the record), a new one after a save that
// writes the file whole, and none for a file changed behind the store
// (its time put back or not) or one the store never saw.
TEST_F(SavedFileCacheTest, TheAppendChainHoldsOnlyWhileTheStoreAloneAppended)
{
    const auto chainNow = [&] {
        struct stat st {};
        if (::stat(QFile::encodeName(file()).constData(), &st) != 0)
            return QByteArray("gone");
        return clsCsvLines::AppendChain(file(), st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                                        qint64(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec, st.st_ino);
    };
    const auto append = [&] {
        clsCsvLines s;
        s.setFileName(file());
        ASSERT_TRUE(s.LoadTailFromFile());
        clsCsvLine row(newRow());
        next = next.addSecs(600);
        s.AddSort(row);
        ASSERT_TRUE(s.CanAppend());
        ASSERT_TRUE(s.SaveToFile(0));
    };
    // The record of the save in SetUp is of the last process.
    const QByteArray first = chainNow();
    ASSERT_FALSE(first.isEmpty());
    append();
    EXPECT_EQ(chainNow(), first);
    clsCsvLines::ForgetKnownFiles();
    EXPECT_EQ(chainNow(), first) << "the next process, by the record";
    append();
    EXPECT_EQ(chainNow(), first);

    // A value changed in place with the time put back: no chain any more.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &before), 0);
    {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(17));
        ASSERT_EQ(f.write("9"), 1);
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file()).constData(), times, 0), 0);
    EXPECT_EQ(chainNow(), QByteArray());
    clsCsvLines::ForgetKnownFiles();
    EXPECT_EQ(chainNow(), QByteArray());
    // The store reads it whole and appends: a chain of its own from there.
    append();
    const QByteArray second = chainNow();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
    append();
    EXPECT_EQ(chainNow(), second);

    // A save that writes the file whole starts a new chain.
    {
        clsCsvLines s;
        s.setFileName(file());
        ASSERT_TRUE(s.LoadFromFile());
        s.setRowText(1, s.RowText(1));
        ASSERT_TRUE(s.SaveToFile(0));
    }
    EXPECT_FALSE(chainNow().isEmpty());
    EXPECT_NE(chainNow(), second);

    EXPECT_EQ(clsCsvLines::AppendChain(dir.file("other.csv"), 10, 1, 1, 1), QByteArray());
}
