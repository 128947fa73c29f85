// Start-up loading of a full register: 999 borehole tilt meters of 20
// points, two logger links of 10 channels and 20 monitored values each,
// through gLoadAllSensors from "folder_list.ini", "sensor_list.ini" and the
// 999 "sensor.ini". Reports the time per sensor and the ratio to reading the
// bytes of those files once (what any loader must at least do).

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

#include "TestDataDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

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

void BM_LoadAllSensors(benchmark::State &state)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    gRegisterTiltPipeStrainTypes();
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    writeRegister();

    for (auto _ : state) {
        clsIniFile::ClearCache();
        auto t0 = Clock::now();
        const qint64 bytes = readAllBytes(dir.path());
        const double readMs = millisSince(t0);

        clsIniFile::ClearCache();
        t0 = Clock::now();
        const bool ok = gLoadAllSensors();
        const double loadMs = millisSince(t0);
        if (!ok || gSensors.Count() != kSensors)
            state.SkipWithError("the register did not load");

        state.counters["per_sensor_us"] = loadMs * 1000.0 / kSensors;
        state.counters["read_bytes_ms"] = readMs;
        state.counters["load_vs_read"] = readMs > 0 ? loadMs / readMs : 0;
        state.counters["bytes"] = double(bytes);
    }
}
BENCHMARK(BM_LoadAllSensors)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
