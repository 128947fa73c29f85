// The alarm monitoring at full size:
// - the per-row check of 65000 rows of a borehole tilt meter with 20
//   monitored values that never cross a limit (every value compared with
//   both limits of its step on every row), next to its floor: the one row
//   copy and CalcValue that the check makes per row;
// - one alarm pass (analysis, history lines, finish with the history and
//   state files written) of 1000 hits over 999 sensors with 5 monitored
//   values each, the history at its cap, with the two register-wide
//   questions of the info bar (worst case: nothing found, every value seen);
// - AddEx below and at the history's cap: the time per line must not grow
//   with the lines kept.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmItem.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "BenchClock.h"
#include "TestDataDir.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 65000;
constexpr int kValues = 20;
constexpr int kSensors = 999;
constexpr int kValuesPerSensor = 5;
constexpr int kHits = 1000;

// Displayed rows of 20 points: values, then two move-speed blocks.
QStringList myRows()
{
    QStringList rows;
    rows.reserve(kRows);
    QDateTime t = *gMakeDateTime(2023, 1, 1, 0, 0);
    for (int r = 0; r < kRows; ++r, t = t.addSecs(600)) {
        QString line = gDateTimeToText(t);
        for (int c = 1; c <= 3 * kValues; ++c)
            line += QLatin1Char(',') + gFormatFixed(((r / 50 + c * 37) % 4000 - 2000) * 0.1, 1);
        rows.append(line);
    }
    return rows;
}

void mySetUpSensor(clsSensor_Keisya &s)
{
    s.SetSensorCount(kValues);
    s.setIsUseStartValue(true);
    for (clsSensorPart *p : *s.Parts())
        p->setStartJitu(p->Index() * 0.1);
    for (int i = 1; i <= kValues; ++i) {
        clsAlarmValue *v = s.AlarmValues()->Add(i, 1);
        v->SyncToAlarmLevels(3);
        for (int step = 1; step <= 2; ++step) {
            v->setUpper(step, 5000.0 * step);
            v->setLower(step, -5000.0 * step);
        }
    }
}

// The check of every row and, right after it in each iteration, its
// floor: the one copy of the row and its display options (medians).
void BM_CheckAlarmLineAgainstFloor(benchmark::State &state)
{
    const QStringList rows = myRows();
    clsSensor_Keisya sensor;
    mySetUpSensor(sensor);
    clsAlarm alarm;
    alarm.setIsUseAlarm(true);
    for (int i = 0; i < 3; ++i)
        alarm.AlarmLevels().Add();
    clsCsvLine row;
    gTimeAgainstFloor(
        state,
        [&] {
            for (const QString &text : rows) {
                row.setLine(text);
                gCheckAlarmLine(sensor, row, &alarm);
            }
        },
        [&] {
            for (const QString &text : rows) {
                row.setLine(text);
                clsCsvLine copy(row.Line());
                sensor.CalcValue(copy);
                benchmark::DoNotOptimize(copy);
            }
        });
    if (alarm.AlarmItems().Count() != 0)
        state.SkipWithError("a limit was crossed");
}
BENCHMARK(BM_CheckAlarmLineAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_AlarmPass(benchmark::State &state)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    clsIniFile::ClearCache();
    gRegisterTiltPipeStrainTypes();
    for (int i = 0; i < kSensors; ++i) {
        auto *s = dynamic_cast<clsSensor_Keisya *>(gSensors.Add(2, QStringLiteral("DIR0001"), QString()));
        s->setName(QStringLiteral("孔内傾斜計") + QString::number(i));
        s->SetSensorCount(kValuesPerSensor);
        for (int v = 1; v <= kValuesPerSensor; ++v)
            s->AlarmValues()->Add(v, 1)->SyncToAlarmLevels(3);
    }
    gAlarm.setAlarmMode(2);
    gAlarm.setIsUseAlarm(true);
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    gLogAlarm.setFileName(dir.file("log_alarm.txt"));
    for (int i = 0; i < clsAlarmLogs::MaxRows; ++i)
        gLogAlarm.Add(99, QStringLiteral("過去の見出し"));
    const clsCsvLine row(QStringLiteral("2024/04/01 00:00,12.5,0.1,0.2"));

    bool found = false;
    for (auto _ : state) {
        state.PauseTiming();
        for (int h = 0; h < kHits; ++h) {
            const clsSensor *s = gSensors.Item(h % kSensors + 1);
            const clsAlarmValue *v = s->AlarmValues()->Item(1);
            gAlarm.AlarmProcAdd(row, *v, h % 10 == 0 ? 1 : 0, QStringLiteral("U"));
        }
        gAlarm.AlarmStatus().setZentaiLevel(1);
        state.ResumeTiming();
        gAnalyzeAlarms();
        gFinishAlarmPass();
        found |= gAlarm.AlarmStatus().IsAlarmLevelExists(2);
        found |= gAlarm.AlarmStatus().IsBadStatusExists();
    }
    if (found || gLogAlarm.Count() != clsAlarmLogs::MaxRows)
        state.SkipWithError("unexpected state");
    while (gSensors.Count() > 0)
        gSensors.Remove(1);
    gAlarm.AlarmLevels().Clear();
    gAlarm.setIsUseAlarm(false);
    gLogAlarm.Clear();
    gLogAlarm.setFileName(QString());
}
BENCHMARK(BM_AlarmPass)->Unit(benchmark::kMillisecond);

// AddEx with state.range(0) lines kept before: below the cap nothing is
// dropped, at the cap every line drops the oldest.
void BM_AddEx(benchmark::State &state)
{
    clsSensor_Keisya sensor;
    sensor.setName(QStringLiteral("孔内傾斜計1"));
    sensor.setSensorID(QStringLiteral("KS0001"));
    clsAlarmItem hit;
    hit.setSensor(&sensor);
    hit.setDateTimeText(QStringLiteral("2024/04/01 00:00"));
    hit.setValue(QStringLiteral("12.5"));
    hit.setAlarmValue(QStringLiteral("10"));
    const qint32 kept = qint32(state.range(0));
    clsAlarmLogs logs;
    for (auto _ : state) {
        state.PauseTiming();
        logs.Clear();
        for (qint32 i = 0; i < kept; ++i)
            logs.Add(99, QStringLiteral("見出し"), QStringLiteral("2024/04/01 00:00"));
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i)
            logs.AddEx(hit);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AddEx)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
