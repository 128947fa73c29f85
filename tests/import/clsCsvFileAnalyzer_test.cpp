/*
 * Checks the CSV analyzer in growing steps: size texts and file names, folder listing, reading,
 * the check of one line, then the scan over all lines. The scan tests mostly go through Scan,
 * which splits a text, runs one analyzer over it in its constructor and keeps rows and result for
 * comparison. Rows and log are compared separately, because a scan that fails may already have
 * handed out rows.
 */
#include "import/clsCsvFileAnalyzer.h"

#include "TestDataDir.h"
#include "core/KvError.h"
#include "QStringPrint.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Kind = clsCsvFileAnalyzer::Kind;

// Runs a scan over the text and collects what the row writer received.
struct Scan
{
    explicit Scan(Kind kind, const QString &text) : analyzer(kind)
    {
        // r numbers the rows handed out, from 1, not the lines of the text: after a header line
        // the first good row still arrives as 1.
        result = analyzer.AnalyzeLines(clsCsvFileAnalyzer::SplitLines(text), [this](const clsCsvLine &row, qint32 r) {
            rows.append(QString::number(r) + ":" + row.Line());
        });
    }
    clsCsvFileAnalyzer analyzer;
    QStringList rows;
    bool result = false;
};

TEST(CsvFileList, SizeTextsAndTheirNumbers)
{
    // Zero aside, the expected size is bytes / 1024 + 1 in whole numbers: 1023 gives 0 + 1, while
    // exactly 1024 already gives 1 + 1 = 2.
    const struct { qint64 bytes; const char *text; qint32 kb; } cases[] = {
        {0, "0 KB", 0}, {1, "1 KB", 1}, {1023, "1 KB", 1}, {1024, "2 KB", 2},
        {1024 * 999, "1,000 KB", 1000}, {1024LL * 1234566, "1,234,567 KB", 1234567}};
    for (const auto &c : cases) {
        EXPECT_EQ(clsCsvFileAnalyzer::SizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
        // The way back must skip the thousands separators, so "1,000 KB" gives 1000; it yields the
        // KB shown, not the bytes.
        EXPECT_EQ(clsCsvFileAnalyzer::SizeFromText(QString::fromUtf8(c.text)), c.kb) << c.text;
    }
}

TEST(CsvFileList, PatternIgnoresCaseAndTakesThePrefix)
{
    const struct { const char *name, *prefix; bool match; } cases[] = {
        {"data.csv", "", true},     {"DATA.CSV", "", true},  {".csv", "", true},
        {"data.txt", "", false},    {"data.csv.bak", "", false}, {"csv", "", false},
        {"b0101.csv", "B", true},   {"B0101.CSV", "b", true}, {"A0101.CSV", "B", false},
        {"xb0101.csv", "B", false}, {"B.csv", "B", true}};
    for (const auto &c : cases)
        EXPECT_EQ(clsCsvFileAnalyzer::MatchesPattern(QString::fromUtf8(c.name), QString::fromUtf8(c.prefix)), c.match)
            << c.name << " / " << c.prefix;
}

TEST(CsvFileList, ListsMatchingFilesSortedByName)
{
    TestDataDir dir;
    for (const char *name : {"b.CSV", "a.csv", "c.txt", "A2.csv"})
        dir.write(QString::fromUtf8(name), QByteArray(1500, 'x'));
    dir.write("sub.csv/inner.csv", "x");   // a folder is no file
    QStringList names;
    for (const auto &f : clsCsvFileAnalyzer::ListCsvFiles(dir.path(), ""))
        names.append(f.name + "=" + QString::number(f.size));
    // The order goes by character code, upper case first. Ignoring case, a.csv would come before
    // A2.csv, since the dot sorts before the digit.
    EXPECT_EQ(names, (QStringList{"A2.csv=1500", "a.csv=1500", "b.CSV=1500"}));
    EXPECT_EQ(clsCsvFileAnalyzer::ListCsvFiles(dir.path(), "a").size(), 2);
    // A missing folder gives an empty list, whereas reading a missing file throws.
    EXPECT_TRUE(clsCsvFileAnalyzer::ListCsvFiles(dir.path() + "missing/", "").isEmpty());
}

TEST(CsvFileList, ReadsCp932AndFailsOnAnUnreadableFile)
{
    TestDataDir dir;
    dir.writeCp932("j.csv", "日時,値\r\n");
    EXPECT_EQ(clsCsvFileAnalyzer::ReadFileText(dir.file("j.csv")), "日時,値\r\n");
    EXPECT_THROW(clsCsvFileAnalyzer::ReadFileText(dir.file("none.csv")), KvError);
}

TEST(CsvLineCheck, ReasonsInOrderForBothKinds)
{
    const QString badDate = "１列目を日付・時刻として認識できません。";
    const QString noData = "データ列がありません。";
    const QString badValue = "数値として認識できないデータがあります。";
    // An empty text means the line is good. The date is checked before the data columns, so "abc",
    // which lacks both, reports only the date. Quotes are accepted around the date but not around
    // a value.
    const struct { const char *line; const QString nama, jitu; } cases[] = {
        {"2024/01/02 03:04,1,2", "", ""},
        {"\"2024/01/02 03:04\",1", "", ""},
        {"2024/01/02 03:04:59,1", "", ""},
        {"2024/01/02 03:04,,5", "", ""},
        {"2024/01/02 03:04,OVERF,OVER_F", "", ""},
        {"2024/01/02 03:04,32001,-99999", "", ""},         // out of range passes as OVER_F
        {"2024/01/02 03:04,1.5", "", ""},
        {"2024/01/02 03:04,100000", "", ""},
        {"2024/01/02 03:04,abc", badValue, badValue},
        {"2024/01/02 03:04,#ERR", badValue, badValue},
        {"2024/01/02 03:04,\"5\"", badValue, badValue},    // quotes leave values alone
        {"2024/01/02 03:04", noData, noData},
        {"2024/01/02 03:04,", "", ""},                     // one empty value
        {"日時,1", badDate, badDate},
        {"abc", badDate, badDate},
        {"x,abc", badDate, badDate},                        // the date is checked first
    };
    clsCsvFileAnalyzer nama(Kind::Nama), jitu(Kind::Jitu);
    for (const auto &c : cases) {
        const clsCsvLine row(QString::fromUtf8(c.line));
        EXPECT_EQ(nama.CheckLine(row), c.nama) << c.line;
        EXPECT_EQ(jitu.CheckLine(row), c.jitu) << c.line;
    }
}

TEST(CsvLineScan, HeaderLineIsReportedAndRowsAreNormalised)
{
    // The text mixes CRLF, LF and a lone CR, and each must end a line. The blank line yields no
    // row and does not count as bad. The short date is padded and its seconds dropped: "2024/1/1
    // 2:00:30" becomes "2024/01/01 02:00".
    Scan s(Kind::Nama, "日時,CH1,CH2\r\n"
                       "2024/01/01 00:00,1,2\r\n"
                       "\"2024/01/01 01:00\",3,4\r\n"
                       "\r\n"
                       "2024/1/1 2:00:30,5\n"
                       "2024/01/01 03:00,6,7,8\r"
                       "2024/01/01 04:00,9,10\r\n");
    EXPECT_TRUE(s.result);
    EXPECT_EQ(s.rows, (QStringList{"1:2024/01/01 00:00,1,2", "2:2024/01/01 01:00,3,4", "3:2024/01/01 02:00,5",
                                   "4:2024/01/01 03:00,6,7,8", "5:2024/01/01 04:00,9,10"}));
    // The log quotes the refused line under its reason. The point count of 3 comes from the widest
    // row (6,7,8), though the other rows have one or two values.
    EXPECT_EQ(s.analyzer.Log(), QString("－－解析結果－－\r\n\r\n"
                                        "１列目を日付・時刻として認識できません。\r\n"
                                        "日時,CH1,CH2\r\n"
                                        "\r\n"
                                        "認識できない行が1行ありました。\r\n"
                                        "認識できなかった行はインポートされません。\r\n\r\n"
                                        "\r\n"
                                        "－－データ情報－－\r\n\r\n"
                                        "観測期間：2024/01/01 00:00 ～ 2024/01/01 04:00\r\n"
                                        "データ数：5\r\n"
                                        "測定点数：3\r\n\r\n"));
}

TEST(CsvLineScan, CleanFileAndUnsortedPeriod)
{
    Scan s(Kind::Jitu, "2024/03/01 00:00,1.25\r\n2024/01/01 00:00,-3\r\n2024/02/01 00:00,1e2\r\n");
    EXPECT_TRUE(s.result);
    EXPECT_TRUE(s.analyzer.Log().startsWith("－－解析結果－－\r\n\r\n問題はありませんでした。\r\n\r\n\r\n－－データ情報－－"));
    // The period runs from the first row to the last in file order, not from earliest to latest,
    // so here its end lies before its start.
    EXPECT_TRUE(s.analyzer.Log().contains("観測期間：2024/03/01 00:00 ～ 2024/02/01 00:00\r\n"));
    EXPECT_EQ(s.analyzer.Widest(), 1);
}

TEST(CsvLineScan, NineBadLinesPassTheTenthStopsTheScan)
{
    QString nine, ten;
    for (int i = 0; i < 9; ++i)
        nine += "bad\r\n";
    ten = nine + "bad\r\n";
    const QString good = "2024/01/01 00:00,1\r\n";

    Scan pass(Kind::Nama, nine + good);
    EXPECT_TRUE(pass.result);
    EXPECT_TRUE(pass.analyzer.Log().contains("認識できない行が9行ありました。"));
    EXPECT_EQ(pass.rows.size(), 1);

    // The good line ahead of the bad ones is handed out before the scan fails, so a caller that
    // gets false may already hold rows.
    Scan fail(Kind::Nama, good + ten + good + good);
    EXPECT_FALSE(fail.result);
    EXPECT_EQ(fail.analyzer.Bad(), 10);
    EXPECT_EQ(fail.rows.size(), 1);   // the lines after the tenth bad one are never read
    EXPECT_TRUE(fail.analyzer.Log().endsWith(
        "bad\r\n\r\n全てのデータが認識できなかったか、もしくは認識できない行が10行以上あったので解析を中断しました。\r\n"
        "ファイルの形式が対応していない可能性が考えられます。\r\n\r\n"));
    EXPECT_FALSE(fail.analyzer.Log().contains("データ情報"));
}

TEST(CsvLineScan, NothingRecognisedFails)
{
    // A header alone is just one bad line, far below the limit of ten, yet the scan fails because
    // no row was recognised. Blank lines alone fail the same way.
    for (const char *text : {"", "\r\n\r\n\n\r", "日時,値\r\n"}) {
        Scan s(Kind::Jitu, QString::fromUtf8(text));
        EXPECT_FALSE(s.result) << text;
        EXPECT_TRUE(s.analyzer.Log().contains("全てのデータが認識できなかったか")) << text;
    }
}

TEST(CsvLineScan, StepRunsForEveryLineUpToTheStop)
{
    clsCsvFileAnalyzer a(Kind::Nama);
    int steps = 0;
    QStringList lines{"2024/01/01 00:00,1", "", "2024/01/01 00:10,2"};
    // An empty row writer is allowed. The blank line counts as a step too, hence three steps for
    // two rows.
    a.AnalyzeLines(lines, {}, [&] { ++steps; });
    EXPECT_EQ(steps, 3);
    steps = 0;
    QStringList bad(12, "x");
    a.AnalyzeLines(bad, {}, [&] { ++steps; });
    EXPECT_EQ(steps, 9);   // the tenth bad line stops before its step
}

} // namespace
