/*
 * Checks the logger lists that two of the programs keep as XML, each with its own file name and
 * item name. A test writes a list into a fixture folder, sets that folder on a list object and
 * loads it, directly or through gLoadLoggerListFolder, which also tells a missing folder from an
 * unreadable list. Results are compared as logger ids with their positions, and failures by the
 * lines left in the debug log. Broken XML yields no loggers, while a bad item in well-formed XML
 * ends the load at that item.
 */
#include "CollectionTest.h"
#include "import/clsTerminals2.h"
#include "import/clsTerminals3.h"
#include "import/modCollectionLoad.h"

#include <QFile>

#include <memory>

namespace {

class XmlListTest : public CollectionTest
{
protected:
    // Joins id and position, as in "TM001234A#1", so one comparison covers content, order and
    // numbering.
    static QStringList ids(const clsXmlTerminals &list)
    {
        QStringList out;
        for (const clsXmlTerminal *t : list)
            out.append(t->TmID() + QLatin1Char('#') + QString::number(t->Index()));
        return out;
    }

    // A list file of the given body under the Corvane2 folder.
    clsTerminals2 &loadCorvane2(const QString &body, bool expected = true)
    {
        fx.writeText(QStringLiteral("TmList.xml"), body);
        // Each call starts with a new list object, so nothing loaded earlier can show up. The
        // reference returned by the call before is no longer valid then.
        list = std::make_unique<clsTerminals2>();
        list->setDataDir(fx.dir());
        EXPECT_EQ(list->LoadTerminalList(), expected) << body.toStdString();
        return *list;
    }

    CollectionFixture fx{root.file(QStringLiteral("Corvane2"))};
    std::unique_ptr<clsTerminals2> list;
};

// The declaration makes the parser decode the file as Shift_JIS, so the text put after it has to
// be written in that encoding.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n";

} // namespace

TEST_F(XmlListTest, BothProgramsReadTheirOwnFileAndItemNames)
{
    fx.addLogger(QStringLiteral("001234"), QStringLiteral("A"), {QStringLiteral("2020/05/01 10:00,1,2")});
    fx.addLogger(QStringLiteral("001234"), QStringLiteral("B"));
    fx.addLogger(QStringLiteral("001234"), QStringLiteral("C"));   // becomes "", conflicts: skipped
    fx.addLogger(QStringLiteral("000777"), QString());
    // Both lists lie in one folder under names that differ only in case, TmList.xml and
    // TMList.xml, so this needs a file system that tells them apart.
    fx.writeCorvane2List();
    fx.writePemroseList();

    clsTerminals2 cvn2;
    cvn2.setDataDir(fx.dir());
    ASSERT_TRUE(gLoadLoggerListFolder(cvn2).ok());
    clsTerminals3 pmr;
    pmr.setDataDir(fx.dir());
    ASSERT_TRUE(gLoadLoggerListFolder(pmr).ok());
    for (const clsXmlTerminals *l : {static_cast<const clsXmlTerminals *>(&cvn2), static_cast<const clsXmlTerminals *>(&pmr)}) {
        // The skipped logger uses up no position: 000777 was added fourth and is number 3.
        EXPECT_EQ(ids(*l), (QStringList{"TM001234A#1", "TM001234B#2", "TM000777#3"})) << l->FileName().toStdString();
        const clsXmlTerminal *a = l->Item(QStringLiteral("TM001234A"));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->SerialNum(), QStringLiteral("001234"));
        EXPECT_EQ(a->IsAB(), QStringLiteral("A"));
        EXPECT_EQ(a->DataDir(), fx.dir() + QStringLiteral("TM001234A/"));
        EXPECT_EQ(a->GetDataFileName(), fx.loggerDataFile("001234", "A"));
        EXPECT_TRUE(QFile::exists(a->GetDataFileName()));
        EXPECT_EQ(l->Item(3)->GetDataFileName(), fx.dir() + QStringLiteral("TM000777/NamaData.csv"));
        EXPECT_EQ(l->Item(4), nullptr);
        // Lookup by id needs the whole id, letter included.
        EXPECT_EQ(l->Item(QStringLiteral("TM001234")), nullptr);
    }
    // Skipping a conflicting logger leaves no line in the log, unlike skipping an unusable serial.
    EXPECT_TRUE(debugLines().isEmpty());

    // Each program's file with the other's item name lists no logger.
    fx.writeLoggerList(QStringLiteral("TmList.xml"), QStringLiteral("TM"));
    fx.writeLoggerList(QStringLiteral("TMList.xml"), QStringLiteral("TmItem"));
    clsTerminals2 cvn2Swapped;
    cvn2Swapped.setDataDir(fx.dir());
    clsTerminals3 pmrSwapped;
    pmrSwapped.setDataDir(fx.dir());
    // A well-formed file without a matching item is an empty list, not a failed load.
    EXPECT_TRUE(cvn2Swapped.LoadTerminalList());
    EXPECT_TRUE(pmrSwapped.LoadTerminalList());
    EXPECT_EQ(cvn2Swapped.Count() + pmrSwapped.Count(), 0);
}

TEST_F(XmlListTest, ItemsAtAnyDepthInDocumentOrderTakeTheirFirstChildren)
{
    // Only direct children count, and the first of each name wins: 999999, the Block attribute and
    // the serial inside Memo are all ignored. CDATA and plain text are joined, so "0000" and "03"
    // give 000003, and an entity is decoded before the id is built.
    loadCorvane2(QString::fromUtf8(kHead) + QStringLiteral(
        "<Root>\n"
        " <TmItem><SerialNum>000001</SerialNum><Block>B</Block><SerialNum>999999</SerialNum></TmItem>\n"
        " <Group name=\"山側\">\n"
        "  <TmItem Block=\"A\"><Block>a</Block><Memo><SerialNum>x</SerialNum></Memo><SerialNum>000002</SerialNum></TmItem>\n"
        "  <Deeper><TmItem><Block/><SerialNum><![CDATA[0000]]>03</SerialNum></TmItem></Deeper>\n"
        " </Group>\n"
        " <TmItem><SerialNum>000001</SerialNum><Block></Block></TmItem>\n"
        " <TmItem><SerialNum></SerialNum><Block>A</Block></TmItem>\n"
        " <TmItem><SerialNum>00&amp;04</SerialNum><Block>A</Block></TmItem>\n"
        "</Root>\n"));
    // The second 000001 has "" and conflicts with 000001 "B"; "a" becomes "".
    EXPECT_EQ(ids(*list), (QStringList{"TM000001B#1", "TM000002#2", "TM000003#3", "TMA#4", "TM00&04A#5"}));

    // The search compares serials as they stand: "1" does not find 000001, although a link would
    // pad it. An empty serial finds nothing, even though the logger TMA was loaded.
    const struct { const char *serial; const char *letter; int count; } cases[] = {
        {"000001", "B", 1}, {"000001", "", 0}, {"000002", "", 1}, {"000002", "A", 0},
        {"1", "B", 0}, {"", "A", 0}, {"00&04", "A", 1},
    };
    for (const auto &c : cases) {
        const QString serial = QString::fromUtf8(c.serial), letter = QString::fromUtf8(c.letter);
        EXPECT_EQ(list->GetTerminalNumFromSN(serial, letter), c.count) << c.serial << "/" << c.letter;
        const clsXmlTerminal *t = list->GetTerminalFromSN(serial, letter);
        EXPECT_EQ(t ? t->TmID() : QString(), c.count ? QStringLiteral("TM") + serial + letter : QString());
    }
}

TEST_F(XmlListTest, ShiftJisListIsDecodedAsCp932)
{
    // Bytes are written raw, because the test is about the decoding itself and a text helper would
    // encode them first.
    const auto writeBytes = [this](const QByteArray &bytes) {
        QFile f(fx.path(QStringLiteral("TmList.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // A name with bytes that are no CP932 character: the list still loads.
    writeBytes(QByteArray(kHead) + "<L><TmItem><Name>\x83\x8d\xfd\x80</Name><SerialNum>\x81\x60\x82\x50"
               "</SerialNum><Block>A</Block></TmItem></L>");
    clsTerminals2 sjis;
    sjis.setDataDir(fx.dir());
    ASSERT_TRUE(sjis.LoadTerminalList());
    ASSERT_EQ(sjis.Count(), 1);
    // The bytes 81 60 tell the two tables apart: CP932 gives U+FF5E, the Shift_JIS standard gives
    // U+301C. Serials must come out the same way wherever they are compared.
    EXPECT_EQ(sjis.Item(1)->SerialNum(), QStringLiteral("\uFF5E\uFF11"));   // "～１"

    // Without a declaration the file is UTF-8, as XML says.
    writeBytes(QStringLiteral("<L><TmItem><SerialNum>＃１</SerialNum><Block/></TmItem></L>").toUtf8());
    clsTerminals2 utf8;
    utf8.setDataDir(fx.dir());
    ASSERT_TRUE(utf8.LoadTerminalList());
    EXPECT_EQ(utf8.Item(1)->SerialNum(), QStringLiteral("＃１"));
}

TEST_F(XmlListTest, UnreadableListsFailWithTheirLine)
{
    const struct { const char *body; } cases[] = {
        {"<L><TmItem><SerialNum>000001</SerialNum><Block>A</Block></TmItem>"},    // not closed
        {"<L><TmItem><SerialNum>&bad;</SerialNum><Block>A</Block></TmItem></L>"},  // unknown entity
        // A DTD is not read: no entity of it is expanded, no file it names opened.
        {"<!DOCTYPE L [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><L><TmItem><SerialNum>&e;</SerialNum><Block/></TmItem></L>"},
        {"<!DOCTYPE L [<!ENTITY e \"000001\">]><L><TmItem><SerialNum>&e;</SerialNum><Block/></TmItem></L>"},
        {""},
    };
    for (const auto &c : cases) {
        gLogDebug.Clear();
        loadCorvane2(QString::fromUtf8(c.body), false);
        // The unclosed list holds one complete logger, yet none is kept, so the document has to
        // parse to its end before loggers are taken from it.
        EXPECT_EQ(list->Count(), 0) << c.body;
        EXPECT_EQ(debugLines(), QStringList{"clsTerminals2.LoadTerminalList() Err = "}) << c.body;
    }

    // Only TmList.xml was written to this folder, so the other program finds no list of its own,
    // and the log line carries its own class name.
    gLogDebug.Clear();
    clsTerminals3 missing;
    missing.setDataDir(fx.dir());
    EXPECT_FALSE(missing.LoadTerminalList());
    EXPECT_EQ(debugLines(), QStringList{"clsTerminals3.LoadTerminalList() Err = "});
    const CollectionLoadResult r = gLoadLoggerListFolder(missing);
    // The folder is there and its list is not, which is a different step from the missing folder
    // below. Callers can tell the two apart by the step.
    EXPECT_EQ(r.step, CollectionLoadStep::LoggerList);
    EXPECT_EQ(r.Message(), QStringLiteral("通信ソフトの設定情報の読み込みに失敗しました。"));

    missing.setDataDir(root.file(QStringLiteral("NoSuchFolder/")));
    EXPECT_EQ(gLoadLoggerListFolder(missing).step, CollectionLoadStep::FolderMissing);
}

TEST_F(XmlListTest, AnItemWithoutBothChildrenStopsTheLoadKeepingTheLoggersBefore)
{
    // The second item has no Block, which is not the same as an empty one. The load stops there
    // with false, so the complete third item is not reached.
    loadCorvane2(QStringLiteral("<L><TmItem><SerialNum>000001</SerialNum><Block/></TmItem>"
                                "<TmItem><SerialNum>000002</SerialNum></TmItem>"
                                "<TmItem><SerialNum>000003</SerialNum><Block/></TmItem></L>"),
                 false);
    EXPECT_EQ(ids(*list), QStringList{"TM000001#1"});
    EXPECT_EQ(debugLines(), QStringList{"clsTerminals2.LoadTerminalList() Err = "
                                        "オブジェクト変数または With ブロック変数が設定されていません。"});

    gLogDebug.Clear();
    // "00123" with "A" and "00123A" with "" would share one folder.
    loadCorvane2(QStringLiteral("<L><TmItem><SerialNum>00123</SerialNum><Block>A</Block></TmItem>"
                                "<TmItem><SerialNum>00123A</SerialNum><Block/></TmItem></L>"),
                 false);
    // Both would get the id TM00123A, but their serials differ, so the conflict rule does not skip
    // the second. The duplicate key raises instead, and the first logger stays.
    EXPECT_EQ(ids(*list), QStringList{"TM00123A#1"});
    EXPECT_EQ(debugLines(), QStringList{"clsTerminals2.LoadTerminalList() Err = "
                                        "このキーは既にコレクションの要素に割り当てられています。"});
}

TEST_F(XmlListTest, SerialsThatCouldLeaveTheDataFolderAreSkipped)
{
    // The serial becomes part of a folder name, so separators and ".." are refused. Such an item
    // is logged and passed over, the load still succeeds, and the good logger after it gets number
    // 1.
    loadCorvane2(QStringLiteral("<L><TmItem><SerialNum>/../../etc</SerialNum><Block/></TmItem>"
                                "<TmItem><SerialNum>..</SerialNum><Block/></TmItem>"
                                "<TmItem><SerialNum>a\\b</SerialNum><Block/></TmItem>"
                                "<TmItem><SerialNum>000001</SerialNum><Block/></TmItem></L>"));
    EXPECT_EQ(ids(*list), QStringList{"TM000001#1"});
    EXPECT_EQ(debugLines(), (QStringList{"clsTerminals2.LoadTerminalList() Bad SerialNum = /../../etc",
                                         "clsTerminals2.LoadTerminalList() Bad SerialNum = ..",
                                         "clsTerminals2.LoadTerminalList() Bad SerialNum = a\\b"}));
}

TEST_F(XmlListTest, DataFolderWithoutItsSeparatorStillFindsTheList)
{
    fx.addLogger(QStringLiteral("000001"), QString());
    fx.writePemroseList();
    clsTerminals3 pmr;
    // The folder is given without its closing slash, whereas the fixture's own folder text ends in
    // one. DataDir returns it as given; the separator is added when file names are built.
    pmr.setDataDir(root.file(QStringLiteral("Corvane2")));
    EXPECT_EQ(pmr.DataDir(), root.file(QStringLiteral("Corvane2")));
    ASSERT_TRUE(pmr.LoadTerminalList());
    EXPECT_EQ(pmr.Item(1)->GetDataFileName(), fx.loggerDataFile("000001", ""));
}
