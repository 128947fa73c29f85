/*
 * Checks the register of custom graphs and the start-up loader against a temporary data folder.
 * Tests write the list and the per-graph files as CP932 ini text, load them through clsGraphItems
 * or gLoadAllGraphItems, and compare the resulting IDs, positions, folders and log lines. Ini
 * contents are cached, so a test that rewrites a file it has already read clears the cache before
 * loading again. The data folder, the ID clock, the debug log and the two global registers are
 * shared by the whole process, which is why the fixture prepares or empties them around each test.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/modLoadAllGraphItems.h"
#include "model/clsFolders.h"
#include "model/modNewId.h"

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

class GraphItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogDebug.Clear();
        gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    }
    void TearDown() override
    {
        gCustomGraphs.Clear();
        while (gCustomGraphFolders.Count() > 0)
            gCustomGraphFolders.Remove(1);
        // The empty function takes back a fixed clock set by a test, so its number does not reach
        // the IDs of the next one.
        gSetNewIdClock({});
    }

    // Renders each graph as ID#index@folder, such as g0012#1@DIR0002, so one comparison covers
    // identity, 1-based position and folder. A graph without a folder ends in a bare "@".
    static QStringList order(const clsGraphItems &items)
    {
        QStringList out;
        for (const clsGraphItem *g : items)
            out.append(QStringLiteral("%1#%2@%3").arg(g->GraphItemID()).arg(g->Index()).arg(g->FolderID()));
        return out;
    }

    TestDataDir dir;
};

TEST_F(GraphItemsTest, MissingListIsAnEmptyRegister)
{
    clsGraphItems items;
    // The entry added beforehand shows that loading replaces the register: the missing file counts
    // as success and leaves nothing behind.
    items.Add("DIR0001", "g0001");
    EXPECT_TRUE(items.LoadGraphItemList());
    EXPECT_EQ(items.Count(), 0);
}

TEST_F(GraphItemsTest, ListEntriesBecomeGraphsInOrderAndBadOnesAreSkipped)
{
    // With the clock fixed at 750, the first graph that needs an ID gets g0750 and the second
    // moves on to g0751, as the number is taken by then.
    gSetNewIdClock([] { return 750; });
    dir.writeCp932("graphitem_list.ini",
                   "[GraphItemList]\r\nListCount=6\r\n"
                   "[GraphItemIndex1]\r\nFolderID=DIR0002\r\nGraphItemID=g0012\r\nGraphItemName=x\r\n"
                   "[GraphItemIndex2]\r\nFolderID=DIR0001\r\nGraphItemID=g0003\r\n"
                   "[GraphItemIndex3]\r\nFolderID=DIR0001\r\nGraphItemID=g0012\r\n"      // duplicate
                   "[GraphItemIndex4]\r\nFolderID=DIR0001\r\nGraphItemID=../g0001\r\n"   // no such ID
                   "[GraphItemIndex5]\r\nFolderID=DIR0003\r\nGraphItemID=\r\n");         // section 6 missing
    clsGraphItems items;
    ASSERT_TRUE(items.LoadGraphItemList());
    // Entries 3 and 4 are dropped and the positions close up: entry 5, whose ID is blank, becomes
    // #3, and the entry without a section becomes #4 with neither ID nor folder of its own.
    EXPECT_EQ(order(items), (QStringList{"g0012#1@DIR0002", "g0003#2@DIR0001", "g0750#3@DIR0003", "g0751#4@"}));
    EXPECT_EQ(items.Item("g0003"), items.Item(2));
    EXPECT_EQ(items.Item("g9999"), nullptr);
    EXPECT_EQ(items.Item(2)->INIFILENAME(), dir.file("graphitem_g0003.ini"));
    // Only the malformed ID is logged; the duplicate is skipped silently.
    ASSERT_EQ(gLogDebug.Count(), 1);
    EXPECT_TRUE(gLogDebug.Line(1).contains("clsGraphItems.LoadGraphItemList() Bad GraphItemID = ../g0001"));
}

TEST_F(GraphItemsTest, NewIdSkipsOneWhoseFileExists)
{
    gSetNewIdClock([] { return 42; });
    // The register is still empty, so only this file can push the new ID from g0042 to g0043.
    dir.write("graphitem_g0042.ini", "");
    clsGraphItems items;
    ASSERT_TRUE(items.Add("DIR0001", ""));
    EXPECT_EQ(items.Item(1)->GraphItemID(), "g0043");
    // An ID already in the register is refused with a null pointer.
    EXPECT_EQ(items.Add("DIR0001", "g0043"), nullptr);
}

TEST_F(GraphItemsTest, BadCountsFailTheListWithOneLine)
{
    // One count is no number, the other is a number but too large; both must fail the whole list.
    for (const char *count : {"abc", "10001"}) {
        gLogDebug.Clear();
        // Each round rewrites the same file name, so contents cached in the round before must go.
        clsIniFile::ClearCache();
        dir.writeCp932("graphitem_list.ini", QString("[GraphItemList]\r\nListCount=") + count + "\r\n");
        clsGraphItems items;
        EXPECT_FALSE(items.LoadGraphItemList()) << count;
        ASSERT_EQ(gLogDebug.Count(), 1) << count;
        EXPECT_TRUE(gLogDebug.Line(1).contains("clsGraphItems.LoadGraphItemList() Err = ")) << count;
    }
}

TEST_F(GraphItemsTest, ParameterRoundTripDefaultsAndBadFlag)
{
    clsGraphItem item;
    item.setGraphItemID("g0001");
    // The stale name shows that loading without a file resets the fields and does not just leave
    // them alone.
    item.setName("old");
    ASSERT_TRUE(item.LoadGraphItemParameter());   // no file: the defaults
    EXPECT_EQ(item.Name(), "");
    EXPECT_EQ(item.Memo(), "");
    EXPECT_TRUE(item.IsWebOutput());

    item.setName("斜面 A");
    item.setMemo("memo");
    item.setIsWebOutput(false);
    ASSERT_TRUE(item.SaveGraphItemParameter());
    // Clearing the cache and loading into a second object makes the values come from the file, not
    // from memory.
    clsIniFile::ClearCache();
    clsGraphItem back;
    back.setGraphItemID("g0001");
    ASSERT_TRUE(back.LoadGraphItemParameter());
    EXPECT_EQ(back.Name(), "斜面 A");
    EXPECT_EQ(back.Memo(), "memo");
    EXPECT_FALSE(back.IsWebOutput());
    EXPECT_EQ(dir.readCp932("graphitem_g0001.ini"), "[GraphItem]\r\nName=斜面 A\r\nMemo=memo\r\nIsWebOutput=0\r\n");

    dir.writeCp932("graphitem_g0001.ini", "[GraphItem]\r\nName=n\r\nMemo=m\r\nIsWebOutput=maybe\r\n");
    clsIniFile::ClearCache();
    // The bad flag fails the load, yet Name and Memo from the same file are still taken over.
    EXPECT_FALSE(back.LoadGraphItemParameter());
    EXPECT_EQ(back.Name(), "n");
    EXPECT_EQ(back.Memo(), "m");
    EXPECT_TRUE(gLogDebug.Line(gLogDebug.Count()).contains("clsGraphItem.LoadGraphItemParameter()Err = "));
}

TEST_F(GraphItemsTest, StartUpLoaderStopsAtTheFirstFailure)
{
    dir.writeCp932("graphitem_folder_list.ini", "[FolderList]\r\nListCount=1\r\n[FolderIndex1]\r\nID=DIR0001\r\nName=F\r\n");
    dir.writeCp932("graphitem_list.ini",
                   "[GraphItemList]\r\nListCount=3\r\n"
                   "[GraphItemIndex1]\r\nFolderID=DIR0001\r\nGraphItemID=g0001\r\n"
                   "[GraphItemIndex2]\r\nFolderID=DIR0001\r\nGraphItemID=g0002\r\n"
                   "[GraphItemIndex3]\r\nFolderID=DIR0001\r\nGraphItemID=g0003\r\n");
    // These files carry no Memo or IsWebOutput; missing keys fall back to defaults without a log
    // line.
    for (int i = 1; i <= 3; ++i)
        dir.writeCp932(QString("graphitem_g000%1.ini").arg(i), QString("[GraphItem]\r\nName=G%1\r\n").arg(i));
    ASSERT_TRUE(gLoadAllGraphItems());
    EXPECT_EQ(gCustomGraphFolders.Count(), 1);
    ASSERT_EQ(gCustomGraphs.Count(), 3);
    EXPECT_EQ(gCustomGraphs.Item(3)->Name(), "G3");
    EXPECT_EQ(gLogDebug.Count(), 0);

    gCustomGraphs.Clear();
    gCustomGraphFolders.Remove(1);
    // The second graph's flag is bad. The list itself still loads, so all three graphs are
    // registered, but the third keeps an empty name because reading the graph files ends at the
    // second.
    dir.writeCp932("graphitem_g0002.ini", "[GraphItem]\r\nName=G2\r\nIsWebOutput=x\r\n");
    clsIniFile::ClearCache();
    EXPECT_FALSE(gLoadAllGraphItems());
    EXPECT_EQ(gCustomGraphs.Item(1)->Name(), "G1");
    EXPECT_EQ(gCustomGraphs.Item(3)->Name(), "");   // not read
    EXPECT_EQ(gLogDebug.Count(), 1);                // the graph's own line only

    gCustomGraphFolders.Remove(1);
    // "?" is no number, so neither list can be loaded and the register cleared below stays empty.
    dir.writeCp932("graphitem_folder_list.ini", "[FolderList]\r\nListCount=?\r\n");
    dir.writeCp932("graphitem_list.ini", "[GraphItemList]\r\nListCount=?\r\n");
    clsIniFile::ClearCache();
    gCustomGraphs.Clear();
    EXPECT_FALSE(gLoadAllGraphItems());
    EXPECT_EQ(gCustomGraphs.Count(), 0);
}
