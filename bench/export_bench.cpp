// The three exports on large inputs, each reported beside the time of
// reading and CP932-decoding the same data files once (baseline_ms):
//   Csv999Sensors   one CSV file of 999 thermometers, a month of hourly rows;
//   Csv999Items     999 CSV files of one thermometer each;
//   CsvWide         one borehole thermometer of 65000 rows x 20 points;
//   Zel999Sensors, ZelWide   the same inputs as ZEL files;
//   TalvKind2       a TALVEN depth profile of a 20-point borehole tilt
//                   meter of 65000 rows.

#include "BenchClock.h"
#include "TestDataDir.h"

#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "export/clsExport_Csv.h"
#include "export/clsExport_Talv.h"
#include "export/clsExport_Zel.h"
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "sensors/common/clsSensorMultiDepth.h"
#include "sensors/temperature/clsSensor_Temp2.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Builds one shared set of sensors and data files, then times whole exports over it. The first
// benchmark to call inputs() pays for creating the files, and that happens before its timed loop
// starts. Each benchmark attaches sensors to export items of its own engine and hands the engine
// to run(), together with the sensors whose files it reads. run() times ExportExec and afterwards
// measures the plain read and decode of those files for comparison.
struct Inputs
{
    TestDataDir dir;
    std::vector<clsSensor *> thermometers;
    clsSensor *wide = nullptr;       // 20-point borehole thermometer
    clsSensor *tilt = nullptr;       // 20-point borehole tilt meter
    QString out;

    Inputs()
    {
        // The data folder and the type registration must both come before the first gSensors.Add,
        // since sensors are created by type number and write() puts their files where
        // FileNameData() points.
        gSetDataDir(dir.path());
        clsIniFile::ClearCache();
        gRegisterAllSensorTypes();
        out = dir.path() + "out/";
        QDir().mkpath(out);
        QByteArray month;
        QDateTime t = *gMakeDateTime(2024, 5, 1);
        // 720 hourly rows make 30 days. The value climbs from 0.0 to 19.9 and starts again at hour
        // 200. All 999 thermometers get these same bytes.
        for (int h = 0; h < 720; ++h, t = t.addSecs(3600))
            month += gToCp932(gDateTimeToText(t) + "," + QString::number((h % 200) / 10.0)) + "\r\n";
        for (int i = 0; i < 999; ++i) {
            clsSensor *s = gSensors.Add(6, QStringLiteral("DIR0001"), QString());
            // The names TP0 to TP998 must stay distinct, because BM_Csv999Items uses each one as
            // an output file name.
            s->setName(QStringLiteral("TP%1").arg(i));
            write(*s, month);
            thermometers.push_back(s);
        }
        wide = gSensors.Add(7, QStringLiteral("DIR0001"), QString());
        static_cast<clsSensor_Temp2 *>(wide)->SetSensorCount(20);
        tilt = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
        // The point count has to be set before the row loop below, which asks tilt->Cols() how
        // many values to write per row.
        static_cast<clsSensorMultiDepth *>(tilt)->SetSensorCount(20);
        QByteArray rows20;
        QByteArray tiltRows;
        t = *gMakeDateTime(2023, 1, 1);
        // One pass fills both files, so their rows share the same ten-minute time stamps.
        for (int r = 0; r < 65000; ++r, t = t.addSecs(600)) {
            QString line = gDateTimeToText(t);
            QString tline = line;
            // Integer division holds each value for 50 rows. Row 120, point 2 gives 2 + 74 = 76,
            // written as 7.6; the modulo keeps values from 0.0 to 39.9.
            for (int p = 1; p <= 20; ++p)
                line += "," + QString::number(((r / 50 + p * 37) % 400) / 10.0);
            // The same pattern at a tenth of the size: row 120, column 2 gives 0.76.
            for (int c = 1; c <= tilt->Cols(); ++c)
                tline += "," + QString::number(((r / 50 + c * 37) % 400) / 100.0);
            rows20 += gToCp932(line) + "\r\n";
            tiltRows += gToCp932(tline) + "\r\n";
        }
        write(*wide, rows20);
        write(*tilt, tiltRows);
    }
    static void write(const clsSensor &s, const QByteArray &bytes)
    {
        // The file is closed when f goes out of scope, so the bytes are written out before an
        // export reads them.
        QFile f(s.FileNameData());
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    // Reading and decoding the files once.
    static double baseline(const std::vector<clsSensor *> &sensors)
    {
        const auto t0 = BenchClock::now();
        // The summed length gives the decoded text a use, so the compiler cannot drop the work.
        qsizetype chars = 0;
        for (const clsSensor *s : sensors)
            chars += gFromCp932(gReadFileBytes(s->FileNameData())).size();
        benchmark::DoNotOptimize(chars);
        return gMsSince(t0);
    }
};

Inputs &inputs()
{
    static Inputs in;
    return in;
}

clsExportItem *addItem(clsExportEngine &engine, const QString &name)
{
    auto item = std::make_unique<clsExportItem>();
    item->SetFileName(name, QString());
    // The item list takes ownership; the returned pointer is only for filling the item while the
    // engine lives.
    return engine.Export().Items().AddObject(std::move(item));
}

void run(benchmark::State &state, clsExportEngine &engine, const std::vector<clsSensor *> &read)
{
    engine.Export().setExportDir(inputs().out);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.ExportExec());
    // Taken after the loop, so it adds nothing to the benchmark's own time. The list passed in
    // must match the sensors given to the engine, or the two times describe different files.
    state.counters["baseline_ms"] = Inputs::baseline(read);
}

void BM_Csv999Sensors(benchmark::State &state)
{
    clsExport_Csv engine;
    clsExportItem *item = addItem(engine, "all.csv");
    for (clsSensor *s : inputs().thermometers)
        item->Childs().AddEx(s, 1);
    run(state, engine, inputs().thermometers);
}

void BM_Csv999Items(benchmark::State &state)
{
    clsExport_Csv engine;
    // One item per sensor, against one item holding all sensors in BM_Csv999Sensors: the input is
    // equal, only the number of output files differs.
    for (clsSensor *s : inputs().thermometers)
        addItem(engine, s->Name() + ".csv")->Childs().AddEx(s, 1);
    run(state, engine, inputs().thermometers);
}

void BM_CsvWide(benchmark::State &state)
{
    clsExport_Csv engine;
    addItem(engine, "wide.csv")->Childs().AddEx(inputs().wide, 1);
    run(state, engine, {inputs().wide});
}

void BM_Zel999Sensors(benchmark::State &state)
{
    clsExport_Zel engine;
    clsExportItem *item = addItem(engine, "all.zel");
    for (clsSensor *s : inputs().thermometers)
        item->Childs().AddEx(s, 1);
    run(state, engine, inputs().thermometers);
}

void BM_ZelWide(benchmark::State &state)
{
    clsExport_Zel engine;
    addItem(engine, "wide.zel")->Childs().AddEx(inputs().wide, 1);
    run(state, engine, {inputs().wide});
}

void BM_TalvKind2(benchmark::State &state)
{
    clsExport_Talv engine;
    clsExportItem *item = addItem(engine, "tilt.tic");
    // The kind is a setting of the item, not of the engine, so it has to be in place before run()
    // starts the export.
    item->Talven().setSensorType(2);
    item->Childs().AddEx(inputs().tilt, 1);
    run(state, engine, {inputs().tilt});
}

// A fixed count of one stops the library from repeating these long exports to reach its minimum
// time; each reported time is therefore a single run, not an average.
BENCHMARK(BM_Csv999Sensors)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Csv999Items)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvWide)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zel999Sensors)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZelWide)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TalvKind2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
