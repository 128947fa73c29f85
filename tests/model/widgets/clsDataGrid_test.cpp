/*
 * Drives a data grid bound to a table view through loading, editing, the clipboard, searching and
 * saving, and compares shown cells, file bytes, progress signals and log lines. Each test starts
 * with an empty folder, a sensor of four value columns and a fresh grid; load then writes rows to
 * the sensor's file, reads them through the grid and clears the recorded signals. In the grid, row
 * 0 is the heading and column 0 the date, so data counts from 1. The view keeps both as headers
 * and counts its cells from 0.
 */
#include "model/widgets/clsDataGrid.h"

#include "DataDirTest.h"
#include "ModalDriver.h"
#include "clsSensorTest.h"
#include "core/KvError.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modScreenUnits.h"
#include "model/clsCsvLines.h"

#include <QClipboard>
#include <QDir>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A tilt-meter-like sensor: 2 points x 2 data types (4 value columns); the
// start-value option shows data type 1 as value - start value.
class DataGridTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        clsSensorTest::Layout layout;
        layout.points = 2;
        layout.dataTypes = 2;
        sensor = std::make_unique<clsSensorTest>(layout);
        sensor->setSensorID("AY0001");
        sensor->setFigureNum(2);
        // writeData opens its file in this folder, so it has to exist before a test loads
        // anything.
        ASSERT_TRUE(sensor->CreateDataDir());
        view.resize(640, 300);
        view.show();
        grid.SetControl(&view);
        // Both signals go into one list, so a test can compare their order as well as their
        // numbers.
        QObject::connect(&grid, &clsDataGrid::ProcStart, [this](clsDataGrid *g, qint32 n) {
            EXPECT_EQ(g, &grid);
            events.append("start " + QString::number(n));
        });
        QObject::connect(&grid, &clsDataGrid::ProcStatus,
                         [this](clsDataGrid *, qint32 n) { events.append(QString::number(n)); });
    }

    QString dataFile() const { return sensor->FileNameData(); }
    void writeData(const QByteArray &bytes) const
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        QFile f(dataFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readData() const
    {
        // The marker tells a missing file from an empty one, which is what saving no rows must
        // leave.
        QFile f(dataFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Loads rows (CR LF after each) and forgets the load's progress.
    void load(const QStringList &rows)
    {
        writeData(gToCp932(rows.join("\r\n") + "\r\n"));
        ASSERT_TRUE(grid.LoadFromSensorDataFile(*sensor));
        events.clear();
    }
    void select(qint32 row, qint32 col, qint32 rowSel, qint32 colSel)
    {
        // Row and col give the current cell, rowSel and colSel the opposite corner, which may lie
        // above it or to its left.
        grid.setRow(row);
        grid.setCol(col);
        grid.setRowSel(rowSel);
        grid.setColSel(colSel);
    }
    QStringList dates() const
    {
        QStringList out;
        for (qint32 r = 1; r <= grid.DataRows(); ++r)
            out.append(grid.DateTimeText(r));
        return out;
    }

    // The grid is declared after the view and the sensor and so is destroyed before them, while
    // what it was given still exists.
    std::unique_ptr<clsSensorTest> sensor;
    QTableView view;
    clsDataGrid grid;
    QStringList events;
};

// Rows 2 and 4 have a date but no values. Row 3 holds two exact markers and two near misses, one
// with a trailing space and one in lower case.
const QStringList kFiveRows = {
    "2024/01/01 10:00,1,2,3,4",
    "2024/01/01 10:10,,,,",
    "2024/01/01 10:40,#ERR,OVER_F,#ERR ,over_f",
    "2024/01/01 11:00,,,,",
    "2024/01/01 11:10,5,6,7,8",
};

TEST_F(DataGridTest, BoundGridAndMissingFileAreEmptyWithOnePlaceholderRow)
{
    // The heading and a placeholder row make two grid rows, while DataRows counts only real data
    // and stays 0.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.Cols(), 2);
    EXPECT_EQ(grid.DataRows(), 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);

    grid.setTextMatrix(0, 0, "sensor");   // the owner's corner text stays through loads
    ASSERT_TRUE(grid.LoadFromSensorDataFile(*sensor));
    EXPECT_EQ(grid.DataRows(), 0);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.DataCols(), 4);
    EXPECT_EQ(grid.TextMatrix(0, 0), "sensor");
    for (qint32 k = 1; k <= 4; ++k) {
        // Turns a column back into point and data type: column 3 gives point 2 % 2 + 1 = 1 and
        // data type 2 / 2 + 1 = 2.
        const qint32 p = (k - 1) % 2 + 1;
        const qint32 t = (k - 1) / 2 + 1;
        EXPECT_EQ(grid.TextMatrix(0, k), sensor->HeaderName(p, t, false)) << k;
        EXPECT_EQ(grid.ColData(k), p) << k;
        EXPECT_EQ(grid.ColWidth(k), 900) << k;
        EXPECT_EQ(grid.TextMatrix(1, k), "") << k;
    }
    EXPECT_EQ(grid.ColData(0), 0);
    EXPECT_EQ(grid.ColWidth(0), 1500);
    EXPECT_EQ(grid.GetStatus(), "データがありません。");
    // Two-line headers are shown on two lines.
    EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), sensor->HeaderName(1, 1, false).replace("\r\n", "\n"));
}

TEST_F(DataGridTest, LoadSkipsEmptyLinesAndReportsEveryTenthPiece)
{
    // Mixes the three line ends: LF after even rows, CR LF after odd ones and a lone CR after i =
    // 6. An empty line follows i = 3.
    QByteArray text;
    for (int i = 0; i < 12; ++i)
        text += "2024/01/01 00:" + QByteArray::number(10 + i) + ",1,2,3,4" + (i == 6 ? "\r" : i % 2 ? "\r\n" : "\n")
                + (i == 3 ? "\r\n" : "");
    writeData(text);
    ASSERT_TRUE(grid.LoadFromSensorDataFile(*sensor));
    EXPECT_EQ(grid.DataRows(), 12);
    EXPECT_EQ(grid.Rows(), 13);
    // Row 5 is i = 4, minute 14: the empty line before it took no row.
    EXPECT_EQ(grid.DateTimeText(5), "2024/01/01 00:14");
    // Progress is reported at pieces 0 and 10; the next report would come at 20, beyond the 14
    // pieces.
    EXPECT_EQ(events, (QStringList{"start 14", "0", "10"}));   // 12 rows, one blank line, the piece after the last

    // An empty file and one of bare line ends both load without rows, and the headings are still
    // set.
    for (const QByteArray &empty : {QByteArray(), QByteArray("\r\n\r\n\n")}) {
        writeData(empty);
        ASSERT_TRUE(grid.LoadFromSensorDataFile(*sensor));
        EXPECT_EQ(grid.DataRows(), 0);
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.TextMatrix(0, 1), sensor->HeaderName(1, 1, false));
    }
}

TEST_F(DataGridTest, ShowsDisplayOptionsAndSavesUntouchedCellsAsStored)
{
    sensor->Parts()->Item(1)->setStartJitu(10);
    // A cell the display rounds, a cell in an unusual form, a byte that is
    // no CP932 text and a cell beyond the sensor's columns: all stored, and
    // a save without edits gives the file back byte for byte.
    const QByteArray text = "2024/01/01 00:00,100.123456789012345678,007,\x85z,4,extra\r\n"
                            "2024/01/01 00:10,100,20,30,40\r\n"
                            "2024/01/01 00:20,5,6,7,8\r\n";
    writeData(text);
    ASSERT_TRUE(grid.LoadFromSensorDataFile(*sensor));
    // The shown value is 100.123... less the start value 10, cut to 15 significant digits. The
    // digits lost here must still be in the saved file, so an untouched cell cannot be saved from
    // what is shown.
    EXPECT_EQ(grid.TextMatrix(1, 1), "90.1234567890124");
    // Column 2 is data type 1 of point 2, so it passes through the same calculation and loses its
    // zeros even with nothing to subtract.
    EXPECT_EQ(grid.TextMatrix(1, 2), "7");
    EXPECT_EQ(grid.CsvLine(2), "2024/01/01 00:10,90,20,30,40");
    EXPECT_EQ(grid.CsvLine(0), "");
    ASSERT_TRUE(grid.SaveToSensorDataFile(*sensor));
    EXPECT_EQ(readData(), text);

    // A graph drawing switches the options off meanwhile: the grid keeps
    // showing and saving the values as loaded, and the sensor's flags stay.
    sensor->SensorOptionBackup();
    grid.setTextMatrix(2, 1, "50");          // typed: stored 50 + 10
    // The -5 is the stored 5 less 10. The last cell lies beyond the sensor's columns and is
    // dropped.
    grid.setCsvLine(3, "2024/01/01 00:20,-5,6,7,8,9");   // the shown texts again: no change
    // This cell holds the byte that is no CP932 text. Writing its shown text back has to count as
    // no change, or the byte would be lost in the file.
    grid.setTextMatrix(1, 3, grid.TextMatrix(1, 3));
    EXPECT_EQ(grid.TextMatrix(3, 1), "-5");
    ASSERT_TRUE(grid.SaveToSensorDataFile(*sensor));
    EXPECT_FALSE(sensor->IsUseStartValue());
    sensor->SensorOptionRestore();
    EXPECT_EQ(readData(), QByteArray("2024/01/01 00:00,100.123456789012345678,007,\x85z,4,extra\r\n"
                                     "2024/01/01 00:10,60,20,30,40\r\n"
                                     "2024/01/01 00:20,5,6,7,8\r\n"));

    // Without the option at the load, cells are shown and saved as they are.
    sensor->setIsUseStartValue(false);
    ASSERT_TRUE(grid.LoadFromSensorDataFile(*sensor));
    // The 60 saved above now appears unshifted; with the option it would be 50.
    EXPECT_EQ(grid.TextMatrix(2, 1), "60");
}

TEST_F(DataGridTest, CellsNeverHoldCommasOrLineBreaks)
{
    load({"2024/01/01 00:00,1,2,3,4"});
    // The line break inside a cell is taken out, giving "ab", and the fifth value has no column to
    // go to.
    grid.setCsvLine(1, "2024/01/01 00:00,a\nb,2,3,4,surplus");
    // Becomes "15". A comma kept in the cell would shift the later columns when the file is read
    // again, and a line break would split the row.
    grid.setTextMatrix(1, 2, "1,5\r\n");
    EXPECT_EQ(grid.CsvLine(1), "2024/01/01 00:00,ab,15,3,4");
    ASSERT_TRUE(grid.SaveToSensorDataFile(*sensor));
    EXPECT_EQ(readData(), "2024/01/01 00:00,ab,15,3,4\r\n");
}

TEST_F(DataGridTest, RowsAddedThroughTheGridAreSavedWhole)
{
    sensor->Parts()->Item(2)->setStartJitu(1);
    load({"2024/01/01 00:00,1,2,3,4"});
    grid.setDataRows(2);
    EXPECT_EQ(grid.CsvLine(2), ",,,,");
    // The line gives two of four values and the others stay empty, yet the saved row has its full
    // number of commas. The typed 6 belongs to point 2 and is stored as 6 + 1 = 7.
    grid.setCsvLine(2, "2024/01/01 00:10,5,6");
    ASSERT_TRUE(grid.SaveToSensorDataFile(*sensor));
    EXPECT_EQ(readData(), "2024/01/01 00:00,1,2,3,4\r\n2024/01/01 00:10,5,7,,\r\n");
    // The events were cleared by load, so the first one is the save's, announcing two rows.
    EXPECT_EQ(events.first(), "start 2");

    grid.setDataRows(0);
    EXPECT_EQ(grid.DataRows(), 0);
    EXPECT_EQ(grid.Rows(), 2);
    // The placeholder row still reads as empty cells, but it is not data: the save below writes an
    // empty file and not a line of commas.
    EXPECT_EQ(grid.CsvLine(1), ",,,,");
    ASSERT_TRUE(grid.SaveToSensorDataFile(*sensor));
    EXPECT_EQ(readData(), "");
}

TEST_F(DataGridTest, FailedSaveLeavesTheOldFileWhole)
{
    QStringList rows;
    // The rows come to about 84,000 bytes, so the limit of 4096 below is reached in the middle of
    // the write.
    for (int i = 0; i < 2000; ++i)
        rows.append(gDateTimeToText(gMakeDateTime(2024, 1, 1)->addSecs(60LL * i)) + ",1.234,5.678,9.012,3.456");
    load(rows);
    grid.setTextMatrix(1, 1, "7");
    const QByteArray old = readData();

    // A file-size limit makes the write stop part-way, as a full disk does.
    const bool ok = gRunWithFileSizeLimit(4096, [&] { return grid.SaveToSensorDataFile(*sensor); });

    EXPECT_FALSE(ok);
    EXPECT_EQ(readData(), old);
    // The folder must hold no half-written or temporary file after the failure.
    EXPECT_EQ(QDir(sensor->DataDir()).entryList(QDir::Files), (QStringList{"j_data.csv", "sensor_memo.txt"}));
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("clsDataGrid.SaveToSensorDataFile()Err = ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "filename = " + dataFile());
    EXPECT_TRUE(grid.SaveToSensorDataFile(*sensor));   // the edit is still there
    EXPECT_TRUE(readData().startsWith("2024/01/01 00:00,7,"));
}

TEST_F(DataGridTest, SaveIntoAMissingFolderAndLoadOfAnUnreadableFileFail)
{
    load({"2024/01/01 00:00,1,2,3,4"});
    // Without the folder there is no place for the file, so the save fails and logs the first two
    // of the four lines checked below.
    QDir(sensor->DataDir()).removeRecursively();
    EXPECT_FALSE(grid.SaveToSensorDataFile(*sensor));
    // A data file that cannot be read.
    ASSERT_TRUE(QDir().mkpath(sensor->DataDir()));
    // The link can be opened, but reading from the start of process memory gives an error. This
    // reaches the failure of the read itself and does not depend on the user's file permissions.
    ASSERT_TRUE(QFile::link("/proc/self/mem", dataFile()));
    EXPECT_FALSE(grid.LoadFromSensorDataFile(*sensor));
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("clsDataGrid.SaveToSensorDataFile()Err = "));
    EXPECT_EQ(lines[1], "filename = " + dataFile());
    EXPECT_TRUE(lines[2].startsWith("clsDataGrid.LoadFromSensorDataFile()Err = "));
    EXPECT_EQ(lines[3], "filename = " + dataFile());
    // After the failed load the grid is empty and no longer shows the row loaded before.
    EXPECT_EQ(grid.DataRows(), 0);
}

TEST_F(DataGridTest, LoadFromBufferShowsRowsWithOrWithoutOptions)
{
    sensor->Parts()->Item(1)->setStartJitu(1);
    clsCsvLines buf;
    // In a buffer an empty text is a row of its own, unlike an empty line in a file, so three rows
    // are expected.
    for (const char *row : {"2024/01/01 00:00,5,6,7,8", "", "x"})
        buf.AddLine2(row);
    // The last argument switches the display options off. With false the stored 5 shows as 5 - 1 =
    // 4, with true it stays 5.
    grid.LoadFromBuffer(*sensor, buf, false);
    EXPECT_EQ(grid.DataRows(), 3);
    EXPECT_EQ(grid.CsvLine(1), "2024/01/01 00:00,4,6,7,8");
    // A short row is filled up to the sensor's four value columns.
    EXPECT_EQ(grid.CsvLine(3), "x,,,,");
    grid.LoadFromBuffer(*sensor, buf, true);
    EXPECT_EQ(grid.CsvLine(1), "2024/01/01 00:00,5,6,7,8");
    EXPECT_EQ(grid.TextMatrix(0, 1), sensor->HeaderName(1, 1, true));
}

TEST_F(DataGridTest, ABufferHeldAsItsFileBytesLoadsEditsAndSavesAsOneOfRowTexts)
{
    sensor->Parts()->Item(1)->setStartJitu(1);
    QStringList rows;
    // Gives 25 rows ten minutes apart, from 10:00 to 14:00, with the row's index as the first
    // value and an empty cell and two markers after it.
    for (int i = 0; i < 25; ++i)
        rows.append(QStringLiteral("2024/01/01 %1:%2,%3,,OVER_F,#ERR").arg(10 + i / 6).arg(i % 6 * 10, 2, 10, QLatin1Char('0')).arg(i));
    writeData(gToCp932(rows.join("\r\n") + "\r\n"));
    clsCsvLines fromFile;
    fromFile.setFileName(dataFile());
    ASSERT_TRUE(fromFile.LoadFromFile());
    QByteArray bytes;
    std::vector<qsizetype> starts;
    // Makes sure that this buffer really holds file bytes; otherwise both runs below would test
    // the same form.
    ASSERT_TRUE(fromFile.LoadedFileBytes(bytes, starts));
    clsCsvLines fromTexts;
    for (const QString &r : rows)
        fromTexts.AddLine2(r);

    // Collects the load's signals, the shown rows and the saved bytes in one list, so a single
    // comparison covers loading, editing and saving for both forms of buffer.
    const auto run = [&](const clsCsvLines &buf) {
        events.clear();
        grid.LoadFromBuffer(*sensor, buf, false);
        QStringList seen = events;
        for (qint32 r = 1; r <= grid.DataRows(); ++r)
            seen.append(grid.CsvLine(r));
        grid.setTextMatrix(3, 1, "9");
        grid.setTextMatrix(4, 2, "1");
        EXPECT_TRUE(grid.SaveToSensorDataFile(*sensor));
        seen.append(QString::fromLatin1(readData()));
        return seen;
    };
    const QStringList asTexts = run(fromTexts);
    // The first run has already overwritten the file that fromFile was loaded from, so this buffer
    // has to show its rows as they were at its load, without the edits.
    EXPECT_EQ(run(fromFile), asTexts);
    // Three signals come before the rows, so index 3 is the first row, whose stored 0 shows as 0 -
    // 1 = -1.
    EXPECT_EQ(asTexts.at(3), "2024/01/01 10:00,-1,,OVER_F,#ERR");   // shown through the start value
}

TEST_F(DataGridTest, RowRemovalNeverDeletesTheLastRow)
{
    load(kFiveRows);
    // Only the rows of the selection count: rows 2 and 3 go whole, although just two columns are
    // selected.
    select(2, 1, 3, 2);
    grid.RemoveSelectedRow();
    EXPECT_EQ(dates(), (QStringList{"2024/01/01 10:00", "2024/01/01 11:00", "2024/01/01 11:10"}));
    EXPECT_EQ(grid.RowSel(), grid.Row());
    EXPECT_EQ(events, QStringList{"start 2"});

    // Three rows are left and the selection covers them from the bottom up. RowSelStart and
    // RowSelEnd put the ends in order, and removing everything leaves the placeholder row.
    select(3, 1, 1, 1);   // dragged upwards
    EXPECT_EQ(grid.RowSelStart(), 1);
    EXPECT_EQ(grid.RowSelEnd(), 3);
    grid.RemoveSelectedRow();
    EXPECT_EQ(grid.DataRows(), 0);
    EXPECT_EQ(grid.Rows(), 2);
    grid.RemoveSelectedRow();   // nothing to remove
    EXPECT_EQ(grid.Rows(), 2);
}

TEST_F(DataGridTest, EmptyRowRemovalLooksAtValueCellsOnly)
{
    load(kFiveRows);
    // The selection runs from row 5 up to row 1. Rows 2 and 4 go in spite of their dates, while
    // row 3 stays because markers count as content.
    select(5, 2, 1, 3);
    grid.RemoveSelectedEmptyRow();
    EXPECT_EQ(dates(), (QStringList{"2024/01/01 10:00", "2024/01/01 10:40", "2024/01/01 11:10"}));
    // The number announced is that of the rows looked at, not of the two removed.
    EXPECT_EQ(events, QStringList{"start 5"});
    // The current row was 5 and two rows above it are gone, so the same data is now in row 3.
    EXPECT_EQ(grid.Row(), 3);   // the selection keeps its rows and columns
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.ColSel(), 3);

    load({"2024/01/01 10:10,,,,"});
    grid.RemoveSelectedEmptyRow();
    EXPECT_EQ(grid.DataRows(), 0);
    EXPECT_EQ(grid.Rows(), 2);
}

TEST_F(DataGridTest, CopyCutAndPasteThroughTheClipboard)
{
    load(kFiveRows);
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The copied text has tabs between cells and CR LF between rows, with nothing after the last
    // row, and the date column is not part of it.
    select(1, 1, 2, 3);
    grid.CopySelectedCell();
    EXPECT_EQ(clipboard->text(), "1\t2\t3\r\n\t\t");
    // Selected from the lower right to the upper left; the text still runs from top to bottom and
    // from left to right.
    select(5, 4, 4, 2);
    grid.CutSelectedCell();
    EXPECT_EQ(clipboard->text(), "\t\t\r\n6\t7\t8");
    EXPECT_EQ(grid.CsvLine(5), "2024/01/01 11:10,5,,,");

    // Three lines from the second-to-last row: two rows written; an empty
    // line leaves its row; surplus cells of a line are dropped; each cell
    // is the sensor's FormatValue; LF alone ends a line too.
    load(kFiveRows);
    clipboard->setText("1\t2\r\n9\t8\t7\t6\t5\n3");
    select(4, 2, 4, 2);
    grid.PasteFromClipBoard(*sensor);
    // Two decimals come from the sensor's FigureNum of 2. Cells to the left of the starting column
    // keep their content, such as the 5 in row 5.
    EXPECT_EQ(grid.CsvLine(4), "2024/01/01 11:00,,1.00,2.00,");
    EXPECT_EQ(grid.CsvLine(5), "2024/01/01 11:10,5,9.00,8.00,7.00");
    // "a" is no number and becomes "#ERR", the empty line leaves row 2 alone, "1,5" loses its
    // comma and becomes 15.00, and "OVERF" is stored as "OVER_F".
    clipboard->setText("a\r\n\r\n1,5\tOVERF");
    select(1, 1, 1, 1);
    grid.PasteFromClipBoard(*sensor);
    EXPECT_EQ(grid.CsvLine(1), "2024/01/01 10:00,#ERR,2,3,4");
    EXPECT_EQ(grid.CsvLine(2), "2024/01/01 10:10,,,,");
    EXPECT_EQ(grid.CsvLine(3), "2024/01/01 10:40,15.00,OVER_F,#ERR ,over_f");

    grid.setDataRows(0);
    // The clipboard still holds three lines, but without data rows there is nothing to paste into,
    // and the placeholder stays empty.
    grid.PasteFromClipBoard(*sensor);
    EXPECT_EQ(grid.CsvLine(1), ",,,,");
}

TEST_F(DataGridTest, MarkerCellsBlankedOnlyWhenExact)
{
    load(kFiveRows);
    select(1, 1, 3, 4);
    // Blanks "#ERR" and "OVER_F", but neither the marker with a trailing space nor the one in
    // lower case.
    grid.EditErrCellToNull();
    EXPECT_EQ(grid.CsvLine(3), "2024/01/01 10:40,,,#ERR ,over_f");
    EXPECT_EQ(grid.CsvLine(1), "2024/01/01 10:00,1,2,3,4");
}

TEST_F(DataGridTest, SpanSearchFindsTheFirstLongerGapFromTheCurrentRow)
{
    load({"2024/01/01 10:00,1", "2024/01/01 10:10,2", "2024/01/01 10:40,3"});
    // The gaps are 10 and 30 minutes, and only a gap longer than the limit counts. Limit 10 passes
    // over the first and stops at row 2, the row before the gap; limit 9 stops at row 1; limit 30
    // finds nothing and ends on the last row.
    const struct { qint32 limit; bool found; qint32 row; } cases[] = {{10, true, 2}, {30, false, 3}, {9, true, 1}};
    for (const auto &c : cases) {
        // A search moves the current row, so each case has to start from the top again.
        grid.setRow(1);
        EXPECT_EQ(grid.FindSpanLimit(c.limit), c.found) << c.limit;
        EXPECT_EQ(grid.Row(), c.row) << c.limit;
    }
    grid.setRow(2);
    EXPECT_TRUE(grid.FindSpanLimit(10));   // the found row finds itself again
    EXPECT_EQ(grid.Row(), 2);

    load({"2024/01/01 10:00,1"});
    // A single row has no gap, so even a limit of 0 finds nothing.
    EXPECT_FALSE(grid.FindSpanLimit(0));
    load({"2024/01/01 10:00,1", "no date,2"});
    // A date that cannot be read ends the search with an exception and is not reported as "not
    // found".
    EXPECT_THROW(grid.FindSpanLimit(0), KvError);
}

TEST_F(DataGridTest, ViewOfOneDataTypeAndStatusText)
{
    load(kFiveRows);
    select(3, 2, 3, 2);
    EXPECT_EQ(grid.GetStatus(), " 3, 2 / 全(5行, 4CH) / 2024/01/01 10:00 ～ 2024/01/01 11:10");
    // Shows only data type 2, which is columns 3 and 4; the others get width 0. The current cell
    // stays with its point and moves from column 2 to column 4.
    grid.SetViewData(*sensor, 2);
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.ColWidth(3), 900);
    // The view's column 0 is the grid's column 1, because the dates are the view's row header.
    EXPECT_TRUE(view.isColumnHidden(0));
    EXPECT_EQ(grid.Col(), 4);   // point 2 of data type 2
    // The status counts the shown columns only, so grid column 4 is given as 2 of 2.
    EXPECT_EQ(grid.GetStatus(), " 3, 2 / 全(5行, 2CH) / 2024/01/01 10:00 ～ 2024/01/01 11:10");
    grid.SetViewData(*sensor, 0);
    // Shown again, the column gets 1100 and not the 900 set by a load.
    EXPECT_EQ(grid.ColWidth(1), 1100);
    EXPECT_FALSE(view.isColumnHidden(0));
    EXPECT_EQ(grid.Col(), 2);
}

TEST_F(DataGridTest, ScrollToFirstAndLastRow)
{
    QStringList rows;
    for (int i = 0; i < 200; ++i)
        rows.append(gDateTimeToText(gMakeDateTime(2024, 1, 1)->addSecs(600LL * i)) + ",1,2,3,4");
    load(rows);
    grid.SetViewData(*sensor, 2);
    grid.ScrollLastRow();
    EXPECT_EQ(grid.Row(), 200);
    EXPECT_EQ(grid.Col(), 3);   // the first shown column
    // TopRow depends on how many rows fit into the view, so only a lower bound is checked.
    EXPECT_GT(grid.TopRow(), 150);
    grid.ScrollFirstRow();
    EXPECT_EQ(grid.Row(), 1);
    // Goes back to column 1 even though this view hides it, unlike ScrollLastRow above.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
    grid.setTopRow(50);
    EXPECT_EQ(grid.TopRow(), 50);
    // The row at the view's upper edge is 49, counted from 0, which is grid row 50.
    EXPECT_EQ(view.rowAt(0), 49);
    EXPECT_EQ(view.model()->headerData(49, Qt::Vertical).toString(), grid.DateTimeText(50));
}

} // namespace

// A left-button drag on a header area from one point to another.
void drag(QWidget *area, QPoint from, QPoint to)
{
    // The events are sent straight to the given widget and handled before sendEvent returns, so
    // the caller can check the result at once. The press needs the button both as its cause and as
    // held down.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), area->mapToGlobal(QPointF(from)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &press);
    // No button causes a move, but the left one has to be reported as held, or it would not count
    // as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), area->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), area->mapToGlobal(QPointF(to)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(area, &release);
}

TEST_F(DataGridTest, CellsShowTheirWholeTextAndEveryColumnWidensByItsHeaderEdge)
{
    // A large font, so that the set widths alone would cut texts off; the
    // texts were measured before in the smaller font.
    const QStringList rowTexts{"2026/12/16 13:00,-123456.78,2,3,4", "2026/12/16 14:00,1,2,3,4"};
    load(rowTexts);
    QFont big = view.font();
    big.setPointSize(20);
    view.setFont(big);
    view.verticalHeader()->setFont(big);
    load(rowTexts);
    QFont boldRows = view.verticalHeader()->font();   // the current row's header is bold
    boldRows.setBold(true);
    const QFontMetrics rowFm(boldRows);
    EXPECT_GT(view.verticalHeader()->width(), rowFm.horizontalAdvance(QStringLiteral("2026/12/16 13:00")));
    EXPECT_GT(view.columnWidth(0), QFontMetrics(big).horizontalAdvance(grid.TextMatrix(1, 1)));
    // Setting the view assigns the widths anew, and the column must still not become narrower than
    // its text.
    grid.SetViewData(*sensor, 0);
    EXPECT_GT(view.columnWidth(0), QFontMetrics(big).horizontalAdvance(grid.TextMatrix(1, 1)));
    EXPECT_EQ(grid.ColWidth(1), 1100);   // the set width stays what was set

    // The date column is the row header: a drag on its right edge widens it.
    QWidget *rows = view.verticalHeader()->viewport();
    const int before = view.verticalHeader()->width();
    // Starts on the last pixel of the header and ends 40 pixels further right, from width - 1 to
    // width + 39.
    drag(rows, {rows->width() - 1, 5}, {rows->width() + 39, 5});
    EXPECT_EQ(view.verticalHeader()->width(), before + 40);
    // The dragged width becomes the set width of the date column, converted from pixels to twips
    // at the view's resolution.
    EXPECT_EQ(grid.ColWidth(0), gPixelsToTwips(before + 40, view.logicalDpiX()));
    // Away from the edge a press is the header's own (a row selection).
    drag(rows, {5, 5}, {60, 5});
    EXPECT_EQ(view.verticalHeader()->width(), before + 40);

    // A value column widens by its header's edge.
    QWidget *cols = view.horizontalHeader()->viewport();
    const int width = view.columnWidth(1);
    // The last pixel of the view's column 1, which is grid column 2: its left edge plus its width,
    // less 1.
    const int edge = view.horizontalHeader()->sectionViewportPosition(1) + width - 1;
    drag(cols, {edge, 5}, {edge + 30, 5});
    EXPECT_EQ(view.columnWidth(1), width + 30);
}

TEST_F(DataGridTest, TypedCharactersNeverMoveTheCurrentCell)
{
    QStringList rows;
    for (int i = 0; i < 30; ++i)
        rows.append(gDateTimeToText(gMakeDateTime(2024, 1, 1)->addSecs(3600LL * i)) + QStringLiteral(",%1,2,3,4").arg(i));
    load(rows);
    select(5, 2, 5, 2);
    view.setFocus();
    // Qt's item views normally search for typed characters and move the current cell to a match.
    // The digits typed here also occur in the cells, so such a search could find one.
    gKeyClicks(&view, QStringLiteral("2a0 1."));
    EXPECT_EQ(grid.Row(), 5);
    EXPECT_EQ(grid.Col(), 2);
    gKeyClick(&view, Qt::Key_Down);   // the keys that move still do
    EXPECT_EQ(grid.Row(), 6);
}
