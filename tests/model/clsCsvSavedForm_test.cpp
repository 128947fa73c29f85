// The saved form on its own: its date-time parts, the scan of a whole file
// and the rows of a stretch of lines; then what the store makes of a file
// that is not quite in the form.

#include "model/clsCsvSavedForm.h"

#include "CsvLinesTest.h"
#include "core/modCp932.h"
#include "model/clsCsvLines.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

namespace {

using CsvSavedFormTest = CsvLinesFileTest;

// The scan's verdict on bytes fed in blocks of `block` bytes.
bool scanned(const QByteArray &bytes, qsizetype block = 4096, clsCsvSavedForm *out = nullptr)
{
    clsCsvSavedForm local;
    clsCsvSavedForm &scan = out ? *out : local;
    for (qsizetype from = 0; from < bytes.size() || from == 0; from += block) {
        scan.Feed(bytes.constData(), from, std::min(bytes.size(), from + block));
        if (bytes.isEmpty())
            break;
    }
    return scan.Finish(bytes.size());
}

} // namespace

TEST(CsvSavedForm, ADateTimePartInTheFormHoldsARealDateAndTime)
{
    const struct
    {
        const char16_t *text;
        bool inForm;
    } cases[] = {
        {u"2024/02/29 00:00", true},   {u"2023/02/29 00:00", false}, {u"1900/02/29 12:00", false},
        {u"2000/02/29 12:00", true},   {u"2024/04/31 00:00", false}, {u"2024/12/31 23:59", true},
        {u"0001/01/01 00:00", true},   {u"0000/01/01 00:00", false}, {u"2024/13/01 00:00", false},
        {u"2024/00/10 00:00", false},  {u"2024/01/00 00:00", false}, {u"2024/01/01 24:00", false},
        {u"2024/01/01 12:60", false},  {u"2024-01-01 00:00", false}, {u"2024/1/01 00:00 ", false},
        {u"2024/01/0a 00:00", false},  {u"2024/01/01T00:00", false}, {u"2024/01/01 00:0", false},
        {u"2024/01/01 00:00:00", false}, {u"２０２４/01/01 00:00", false},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(clsCsvSavedForm::IsDateTime(text), c.inForm);
        const QByteArray bytes = text.toUtf8();
        if (bytes.size() != 16)
            continue;
        EXPECT_EQ(clsCsvSavedForm::IsDateTimeAt(bytes.constData()), c.inForm);
        EXPECT_EQ(clsCsvSavedForm::IsDateTimeAfter(nullptr, bytes.constData()), c.inForm);
        // After a row of its day, which passed, only the time is looked at.
        const QByteArray sameDay = bytes.left(10) + " 00:00";
        if (clsCsvSavedForm::IsDateTimeAt(sameDay.constData())) {
            EXPECT_EQ(clsCsvSavedForm::IsDateTimeAfter(sameDay.constData(), bytes.constData()), c.inForm);
        }
    }
    EXPECT_FALSE(clsCsvSavedForm::IsDateTimeAfter("2024/02/29 00:00", "2024/02/29 24:00"));
    EXPECT_LT(clsCsvSavedForm::Compare16("2024/02/29 23:59", "2024/03/01 00:00"), 0);
    EXPECT_EQ(clsCsvSavedForm::Compare16("2024/02/29 23:59", "2024/02/29 23:59"), 0);
    EXPECT_GT(clsCsvSavedForm::Compare16("2024/03/01 00:01", "2024/03/01 00:00"), 0);
}

// Rows across a leap day, a month end and a year end, read in blocks of
// every size: the scan has where each starts and its calendar minute, and
// Rows makes the same rows of the same bytes.
TEST(CsvSavedForm, TheScanHasEveryRowsStartAndMinuteAndRowsAgrees)
{
    const QStringList rows = {"2023/12/31 23:59,1", "2024/01/01 00:00", "2024/02/28 23:59,,x",
                              "2024/02/29 00:00,2", "2024/02/29 13:07,3", "2024/03/01 00:00,-1.5,OVER_F"};
    const QByteArray bytes = savedForm(rows);
    for (qsizetype block : {1, 7, 16, 64, 100, 4096}) {
        SCOPED_TRACE(block);
        clsCsvSavedForm scan;
        ASSERT_TRUE(scanned(bytes, block, &scan));
        ASSERT_EQ(scan.Starts().size(), size_t(rows.size() + 1));
        ASSERT_EQ(scan.Minutes().size(), size_t(rows.size()));
        EXPECT_EQ(scan.Starts().back(), bytes.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(clsCsvSavedForm::Row(bytes, scan.Starts(), i), rows[i]);
            const QString &r = rows[i];
            const QDate d(r.mid(0, 4).toInt(), r.mid(5, 2).toInt(), r.mid(8, 2).toInt());
            EXPECT_EQ(scan.Minutes()[size_t(i)], d.toJulianDay() * 1440 + r.mid(11, 2).toInt() * 60 + r.mid(14, 2).toInt());
        }
    }
    QStringList made;
    std::vector<qsizetype> starts;
    ASSERT_TRUE(clsCsvSavedForm::Rows(bytes.constData(), bytes.size(), made, starts));
    EXPECT_EQ(made, rows);
    clsCsvSavedForm scan;
    ASSERT_TRUE(scanned(bytes, 4096, &scan));
    EXPECT_EQ(starts, std::vector<qsizetype>(scan.Starts().begin(), scan.Starts().end() - 1));

    // CP932 text: the scan leaves it to the general load; Rows makes it.
    const QStringList japanese = {"2024/01/01 00:00,温度", "2024/01/01 00:10,水位"};
    EXPECT_FALSE(scanned(savedForm(japanese)));
    const QByteArray cp932 = savedForm(japanese);
    ASSERT_TRUE(clsCsvSavedForm::Rows(cp932.constData(), cp932.size(), made, starts));
    EXPECT_EQ(made, japanese);
    EXPECT_TRUE(starts.empty());

    // Rows of one minute are in the form for neither: a file of them is
    // loaded line by line, never read from its end. An empty file is not
    // in the form.
    const QByteArray twice = savedForm({"2024/01/01 00:00,1", "2024/01/01 00:00,2"});
    EXPECT_FALSE(scanned(twice));
    EXPECT_FALSE(clsCsvSavedForm::Rows(twice.constData(), twice.size(), made, starts));
    EXPECT_FALSE(clsCsvSavedForm::RowsInForm({"2024/01/01 00:00,1", "2024/01/01 00:00,2"}, 0));
    EXPECT_TRUE(clsCsvSavedForm::RowsInForm({"2024/01/01 00:00,1", "2024/01/01 00:01,2"}, 0));
    EXPECT_FALSE(scanned(QByteArray()));
}

// What breaks the form, at the start of a file and after rows of it: the
// scan refuses it (Rows too, but for a CP932 cell), and the store loads
// the file line by line.
TEST_F(CsvSavedFormTest, AFileNotQuiteInTheSavedFormLoadsLineByLineAsBefore)
{
    const QString a = "2024/01/01 00:00,1", b = "2024/01/01 00:10,2";
    const struct
    {
        const char *what;
        QByteArray bytes;
        QStringList rows;
        bool rowsTakeIt = false;   // Rows, unlike the scan, takes any CP932 text
    } cases[] = {
        {"a CP932 cell", gToCp932(a + ",温度\r\n" + b + "\r\n"), {a + ",温度", b}, true},
        {"a lone CR", (a + "\r" + b + "\r\n").toLatin1(), {a, b}},
        {"LF alone", (a + "\n" + b + "\n").toLatin1(), {a, b}},
        {"CR CR LF", (a + "\r\r\n" + b + "\r\n").toLatin1(), {a, b}},
        {"an empty line", (a + "\r\n\r\n" + b + "\r\n").toLatin1(), {a, b}},
        {"no last line end", (a + "\r\n" + b).toLatin1(), {a, b}},
        {"rows out of order", (b + "\r\n" + a + "\r\n").toLatin1(), {a, b}},
        {"another date form", ("2024/1/1 0:00,1\r\n" + b + "\r\n").toLatin1(), {a, b}},
        {"seconds", ("2024/01/01 00:00:00,1\r\n" + b + "\r\n").toLatin1(), {a, b}},
        {"no such day", ("2024/02/30 00:00,1\r\n" + b + "\r\n").toLatin1(), {b}},
        {"a heading", gToCp932("日時,値\r\n" + a + "\r\n"), {a}},
    };
    // each also after earlier rows in the saved form, so that what breaks
    // the form lies at other places of the blocks the load scans
    const auto earlier = [](int count, int cells) {
        QStringList rows;
        for (int r = 0; r < count; ++r)
            rows << QString("2023/12/31 23:%1").arg(r, 2, 10, QChar('0')) + QString(",-12.25").repeated(cells);
        return rows;
    };
    for (const QStringList &before : {QStringList(), earlier(3, 9), earlier(5, 2), earlier(1, 40)})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(before.size()));
            const QByteArray file = before.isEmpty() ? c.bytes : savedForm(before) + c.bytes;
            EXPECT_FALSE(scanned(file));
            QStringList rows;
            std::vector<qsizetype> starts;
            EXPECT_EQ(clsCsvSavedForm::Rows(file.constData(), file.size(), rows, starts), c.rowsTakeIt);
            writeFile(file);
            ASSERT_TRUE(store.LoadFromFile());
            EXPECT_FALSE(heldAsBytes());
            EXPECT_EQ(store.Rows(), before + c.rows);
        }
}
