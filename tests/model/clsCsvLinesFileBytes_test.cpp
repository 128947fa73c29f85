// A data file in the form the save writes is kept as its bytes after a
// load, its rows made texts only when needed: every reader and writer of
// the store sees what the line-by-line load gives.

#include "model/clsCsvLines.h"

#include "CsvLinesTest.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "model/clsCsvLine.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

const QStringList kRows = {
    "2024/01/01 00:00,1.5,,OVER_F",
    "2024/01/01 00:10,2,3,4",
    "2024/01/01 00:15,2,3,5",
    "2024/01/01 00:20,#ERR,,",
    "2024/01/01 00:30",
};

using CsvLinesFileBytesTest = CsvLinesFileTest;

} // namespace

TEST_F(CsvLinesFileBytesTest, ASavedFormFileIsHeldAsItsBytesAndReadsAsItsRows)
{
    const QByteArray file = savedForm(kRows);
    writeFile(file);
    ASSERT_TRUE(store.LoadFromFile());

    QByteArray bytes;
    std::vector<qsizetype> starts;
    ASSERT_TRUE(store.LoadedFileBytes(bytes, starts));
    EXPECT_EQ(bytes, file);
    ASSERT_EQ(starts.size(), size_t(kRows.size() + 1));
    EXPECT_EQ(starts.back(), file.size());
    for (qsizetype i = 0; i < kRows.size(); ++i)
        EXPECT_EQ(bytes.mid(starts[size_t(i)], starts[size_t(i) + 1] - starts[size_t(i)]), kRows[i].toLatin1() + "\r\n");

    // One row at a time, without making them all texts.
    EXPECT_EQ(store.Count(), kRows.size());
    EXPECT_EQ(store.ChCount(), 3);
    EXPECT_EQ(store.RowText(4), kRows[3]);
    EXPECT_THROW(store.RowText(6), std::exception);
    EXPECT_TRUE(heldAsBytes());
    EXPECT_TRUE(store.CanAppend());

    EXPECT_EQ(store.Rows(), kRows);
    EXPECT_FALSE(heldAsBytes());
    EXPECT_EQ(store.Count(), kRows.size());
    EXPECT_TRUE(store.CanAppend());
}

TEST_F(CsvLinesFileBytesTest, EveryChangeSeesTheRowsAndTheSaveWritesThemAsTheyStand)
{
    const QByteArray file = savedForm(kRows);
    const auto reload = [&] {
        writeFile(file);
        ASSERT_TRUE(store.LoadFromFile());
        ASSERT_TRUE(heldAsBytes());
    };

    // A newer row appends to the file as the full save would write it.
    reload();
    clsCsvLine newer("2024/01/01 00:40,9");
    store.AddSort(newer);
    ASSERT_TRUE(store.SaveToFile(0));
    EXPECT_EQ(fileBytes(), file + "2024/01/01 00:40,9\r\n");

    // An older one goes into its place.
    reload();
    clsCsvLine older("2024/01/01 00:05,7");
    store.AddSort(older);
    ASSERT_TRUE(store.SaveToFile(0));
    QStringList rows = kRows;
    rows.insert(1, "2024/01/01 00:05,7");
    EXPECT_EQ(fileBytes(), savedForm(rows));

    // A row of a stored time fills its gaps.
    reload();
    clsCsvLine same("2024/01/01 00:20,1,2,3");
    store.AddSort(same);
    EXPECT_EQ(store.RowText(4), "2024/01/01 00:20,#ERR,2,3");

    reload();
    store.setRowText(2, "2024/01/01 00:10,0");
    store.RemoveRow(5);
    store.AddLine2("2024/01/01 01:00,1");
    EXPECT_EQ(store.Rows(), (QStringList{kRows[0], "2024/01/01 00:10,0", kRows[2], kRows[3], "2024/01/01 01:00,1"}));

    // The last rows alone.
    reload();
    ASSERT_TRUE(store.SaveToFile(2));
    EXPECT_EQ(fileBytes(), savedForm(kRows.mid(3)));

    // A copy is a store of its own.
    reload();
    clsCsvLines copy(store);
    copy.RemoveRow(1);
    EXPECT_EQ(copy.Count(), kRows.size() - 1);
    EXPECT_TRUE(heldAsBytes());
    EXPECT_EQ(store.Rows(), kRows);
}

TEST_F(CsvLinesFileBytesTest, ATailLoadAfterTheWholeLoadReadsTheEndOnly)
{
    // Enough rows that the end of the file is less than all of it, and
    // that the file is read in several blocks.
    QStringList rows;
    QDateTime t = *gMakeDateTime(2024, 1, 1);
    for (int i = 0; i < 30000; ++i, t = t.addSecs(600))
        rows.append(gDateTimeToText(t) + ",1.25,2.5,3.75,5");
    writeFile(savedForm(rows));
    ASSERT_TRUE(store.LoadFromFile());
    ASSERT_TRUE(heldAsBytes());

    clsCsvLines tail;
    tail.setFileName(store.FileName());
    ASSERT_TRUE(tail.LoadTailFromFile());
    EXPECT_GT(tail.FirstLoadedRow(), 1);
    EXPECT_EQ(tail.Count(), rows.size());
    EXPECT_EQ(tail.Rows(), rows);
}
