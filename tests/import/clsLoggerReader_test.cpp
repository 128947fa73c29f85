// The logger reader of the automatic import on its own: a file grown at its
// end is read on from where the last read ended, one left as it was is not
// read, and any other is read whole.

#include "import/clsLoggerReader.h"

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"

#include <QFile>

#include <gtest/gtest.h>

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

} // namespace
