// Data files made of random pieces (date-times whole, cut and in other
// forms, cells, blanks, quotes, CP932 characters whole and cut, CR and LF in
// any mix): a load and a save give a file that loads as the same rows and
// saves again as the same bytes, and a read of its end alone gives the rows
// a whole read gives.

#include "model/clsCsvLines.h"

#include "TestDataDir.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace {

const char *const kPieces[] = {
    "2026/12/01 10:00", "2026/12/01 10:00", "2026/12/01 09:59", "2026/12/02 00:00", "2026/1/2 3:04",
    "2026-12-01 10:00:00", "2026/12/01", "10:00", "2026/13/01 10:00", "2026/12/01 10:0",
    ",", ",", ",", "1.5", "-2", "", " ", "\"", "x", "\x82\xa0", "\x82", "\r\n", "\r\n", "\n", "\r"};

QByteArray randomFile(std::mt19937 &random)
{
    QByteArray out;
    const int pieces = int(random() % 80);
    for (int i = 0; i < pieces; ++i)
        out += kPieces[random() % std::size(kPieces)];
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

std::string rowsOf(const clsCsvLines &s)
{
    return s.Rows().join(QLatin1Char('\n')).toStdString();
}

TEST(CsvLinesRandom, ALoadAndASaveSettleAtOnceAndTheEndAloneReadsAsTheWhole)
{
    clsCsvLines::setSaveRetryWaitMs(0);
    TestDataDir dir;
    const QString path = dir.file(QStringLiteral("j_data.csv"));
    std::mt19937 random(20261218);
    for (int round = 0; round < 400; ++round) {
        const QByteArray bytes = randomFile(random);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        const std::string what = bytes.toHex(' ').toStdString();
        clsCsvLines first;
        first.setFileName(path);
        ASSERT_TRUE(first.LoadFromFile()) << what;
        const std::string rows = rowsOf(first);
        ASSERT_TRUE(first.SaveToFile(0)) << what;
        const QByteArray saved = fileBytes(path);

        clsCsvLines second;
        second.setFileName(path);
        ASSERT_TRUE(second.LoadFromFile()) << what;
        ASSERT_EQ(rowsOf(second), rows) << what;
        ASSERT_TRUE(second.SaveToFile(0)) << what;
        ASSERT_EQ(fileBytes(path).toHex(' ').toStdString(), saved.toHex(' ').toStdString()) << what;

        clsCsvLines tail;
        tail.setFileName(path);
        ASSERT_TRUE(tail.LoadTailFromFile()) << what;
        ASSERT_EQ(tail.Count(), second.Count()) << what;
        ASSERT_EQ(rowsOf(tail), rows) << what;
    }
}

} // namespace
