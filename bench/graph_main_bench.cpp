// The custom-graph window. (1) Showing a custom graph of six borehole tilt
// meters, each with a data file of 65000 rows and 21 columns: the load of
// the page with its data and the drawing, against reading the bytes of the
// six files once, with the longest gap between two turns of the event loop
// during the load (the window yields at most every 50 ms). (2) The tree and
// the list for 999 folders and 999 custom graphs, against building their
// texts alone.

#include "BenchClock.h"
#include "TestDataDir.h"
#include "TiltDataFile.h"
#include "WidgetBenchMain.h"

#include "core/clsIniFile.h"
#include "core/modIniFileIO.h"
#include "core/FirstViewSetting.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/widgets/frmGraphMain.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/modNewId.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

#include <cstdlib>

namespace {

void clearRegisters()
{
    gCustomGraphs.Clear();
    while (gCustomGraphFolders.Count() > 0)
        gCustomGraphFolders.Remove(1);
}

void writeFirstView(const QString &id)
{
    FirstViewSetting fv;
    fv.FirstViewMode = QStringLiteral("LAST");
    fv.LastItemID = id;
    if (!gGraphMain_WriteFirstView_Last(fv))
        std::abort();
}

// Opens the window on the root and waits for its first view.
frmGraphMain *openOnRoot()
{
    auto *w = new frmGraphMain();
    w->show();
    auto *startUp = w->findChild<QTimer *>(QStringLiteral("cTimerStartUp"));
    while (startUp->isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return w;
}

// Runs the action and gives its time, with the longest gap between two
// ticks of a 5 ms timer meanwhile (how long the window went without
// answering).
template <typename F>
double timed(F action, double &maxGapMs)
{
    QElapsedTimer gap;
    maxGapMs = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] { maxGapMs = std::max(maxGapMs, double(gap.restart())); });
    ticker.start();
    gap.start();
    const auto t0 = BenchClock::now();
    action();
    const double ms = gMsSince(t0);
    maxGapMs = std::max(maxGapMs, double(gap.elapsed()));
    return ms;
}

void BM_ShowSixGraphsOf65000Rows(benchmark::State &state)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    gRegisterTiltPipeStrainTypes();
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    gCustomGraphFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("A"));
    qint64 bytes = 0;
    clsGraphFrame page;
    for (int i = 0; i < 6; ++i) {
        auto *s = static_cast<clsSensor_Keisya *>(
            gSensors.Add(2, QStringLiteral("DIR0001"), QStringLiteral("KS%1").arg(i + 1, 4, 10, QLatin1Char('0'))));
        s->SetSensorCount(7);
        s->SaveSensorParameter();
        bytes += gWriteTiltDataFile(s->FileNameData(), 65000, 7, i * 10);
        clsGraphChild *c = page.GraphChilds().Add(s, 1, false);
        s->LoadGraphDefault(*c, 1);
    }
    clsGraphItem *g = gCustomGraphs.Add(QStringLiteral("DIR0001"), QStringLiteral("g0001"));
    g->setName(QStringLiteral("six"));
    page.setXTimeUnit(QStringLiteral("m"));
    page.setXTimeScale(12);
    if (!g->SaveGraphItemParameter())
        std::abort();
    if (!g->SaveGraphFrame(page))
        std::abort();
    writeFirstView(QStringLiteral("KEY_ROOT"));

    for (auto _ : state) {
        clsIniFile::ClearCache();
        auto t0 = BenchClock::now();
        qint64 read = 0;
        for (const clsSensor *s : gSensors) {
            QFile f(s->FileNameData());
            if (f.open(QIODevice::ReadOnly))
                read += f.readAll().size();
        }
        const double readMs = gMsSince(t0);
        frmGraphMain *w = openOnRoot();
        auto *tree = w->findChild<QTreeWidget *>(QStringLiteral("cTView"));
        QTreeWidgetItem *node = tree->topLevelItem(0)->child(0)->child(0);
        double gap = 0;
        const double showMs = timed([&] { tree->setCurrentItem(node); }, gap);
        if (w->GraphFrame().GraphChilds().Count() != 6 || w->GraphFrame().GraphChilds().DataBufCount() != 6) {
            state.SkipWithError("the custom graph did not load");
            delete w;
            break;
        }
        delete w;
        state.counters["show_ms"] = showMs;
        state.counters["read_bytes_ms"] = readMs;
        state.counters["show_vs_read"] = readMs > 0 ? showMs / readMs : 0;
        state.counters["max_gap_ms"] = gap;
        state.counters["bytes"] = double(read);
    }
    Q_UNUSED(bytes);
    clearRegisters();
    while (gSensors.Count() > 0)
        gSensors.Remove(1);
}
BENCHMARK(BM_ShowSixGraphsOf65000Rows)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TreeAndListOf999(benchmark::State &state)
{
    TestDataDir dir;
    gSetDataDir(dir.path());
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    for (int i = 0; i < 999; ++i) {
        clsFolder *f = gCustomGraphFolders.Add(QStringLiteral("DIR%1").arg(i, 4, 10, QLatin1Char('0')));
        f->setName(QStringLiteral("フォルダ%1").arg(i));
        clsGraphItem *g = gCustomGraphs.Add(f->FolderID(), QStringLiteral("g%1").arg(i, 4, 10, QLatin1Char('0')));
        g->setName(QStringLiteral("グラフ%1").arg(i));
        g->setMemo(QStringLiteral("メモ%1").arg(i));
    }
    writeFirstView(QStringLiteral("KEY_ROOT"));
    for (auto _ : state) {
        auto t0 = BenchClock::now();
        QStringList texts;
        for (const clsFolder *f : gCustomGraphFolders)
            texts << f->Name();
        for (const clsGraphItem *g : gCustomGraphs) {
            const clsFolder *f = gCustomGraphFolders.Item(g->FolderID());
            texts << g->Name() << (f ? f->Name() : QString()) << g->Name() << g->Memo();
        }
        const double textMs = gMsSince(t0);
        frmGraphMain *w = openOnRoot();
        double gap = 0;
        // The tree afresh (a new folder's rebuild), then the list of all.
        const double showMs = timed([&] { QMetaObject::invokeMethod(w, "myRefreshView"); }, gap);
        const double treeMs = timed([&] { delete w; w = new frmGraphMain(); }, gap);
        delete w;
        state.counters["list_ms"] = showMs;
        state.counters["window_with_tree_ms"] = treeMs;
        state.counters["texts_ms"] = textMs;
        state.counters["list_vs_texts"] = textMs > 0 ? showMs / textMs : 0;
    }
    clearRegisters();
}
BENCHMARK(BM_TreeAndListOf999)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return gRunWidgetBenchmarks(argc, argv);
}
