/*
 * Builds two custom graphs from the first four sensors, saves them and sets the custom-graph
 * window's start state. Each graph is added to gCustomGraphs, then its page is laid out in a local
 * clsGraphFrame and written out through the new item. The folder and graph lists are saved after
 * both graphs exist, and the window settings come last because they need the ID of a finished
 * graph.
 */
#include "demoCustomGraphs.h"

#include "core/FirstViewSetting.h"
#include "core/clsIniFile.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modIniFileIO.h"
#include "core/modVocabulary.h"
#include "customgraph/clsGraphItems.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

bool myFail(const char *what)
{
    std::fprintf(stderr, "kelvara-demo: %s\n", what);
    return false;
}

// A custom graph of the folder with one graph (graph type 1) per sensor.
bool mySaveGraph(const QString &folderId, const QString &name, const QString &memo,
                 const std::vector<clsSensor *> &sensors, bool twoColumns)
{
    clsGraphItem *item = gCustomGraphs.Add(folderId, QString());
    if (!item)
        return false;
    item->setName(name);
    item->setMemo(memo);
    clsGraphFrame page;
    page.setIs2Col(twoColumns);
    // The index is that of the first graph in the second column: four sensors give 5 / 2 + 1 = 3,
    // so graphs 1 and 2 stand left, 3 and 4 right. An odd number puts the extra graph on the left.
    page.setIndexFor2Col(twoColumns ? qint32(sensors.size() + 1) / 2 + 1 : 2);
    page.setDisplaySizeW(twoColumns ? 1000 : 650);
    page.setXTimeUnit(QStringLiteral("d"));
    page.setXTimeScale(31);
    const qint32 left = twoColumns ? page.IndexFor2Col() - 1 : qint32(sensors.size());
    // This is 0 with one column, where graph indexes up to the sensor count all take the left
    // branch below.
    const qint32 right = qint32(sensors.size()) - left;
    for (clsSensor *s : sensors) {
        clsGraphChild *c = page.GraphChilds().Add(s, 1, false);
        if (!c)
            return false;
        s->LoadGraphDefault(*c, 1);
        // The page's time axis is set after LoadGraphDefault, so that it holds whatever the
        // sensor's defaults bring.
        c->setXTimeUnit(page.XTimeUnit());
        c->setXTimeScale(page.XTimeScale());
        const qint32 inColumn = c->Index() <= left ? left : right;
        // Rounds the column's equal share to one decimal: three graphs give 1000 / 3 = 333.3,
        // rounded to 333, so 33.3 percent.
        c->setHeightPercent(qRound(1000.0 / double(inColumn)) / 10.0);
    }
    return item->SaveGraphItemParameter() && item->SaveGraphFrame(page);
}

} // namespace

bool gWriteDemoCustomGraphs()
{
    // The second graph indexes all[0] to all[3], so fewer sensors must stop here.
    if (gSensors.Count() < 4)
        return myFail("the custom graphs need four sensors");
    clsFolder *folder = gCustomGraphFolders.Add(QString());
    if (!folder)
        return myFail("no custom-graph folder ID is free");
    folder->setName(QStringLiteral("デモ カスタムグラフ"));
    std::vector<clsSensor *> all(gSensors.begin(), gSensors.end());
    if (!mySaveGraph(folder->FolderID(), QStringLiteral("斜面の概況"), QStringLiteral("最初の二つのセンサ"),
                     {all[0], all[1]}, false))
        return myFail("cannot write the first custom graph");
    if (!mySaveGraph(folder->FolderID(), QStringLiteral("全体の比較（2列）"), QStringLiteral("四つのセンサを2列で"),
                     {all[0], all[1], all[2], all[3]}, true))
        return myFail("cannot write the second custom graph");
    gCustomGraphs.SortByFolder(gCustomGraphFolders);
    if (!gCustomGraphFolders.SaveFolderList() || !gCustomGraphs.SaveGraphItemList())
        return myFail("cannot write the custom-graph lists");

    // The custom-graph window opens on the two-column graph.
    FirstViewSetting fv;
    fv.FirstViewMode = QStringLiteral("LAST");
    fv.LastItemType = kItemTViewGraphItem;
    // The last item is taken after the sort, so this relies on SortByFolder leaving the graph
    // added last at the end.
    fv.LastItemID = gCustomGraphs.Item(gCustomGraphs.Count())->GraphItemID();
    fv.DefaultItemType = fv.LastItemType;
    fv.DefaultItemID = fv.LastItemID;
    if (!gGraphMain_WriteFirstView_Default(fv) || !gGraphMain_WriteFirstView_Last(fv))
        return myFail("cannot write graphmain.ini");
    // The window as large as the main window (which fits the 1280 x 800
    // screen of scripts/run), so that both columns of that graph show.
    clsIniFile ini(gPathJoin(gGetDataDir(), QStringLiteral("graphmain.ini")));
    ini.setSection(QStringLiteral("ウィンドウ設定"));
    // Positions and sizes are in twips, 15 to a pixel at 96 dpi: the width is 1260 x 15 = 18900.
    for (const auto &[key, twips] : {std::pair{"Left", 0}, {"Top", 0}, {"Width", 1260 * 15}, {"Height", 720 * 15}})
        if (!ini.WriteStr(QString::fromLatin1(key), QString::number(twips)))
            return myFail("cannot write the custom-graph window's settings");
    return true;
}
