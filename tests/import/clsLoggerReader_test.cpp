// The logger reader of the automatic import on its own: a file grown at its
// end is read on from where the last read ended, one left as it was is not
// read, and any other is read whole.

#include "import/clsLoggerReader.h"

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"

#include "core/clsFileWatch.h"
#include "import/modLoggerReadPoints.h"
#include "model/clsSavedFileCache.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace {

class LoggerReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        link.setLinkFileName(path);
        dir.write("TM01A.csv", rows(1, 3));
    }
    static QByteArray rows(int from, int to)
    {
        QByteArray out;
        for (int i = from; i <= to; ++i)
            out += QByteArray("2024/01/01 ") + QByteArray::number(10 + i) + ":00," + QByteArray::number(i) + "\r\n";
        return out;
    }
    // Waits until the logger file's last change lies outside the window in
    // which a further change could keep its change time, so that a point
    // taken now knows it.
    void settle()
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            struct stat st {};
            struct timespec now {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            ::clock_gettime(CLOCK_REALTIME, &now);
            const qint64 ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
            if (qint64(now.tv_sec) * 1000000000LL + now.tv_nsec - ctimeNs >= clsFileWatch::RacyWindowNs(ctimeNs))
                return;
            QThread::msleep(10);
        }
        FAIL() << "the file's change time did not settle";
    }
    // The point a run leaves after taking every row of a read.
    void taken(const clsLoggerReader &read)
    {
        clsLinkTm::ReadPoint p = read.next;
        p.lastImport = link.LastImportDateTime();
        link.setLinkFileReadPoint(p);
    }
    TestDataDir dir;
    const QString path = dir.file("TM01A.csv");
    clsLinkTm link;
};

TEST_F(LoggerReaderTest, AFileGrownAtItsEndIsReadOnAndOneLeftAsItWasIsNotRead)
{
    settle();
    clsLoggerReader first;
    first.Read(link);
    ASSERT_TRUE(first.loaded);
    EXPECT_EQ(first.link, &link);
    EXPECT_EQ(first.file.Rows().size(), 3);
    ASSERT_TRUE(first.next.isSet());
    EXPECT_EQ(first.next.offset, rows(1, 3).size());
    taken(first);

    clsLoggerReader same;
    same.Read(link);
    EXPECT_TRUE(same.loaded);
    EXPECT_EQ(same.start, 0);
    EXPECT_TRUE(same.tookAll);
    EXPECT_EQ(same.next, link.LinkFileReadPoint());
    EXPECT_TRUE(same.file.Rows().isEmpty());   // nothing read

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(rows(4, 5));
    f.close();
    clsLoggerReader grown;
    grown.Read(link);
    ASSERT_TRUE(grown.loaded);
    EXPECT_EQ(grown.file.Rows(), (QStringList{"2024/01/01 14:00,4", "2024/01/01 15:00,5"}));
    EXPECT_EQ(grown.next.offset, rows(1, 5).size());
}

TEST_F(LoggerReaderTest, AFileWrittenAnewOrAnotherImportTimeIsReadWhole)
{
    clsLoggerReader first;
    first.Read(link);
    taken(first);

    // The same length and more, other bytes before the point read.
    dir.write("TM01A.csv", rows(1, 3).replace(",1\r\n", ",9\r\n") + rows(4, 4));
    clsLoggerReader rewritten;
    rewritten.Read(link);
    ASSERT_TRUE(rewritten.loaded);
    EXPECT_EQ(rewritten.file.Rows().size(), 4);
    EXPECT_EQ(rewritten.file.Rows().first(), "2024/01/01 11:00,9");
    taken(rewritten);

    // Grown, but the link's import time is not the one of that read.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(rows(5, 5));
    f.close();
    link.setLastImportDateTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    clsLoggerReader moved;
    moved.Read(link);
    ASSERT_TRUE(moved.loaded);
    EXPECT_EQ(moved.file.Rows().size(), 5);

    // Gone: no rows, and no point to read on from.
    QFile::remove(path);
    clsLoggerReader gone;
    gone.Read(link);
    EXPECT_TRUE(gone.file.Rows().isEmpty());
    EXPECT_FALSE(gone.next.isSet());
}

TEST_F(LoggerReaderTest, APointIsOnlyAtALineEnd)
{
    dir.write("TM01A.csv", rows(1, 2) + "2024/01/01 13:00,3");   // the last line still being written
    clsLoggerReader torn;
    torn.Read(link);
    ASSERT_TRUE(torn.loaded);
    EXPECT_FALSE(torn.next.isSet());
}

// A file rewritten in place at its size with its time stamp put back (a
// ring buffer synchronised by a copy that keeps times) is read whole, as is
// one whose point knows no change time (taken too soon after a change, or
// recorded by an older program); a file that grew and was also rewritten
// before the point is read whole by its check.
TEST_F(LoggerReaderTest, ARewriteThatKeepsTheSizeAndTheTimeIsReadWhole)
{
    clsSavedFileCache::SetFolder(dir.file("cache"));
    const auto putTimeBack = [&](const struct stat &was) {
        const struct timespec times[2] = {was.st_atim, was.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    const auto statOf = [&] {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st;
    };
    const auto rewriteInPlace = [&](const QByteArray &bytes) {
        const struct stat was = statOf();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));   // same inode, no truncation
        f.write(bytes);
        f.close();
        putTimeBack(was);
        ASSERT_EQ(statOf().st_size, was.st_size);
        ASSERT_EQ(statOf().st_ino, was.st_ino);
    };
    const auto read = [&] {
        auto r = std::make_unique<clsLoggerReader>();
        r->Read(link);
        EXPECT_TRUE(r->loaded);
        return r;
    };
    struct Case
    {
        const char *what;
        std::function<void()> change;
        QStringList rows;   // what the next read holds (in time order)
    };
    // The ring's oldest row replaced by a newer one: "11:00,1" by "14:00,4".
    const QByteArray ring = rows(4, 4) + rows(2, 3);
    const Case cases[] = {
        {"rewritten in place, time put back", [&] { rewriteInPlace(ring); },
         {"2024/01/01 12:00,2", "2024/01/01 13:00,3", "2024/01/01 14:00,4"}},
        {"the same bytes again, time put back", [&] { rewriteInPlace(rows(1, 3)); },
         {"2024/01/01 11:00,1", "2024/01/01 12:00,2", "2024/01/01 13:00,3"}},
        {"a point recorded without a change time",
         [&] {
             clsLinkTm::ReadPoint p = link.LinkFileReadPoint();
             clsSavedFileCache::StoreFields(QStringLiteral("logger"), path,
                                            {QByteArray::number(p.offset), QByteArray::number(p.inode),
                                             QByteArray::number(p.mtimeNs), QByteArray::number(quint64(p.check)),
                                             QByteArray::number(p.lastImport.toMSecsSinceEpoch())});
             link.setLinkFileReadPoint(clsLinkTm::ReadPoint());   // a new process
             rewriteInPlace(ring);
         },
         {"2024/01/01 12:00,2", "2024/01/01 13:00,3", "2024/01/01 14:00,4"}},
        {"grown, and rewritten before the point",
         [&] {
             rewriteInPlace(ring);
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(rows(5, 5));
         },
         {"2024/01/01 12:00,2", "2024/01/01 13:00,3", "2024/01/01 14:00,4", "2024/01/01 15:00,5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("TM01A.csv", rows(1, 3));
        link.setLinkFileReadPoint(clsLinkTm::ReadPoint());
        settle();
        const auto first = read();
        ASSERT_TRUE(first->next.isSet());
        EXPECT_NE(first->next.ctimeNs, 0);
        taken(*first);
        gStoreLoggerReadPoint(link.LinkFileReadPoint());
        EXPECT_TRUE(read()->file.Rows().isEmpty());   // untouched: nothing read
        c.change();
        const auto next = read();
        EXPECT_EQ(next->file.Rows(), c.rows);
        EXPECT_EQ(next->next.offset, QFileInfo(path).size());
    }

    // A point taken right after a change does not vouch for the file.
    dir.write("TM01A.csv", rows(1, 3));
    link.setLinkFileReadPoint(clsLinkTm::ReadPoint());
    const auto soon = read();
    if (soon->next.ctimeNs == 0) {   // unless the machine was slower than the window
        taken(*soon);
        EXPECT_EQ(read()->file.Rows().size(), 3);
    }
    clsSavedFileCache::SetFolder(QString());
}

} // namespace
