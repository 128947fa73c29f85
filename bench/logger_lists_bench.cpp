// Loading the collection programs' logger lists: an XML list ("TmList.xml")
// and a block's "TerminalList.ini" of 1000 and of 32767 loggers. Reports the
// time per logger at both sizes, which stays flat when a load is linear in
// the list's length, and that time against reading and decoding the list
// file's bytes once (the least a load must do).

#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modMain.h"
#include "import/clsTerminals.h"
#include "import/clsTerminals2.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

QString xmlList(int n)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<TmList>\n");
    for (int i = 0; i < n; ++i)
        xml += QStringLiteral("  <TmItem>\n    <SerialNum>%1</SerialNum>\n    <Block>%2</Block>\n  </TmItem>\n")
                   .arg(i / 2, 6, 10, QLatin1Char('0'))
                   .arg(i % 2 ? QStringLiteral("B") : QStringLiteral("A"));
    return xml + QStringLiteral("</TmList>\n");
}

QString terminalList(int n)
{
    // Written in falling order, the hardest for a list kept by number.
    QString ini = QStringLiteral("[TerminalList]\r\nListCount=%1\r\n").arg(n);
    for (int i = 1; i <= n; ++i)
        ini += QStringLiteral("[TmIndex%1]\r\nTmNum=%2\r\nIsAB=\r\n").arg(i).arg(n - i + 1);
    return ini;
}

double secondsOf(const std::function<void()> &f)
{
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_XmlLoggerList(benchmark::State &state)
{
    const int n = int(state.range(0));
    TestDataDir dir;
    dir.write(QStringLiteral("TmList.xml"), gToCp932(xmlList(n)));
    double load = 0;
    double floor = 0;
    for (auto _ : state) {
        load += secondsOf([&] {
            clsTerminals2 list;
            list.setDataDir(dir.path());
            if (!list.LoadTerminalList() || list.Count() != n)
                state.SkipWithError("list not loaded");
        });
        floor += secondsOf([&] { benchmark::DoNotOptimize(gFromCp932(gReadFileBytes(dir.file("TmList.xml")))); });
    }
    state.counters["us/logger"] = load * 1e6 / double(state.iterations()) / n;
    state.counters["load/floor"] = load / floor;
}

void BM_TerminalList(benchmark::State &state)
{
    const int n = int(state.range(0));
    TestDataDir dir;
    dir.write(QStringLiteral("TerminalList.ini"), gToCp932(terminalList(n)));
    double load = 0;
    double floor = 0;
    for (auto _ : state) {
        clsIniFile::ClearCache();
        load += secondsOf([&] {
            clsTerminals list;
            list.setDataDir(dir.path());
            if (!list.LoadTerminalList() || list.Count() != n)
                state.SkipWithError("list not loaded");
        });
        floor += secondsOf([&] { benchmark::DoNotOptimize(gFromCp932(gReadFileBytes(dir.file("TerminalList.ini")))); });
    }
    state.counters["us/logger"] = load * 1e6 / double(state.iterations()) / n;
    state.counters["load/floor"] = load / floor;
}

} // namespace

BENCHMARK(BM_XmlLoggerList)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerminalList)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
