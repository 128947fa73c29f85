// The conversions on the import path: fixed-decimal formatting of computed
// values, the shortest double text, and the CP932 round trip of a data row
// of 30 columns.

#include "core/modCp932.h"
#include "core/modNumberText.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Values as an import computes them: most have 16 or 17 significant
// digits in their shortest form, some are short, a few are negative.
const std::vector<double> &values()
{
    static const std::vector<double> v = [] {
        std::vector<double> out;
        double x = 0.0137;
        for (int i = 0; i < 64; ++i) {
            x = x * 1.37 + 0.1;
            if (x > 500)
                x -= 499.9;
            out.push_back(i % 5 == 0 ? -x : x);
        }
        out.push_back(2.345);
        out.push_back(0.125);
        out.push_back(-0.004);
        out.push_back(12.5);
        return out;
    }();
    return v;
}

void BM_FormatFixed(benchmark::State &state)
{
    const auto &v = values();
    const int decimals = int(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gFormatFixed(v[i], decimals));
        if (++i == v.size())
            i = 0;
    }
}
BENCHMARK(BM_FormatFixed)->Arg(0)->Arg(2)->Arg(4);

void BM_FormatNumber(benchmark::State &state)
{
    const auto &v = values();
    const QString pattern = QStringLiteral("0.000");
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gFormatNumber(v[i], pattern));
        if (++i == v.size())
            i = 0;
    }
}
BENCHMARK(BM_FormatNumber);

void BM_DoubleToText(benchmark::State &state)
{
    const auto &v = values();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gDoubleToText(v[i]));
        if (++i == v.size())
            i = 0;
    }
}
BENCHMARK(BM_DoubleToText);

QString dataRow(bool japanese)
{
    QString row = QStringLiteral("2024/03/05 07:08");
    for (int c = 1; c < 30; ++c) {
        row += u',';
        if (japanese && c % 10 == 0)
            row += QStringLiteral("欠測");
        else
            row += gFormatFixed(values()[size_t(c)], 3);
    }
    return row;
}

void BM_Cp932RoundTripRow(benchmark::State &state)
{
    const QString row = dataRow(state.range(0) != 0);
    for (auto _ : state) {
        const QByteArray bytes = gToCp932(row);
        benchmark::DoNotOptimize(gFromCp932(bytes));
    }
}
BENCHMARK(BM_Cp932RoundTripRow)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
