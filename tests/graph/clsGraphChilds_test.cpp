/*
 * Checks the list of graphs on a page: how it names and numbers them, shares data buffers between
 * graphs of one sensor, reorders them and stores them in an ini file. The fixture adds two sensors
 * but writes a data file for the first alone, so buffers with and without rows can both be tried.
 * Graph IDs come from a replaceable global clock, which the fixture freezes so that the expected
 * IDs are fixed. That clock and the sensor registration are global state, so TearDown has to undo
 * both.
 */
#include "graph/clsGraphChilds.h"

#include "core/KvError.h"
#include "graph/modGraph.h"
#include "model/clsCsvLines.h"
#include "model/clsSensors.h"

#include "DataDirTest.h"
#include "clsSensorTest.h"

namespace {

// A clock whose time of day gives the wanted ID number (hundredths of a
// second since midnight).
void setIdClock(qint32 hundredths)
{
    // The number is captured by value, so the clock stands still until it is set again; 42 becomes
    // 420 ms after midnight.
    gSetGraphClock([hundredths] {
        return QDateTime(QDate(2024, 5, 10), QTime::fromMSecsSinceStartOfDay(hundredths * 10), Qt::UTC);
    });
}

class GraphChildsTest : public DataDirTest
{
protected:
    // Registration comes before the Add calls. A null sensor fails the assertion, and a fatal
    // failure in SetUp keeps the test body from running on it.
    void SetUp() override
    {
        DataDirTest::SetUp();
        clsSensorTest::Register();
        setIdClock(42);
        a = sensors.Add(99, "", "AY0001");
        b = sensors.Add(99, "", "AY0002");
        ASSERT_TRUE(a && b);
        dir.writeCp932("AY0001/j_data.csv", "2024/05/01 00:00,1\r\n2024/05/02 00:00,2\r\n");
    }
    // The empty function takes the test clock out again, so that later tests do not inherit its
    // frozen time.
    void TearDown() override
    {
        gSetGraphClock({});
        clsSensorTest::Unregister();
        DataDirTest::TearDown();
    }

    // Gives each graph as ID:index in list order, so one comparison covers the IDs, the numbering
    // and the order.
    QStringList ids() const
    {
        QStringList out;
        for (const clsGraphChild *g : list)
            out << g->GraphID() + ":" + QString::number(g->Index());
        return out;
    }

    // Declared before list and therefore destroyed after it, so the sensors outlast the graphs
    // that point to them.
    clsSensors sensors;
    clsSensor *a = nullptr;
    clsSensor *b = nullptr;
    clsGraphChilds list;
};

} // namespace

TEST_F(GraphChildsTest, IdsComeFromTheClockAndStepOnPast9999ToZero)
{
    clsGraphChild *g = list.Add(a, 3, false);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GraphID(), "GRAPH0042");
    EXPECT_EQ(g->Sensor(), a);
    EXPECT_EQ(g->GraphType(), 3);
    EXPECT_EQ(g->Index(), 1);
    EXPECT_EQ(g->DataBuf(), nullptr);
    // The clock still says 42, which is taken, so the list steps on to the next number.
    EXPECT_EQ(list.Add(a, 1, false)->GraphID(), "GRAPH0043");

    setIdClock(9999);   // 00:01:39.99
    EXPECT_EQ(list.Add(a, 1, false)->GraphID(), "GRAPH9999");
    EXPECT_EQ(list.Add(a, 1, false)->GraphID(), "GRAPH0000");
    setIdClock(10042);  // the clock counts modulo 10000
    // 10042 modulo 10000 is 42; 0042 and 0043 are both in use, so the search ends at 0044.
    EXPECT_EQ(list.Add(a, 1, false)->GraphID(), "GRAPH0044");
    EXPECT_EQ(ids(), QStringList({"GRAPH0042:1", "GRAPH0043:2", "GRAPH9999:3", "GRAPH0000:4", "GRAPH0044:5"}));
}

TEST_F(GraphChildsTest, AFullListRefusesAnotherGraph)
{
    // The clock moves on with every reading, so an Add does not have to step past all the numbers
    // used before it. It refers to this local variable, so it must not be read once the test body
    // has ended; TearDown replaces it.
    qint32 tick = 0;
    gSetGraphClock([&tick] {
        return QDateTime(QDate(2024, 5, 10), QTime::fromMSecsSinceStartOfDay((tick++ % 10000) * 10), Qt::UTC);
    });
    for (qint32 i = 0; i < clsGraphChilds::MaxCount; ++i)
        ASSERT_TRUE(list.Add(a, 1, false)) << i;
    // 10000 graphs use up every four-digit ID, and the list answers with null rather than an
    // exception.
    EXPECT_EQ(list.Add(a, 1, false), nullptr);
    EXPECT_EQ(list.Count(), 10000);
}

TEST_F(GraphChildsTest, GraphsOfOneSensorShareOneBufferThatGoesWithTheLast)
{
    // The third argument asks for a data buffer; without it DataBuf() stays null, as the first
    // test shows.
    clsGraphChild *g1 = list.Add(a, 1, true);
    clsGraphChild *g2 = list.Add(a, 2, true);
    clsGraphChild *g3 = list.Add(b, 1, true);
    ASSERT_TRUE(g1->DataBuf());
    EXPECT_EQ(g1->DataBuf(), g2->DataBuf());
    EXPECT_NE(g1->DataBuf(), g3->DataBuf());
    EXPECT_EQ(list.DataBufCount(), 2);
    EXPECT_EQ(g1->DataBuf()->Count(), 2);
    EXPECT_EQ(g1->DataBuf()->FileName(), a->FileNameData());
    EXPECT_EQ(g3->DataBuf()->Count(), 0);             // no data file: an empty buffer

    // The ID is held in a local string, so it does not depend on the graph that Remove takes out.
    const QString id3 = g3->GraphID();
    list.Remove(id3);                                  // the other sensor's buffer goes with it
    EXPECT_EQ(list.DataBufCount(), 1);
    list.Remove(1);                                    // graph 2 still shows sensor a
    EXPECT_EQ(list.DataBufCount(), 1);
    EXPECT_EQ(list.DataBufItem(1), g2->DataBuf());
    EXPECT_EQ(g2->Index(), 1);
    list.Remove(1);
    EXPECT_EQ(list.DataBufCount(), 0);
    // Buffers are counted from 1, and a position that does not exist gives null.
    EXPECT_EQ(list.DataBufItem(1), nullptr);

    list.Add(a, 1, true);
    list.Add(b, 1, true);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.DataBufCount(), 0);
}

TEST_F(GraphChildsTest, RemoveRenumbersAndReorderingKeepsIdsAndBuffers)
{
    for (int i = 0; i < 3; ++i)
        list.Add(a, i + 1, true);
    EXPECT_EQ(list.Item("GRAPH0043"), list.Item(2));
    EXPECT_EQ(list.Item("GRAPH9999"), nullptr);
    // Looking up an unknown position or ID gives null, while removing one throws.
    EXPECT_EQ(list.Item(4), nullptr);
    EXPECT_THROW(list.Remove(4), KvError);
    EXPECT_THROW(list.Remove("GRAPH0001"), KvError);

    list.SortUp("GRAPH0042");     // first: nothing moves
    list.SortDown("GRAPH0044");   // last: nothing moves
    list.SortUp("GRAPH7777");     // unknown: nothing
    EXPECT_EQ(ids(), QStringList({"GRAPH0042:1", "GRAPH0043:2", "GRAPH0044:3"}));
    clsCsvLines *buf = list.Item(3)->DataBuf();
    // The graph moves as a whole: 0044 changes places with 0043 and keeps its ID and buffer, and
    // only the index follows the new position.
    list.SortUp("GRAPH0044");
    EXPECT_EQ(ids(), QStringList({"GRAPH0042:1", "GRAPH0044:2", "GRAPH0043:3"}));
    EXPECT_EQ(list.Item(2)->DataBuf(), buf);
    list.SortDown("GRAPH0042");
    EXPECT_EQ(ids(), QStringList({"GRAPH0044:1", "GRAPH0042:2", "GRAPH0043:3"}));

    list.Remove(2);
    EXPECT_EQ(ids(), QStringList({"GRAPH0044:1", "GRAPH0043:2"}));
}

TEST_F(GraphChildsTest, LoadsTheListedGraphsOnly)
{
    // ListCount decides how many sections are read, so GraphChild3 and GraphChild4 are passed
    // over. GraphChild2 has no GraphType and gets 1.
    dir.writeCp932("gi.ini", "[GraphChilds]\r\nListCount=2\r\n"
                             "[GraphChild1]\r\nSensorID=AY0002\r\nGraphType=3\r\n"
                             "[GraphChild2]\r\nSensorID=AY0001\r\n"
                             "[GraphChild3]\r\nSensorID=AY0001\r\n[GraphChild4]\r\nSensorID=AY0001\r\n");
    list.Add(a, 1, true);
    ASSERT_TRUE(list.LoadGraphChildList(dir.file("gi.ini"), sensors, false));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.DataBufCount(), 0);                 // the list was cleared, no buffer loaded
    EXPECT_EQ(list.Item(1)->Sensor(), b);
    EXPECT_EQ(list.Item(1)->GraphType(), 3);
    EXPECT_EQ(list.Item(2)->Sensor(), a);
    EXPECT_EQ(list.Item(2)->GraphType(), 1);
    EXPECT_EQ(list.Item(2)->DataBuf(), nullptr);

    // A missing file counts as an empty list: the load succeeds, the old graphs are gone and
    // nothing is logged.
    EXPECT_TRUE(list.LoadGraphChildList(dir.file("none.ini"), sensors, true));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(debugLines().isEmpty());
}

TEST_F(GraphChildsTest, ASensorNotInTheRegisterOrABadValueFailsTheLoad)
{
    const QString file = "[GraphChilds]\r\nListCount=3\r\n[GraphChild1]\r\nSensorID=AY0001\r\n"
                         "[GraphChild2]\r\nSensorID=AY0404\r\n[GraphChild3]\r\nSensorID=AY0002\r\n";
    dir.writeCp932("gi.ini", file);
    // Loading buffers needs the sensor, so the unknown AY0404 stops the load at graph 2. That
    // graph is already in the list by then, and graph 3 is not reached.
    EXPECT_FALSE(list.LoadGraphChildList(dir.file("gi.ini"), sensors, true));
    ASSERT_EQ(list.Count(), 2);                        // the graph without a sensor stays last
    EXPECT_EQ(list.Item(2)->Sensor(), nullptr);
    EXPECT_EQ(debugLines(), QStringList{"clsGraphChilds.LoadGraphChildList()Err = "
                                        "オブジェクト変数または With ブロック変数が設定されていません。"});

    gLogDebug.Clear();
    // Without buffers nothing uses the missing sensor during the load, so all three graphs arrive;
    // saving then fails because it needs that sensor's ID.
    EXPECT_TRUE(list.LoadGraphChildList(dir.file("gi.ini"), sensors, false));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_FALSE(list.SaveGraphChildList(dir.file("gi.ini")));   // fails at that graph
    EXPECT_EQ(debugLines().size(), 1);

    struct Case
    {
        const char *file;
        const char *line;
    };
    // An empty GraphType is an error, unlike a missing one. The last count lies above the limit of
    // 10000 graphs.
    const Case cases[] = {
        {"[GraphChilds]\r\nListCount=x\r\n", "clsGraphChilds.LoadGraphChildList()Err = 型が一致しません。"},
        {"[GraphChilds]\r\nListCount=1\r\n[GraphChild1]\r\nSensorID=AY0001\r\nGraphType=\r\n",
         "clsGraphChilds.LoadGraphChildList()Err = 型が一致しません。"},
        {"[GraphChilds]\r\nListCount=20000\r\n",
         "clsGraphChilds.LoadGraphChildList()Err = グラフの数が多すぎます。 ListCount = 20000"},
    };
    for (const Case &c : cases) {
        gLogDebug.Clear();
        // The cases write to one path in turn, so cached content is dropped before the next load.
        clsIniFile::ClearCache();
        dir.writeCp932("bad.ini", c.file);
        EXPECT_FALSE(list.LoadGraphChildList(dir.file("bad.ini"), sensors, false)) << c.file;
        EXPECT_EQ(debugLines(), QStringList{c.line}) << c.file;
        // The bad GraphType also leaves the list empty, so the value is converted before its graph
        // is added.
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST_F(GraphChildsTest, SavesTheCountAndEachGraphsSensorAndType)
{
    // A section left from a longer list, to show that saving two graphs does not clean up behind
    // them.
    dir.writeCp932("gi.ini", "[GraphChild3]\r\nSensorID=AY0009\r\n");
    list.Add(a, 2, false);
    list.Add(b, 4, false);
    ASSERT_TRUE(list.SaveGraphChildList(dir.file("gi.ini")));
    EXPECT_EQ(readIni("gi.ini", "GraphChilds", "ListCount"), "2");
    EXPECT_EQ(readIni("gi.ini", "GraphChild1", "SensorID"), "AY0001");
    EXPECT_EQ(readIni("gi.ini", "GraphChild1", "GraphType"), "2");
    EXPECT_EQ(readIni("gi.ini", "GraphChild2", "SensorID"), "AY0002");
    EXPECT_EQ(readIni("gi.ini", "GraphChild2", "GraphType"), "4");
    EXPECT_EQ(readIni("gi.ini", "GraphChild3", "SensorID"), "AY0009");   // beyond the count: left

    EXPECT_FALSE(list.SaveGraphChildList(dir.file("nofolder/gi.ini")));
    ASSERT_FALSE(debugLines().isEmpty());
    EXPECT_TRUE(debugLines().last().startsWith("clsGraphChilds.SaveGraphChildList()Err = "));
}

TEST_F(GraphChildsTest, APageOfSixGraphsOfOneSensorReadsItsDataFileOnce)
{
    QString file = "[GraphChilds]\r\nListCount=6\r\n";
    // The types run 1, 2, 3, 1, 2, 3: graphs of different types still share the one buffer of
    // their sensor.
    for (int i = 1; i <= 6; ++i)
        file += QString("[GraphChild%1]\r\nSensorID=AY0001\r\nGraphType=%2\r\n").arg(i).arg((i - 1) % 3 + 1);
    dir.writeCp932("gi.ini", file);
    ASSERT_TRUE(list.LoadGraphChildList(dir.file("gi.ini"), sensors, true));
    ASSERT_EQ(list.Count(), 6);
    EXPECT_EQ(list.DataBufCount(), 1);
    for (const clsGraphChild *g : list)
        EXPECT_EQ(g->DataBuf(), list.DataBufItem(1));
    EXPECT_EQ(list.DataBufItem(1)->Count(), 2);
}
