// Loading every key of a sensor's settings file through clsIniFile, against
// reading the same file's bytes once and against one parse. Each iteration starts from an empty
// cache, so the parse of the file is part of what is measured.

#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modNumberText.h"
#include "core/modTextLines.h"
#include "TestDataDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 10;
constexpr int kKeysPerSection = 30;   // 300 keys

struct SensorIni
{
    TestDataDir dir;
    QString path;
    QStringList sections;
    QList<QStringList> keys;

    SensorIni()
    {
        QString text;
        for (int s = 0; s < kSections; ++s) {
            const QString section = s == 0 ? QStringLiteral("センサ情報") : QStringLiteral("Point%1").arg(s);
            sections << section;
            QStringList k;
            text += u'[' + section + QStringLiteral("]\r\n");
            for (int i = 0; i < kKeysPerSection; ++i) {
                const QString key = QStringLiteral("Key%1_%2").arg(s).arg(i);
                k << key;
                const QString value = i % 3 == 0 ? QStringLiteral("測点%1 メモ～%2").arg(i).arg(s)
                                                 : gDoubleToText(i * 1.25 + s);
                text += key + u'=' + value + QStringLiteral("\r\n");
            }
            text += QStringLiteral("\r\n");
            keys << k;
        }
        dir.writeCp932(QStringLiteral("sensor.ini"), text);
        path = dir.file(QStringLiteral("sensor.ini"));
        // let the file's time stamp age past the file system's resolution,
        // as for any settings file that was not written a moment ago
        QThread::msleep(300);
    }
};

// Reads every key of the file, section by section.
qsizetype readAllKeys(clsIniFile &ini, const SensorIni &f)
{
    qsizetype total = 0;
    for (int s = 0; s < kSections; ++s) {
        ini.setSection(f.sections.at(s));
        for (const QString &key : f.keys.at(s))
            total += ini.ReadStr(key, QString()).size();
    }
    return total;
}

SensorIni &fixture()
{
    static SensorIni f;
    return f;
}

void BM_ReadAllKeysThroughIniFile(benchmark::State &state)
{
    SensorIni &f = fixture();
    for (auto _ : state) {
        clsIniFile::ClearCache();
        clsIniFile ini(f.path);
        benchmark::DoNotOptimize(readAllKeys(ini, f));
    }
    state.counters["keys"] = kSections * kKeysPerSection;
}
BENCHMARK(BM_ReadAllKeysThroughIniFile)->Unit(benchmark::kMicrosecond);

// The same load wrapped in a batch: the file is checked once, not per key.
void BM_ReadAllKeysInBatch(benchmark::State &state)
{
    SensorIni &f = fixture();
    for (auto _ : state) {
        clsIniFile::ClearCache();
        clsIniFile ini(f.path);
        clsIniBatch batch(ini);
        benchmark::DoNotOptimize(readAllKeys(ini, f));
    }
}
BENCHMARK(BM_ReadAllKeysInBatch)->Unit(benchmark::kMicrosecond);

void BM_ParseOnceThroughIniFile(benchmark::State &state)
{
    SensorIni &f = fixture();
    for (auto _ : state) {
        clsIniFile::ClearCache();
        clsIniFile ini(f.path);
        ini.setSection(f.sections.at(0));
        benchmark::DoNotOptimize(ini.ReadStr(f.keys.at(0).at(0), QString()));
    }
}
BENCHMARK(BM_ParseOnceThroughIniFile)->Unit(benchmark::kMicrosecond);

void BM_ReadFileBytesOnce(benchmark::State &state)
{
    SensorIni &f = fixture();
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_ReadFileBytesOnce)->Unit(benchmark::kMicrosecond);

void BM_ReadAllKeysCached(benchmark::State &state)
{
    SensorIni &f = fixture();
    clsIniFile::ClearCache();
    clsIniFile ini(f.path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(readAllKeys(ini, f));
    }
}
BENCHMARK(BM_ReadAllKeysCached)->Unit(benchmark::kMicrosecond);

// One parse, every key in one batch and the floor (the bytes read, decoded
// and split into lines) timed back to back in each iteration:
// parse/floor (at most 3) and batch/parse (at most 1.3).
void BM_ParseAndBatchAgainstFloor(benchmark::State &state)
{
    SensorIni &f = fixture();
    double floorNs = 0, parseNs = 0, batchNs = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        timer.start();
        {
            QFile file(f.path);
            file.open(QIODevice::ReadOnly);
            const QStringList lines = gSplitLines(gFromCp932(file.readAll()));
            benchmark::DoNotOptimize(lines.size());
        }
        floorNs += double(timer.nsecsElapsed());
        clsIniFile::ClearCache();
        timer.start();
        {
            clsIniFile ini(f.path);
            ini.setSection(f.sections.at(0));
            benchmark::DoNotOptimize(ini.ReadStr(f.keys.at(0).at(0), QString()));
        }
        parseNs += double(timer.nsecsElapsed());
        clsIniFile::ClearCache();
        timer.start();
        {
            clsIniFile ini(f.path);
            clsIniBatch batch(ini);
            benchmark::DoNotOptimize(readAllKeys(ini, f));
        }
        batchNs += double(timer.nsecsElapsed());
        clsIniFile::ClearCache();
    }
    const double n = double(state.iterations());
    state.counters["floor_us"] = floorNs / n / 1e3;
    state.counters["parse_us"] = parseNs / n / 1e3;
    state.counters["batch_us"] = batchNs / n / 1e3;
    state.counters["parse/floor"] = parseNs / floorNs;
    state.counters["batch/parse"] = batchNs / parseNs;
}
BENCHMARK(BM_ParseAndBatchAgainstFloor)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
