/*
 * Tests gFlattenLinkChannels(), which turns the channel maps of a sensor's links into one list
 * ordered by point. addLink() builds the links, and entries() turns the result into text, so
 * order, channel and link are compared in one step.
 */
#include "core/modGlobals.h"
#include "import/clsLinkChs.h"
#include "import/clsLinkTms.h"
#include "import/modSensorLinks.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

clsLinkTm *addLink(clsLinkTms &links, const QString &serial, const QString &ab, const QString &file,
                   std::initializer_list<std::pair<int, int>> maps)
{
    clsLinkTm *tm = links.Add();
    tm->setLinkSerialNum(serial);
    tm->setLinkIsAB(ab);
    tm->setLinkFileName(file);
    for (auto [point, ch] : maps)
        tm->LinkChs().Add(point)->setLinkChNum(ch);
    return tm;
}

// An entry reads "point:channel serial+letter file", such as "1:5 000101A a.csv".
QStringList entries(const clsLinkChs &chs)
{
    QStringList out;
    for (const clsLinkCh *c : chs)
        out.append(QStringLiteral("%1:%2 %3%4 %5")
                       .arg(c->LinkSensNum())
                       .arg(c->LinkChNum())
                       .arg(c->LinkSerialNum(), c->LinkIsAB(), c->LinkFileName()));
    return out;
}

} // namespace

TEST(FlattenLinkChannels, EmptyForNoLinksOrLinksWithoutMaps)
{
    clsLinkTms links;
    EXPECT_EQ(gFlattenLinkChannels(links)->Count(), 0);
    addLink(links, "000101", "A", "a.csv", {});
    EXPECT_EQ(gFlattenLinkChannels(links)->Count(), 0);
}

TEST(FlattenLinkChannels, SortedByPointEachWithItsOwnLinkAndASnapshot)
{
    clsLinkTms links;
    // The points are given as 3, 1 and then 2 across two links, so neither the order of links nor
    // that of maps gives the expected result.
    addLink(links, "000101", "A", "a.csv", {{3, 7}, {1, 5}});
    clsLinkTm *second = addLink(links, "000202", "B", "b.csv", {{2, 9}});
    auto flat = gFlattenLinkChannels(links);
    EXPECT_EQ(entries(*flat), (QStringList{"1:5 000101A a.csv", "2:9 000202B b.csv", "3:7 000101A a.csv"}));

    // The links are changed after flattening; the list must still show 000202 and channel 9, so it
    // can't refer back to them.
    second->setLinkSerialNum("000303");
    second->LinkChs().Item(1)->setLinkChNum(1);
    EXPECT_EQ(flat->Item(2)->LinkSerialNum(), "000202");
    EXPECT_EQ(flat->Item(2)->LinkChNum(), 9);
}

TEST(FlattenLinkChannels, PointMappedTwiceKeepsTheFirstLinksEntry)
{
    // The log is global; emptied here, its count below covers this test alone.
    gLogDebug.Clear();
    clsLinkTms links;
    addLink(links, "000101", "A", "a.csv", {{1, 1}, {2, 2}});
    // Point 2 has channel 2 in the first link and 8 here. The first stays, point 3 is still taken
    // from this link, and the one clash gives one log line.
    addLink(links, "000202", "B", "b.csv", {{2, 8}, {3, 3}});
    auto flat = gFlattenLinkChannels(links);
    EXPECT_EQ(entries(*flat), (QStringList{"1:1 000101A a.csv", "2:2 000101A a.csv", "3:3 000202B b.csv"}));
    ASSERT_EQ(gLogDebug.Count(), 1);
    EXPECT_TRUE(gLogDebug.Line(1).contains("gFlattenLinkChannels()"));
}
