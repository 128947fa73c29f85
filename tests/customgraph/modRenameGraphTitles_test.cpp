/*
 * Checks that a new sensor name or movement speed is carried into the titles of that sensor's
 * graphs, both in a list held in memory and on the saved pages of custom graphs.
 * gRenameGraphTitles gets the registered sensor, an edited copy of it and the in-memory graphs;
 * the saved pages are reached through the global graph register. Each test edits the copy after
 * SetUp has filled it from the original, since the difference between the two decides which titles
 * change. Results are checked through titles in memory, pages loaded back from disk, or raw file
 * bytes where a file must stay as it was.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/modRenameGraphTitles.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

// The ideographic space that separates sensor name, sensor type and graph name in a title.
const QString W = QStringLiteral("\u3000");

} // namespace

// A tilt meter "A-1" (speeds: 1 day and 1 month) and another sensor in the
// register; custom graphs saved in the data folder.
class RenameGraphTitlesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogDebug.Clear();
        // Type 2 has to be known before the register can create sensors of it below.
        gRegisterTiltPipeStrainTypes();
        real = gSensors.Add(2, "DIR0001", "KS0001");
        other = gSensors.Add(2, "DIR0001", "KS0002");
        ASSERT_TRUE(real && other);
        real->setName("A-1");
        other->setName("A-1");   // the same name, another sensor
        real->MoveSpeed1()->setUnit("d");
        real->MoveSpeed1()->setValue(1);
        // The copy stays outside the register and starts with equal settings, so only what a test
        // changes afterwards counts as a difference.
        work = gCreateSensorOfSameType(*real);
        gCopySensorSettings(*real, *work);
    }
    void TearDown() override
    {
        gCustomGraphs.Clear();
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
    }

    // Saves a custom graph whose page shows the given sensors' graphs with
    // the titles and data types.
    void saveGraph(const QString &id, const std::vector<std::tuple<clsSensor *, QString, int>> &graphs)
    {
        clsGraphItem *item = gCustomGraphs.Add("DIR0001", id);
        clsGraphFrame page;
        for (const auto &[sensor, title, dataType] : graphs) {
            clsGraphChild *g = page.GraphChilds().Add(sensor, dataType, false);
            g->setTitle(title);
            g->setDataType(dataType);
        }
        // Only the graph's page is written here, not the register's list; titlesOf finds the graph
        // through gCustomGraphs, which still holds it.
        ASSERT_TRUE(item->SaveGraphFrame(page));
    }

    QStringList titlesOf(const QString &id)
    {
        // Without this the page could come from cached contents and hide what was really written.
        clsIniFile::ClearCache();
        clsGraphFrame page;
        EXPECT_TRUE(gCustomGraphs.Item(id)->LoadGraphFrame(page, gSensors, false));
        QStringList out;
        for (const clsGraphChild *g : page.GraphChilds())
            out.append(g->Title());
        return out;
    }

    // Raw bytes, for checking that a file was left exactly as it was.
    QByteArray bytesOf(const QString &id) const { return dir.read("graphitem_" + id + ".ini"); }

    TestDataDir dir;
    clsSensor *real = nullptr;
    clsSensor *other = nullptr;
    std::unique_ptr<clsSensor> work;
};

TEST_F(RenameGraphTitlesTest, DialogGraphsGetNameThenSpeedByDataType)
{
    // Titles have the form name, type, graph name. The data type selects the speed: 2 follows the
    // first one and 3 the second, while 1 has no speed in its title.
    const QString base = "A-1" + W + "孔内傾斜計" + W;
    clsGraphChild value, speed1, speed2, free;
    value.setDataType(1);
    value.setTitle(base + "変位量");
    speed1.setDataType(2);
    speed1.setTitle(base + "日変位グラフ");
    speed2.setDataType(3);
    speed2.setTitle(base + "月変位グラフ");
    free.setDataType(1);
    // The old name occurs here but not at the start, so this title must stay unchanged.
    free.setTitle("斜面 A-1" + W + "x");
    std::vector<clsGraphChild *> list{&value, &speed1, &speed2, &free};

    work->setName("A-2");
    work->MoveSpeed1()->setValue(2);
    EXPECT_TRUE(gRenameGraphTitles(*real, *work, list).isEmpty());
    const QString neu = "A-2" + W + "孔内傾斜計" + W;
    EXPECT_EQ(value.Title(), neu + "変位量");
    // A speed of 1 day is written without its number, as 日変位グラフ; 2 days give 2日変位グラフ. The month
    // speed was not edited, so in speed2 only the name changes.
    EXPECT_EQ(speed1.Title(), neu + "2日変位グラフ");
    EXPECT_EQ(speed2.Title(), neu + "月変位グラフ");
    EXPECT_EQ(free.Title(), "斜面 A-1" + W + "x");
}

TEST_F(RenameGraphTitlesTest, CaseOnlyChangeRenamesAndMemoOnlyChangesNothing)
{
    clsGraphChild g;
    g.setDataType(1);
    g.setTitle("A-1 x");
    std::vector<clsGraphChild *> list{&g};
    saveGraph("g0001", {{real, "A-1 x", 1}});
    const QByteArray before = bytesOf("g0001");

    // Neither the memo nor a coefficient appears in a title, so the in-memory title and the file's
    // bytes must both stay the same.
    work->setMemo("new memo");
    work->Parts()->Item(1)->setCoefficient(9);
    EXPECT_TRUE(gRenameGraphTitles(*real, *work, list).isEmpty());
    EXPECT_EQ(g.Title(), "A-1 x");
    EXPECT_EQ(bytesOf("g0001"), before);

    // A name that differs only in case still counts as a new name, for the listed graph and for
    // the saved page alike.
    work->setName("a-1");
    EXPECT_TRUE(gRenameGraphTitles(*real, *work, list).isEmpty());
    EXPECT_EQ(g.Title(), "a-1 x");
    EXPECT_EQ(titlesOf("g0001"), (QStringList{"a-1 x"}));
}

TEST_F(RenameGraphTitlesTest, CustomGraphsOfTheSensorAreSavedOthersAreNotWritten)
{
    const QString t = "A-1" + W + "孔内傾斜計" + W;
    // The second graph has the same name in its title but belongs to the other sensor. Ownership
    // decides, not the text, so it must keep its title on a page that is rewritten.
    saveGraph("g0001", {{real, t + "変位量", 1}, {other, t + "変位量", 1}, {real, t + "日変位グラフ", 2}});
    saveGraph("g0002", {{other, t + "日変位グラフ", 2}});
    // A page that does not load: skipped, not written.
    saveGraph("g0003", {{real, t + "変位量", 1}});
    // The count "x" makes the page unloadable while the rest of the file stays intact.
    dir.writeCp932("graphitem_g0003.ini", dir.readCp932("graphitem_g0003.ini").replace("[GraphChilds]\r\nListCount=1", "[GraphChilds]\r\nListCount=x"));
    // A touched page whose title has another shape is still saved.
    saveGraph("g0004", {{real, "自由なタイトル", 1}});
    clsIniFile::ClearCache();
    // Taken after the files are set up and before the rename, for comparison afterwards.
    const QByteArray other2 = bytesOf("g0002"), broken = bytesOf("g0003");

    work->setName("A-2");
    work->MoveSpeed1()->setUnit("h");
    work->MoveSpeed1()->setValue(24);
    // The list of in-memory graphs is empty, so only the saved pages are at work here.
    EXPECT_TRUE(gRenameGraphTitles(*real, *work, {}).isEmpty());
    const QString n = "A-2" + W + "孔内傾斜計" + W;
    // Of the three titles the first gets the new name, the second is the other sensor's and stays,
    // and the third gets the name and the new speed: unit h with value 24 gives 24時間変位グラフ.
    EXPECT_EQ(titlesOf("g0001"), (QStringList{n + "変位量", t + "変位量", n + "24時間変位グラフ"}));
    EXPECT_EQ(bytesOf("g0002"), other2);
    EXPECT_EQ(bytesOf("g0003"), broken);
    EXPECT_EQ(titlesOf("g0004"), (QStringList{"自由なタイトル"}));
}
