// A graph's points read from a data file held as its bytes are the points
// read from the same file's row texts: every sensor type, each display
// option, odd cells (markers, blanks, other number forms, out of range,
// long digits, missing and extra cells) and the zero date.

#include "core/modMyApp.h"
#include "core/clsIniFile.h"
#include "graph/clsPlotPoints.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"

#include "SensorFamilies.h"
#include "TestDataDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <bit>
#include <random>

namespace {

const qint32 kTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 99};

// Cells that read differently or not at all as numbers.
const char *const kOddCells[] = {
    "", "OVER_F", "OVERF", "#ERR", "abc", "-0", "+1.5", "-0.000", "1.", ".5", "1e3", " 5", "5 ",
    "123456", "99999", "-99999.0", "99999.0001", "0.0000001", "1234567.890123456", "12345678901234567890",
    "00012.3400", "1.0000000000000000000000000000000000001", "2.345", "-2.345", "0.125", "1.005",
};

// The rows of the file: the zero date and days at the ends of months, rows of odd cells in every place,
// rows with fewer and more cells than the sensor has, a row without cells,
// and rows of random values of 0 to 5 decimals (halves of the last place
// of the number formats among them).
QByteArray dataFile(qint32 cols)
{
    QByteArray out;
    QDateTime t(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
    const auto add = [&](const QByteArray &cells) {
        out += t.toString(QStringLiteral("yyyy/MM/dd HH:mm")).toLatin1() + cells + "\r\n";
        t = t.addSecs(600);
    };
    // the zero date, then days at the ends of months and leap years
    for (const char *day : {"1899/12/30 00:00", "1900/02/28 12:00", "2000/02/29 23:59", "2023/12/31 23:59"}) {
        out += day;
        for (qint32 c = 1; c <= cols; ++c)
            out += ",1.5";
        out += "\r\n";
    }
    const qint32 odd = qint32(std::size(kOddCells));
    for (qint32 shift = 0; shift < odd; ++shift) {
        QByteArray cells;
        for (qint32 c = 1; c <= cols; ++c)
            cells += QByteArray(",") + kOddCells[(c + shift) % odd];
        add(cells);
    }
    add("");
    add(",");
    add(",7.25");
    QByteArray extra;
    for (qint32 c = 1; c <= cols + 3; ++c)
        extra += ",3." + QByteArray::number(c);
    add(extra);
    std::mt19937 gen(56);
    std::uniform_int_distribution<int> whole(-3000, 3000), frac(0, 99999), places(0, 5);
    for (int r = 0; r < 300; ++r) {
        QByteArray cells;
        for (qint32 c = 1; c <= cols; ++c) {
            const int p = places(gen);
            QByteArray v = QByteArray::number(whole(gen));
            if (p > 0)
                v += "." + QByteArray::number(frac(gen)).rightJustified(5, '0').left(p);
            cells += "," + v;
        }
        add(cells);
    }
    return out;
}

class PlotPointsFromBytes : public ::testing::TestWithParam<qint32>
{
protected:
    void SetUp() override { useDataDirWithEveryFamily(m_dir.path()); }
    void TearDown() override { leaveDataDirWithEveryFamily(); }

    TestDataDir m_dir;
};

// The points are compared from the last back when backwards (the held
// bytes' points are then read block by block from the end).
void expectSamePoints(const clsPlotPoints &bytes, const clsPlotPoints &texts, const std::string &what,
                      bool backwards = false)
{
    ASSERT_EQ(bytes.Count(), texts.Count()) << what;
    EXPECT_EQ(bytes.Ordered(), texts.Ordered()) << what;
    const qint32 channels = texts.Count() > 0 ? qint32(texts.Channels()) : 0;
    for (qint32 n = 0; n < texts.Count(); ++n) {
        const qint32 i = backwards ? texts.Count() - 1 - n : n;
        ASSERT_EQ(bytes.Time(i), texts.Time(i)) << what << " point " << i;
        ASSERT_EQ(bytes.RowNumber(i), texts.RowNumber(i)) << what << " point " << i;
        ASSERT_EQ(bytes.Minute(i), texts.Minute(i)) << what << " point " << i;
        ASSERT_EQ(bytes.Failure(i) != nullptr, texts.Failure(i) != nullptr) << what << " point " << i;
        for (qint32 c = 0; c < channels; ++c) {
            ASSERT_EQ(bytes.HasValue(i, c), texts.HasValue(i, c)) << what << " point " << i << " channel " << c;
            // the same double to the bit (the sign of a zero included)
            ASSERT_EQ(std::bit_cast<quint64>(bytes.Value(i, c)), std::bit_cast<quint64>(texts.Value(i, c)))
                << what << " point " << i << " channel " << c << ": " << bytes.Value(i, c) << " vs "
                << texts.Value(i, c);
        }
    }
}

} // namespace

TEST_P(PlotPointsFromBytes, EqualThePointsOfTheRowTextsWithEveryDisplayOption)
{
    clsSensor *s = gSensors.Add(GetParam(), QStringLiteral("DIR0001"), QString());
    ASSERT_NE(s, nullptr);
    qint32 part = 0;
    if (clsSensorParts *parts = s->Parts())
        for (clsSensorPart *p : *parts)
            p->setStartJitu(0.0625 * ++part - 1.3335);
    const qint32 cols = s->Cols();
    QFile f(s->FileNameData());
    QDir().mkpath(QFileInfo(f).absolutePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dataFile(cols));
    f.close();

    clsCsvLines held, texts;
    held.setFileName(s->FileNameData());
    texts.setFileName(s->FileNameData());
    ASSERT_TRUE(held.LoadFromFile());
    ASSERT_TRUE(texts.LoadFromFile());
    texts.Rows();
    QByteArray bytes;
    std::vector<qsizetype> starts;
    ASSERT_TRUE(held.LoadedFileBytes(bytes, starts));
    ASSERT_FALSE(texts.LoadedFileBytes(bytes, starts));

    // every cell of the row, the date-time part, no cell and two past the
    // last; the middle third of the cells (as a graph of one data type
    // reads them); no cell at all
    std::vector<qint32> every{-1, 0};
    for (qint32 c = 1; c <= cols + 2; ++c)
        every.push_back(c);
    std::vector<qint32> middle;
    for (qint32 c = cols / 3 + 1; c <= std::max(cols * 2 / 3, 1); ++c)
        middle.push_back(c);
    std::vector<qint32> none{-1};
    for (std::vector<qint32> *channels : {&every, &middle, &none}) {
        for (const qint32 figures : {0, 2, 3}) {
            s->setFigureNum(figures);
            for (const int option : {0, 1, 2, 3}) {
                s->setIsUseStartValue(option & 1);
                s->setIsUseRuiseki(option & 2);
                clsPlotPoints fromBytes, backwards, fromTexts;
                fromBytes.Update(held, *s, *channels);
                backwards.Update(held, *s, *channels);
                fromTexts.Update(texts, *s, *channels);
                const std::string what = "type " + std::to_string(GetParam()) + " channels " +
                                         std::to_string(channels->size()) + " figures " + std::to_string(figures) +
                                         " option " + std::to_string(option);
                expectSamePoints(fromBytes, fromTexts, what);
                expectSamePoints(backwards, fromTexts, what + " backwards", true);
                ASSERT_TRUE(held.LoadedFileBytes(bytes, starts)) << "the graph left the bytes held";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, PlotPointsFromBytes, ::testing::ValuesIn(kTypes));
