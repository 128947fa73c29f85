// Parsing of data rows and their values, as every import and load does it:
// 65000 rows of a date-time and 30 values through clsCsvLine and the value
// parsers, against splitting the same text with no parsing.

#include "model/clsCsvLine.h"
#include "model/clsDataJitu.h"
#include "model/clsDataNama.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 65000;
constexpr int kCols = 30;

const QStringList &myRows(bool raw)
{
    static QStringList actual, counts;
    QStringList &rows = raw ? counts : actual;
    if (!rows.isEmpty())
        return rows;
    rows.reserve(kRows);
    QDateTime t(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (int r = 0; r < kRows; ++r, t = t.addSecs(600)) {
        QString line = t.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        for (int c = 1; c <= kCols; ++c) {
            line += QLatin1Char(',');
            const int k = (r * 31 + c * 7) % 1000;
            if (k == 0)
                line += QStringLiteral("OVER_F");
            else if (k == 1)
                line += QString();
            else if (raw)
                line += QString::number(k * 29 - 14500);
            else
                line += QString::number((k - 500) * 0.137, 'f', 3);
        }
        rows.append(line);
    }
    return rows;
}

// Baseline: the cells of every row as views, nothing parsed.
void BM_SplitOnly(benchmark::State &state)
{
    const QStringList &rows = myRows(false);
    for (auto _ : state) {
        qsizetype cells = 0;
        for (const QString &row : rows)
            for (QStringView cell : QStringView(row).tokenize(u','))
                cells += cell.size() > 0;
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Baseline with a copy per cell: QString::split.
void BM_SplitToStrings(benchmark::State &state)
{
    const QStringList &rows = myRows(false);
    for (auto _ : state) {
        qsizetype cells = 0;
        for (const QString &row : rows)
            cells += row.split(QLatin1Char(',')).size();
        benchmark::DoNotOptimize(cells);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A row set from its text, the date-time part checked and normalised, every
// actual value parsed.
void BM_CsvLineAndJitu(benchmark::State &state)
{
    const QStringList &rows = myRows(false);
    clsCsvLine line;
    clsDataJitu jitu;
    for (auto _ : state) {
        double sum = 0;
        for (const QString &row : rows) {
            line.setLine(row);
            line.DateTimePartFormat();
            const qint32 n = line.ChCount();
            for (qint32 i = 1; i <= n; ++i)
                if (jitu.AnalyzeText(line.ItemView(i)))
                    sum += jitu.Value();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Raw counts parsed and a new actual row built cell by cell and joined,
// as a sensor type's AddByNama does.
void BM_CsvLineNamaToJituRow(benchmark::State &state)
{
    const QStringList &rows = myRows(true);
    clsCsvLine in;
    clsCsvLine out;
    clsDataNama nama;
    clsDataJitu jitu;
    for (auto _ : state) {
        qsizetype chars = 0;
        for (const QString &row : rows) {
            in.setLine(row);
            out.setLine(QString());
            out.setItem(0, in.DateTimeByText());
            const qint32 n = in.ChCount();
            for (qint32 i = 1; i <= n; ++i) {
                if (nama.AnalyzeText(in.ItemView(i)) && jitu.AnalyzeNum(nama.Value() * 0.01))
                    out.setItem(i, QString::number(jitu.Value(), 'g', 15));
                else
                    out.setItem(i, nama.IsNumeric() ? jitu.Text() : nama.Text());
            }
            chars += out.Line().size();
        }
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_SplitOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitToStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvLineAndJitu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvLineNamaToJituRow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
