// One web output run over 999 published borehole tilt meters (four graph
// types each, ten points) whose data files are unchanged since the last
// run: the three XML files, 3996 graph files, 999 copy checks and the time
// stamp. Reports the time per sensor, the ratio to writing the same bytes
// once with plain file writes (what any writer must at least do), and how
// often a data file was opened during the run (the graph pages load no
// data, and an unchanged copy is only compared by its time), as the medians
// of a few rounds (KV_BENCH_ROUNDS, 5 unless set).

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/clsLogs.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/modNewId.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "web/modWebAsp.h"
#include "web/modWebSetting.h"

#include "BenchClock.h"
#include "TestDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kSensors = 999;
constexpr int kPoints = 10;

void makeRegister()
{
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("斜面"));
    qint32 next = 0;
    gSetNewIdClock([&next] { return next++; });
    for (int i = 0; i < kSensors; ++i) {
        auto *s = static_cast<clsSensor_Keisya *>(gSensors.Add(2, QStringLiteral("DIR0001"), QString()));
        s->setName(QStringLiteral("B-%1 <孔>").arg(i));
        s->SetSensorCount(kPoints);
        QFile f(s->FileNameData());
        f.open(QIODevice::WriteOnly);
        for (int h = 0; h < 24; ++h) {
            QByteArray row = QStringLiteral("2026/12/01 %1:00").arg(h, 2, 10, QLatin1Char('0')).toLatin1();
            for (int c = 0; c < s->Cols(); ++c)
                row += "," + QByteArray::number(0.1 * c + h);
            f.write(row + "\r\n");
        }
    }
    gSetNewIdClock({});
}

// Opens of "j_data.csv" in the sensors' folders while it is alive.
class DataFileOpens
{
public:
    DataFileOpens() : m_fd(inotify_init1(IN_NONBLOCK))
    {
        for (const clsSensor *s : gSensors)
            inotify_add_watch(m_fd, QFile::encodeName(s->DataDir()).constData(), IN_OPEN);
    }
    ~DataFileOpens() { ::close(m_fd); }
    int count()
    {
        int n = 0;
        alignas(inotify_event) char buf[65536];
        for (;;) {
            const ssize_t len = ::read(m_fd, buf, sizeof buf);
            if (len <= 0)
                return n;
            for (ssize_t at = 0; at < len;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                if (e->len > 0 && qstrcmp(e->name, "j_data.csv") == 0)
                    ++n;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int m_fd;
};

// The bytes of the files the run writes (all but the data copies).
std::vector<std::pair<QString, QByteArray>> writtenFiles(const QString &webDir)
{
    std::vector<std::pair<QString, QByteArray>> out;
    for (const QFileInfo &fi : QDir(webDir).entryInfoList(QDir::Files)) {
        if (fi.fileName().startsWith(QLatin1String("data_")))
            continue;
        QFile f(fi.filePath());
        f.open(QIODevice::ReadOnly);
        out.emplace_back(fi.fileName(), f.readAll());
    }
    return out;
}

void BM_WebOutputRun(benchmark::State &state)
{
    TestDataDir data, web, plain;
    gSetDataDir(data.path());
    gLogNormal.setMaxRows(100000);
    gRegisterTiltPipeStrainTypes();
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();
    makeRegister();
    gSetWebDir(web.path());
    gExecWebOutput();   // the copies exist from here on

    const int rounds = qEnvironmentVariableIntValue("KV_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_ROUNDS") : 5;
    for (auto _ : state) {
        std::vector<double> runMs, writeMs;
        int opens = 0;
        qint64 bytes = 0;
        for (int r = 0; r < rounds; ++r) {
            DataFileOpens watch;
            auto t0 = BenchClock::now();
            gExecWebOutput();
            runMs.push_back(gMsSince(t0));
            opens += watch.count();

            const auto files = writtenFiles(web.path());
            bytes = 0;
            t0 = BenchClock::now();
            for (const auto &[name, content] : files) {
                QFile f(plain.file(name));
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(content);
                bytes += content.size();
            }
            writeMs.push_back(gMsSince(t0));
        }
        if (gLogDebug.Count() > 0) {
            state.SkipWithError(gLogDebug.Line(1).toStdString().c_str());
            return;
        }
        const double run = gMedian(runMs), write = gMedian(writeMs);
        state.counters["per_sensor_us"] = run * 1000.0 / kSensors;
        state.counters["run_ms"] = run;
        state.counters["write_bytes_ms"] = write;
        state.counters["run_vs_write"] = write > 0 ? run / write : 0;
        state.counters["bytes"] = double(bytes);
        state.counters["data_file_opens"] = opens;
    }
}
BENCHMARK(BM_WebOutputRun)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
