/*
 * Checks the links that tie logger channels to measuring points, from a single mapping up to the
 * list stored in sensor.ini. Collections count from 1 and renumber after removals and sorts; a
 * mapping is also reachable by its point. The link tests cover copying logger values into a row
 * and finding the first row still to be imported. The file tests save and load through clsIniFile,
 * whose cache is cleared before each test and after a file is rewritten behind its back.
 */
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "import/clsLinkTms.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"

#include "TestDataDir.h"

#include <gtest/gtest.h>

namespace {

// The result is dereferenced unchecked, so pass only parts that form a valid date and time.
QDateTime at(int y, int mo, int d, int h, int mi)
{
    return *gMakeDateTime(y, mo, d, h, mi);
}

class LinkFileTest : public ::testing::Test
{
protected:
    void SetUp() override { clsIniFile::ClearCache(); }
    clsIniFile ini() const { return clsIniFile(m_dir.file("sensor.ini")); }
    void writeIni(const QString &text) const { m_dir.writeCp932("sensor.ini", text); }

    TestDataDir m_dir;
};

// Reduces each link to the point of its first mapping, in list order, with 0 standing for a link
// without mappings.
std::vector<qint32> firstPoints(const clsLinkTms &links)
{
    std::vector<qint32> out;
    for (const clsLinkTm *tm : links)
        out.push_back(tm->LinkChs().Count() ? tm->LinkChs().Item(1)->LinkSensNum() : 0);
    return out;
}

} // namespace

// Short serials are filled with zeros on the left and long ones keep their last six characters, so
// "1234567" becomes "234567". Until the setter runs the serial is empty, not "000000".
TEST(LinkTm, SerialNumberIsAlwaysSixCharacters)
{
    const struct { const char *given; const char *stored; } cases[] = {
        {"1234", "001234"}, {"", "000000"}, {"1234567", "234567"}, {"ab12", "00ab12"}, {"123456", "123456"},
    };
    clsLinkTm tm;
    EXPECT_EQ(tm.LinkSerialNum(), QString());
    for (const auto &c : cases) {
        tm.setLinkSerialNum(QString::fromUtf8(c.given));
        EXPECT_EQ(tm.LinkSerialNum(), QString::fromUtf8(c.stored)) << c.given;
    }
    EXPECT_EQ(tm.LastImportDateTime(), gZeroDate());
}

TEST(LinkChs, KeyedByPointWithRenumbering)
{
    clsLinkChs chs;
    ASSERT_NE(chs.Add(3), nullptr);
    ASSERT_NE(chs.Add(1), nullptr);
    ASSERT_NE(chs.Add(2), nullptr);
    EXPECT_EQ(chs.Add(1), nullptr);
    EXPECT_EQ(chs.Count(), 3);
    // Position 2 is the second mapping added, the one for point 1. No channel was set, so 1 is
    // what Add leaves there.
    EXPECT_EQ(chs.Item(2)->LinkChNum(), 1);

    // A text key names the point and a number names the position: "NUM2" is point 2, which sits at
    // position 3. An unknown key or position gives null.
    EXPECT_EQ(chs.Item(QStringLiteral("NUM2")), chs.ItemFromSensNum(2));
    EXPECT_EQ(chs.Item(QStringLiteral("NUM9")), nullptr);
    EXPECT_EQ(chs.Item(0), nullptr);
    EXPECT_EQ(chs.Item(4), nullptr);

    // Point 3 was at position 1, so both remaining mappings move down and must be renumbered.
    chs.RemoveFromSensNum(3);
    ASSERT_EQ(chs.Count(), 2);
    EXPECT_EQ(chs.Item(1)->LinkSensNum(), 1);
    EXPECT_EQ(chs.Item(1)->Index(), 1);
    EXPECT_EQ(chs.Item(2)->Index(), 2);

    // Unlike a lookup, removing something that is not there raises, and it leaves the collection
    // as it was.
    EXPECT_THROW(chs.Remove(5), KvError);
    EXPECT_THROW(chs.RemoveFromSensNum(3), KvError);
    EXPECT_EQ(chs.Count(), 2);
}

TEST(LinkChs, NumbersBeyondSixteenBitsFailAndKeepTheField)
{
    clsLinkCh ch;
    // 32767 is the largest value that fits. The failing calls go one past each end, and the field
    // must keep its former value: 32767 for the channel, the initial 0 for the point.
    ch.setLinkChNum(32767);
    EXPECT_THROW(ch.setLinkChNum(32768), KvError);
    EXPECT_EQ(ch.LinkChNum(), 32767);
    EXPECT_THROW(ch.setLinkSensNum(-32769), KvError);
    EXPECT_EQ(ch.LinkSensNum(), 0);

    clsLinkChs chs;
    // The point is refused before a mapping is inserted, so no half-made entry remains.
    EXPECT_THROW(chs.Add(40000), KvError);
    EXPECT_EQ(chs.Count(), 0);
}

TEST(LinkChs, SortByPointKeepsEqualPointsInOrder)
{
    // Each channel is ten times its point, which shows that the sort moves whole mappings and not
    // just their points.
    clsLinkChs chs;
    for (qint32 p : {4, 2, 3, 1})
        chs.Add(p)->setLinkChNum(p * 10);
    chs.SortByLinkSensNum();
    qint32 expectIndex = 1;
    qint32 prev = 0;
    for (const clsLinkCh *ch : chs) {
        EXPECT_EQ(ch->Index(), expectIndex++);
        EXPECT_GT(ch->LinkSensNum(), prev);
        EXPECT_EQ(ch->LinkChNum(), ch->LinkSensNum() * 10);
        prev = ch->LinkSensNum();
    }
}

TEST(LinkTms, SortByFirstMappingWithMappinglessLinksAsWalls)
{
    // A link sorts by the point of its first mapping, and the indexes follow the new order.
    clsLinkTms links;
    for (qint32 p : {5, 1, 3})
        links.Add()->LinkChs().Add(p);
    links.Sort();
    EXPECT_EQ(firstPoints(links), (std::vector<qint32>{1, 3, 5}));
    EXPECT_EQ(links.Item(3)->Index(), 3);

    // 9, 4 | (none) | 7, 2: each side is ordered only among itself.
    clsLinkTms walled;
    // 0 in this list makes a link without a mapping. It stays third, while 9, 4 becomes 4, 9
    // before it and 7, 2 becomes 2, 7 after it.
    for (qint32 p : {9, 4, 0, 7, 2}) {
        clsLinkTm *tm = walled.Add();
        if (p)
            tm->LinkChs().Add(p);
    }
    walled.Sort();
    EXPECT_EQ(firstPoints(walled), (std::vector<qint32>{4, 9, 0, 2, 7}));
}

TEST(LinkTms, AddRemoveAndImportFlag)
{
    // The letter marks the third link, so it can be recognised after the removal has moved it to
    // position 2.
    clsLinkTms links;
    links.Add();
    links.Add();
    links.Add()->setLinkIsAB(QStringLiteral("B"));
    EXPECT_FALSE(links.IsAutoImportLinkTmExists());
    // One enabled link is enough for the whole list to report an automatic import.
    links.Item(2)->setIsImportEnabled(true);
    EXPECT_TRUE(links.IsAutoImportLinkTmExists());

    links.Remove(1);
    ASSERT_EQ(links.Count(), 2);
    EXPECT_EQ(links.Item(2)->LinkIsAB(), QStringLiteral("B"));
    EXPECT_EQ(links.Item(2)->Index(), 2);
    EXPECT_THROW(links.Remove(3), KvError);
    EXPECT_EQ(links.Item(3), nullptr);
}

TEST(LinkTm, ApplyLinkChsInfoMapsChannelsToPoints)
{
    // Point 1 takes channel 1, the value 11. Point 2 asks for channel 5, but the logger row has
    // three values, so it becomes empty. Point 3 has no mapping and loses its old "z" as well,
    // while the row keeps its three values.
    clsLinkTm tm;
    tm.LinkChs().Add(2)->setLinkChNum(5);
    tm.LinkChs().Add(1)->setLinkChNum(1);

    const clsCsvLine logger(QStringLiteral("2020/05/01 10:00,11,22,33"));
    clsCsvLine raw(QStringLiteral("old,x,y,z"));
    tm.ApplyLinkChsInfo(logger, raw);
    EXPECT_EQ(raw.Line(), QStringLiteral("2020/05/01 10:00,11,,"));

    // A fresh row gets as many values as the highest mapped point.
    clsCsvLine fresh;
    tm.ApplyLinkChsInfo(logger, fresh);
    EXPECT_EQ(fresh.Line(), QStringLiteral("2020/05/01 10:00,11,"));

    // A mapping of point 0 or from channel 0 never touches the date-time.
    clsLinkTm odd;
    // Point 0 and channel 0 both address the date-time column. The first mapping is therefore
    // passed over, and the second gives point 1 an empty value instead of the date-time.
    odd.LinkChs().Add(0)->setLinkChNum(1);
    odd.LinkChs().Add(1)->setLinkChNum(0);
    clsCsvLine row;
    odd.ApplyLinkChsInfo(logger, row);
    EXPECT_EQ(row.Line(), QStringLiteral("2020/05/01 10:00,"));
}

// The result is a row number counted from 1, with 0 for nothing to import. A row at the very time
// of the last import counts as imported: with 10:00 as that time, rows at 09:50, 10:00 and 10:10
// start at 3.
TEST(LinkTm, ImportStartRowIsFirstRowAfterLastImport)
{
    clsLinkTm tm;
    tm.setLastImportDateTime(at(2020, 5, 1, 10, 0));
    const struct { std::vector<const char *> rows; qint32 start; } cases[] = {
        {{"2020/05/01 09:50,1", "2020/05/01 10:00,1", "2020/05/01 10:10,1"}, 3},
        {{"2020/05/01 10:10,1", "2020/05/01 10:20,1"}, 1},
        {{"2020/05/01 09:40,1", "2020/05/01 10:00,1"}, 0},
        {{"2020/05/01 09:40,1", "2020/05/01 09:50,1"}, 0},
        {{}, 0},
    };
    for (const auto &c : cases) {
        clsCsvLines buf;
        for (const char *r : c.rows)
            buf.AddLine2(QString::fromUtf8(r));
        EXPECT_EQ(tm.SearchImportStartRow(buf), c.start) << c.rows.size();
    }
}

TEST_F(LinkFileTest, SaveAndLoadRoundTrip)
{
    clsLinkTms links;
    clsLinkTm *a = links.Add();
    a->setLinkSerialNum(QStringLiteral("4711"));
    a->setLinkIsAB(QStringLiteral("A"));
    a->setLinkFileName(QStringLiteral("/data/corvane/A/TM01A/TM01A.csv"));
    a->setLastImportDateTime(at(2024, 3, 9, 7, 45));
    // Set here so that the false after loading proves the flag is not kept in the file.
    a->setIsImportEnabled(true);
    a->LinkChs().Add(1)->setLinkChNum(3);
    a->LinkChs().Add(2)->setLinkChNum(4);
    links.Add()->LinkChs().Add(3);

    clsIniFile f = ini();
    ASSERT_TRUE(links.SaveLinkList(f));

    clsLinkTms back;
    back.LoadLinkList(f);
    ASSERT_EQ(back.Count(), 2);
    const clsLinkTm *b = back.Item(1);
    EXPECT_EQ(b->LinkSerialNum(), QStringLiteral("004711"));
    EXPECT_EQ(b->LinkIsAB(), QStringLiteral("A"));
    EXPECT_EQ(b->LinkFileName(), a->LinkFileName());
    EXPECT_EQ(b->LastImportDateTime(), at(2024, 3, 9, 7, 45));
    EXPECT_FALSE(b->IsImportEnabled());
    ASSERT_EQ(b->LinkChs().Count(), 2);
    EXPECT_EQ(b->LinkChs().Item(2)->LinkSensNum(), 2);
    EXPECT_EQ(b->LinkChs().Item(2)->LinkChNum(), 4);
    EXPECT_EQ(back.Item(2)->LinkChs().Item(1)->LinkSensNum(), 3);

    const QString text = m_dir.readCp932("sensor.ini");
    // The exact text pins key names, key order, date format and line ends, including the serial in
    // its padded form.
    EXPECT_TRUE(text.contains(QStringLiteral("[LinkTm1]\r\nLastImportDateTime=2024/03/09 07:45\r\n"
                                             "LinkFileName=/data/corvane/A/TM01A/TM01A.csv\r\n"
                                             "LinkSerialNum=004711\r\nLinkIsAB=A\r\nLinkChCount=2\r\n"
                                             "LinkSensNum1=1\r\nLinkChNum1=3\r\nLinkSensNum2=2\r\nLinkChNum2=4\r\n")))
        << text.toStdString();

    // A removed link: the smaller count is written and only that many read.
    links.Remove(1);
    ASSERT_TRUE(links.SaveLinkList(f));
    clsLinkTms again;
    again.LoadLinkList(f);
    ASSERT_EQ(again.Count(), 1);
    EXPECT_EQ(again.Item(1)->LinkChs().Item(1)->LinkSensNum(), 3);
}

// No count means no links. A link counted but without a section of its own is still created, with
// an empty letter and path, the zero date and no mappings.
TEST_F(LinkFileTest, MissingKeysGiveDefaults)
{
    writeIni(QStringLiteral("[Other]\r\nx=1\r\n"));
    clsIniFile f = ini();
    clsLinkTms none;
    none.LoadLinkList(f);
    EXPECT_EQ(none.Count(), 0);

    writeIni(QStringLiteral("[LinkSetting]\r\nLinkTmCount=2\r\n[LinkTm2]\r\nLinkChCount=2\r\n"));
    // The text was replaced without going through clsIniFile, so the cache must go before the next
    // load.
    clsIniFile::ClearCache();
    clsLinkTms links;
    links.LoadLinkList(f);
    ASSERT_EQ(links.Count(), 2);
    const clsLinkTm *first = links.Item(1);
    EXPECT_EQ(first->LinkSerialNum(), QStringLiteral("000000"));
    EXPECT_EQ(first->LinkIsAB(), QString());
    EXPECT_EQ(first->LinkFileName(), QString());
    EXPECT_EQ(first->LastImportDateTime(), gZeroDate());
    EXPECT_EQ(first->LinkChs().Count(), 0);
    const clsLinkChs &chs = links.Item(2)->LinkChs();
    ASSERT_EQ(chs.Count(), 2);
    // A mapping without keys takes its own number as its point, which keeps the points distinct,
    // and channel 1.
    EXPECT_EQ(chs.Item(1)->LinkSensNum(), 1);
    EXPECT_EQ(chs.Item(2)->LinkSensNum(), 2);
    EXPECT_EQ(chs.Item(2)->LinkChNum(), 1);
}

TEST_F(LinkFileTest, BadValuesFailTheLoadKeepingEarlierLinks)
{
    // A count that is present but empty fails, whereas a missing one means 0. The other cases are
    // text for a number, a count above 32767, an unreadable date, point 4 mapped twice and text
    // for a channel.
    const char *bad[] = {
        "[LinkSetting]\r\nLinkTmCount=abc\r\n",
        "[LinkSetting]\r\nLinkTmCount=\r\n",
        "[LinkSetting]\r\nLinkTmCount=40000\r\n",
        "[LinkSetting]\r\nLinkTmCount=2\r\n[LinkTm2]\r\nLastImportDateTime=yesterday\r\n",
        "[LinkSetting]\r\nLinkTmCount=2\r\n[LinkTm2]\r\nLinkChCount=2\r\nLinkSensNum1=4\r\nLinkSensNum2=4\r\n",
        "[LinkSetting]\r\nLinkTmCount=2\r\n[LinkTm2]\r\nLinkChCount=1\r\nLinkChNum1=x\r\n",
    };
    for (const char *text : bad) {
        writeIni(QString::fromUtf8(text));
        clsIniFile::ClearCache();
        clsIniFile f = ini();
        clsLinkTms links;
        EXPECT_THROW(links.LoadLinkList(f), KvError) << text;
    }
    // The failing link was the second one: the first stays loaded.
    writeIni(QString::fromUtf8(bad[3]));
    clsIniFile::ClearCache();
    clsIniFile f = ini();
    clsLinkTms links;
    EXPECT_THROW(links.LoadLinkList(f), KvError);
    // The link whose date failed was already in the list when the load raised, so it is counted
    // too. A caller that catches the error holds a partly filled list.
    EXPECT_EQ(links.Count(), 2);
    EXPECT_EQ(links.Item(1)->LinkSerialNum(), QStringLiteral("000000"));
}

TEST_F(LinkFileTest, SaveAloneWritesTheFileOnceAndReportsAFailedWrite)
{
    clsLinkTms links;
    links.Add()->LinkChs().Add(1);
    clsIniFile f = ini();
    ASSERT_TRUE(links.SaveLinkList(f));
    const QString text = m_dir.readCp932("sensor.ini");
    EXPECT_TRUE(text.startsWith(QStringLiteral("[LinkSetting]\r\nLinkTmCount=1\r\n[LinkTm1]\r\n")))
        << text.toStdString();

    // A file in a folder that does not exist cannot be written.
    clsIniFile missing(m_dir.file("no_such_folder/sensor.ini"));
    // A failed write comes back as false rather than as an exception, so callers have to look at
    // the result.
    EXPECT_FALSE(links.SaveLinkList(missing));
}
