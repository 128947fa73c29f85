// The register's edits: saving the list, removing graphs with their files,
// regrouping by folder and taking a sensor's graphs out of every page.

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphFrameCollection.h"
#include "customgraph/clsGraphItems.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Gives each test a data folder of its own and a clean ini cache and debug log. The sensors are
// global and would outlive the test, so they are removed at its end.
class GraphItemsEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogDebug.Clear();
    }
    void TearDown() override
    {
        // Positions count from 1 and move up after a removal, so taking the first one repeatedly
        // empties the list.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
    }

    // Writes the register as "ID#index" pairs, for example "g0001#1 g0003#2", so that one
    // comparison checks both the order and the numbering.
    static QString order(const clsGraphItems &items)
    {
        QStringList out;
        for (const clsGraphItem *g : items)
            out.append(QStringLiteral("%1#%2").arg(g->GraphItemID()).arg(g->Index()));
        return out.join(' ');
    }
    static void makeFolders(clsFolders &folders, const QStringList &ids)
    {
        for (const QString &id : ids)
            folders.Add(id);
    }

    TestDataDir dir;
};

TEST_F(GraphItemsEditTest, SaveAfterRemoveRenumbersKeepsBadEntriesAndDeletesTheFile)
{
    // Four entries are listed, but the third has a malformed ID and does not become a graph, so
    // the count after loading is 3.
    dir.writeCp932("graphitem_list.ini",
                   "[GraphItemList]\r\nListCount=4\r\n"
                   "[GraphItemIndex1]\r\nFolderID=DIR0001\r\nGraphItemID=g0001\r\n"
                   "[GraphItemIndex2]\r\nFolderID=DIR0001\r\nGraphItemID=g0002\r\n"
                   "[GraphItemIndex3]\r\nFolderID=DIR0002\r\nGraphItemID=x/../y\r\nGraphItemName=kept\r\n"
                   "[GraphItemIndex4]\r\nFolderID=DIR0002\r\nGraphItemID=g0003\r\n");
    dir.writeCp932("graphitem_g0002.ini", "[GraphItem]\r\nName=two\r\n");
    QFile::setPermissions(dir.file("graphitem_g0002.ini"), QFileDevice::ReadOwner);
    clsGraphItems items;
    ASSERT_TRUE(items.LoadGraphItemList());
    ASSERT_EQ(items.Count(), 3);
    // Item 3 is g0003: the bad entry takes up no position.
    items.Item(3)->setName("三");

    items.Remove("g9999");   // unknown keys do nothing
    items.Remove(7);
    items.Remove(0);
    EXPECT_EQ(order(items), "g0001#1 g0002#2 g0003#3");
    items.Remove("g0002");
    EXPECT_FALSE(QFile::exists(dir.file("graphitem_g0002.ini")));   // even read-only
    EXPECT_EQ(order(items), "g0001#1 g0003#2");
    items.Remove(1);
    EXPECT_EQ(order(items), "g0003#1");

    ASSERT_TRUE(items.SaveGraphItemList());
    // One graph is left and one bad entry is kept, so ListCount is 2, with the graph written first
    // and the bad entry after it, its name intact. Sections 3 and 4 are remains of the old file:
    // saving does not remove them, and loading stops at ListCount.
    EXPECT_EQ(dir.readCp932("graphitem_list.ini"),
              "[GraphItemList]\r\nListCount=2\r\n"
              "[GraphItemIndex1]\r\nFolderID=DIR0002\r\nGraphItemID=g0003\r\nGraphItemName=三\r\n"
              "[GraphItemIndex2]\r\nFolderID=DIR0002\r\nGraphItemID=x/../y\r\nGraphItemName=kept\r\n"
              "[GraphItemIndex3]\r\nFolderID=DIR0002\r\nGraphItemID=x/../y\r\nGraphItemName=kept\r\n"
              "[GraphItemIndex4]\r\nFolderID=DIR0002\r\nGraphItemID=g0003\r\n");   // stale, unread
    clsIniFile::ClearCache();
    ASSERT_TRUE(items.LoadGraphItemList());
    EXPECT_EQ(order(items), "g0003#1");
    // The bad entry counts once, although the stale section 3 repeats it.
    EXPECT_EQ(items.UnloadedCount(), 1);
}

TEST_F(GraphItemsEditTest, MalformedIdsNeverBecomeGraphs)
{
    clsGraphItems items;
    // Each ID breaks the form of "g" and four digits in one way: a path in front, a digit too few,
    // a capital G, a digit too many, a letter among the digits. Add returns null and the list
    // stays empty.
    for (const char *id : {"../g0001", "g001", "G0001", "g00011", "g000a"})
        EXPECT_EQ(items.Add("DIR0001", id), nullptr) << id;
    EXPECT_EQ(items.Count(), 0);
}

TEST_F(GraphItemsEditTest, ListThatCannotBeWrittenFailsWithItsLine)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("graphitem_list.ini"));   // a folder stands in the way
    clsGraphItems items;
    items.Add("DIR0001", "g0001");
    EXPECT_FALSE(items.SaveGraphItemList());
    // Guards the next line, which reads the last log line; lines count from 1.
    ASSERT_GE(gLogDebug.Count(), 1);
    EXPECT_TRUE(gLogDebug.Line(gLogDebug.Count()).contains("clsGraphItems.SaveGraphItemList() Err = "));
}

TEST_F(GraphItemsEditTest, SortByFolderAndChangeFolderID)
{
    struct Case
    {
        const char *name;
        QStringList graphs;    // "ID:folder" in register order
        QString move;          // "ID:folder" for ChangeFolderID, or ""
        QString expected;
    };
    // Graphs follow the order of the folders and keep their register order within one. Folder X
    // and the empty folder are not in the list, so their graphs go to the end. In the third case
    // g0001 moves to B and lands behind g0002 and g0004, although it came first in the register.
    // In the last case the ID is unknown and nothing is sorted at all: the graph in B stays ahead
    // of the one in A.
    const Case cases[] = {
        {"folder order", {"g0001:B", "g0002:A", "g0003:B", "g0004:A"}, "", "g0002#1 g0004#2 g0001#3 g0003#4"},
        {"missing folder last", {"g0001:X", "g0002:B", "g0003:A", "g0004:"}, "", "g0003#1 g0002#2 g0001#3 g0004#4"},
        {"moved graph last of its folder", {"g0001:A", "g0002:B", "g0003:A", "g0004:B"}, "g0001:B",
         "g0003#1 g0002#2 g0004#3 g0001#4"},
        {"unknown graph moves nothing", {"g0001:B", "g0002:A"}, "g0009:A", "g0001#1 g0002#2"},
    };
    clsFolders folders;
    makeFolders(folders, {"A", "B"});
    for (const Case &c : cases) {
        clsGraphItems items;
        // Splits "g0001:B" into folder B and ID g0001; "g0004:" gives an empty folder.
        for (const QString &g : c.graphs)
            items.Add(g.section(':', 1), g.section(':', 0, 0));
        if (c.move.isEmpty())
            items.SortByFolder(folders);
        else
            items.ChangeFolderID(c.move.section(':', 0, 0), c.move.section(':', 1), folders);
        EXPECT_EQ(order(items), c.expected) << c.name;
    }
}

// Pages of three custom graphs over the tilt meters S and T: one with the
// graphs S, T, S; one with T only; one whose page setting is broken.
TEST_F(GraphItemsEditTest, DeletingASensorRewritesOnlyPagesThatLoadedAndLostAGraph)
{
    gRegisterTiltPipeStrainTypes();
    clsSensor *s = gSensors.Add(2, "DIR0001", "KS0001");
    clsSensor *t = gSensors.Add(2, "DIR0001", "KS0002");
    ASSERT_TRUE(s && t);
    clsGraphItems reg;
    // Writes one page with a graph for each sensor given, titled with the sensor's ID so that the
    // survivors can be told apart later. A failing ASSERT inside the lambda ends only the lambda,
    // not the test.
    const auto save = [&](const QString &id, std::initializer_list<clsSensor *> sensors) {
        clsGraphFrame page;
        for (clsSensor *x : sensors)
            page.GraphChilds().Add(x, 1, false)->setTitle(x->SensorID());
        ASSERT_TRUE(reg.Add("DIR0001", id)->SaveGraphFrame(page));
    };
    save("g0001", {s, t, s});
    save("g0002", {t});
    save("g0003", {s});
    ASSERT_TRUE(reg.SaveGraphItemList());
    QString broken = dir.readCp932("graphitem_g0003.ini");
    // A width that is no number makes this page fail to load. It shows S, so it would lose a graph
    // if it were loaded.
    broken.replace("DisplaySizeW=650", "DisplaySizeW=wide");
    dir.writeCp932("graphitem_g0003.ini", broken);
    // The raw bytes are taken after the damage was done, so that the comparison at the end notices
    // any rewriting of these two files.
    const QByteArray untouched2 = dir.read("graphitem_g0002.ini");
    const QByteArray untouched3 = dir.read("graphitem_g0003.ini");
    // The files were changed without going through clsIniFile, so cached contents could be out of
    // date.
    clsIniFile::ClearCache();

    clsGraphItems temp;
    ASSERT_TRUE(temp.LoadGraphItemList());
    clsGraphFrameCollection col;
    temp.LoadGraphFrameCollection(col, gSensors);
    // The broken page still takes its place in the collection, marked as not loaded.
    ASSERT_EQ(col.Count(), 3);
    EXPECT_TRUE(col.IsLoaded(1));
    EXPECT_FALSE(col.IsLoaded(3));
    // "KS000" is the beginning of both sensor IDs, so matching by prefix would remove every graph.
    clsGraphItems::DeleteSensorFromGraphFrameCollection(col, "KS000");    // exact IDs only
    clsGraphItems::DeleteSensorFromGraphFrameCollection(col, "KS0001");
    // Succeeds although page 3 was never loaded; that page is passed over, not reported as an
    // error.
    EXPECT_TRUE(temp.SaveGraphFrameCollection(col));

    clsIniFile::ClearCache();
    clsGraphFrame back;
    ASSERT_TRUE(temp.Item(1)->LoadGraphFrame(back, gSensors, false));
    // Page 1 had S, T, S and lost both graphs of S, so only T remains, now at position 1.
    ASSERT_EQ(back.GraphChilds().Count(), 1);
    EXPECT_EQ(back.GraphChilds().Item(1)->Sensor(), t);
    EXPECT_EQ(back.GraphChilds().Item(1)->Title(), "KS0002");
    // Page 2 was loaded but lost no graph, and page 3 was not loaded, so neither file may differ
    // by a byte.
    EXPECT_EQ(dir.read("graphitem_g0002.ini"), untouched2);
    EXPECT_EQ(dir.read("graphitem_g0003.ini"), untouched3);
}
