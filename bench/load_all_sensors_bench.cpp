// Start-up loading of a full register: 999 borehole tilt meters of 20
// points, two logger links of 10 channels and 20 monitored values each,
// through gLoadAllSensors from "folder_list.ini", "sensor_list.ini" and the
// 999 "sensor.ini". Reports the time per sensor and the ratio to reading the
// bytes of those files once (what any loader must at least do), as the
// medians of a few rounds (KV_BENCH_ROUNDS, 5 unless set).

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modMyApp.h"
#include "import/clsLinkTms.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modLoadAllSensors.h"
#include "model/modNewId.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "BenchClock.h"
#include "TestDataDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kSensors = 999;
constexpr int kPoints = 20;

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Writes the register's files into the data folder with a register of its own.
void writeRegister()
{
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("斜面"));
    gFolders.SaveFolderList();
    qint32 next = 0;
    gSetNewIdClock([&next] { return next++; });
    clsSensors reg;
    for (int i = 0; i < kSensors; ++i) {
        auto *s = static_cast<clsSensor_Keisya *>(reg.Add(2, QStringLiteral("DIR0001"), QString()));
        s->setName(QStringLiteral("B-%1").arg(i));
        s->SetSensorCount(kPoints);
        for (clsSensorPart *p : *s->Parts()) {
            p->setDepth(p->Index() * 0.5);
            p->setCoefficient(0.005);
            p->setParam1(0.5);
        }
        for (int l = 0; l < 2; ++l) {
            clsLinkTm *tm = s->LinkTms()->Add();
            tm->setLinkSerialNum(QString::number(1000 + i));
            tm->setLinkIsAB(l ? QStringLiteral("B") : QStringLiteral("A"));
            tm->setLinkFileName(QStringLiteral("logger%1.csv").arg(i));
            for (int c = 1; c <= kPoints / 2; ++c)
                tm->LinkChs().Add(l * kPoints / 2 + c)->setLinkChNum(c);
        }
        for (int p = 1; p <= kPoints; ++p) {
            clsAlarmValue *v = s->AlarmValues()->Add(p, 1);
            v->SyncToAlarmLevels(gAlarm.AlarmLevels().Count());
            v->setUpper(1, 10.0 * p);
            v->setLower(1, -10.0 * p);
        }
        s->SaveSensorParameter();
    }
    reg.SaveSensorList();
    gSetNewIdClock({});
    while (gFolders.Count() > 0)
        gFolders.Remove(1);
}

qint64 readAllBytes(const QString &dir)
{
    qint64 total = 0;
    QDirIterator it(dir, {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            total += f.readAll().size();
    }
    return total;
}

// Empties the register in memory: a sensor's removal deletes its folder,
// so the data folder points elsewhere while the sensors go.
void emptyRegister(const QString &dataDir)
{
    TestDataDir elsewhere;
    gSetDataDir(elsewhere.path());
    while (gSensors.Count() > 0)
        gSensors.Remove(gSensors.Count());
    while (gFolders.Count() > 0)
        gFolders.Remove(gFolders.Count());
    gSetDataDir(dataDir);
}

// Each round reads the files' bytes and then loads the register from a
// cold cache and an empty register; the medians of the rounds are
// compared, so that one slow round on a busy machine does not decide.
void BM_LoadAllSensors(benchmark::State &state)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    gRegisterTiltPipeStrainTypes();
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    writeRegister();

    const int rounds = qEnvironmentVariableIntValue("KV_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_ROUNDS") : 5;
    for (auto _ : state) {
        std::vector<double> readMs, loadMs;
        qint64 bytes = 0;
        for (int r = 0; r < rounds; ++r) {
            emptyRegister(dir.path());
            clsIniFile::ClearCache();
            auto t0 = Clock::now();
            bytes = readAllBytes(dir.path());
            readMs.push_back(millisSince(t0));

            clsIniFile::ClearCache();
            t0 = Clock::now();
            const bool ok = gLoadAllSensors();
            loadMs.push_back(millisSince(t0));
            if (!ok || gSensors.Count() != kSensors) {
                state.SkipWithError("the register did not load");
                return;
            }
        }
        const double load = gMedian(loadMs), read = gMedian(readMs);
        state.counters["per_sensor_us"] = load * 1000.0 / kSensors;
        state.counters["read_bytes_ms"] = read;
        state.counters["load_ms"] = load;
        state.counters["load_vs_read"] = read > 0 ? load / read : 0;
        state.counters["bytes"] = double(bytes);
    }
}
BENCHMARK(BM_LoadAllSensors)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
