// The marks of data files on their own: a row far back read from the
// nearest mark below it, only from the file as it was read, and the marks
// a record of an earlier process brings.

#include "model/clsCsvRowMarks.h"

#include "CsvLinesTest.h"
#include "model/clsCsvSavedForm.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// 200 rows of ten minutes in the saved form; a store of the file's end
// holds rows 151..200.
class CsvRowMarksTest : public CsvLinesTest
{
protected:
    void SetUp() override
    {
        CsvLinesTest::SetUp();
        clsCsvRowMarks::ForgetAll();
        for (int i = 0; i < 200; ++i)
            rows.append(rowAt(at(2024, 1, 1).addSecs(600LL * i), QString::number(i) + ",温度"));
        const QByteArray bytes = savedForm(rows);
        dir.write("j_data.csv", bytes);
        file = dir.file("j_data.csv");
        struct stat st {};
        ::stat(QFile::encodeName(file).constData(), &st);
        tail.size = qint64(st.st_size);
        tail.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
        tail.inode = quint64(st.st_ino);
        tail.base = 150;
        tail.tailByte = savedForm(rows.mid(0, 150)).size();
    }
    void TearDown() override
    {
        clsCsvRowMarks::ForgetAll();
        CsvLinesTest::TearDown();
    }

    // The offset of row n (1-based).
    qint64 offsetOf(int n) const { return savedForm(rows.mid(0, n - 1)).size(); }
    QString keyOf(int n) const { return clsCsvSavedForm::DateTimePart(rows[n - 1]).toString(); }

    // FindRow with the file as read; the row found, 0 for none.
    qint32 find(const QString &key, QString *text = nullptr, bool asRead = true)
    {
        qint32 row = 0;
        QString found;
        asked = 0;
        if (!clsCsvRowMarks::FindRow(file, tail, key, [&] { ++asked; return asRead; }, row, found))
            return 0;
        if (text)
            *text = found;
        return row;
    }

    QStringList rows;
    QString file;
    clsCsvRowMarks::Tail tail;
    int asked = 0;
};

} // namespace

TEST_F(CsvRowMarksTest, ARowFarBackIsReadFromTheNearestMarkOfTheFileAsRead)
{
    // Rows 1..150 as read back (their bytes counted from the rows): marks
    // at rows 32, 64, 96 and 128.
    ASSERT_TRUE(clsCsvRowMarks::MarkRows(file, tail.inode, rows.mid(0, 150), 0, 1));
    QString text;
    EXPECT_EQ(find(keyOf(100), &text), 100);
    EXPECT_EQ(text, rows[99]);
    EXPECT_EQ(asked, 1);
    // A key between two rows gives the next row; the stretch read is kept,
    // so the file is not asked again.
    EXPECT_EQ(find(keyOf(100).left(15) + "1", &text), 101);
    EXPECT_EQ(asked, 0);
    // Past the last row before the rows read: the first row read.
    EXPECT_EQ(find(keyOf(151)), 151);
    // Below the first mark: no mark serves.
    EXPECT_EQ(find(keyOf(20)), 0);
    // A file no longer as read, a file of another inode, marks forgotten.
    EXPECT_EQ(find(keyOf(40), nullptr, false), 0);
    EXPECT_EQ(asked, 1);
    std::vector<clsCsvRowMarks::Mark> used = clsCsvRowMarks::Used(file, tail.inode);
    ASSERT_FALSE(used.empty());
    EXPECT_EQ(used.back().row, 32);
    EXPECT_EQ(used.back().offset, offsetOf(32));
    EXPECT_TRUE(clsCsvRowMarks::Used(file, tail.inode + 1).empty());
    ++tail.inode;
    EXPECT_EQ(find(keyOf(100)), 0);
    --tail.inode;
    clsCsvRowMarks::Forget(file);
    EXPECT_EQ(find(keyOf(100)), 0);
}

// The marks of a record: in the order of their bytes, and only those before
// the rows read; a mark that is not a row's start reads nothing.
TEST_F(CsvRowMarksTest, AdoptedMarksServeOnlyWhereTheyHold)
{
    using Mark = clsCsvRowMarks::Mark;
    clsCsvRowMarks::Adopt(file, tail.inode,
                          {Mark{offsetOf(64), 64, keyOf(64)}, Mark{offsetOf(32), 32, keyOf(32)},
                           Mark{offsetOf(96), 96, "no date"}, Mark{offsetOf(160), 160, keyOf(160)}},
                          tail.tailByte, tail.base);
    EXPECT_EQ(find(keyOf(40)), 40);
    EXPECT_EQ(find(keyOf(70)), 70);
    EXPECT_EQ(find(keyOf(100)), 100);   // from row 64: the mark of row 96 was dropped

    clsCsvRowMarks::Adopt(file, tail.inode, {Mark{offsetOf(32) + 3, 32, keyOf(32)}}, tail.tailByte, tail.base);
    EXPECT_EQ(find(keyOf(40)), 0);
}

// Rows read again whose numbers or bytes disagree with the marks already
// made among them (a record that counts a row too many or too few) are
// refused, and nothing is marked; rows as marked are taken.
TEST_F(CsvRowMarksTest, RowsReadAgainMustLieWhereTheirMarksSay)
{
    ASSERT_TRUE(clsCsvRowMarks::MarkRows(file, tail.inode, rows.mid(0, 150), 0, 1));
    const QStringList stretch = rows.mid(40, 60);   // rows 41..100: marks at 64 and 96
    EXPECT_TRUE(clsCsvRowMarks::MarkRows(file, tail.inode, stretch, offsetOf(41), 41));
    EXPECT_FALSE(clsCsvRowMarks::MarkRows(file, tail.inode, stretch, offsetOf(41), 42));
    EXPECT_FALSE(clsCsvRowMarks::MarkRows(file, tail.inode, stretch, offsetOf(41), 40));
    EXPECT_FALSE(clsCsvRowMarks::MarkRows(file, tail.inode, stretch, offsetOf(41) + 1, 41));
    // The marks are as before: row 100 is found from the one of row 96.
    QString text;
    EXPECT_EQ(find(keyOf(100), &text), 100);
    EXPECT_EQ(text, rows[99]);
}
