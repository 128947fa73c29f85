/*
 * Checks how gLoadBlockFolder fills a clsBlocks from a tree of ini files, and what the filled list
 * answers afterwards. The fixture writes a folder with two blocks and their terminals; a test may
 * change it or write its own, and load() then points the list at a folder and reads it. Results
 * are checked through counts, sorted IDs, lookups and the debug log. clsIniFile keeps a cache that
 * outlives a load, so several tests clear it before they read a rewritten folder. The clock and
 * the wait behind made-up IDs are hooks that tests replace.
 */
#include "CollectionTest.h"
#include "import/clsBlocks.h"
#include "import/modCollectionLoad.h"

#include "core/clsIniFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <functional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// The folder is written in SetUp but not loaded: a test first makes its changes and then calls
// load() itself, so the list starts empty.
class BlocksTest : public CollectionTest
{
protected:
    // The program folder "Corvane" with one block of every kind of entry.
    void SetUp() override
    {
        CollectionTest::SetUp();
        fx.addBlock(QStringLiteral("BL0001"), QStringLiteral("第１ブロック"));
        // Written out of order, 12, 3B, 3A, 1, so that a sorted result cannot come from the list
        // order alone.
        fx.addTerminal(QStringLiteral("BL0001"), 12, QString(), QStringLiteral("000012"));
        fx.addTerminal(QStringLiteral("BL0001"), 3, QStringLiteral("B"), QStringLiteral("000003"));
        fx.addTerminal(QStringLiteral("BL0001"), 3, QStringLiteral("A"), QStringLiteral("000003"),
                       {}, QStringLiteral("斜面上段"), QStringLiteral("メモ～１"));
        fx.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"));
        fx.addBlock(QStringLiteral("BL0002"));
        fx.addTerminal(QStringLiteral("BL0002"), 5, QStringLiteral("A"), QStringLiteral("000005"));
        fx.addTerminal(QStringLiteral("BL0002"), 5, QString(), QStringLiteral("000099"));
        fx.addTerminal(QStringLiteral("BL0002"), 5, QStringLiteral("B"), QStringLiteral("000005"));
        // Shares serial 000012 with TM12 of the first block, which gives the serial lookup two
        // matches.
        fx.addTerminal(QStringLiteral("BL0002"), 123, QString(), QStringLiteral("000012"));
        fx.addBlock(QStringLiteral("BL0001"));   // listed twice: one block
    }

    CollectionLoadResult load(const QString &folder)
    {
        blocks.setDataDir(folder);
        return gLoadBlockFolder(blocks);
    }

    // Gives each ID with its position, so "TM03A#2" checks sorting and numbering together.
    static QStringList ids(const clsTerminals &tms)
    {
        QStringList out;
        for (const clsTerminal *t : tms)
            out.append(t->TmID() + QLatin1Char('#') + QString::number(t->Index()));
        return out;
    }

    CollectionFixture fx{root.file(QStringLiteral("Corvane"))};
    clsBlocks blocks;
};

} // namespace

TEST_F(BlocksTest, FolderLoadsInListOrderWithTerminalsByNumberThenLetter)
{
    // Set without the final separator: every path still gains exactly one.
    const CollectionLoadResult r = load(root.file(QStringLiteral("Corvane")));
    ASSERT_TRUE(r.ok()) << r.Message().toStdString();
    EXPECT_EQ(r.Message(), QString());
    EXPECT_EQ(blocks.DataDir(), fx.dir());

    // Three list entries give two blocks, because the second BL0001 is dropped.
    ASSERT_EQ(blocks.Count(), 2);
    const clsBlock *b1 = blocks.Item(1);
    const clsBlock *b2 = blocks.Item(2);
    EXPECT_EQ(b1->BlockID(), QStringLiteral("BL0001"));
    EXPECT_EQ(b1->Name(), QStringLiteral("第１ブロック"));
    EXPECT_EQ(b1->DataDir(), fx.dir() + QStringLiteral("BL0001/"));
    EXPECT_EQ(b2->Index(), 2);
    EXPECT_EQ(b2->Name(), QString());

    // Positions follow the sort by number and then letter, not the file: terminal 12 was added
    // first and ends as #4. Numbers are padded to two digits, so 3 gives TM03 while 123 stays
    // TM123.
    EXPECT_EQ(ids(b1->TMs()), (QStringList{"TM01#1", "TM03A#2", "TM03B#3", "TM12#4"}));
    // 5 "" conflicts with the 5 "A" before it and is skipped; 5 "B" stays.
    EXPECT_EQ(ids(b2->TMs()), (QStringList{"TM05A#1", "TM05B#2", "TM123#3"}));

    const clsTerminal *t = b1->TMs().Item(QStringLiteral("TM03A"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TmNum(), 3);
    EXPECT_EQ(t->IsAB(), QStringLiteral("A"));
    EXPECT_EQ(t->Name(), QStringLiteral("斜面上段"));
    EXPECT_EQ(t->Memo(), QStringLiteral("メモ～１"));
    EXPECT_EQ(t->LastSerialNum(), QStringLiteral("000003"));
    EXPECT_EQ(t->BlockID(), QStringLiteral("BL0001"));
    EXPECT_EQ(t->FullPathID(), QStringLiteral("BL0001-TM03A"));
    EXPECT_EQ(t->DataDir(), fx.dir() + QStringLiteral("BL0001/TM03A/"));
    EXPECT_EQ(t->GetDataFileName(), fx.terminalDataFile("BL0001", 3, "A"));

    const clsTerminal *t123 = b2->TMs().Item(3);
    EXPECT_EQ(t123->GetDataFileName(), fx.dir() + QStringLiteral("BL0002/TM123/TM123.csv"));
    // The repeated block and the conflicting terminal are dropped silently: neither is logged.
    EXPECT_TRUE(debugLines().isEmpty()) << debugLines().join('\n').toStdString();
}

TEST_F(BlocksTest, LookupsByIdPositionAndFullPathId)
{
    ASSERT_TRUE(load(fx.dir()).ok());
    // IDs match exactly, case included, and positions run from 1 to Count(), so 0 and 3 give a
    // null pointer.
    EXPECT_EQ(blocks.Item(QStringLiteral("BL0002")), blocks.Item(2));
    EXPECT_EQ(blocks.Item(QStringLiteral("bl0002")), nullptr);
    EXPECT_EQ(blocks.Item(0), nullptr);
    EXPECT_EQ(blocks.Item(3), nullptr);

    // The piece before the hyphen is enough for GetBlock: "BL0002-TM05" still finds BL0002
    // although no such terminal was kept. GetTerminal needs both pieces to match.
    const struct { const char *id; const char *block; const char *terminal; } cases[] = {
        {"BL0002-TM05B", "BL0002", "TM05B"},
        {"BL0002-TM05", "BL0002", nullptr},      // skipped as a conflict
        {"BL0002", "BL0002", nullptr},           // no terminal piece
        {"BL0009-TM01", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"-TM01", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        const QString id = QString::fromUtf8(c.id);
        const clsBlock *b = blocks.GetBlock(id);
        // A null and an empty QString compare equal, so an expected nullptr in the table means
        // that the lookup found nothing.
        EXPECT_EQ(b ? b->BlockID() : QString(), QString::fromUtf8(c.block ? c.block : "")) << c.id;
        const clsTerminal *t = blocks.GetTerminal(id);
        EXPECT_EQ(t ? t->TmID() : QString(), QString::fromUtf8(c.terminal ? c.terminal : "")) << c.id;
    }
}

TEST_F(BlocksTest, SerialLookupIsExactAndWalksBlocksInOrder)
{
    fx.addTerminal(QStringLiteral("BL0002"), 7, QStringLiteral("a"), QStringLiteral("000007"));
    fx.addTerminal(QStringLiteral("BL0002"), 8, QString(), QString());
    fx.addTerminal(QStringLiteral("BL0002"), 9, QString(), QStringLiteral("1234"));
    ASSERT_TRUE(load(fx.dir()).ok());

    // 000012 is on TM12 of the first block and TM123 of the second.
    EXPECT_EQ(blocks.GetTerminalNumFromSN(QStringLiteral("000012"), QString()), 2);
    // With two matches, the terminal in the earlier block is returned.
    EXPECT_EQ(blocks.GetTerminalFromSN(QStringLiteral("000012"), QString())->FullPathID(),
              QStringLiteral("BL0001-TM12"));

    // TM03A and TM03B share serial 000003, so the letter decides: "A" matches one of them, and an
    // empty letter matches neither, as it means a terminal without a letter rather than any
    // letter.
    const struct { const char *serial; const char *letter; int count; } cases[] = {
        {"000003", "A", 1}, {"000003", "", 0}, {"000005", "B", 1},
        {"000007", "a", 1}, {"000007", "A", 0},   // the letter as written, case-sensitive
        {"001234", "", 0}, {"1234", "", 1},        // serials as text, never as numbers
        {"", "", 0},                               // an empty serial never matches
        {"000099", "", 0},                         // its entry was a conflict
    };
    for (const auto &c : cases) {
        const QString serial = QString::fromUtf8(c.serial), letter = QString::fromUtf8(c.letter);
        EXPECT_EQ(blocks.GetTerminalNumFromSN(serial, letter), c.count) << c.serial << "/" << c.letter;
        EXPECT_EQ(blocks.GetTerminalFromSN(serial, letter) != nullptr, c.count > 0) << c.serial;
    }
}

TEST_F(BlocksTest, MissingFilesReadAsTheirDefaults)
{
    // A block folder without any file, and a terminal without Terminal.ini.
    CollectionFixture bare(root.file(QStringLiteral("Bare")));
    bare.writeText(QStringLiteral("BlockList.ini"),
                   CollectionFixture::iniText({{"BlockList", {{"ListCount", "2"}}},
                                               {"BlockIndex1", {{"BlockID", "BL0001"}}},
                                               {"BlockIndex2", {{"BlockID", "BL0002"}}}}));
    bare.writeText(QStringLiteral("BL0002/TerminalList.ini"),
                   CollectionFixture::iniText({{"TerminalList", {{"ListCount", "2"}}},
                                               {"TmIndex1", {{"IsAB", "A"}}}}));
    ASSERT_TRUE(load(bare.dir()).ok());
    ASSERT_EQ(blocks.Count(), 2);
    EXPECT_EQ(blocks.Item(1)->TMs().Count(), 0);
    // Entry 1 has TmNum "1"; entry 2 is all defaults, 1 with "", which conflicts.
    EXPECT_EQ(ids(blocks.Item(2)->TMs()), QStringList{"TM01A#1"});
    EXPECT_EQ(blocks.Item(2)->TMs().Item(1)->LastSerialNum(), QString());

    // An existing folder without a list is an empty collection, not a failure, unlike a folder
    // that does not exist. The list still held two blocks from the load before, so a count of 0
    // also shows that a load starts afresh.
    CollectionFixture empty(root.file(QStringLiteral("Empty")));
    ASSERT_TRUE(load(empty.dir()).ok());    // no "BlockList.ini": no blocks
    EXPECT_EQ(blocks.Count(), 0);
}

TEST_F(BlocksTest, FailingStepIsNamedAndLoggedWithWhatWasRead)
{
    using S = CollectionLoadStep;
    // Each case overwrites one file of a valid two-block folder. A failure in BlockList.ini leaves
    // no block and an empty "where"; a failure in a terminal list names its block and keeps both
    // blocks, since the block list was already complete.
    const struct {
        const char *file;
        // Bad numbers fail in two ways: text such as "zwei" or "1.5e" is a type mismatch, while a
        // ListCount of 2147483647 or a TmNum of 40000 is an overflow.
        const char *text;
        S step;
        const char *where;
        const char *line;
        int blocks;
    } cases[] = {
        {"BlockList.ini", "[BlockList]\nListCount=zwei\n", S::BlockList, "",
         "clsBlocks.LoadBlockList() Err = 型が一致しません。", 0},
        {"BlockList.ini", "[BlockList]\nListCount=2147483647\n", S::BlockList, "",
         "clsBlocks.LoadBlockList() Err = オーバーフローしました。", 0},
        {"BL0002/TerminalList.ini", "[TerminalList]\nListCount=2\n[TmIndex1]\nTmNum=4\n[TmIndex2]\nTmNum=40000\n",
         S::TerminalList, "BL0002", "clsTerminals.LoadTerminalList() Err = オーバーフローしました。", 2},
        {"BL0002/TerminalList.ini", "[TerminalList]\nListCount=1.5e\n", S::TerminalList, "BL0002",
         "clsTerminals.LoadTerminalList() Err = 型が一致しません。", 2},
        // TM12 with letter "3" would take the ID of TM123.
        {"BL0002/TerminalList.ini", "[TerminalList]\nListCount=2\n[TmIndex1]\nTmNum=123\n[TmIndex2]\nTmNum=12\nIsAB=3\n",
         S::TerminalList, "BL0002", "clsTerminals.LoadTerminalList() Err = このキーは既にコレクションの要素に割り当てられています。", 2},
    };
    for (const auto &c : cases) {
        CollectionFixture broken(root.file(QStringLiteral("Broken")));
        broken.addBlock(QStringLiteral("BL0001"));
        broken.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"));
        broken.addBlock(QStringLiteral("BL0002"));
        broken.writeText(QString::fromUtf8(c.file), QString::fromUtf8(c.text));
        // Every pass rewrites the same "Broken" folder, so text cached in the pass before has to
        // go, and the log must be empty for the one-line comparison below.
        clsIniFile::ClearCache();
        gLogDebug.Clear();

        const CollectionLoadResult r = load(broken.dir());
        EXPECT_EQ(r.step, c.step) << c.text;
        EXPECT_EQ(r.where, QString::fromUtf8(c.where)) << c.text;
        EXPECT_EQ(r.Message(), QStringLiteral("通信ソフトの設定情報の読み込みに失敗しました。"));
        EXPECT_EQ(debugLines(), QStringList{QString::fromUtf8(c.line)}) << c.text;
        EXPECT_EQ(blocks.Count(), c.blocks) << c.text;
    }
    // The terminals read before the failing entry stay.
    EXPECT_EQ(ids(blocks.Item(2)->TMs()), QStringList{"TM123#1"});
    // The first block keeps its terminal although the second one failed.
    EXPECT_EQ(blocks.Item(1)->TMs().Item(1)->LastSerialNum(), QStringLiteral("000001"));

    const CollectionLoadResult missing = load(root.file(QStringLiteral("Nowhere/")));
    EXPECT_EQ(missing.step, S::FolderMissing);
    EXPECT_EQ(missing.Message(), QStringLiteral("通信ソフトのデータフォルダ「") + root.file(QStringLiteral("Nowhere/"))
                                     + QStringLiteral("」が見つかりません。"));
}

TEST_F(BlocksTest, NamesThatCouldLeaveTheProgramFolderAreSkipped)
{
    // Three of the four block IDs hold a path separator. "../Corvane" is the fixture's own folder,
    // which really exists, so it is refused for its form and not for being absent. Each bad name
    // is logged and skipped, and the load still succeeds.
    CollectionFixture bad(root.file(QStringLiteral("Bad")));
    bad.writeText(QStringLiteral("BlockList.ini"),
                  CollectionFixture::iniText({{"BlockList", {{"ListCount", "4"}}},
                                              {"BlockIndex1", {{"BlockID", "../Corvane"}}},
                                              {"BlockIndex2", {{"BlockID", "a/b"}}},
                                              {"BlockIndex3", {{"BlockID", "x\\y"}}},
                                              {"BlockIndex4", {{"BlockID", "BL0001"}}}}));
    bad.writeText(QStringLiteral("BL0001/TerminalList.ini"),
                  CollectionFixture::iniText({{"TerminalList", {{"ListCount", "2"}}},
                                              {"TmIndex1", {{"TmNum", "1"}, {"IsAB", "/../../x"}}},
                                              {"TmIndex2", {{"TmNum", "2"}, {"IsAB", "B"}}}}));
    ASSERT_TRUE(load(bad.dir()).ok());
    ASSERT_EQ(blocks.Count(), 1);
    EXPECT_EQ(blocks.Item(1)->BlockID(), QStringLiteral("BL0001"));
    // Skipped entries take no position: list entry 4 becomes block 1, and terminal entry 2 becomes
    // #1.
    EXPECT_EQ(ids(blocks.Item(1)->TMs()), QStringList{"TM02B#1"});
    EXPECT_EQ(debugLines(), (QStringList{"clsBlocks.LoadBlockList() Bad BlockID = ../Corvane",
                                         "clsBlocks.LoadBlockList() Bad BlockID = a/b",
                                         "clsBlocks.LoadBlockList() Bad BlockID = x\\y",
                                         "clsTerminals.LoadTerminalList() Bad IsAB = /../../x"}));
}

TEST_F(BlocksTest, EntriesWithoutAnIdGetClockIdsMadeAgainWhileTaken)
{
    // Readings of the scripted clock, handed out one per call; past the end the last one repeats,
    // so no call reads outside the vector.
    std::vector<qint32> clock = {1234, 1234, 1234, 1239, 51234};
    size_t next = 0;
    gSetNewIdClock([&] { return clock[std::min(next++, clock.size() - 1)]; });
    int waits = 0;
    // Replaces the real pause between two tries, so the test does not sleep and can count the
    // tries.
    clsBlocks::setIdWait([&](qint32 ms) { EXPECT_EQ(ms, 50); ++waits; });

    CollectionFixture noIds(root.file(QStringLiteral("NoIds")));
    noIds.writeText(QStringLiteral("BlockList.ini"),
                    CollectionFixture::iniText({{"BlockList", {{"ListCount", "5"}}},
                                                {"BlockIndex1", {{"BlockID", ""}}},
                                                {"BlockIndex2", {{"BlockID", ""}}},
                                                {"BlockIndex4", {{"BlockID", "BL1239"}}}}));
    ASSERT_TRUE(load(noIds.dir()).ok());
    // Entry 1: 1234. Entry 2: 1234 is taken, 1234 again, then 1239. Entries
    // 3 and 5 have no section (a list cut short): skipped, no block made up.
    // Entry 4 names BL1239, which now exists: skipped.
    QStringList got;
    for (const clsBlock *b : blocks)
        got.append(b->BlockID());
    EXPECT_EQ(got, (QStringList{"BL1234", "BL1239"}));
    // Both waits belong to entry 2, which met the taken 1234 twice before it got 1239. Entry 1 got
    // its number at once.
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(blocks.Item(1)->DataDir(), noIds.dir() + QStringLiteral("BL1234/"));
    EXPECT_EQ(blocks.Item(1)->TMs().Count(), 0);
    EXPECT_EQ(debugLines().filter("clsBlocks.LoadBlockList() Missing Section = ").size(), 2);

    // A made-up ID never names an old block folder the list no longer has.
    clock = {5555, 5555, 5555, 5556};
    // The clock hook refers to this vector and index, so new contents and a reset index restart it
    // without installing it again.
    next = 0;
    // The folder alone, listed nowhere, is enough to make 5555 taken: three readings are refused
    // before 5556 is accepted.
    QDir().mkpath(noIds.dir() + QStringLiteral("BL5555"));
    noIds.writeText(QStringLiteral("BlockList.ini"), QStringLiteral("[BlockList]\nListCount=1\n[BlockIndex1]\nBlockID=\n"));
    clsIniFile::ClearCache();
    ASSERT_TRUE(load(noIds.dir()).ok());
    ASSERT_EQ(blocks.Count(), 1);
    EXPECT_EQ(blocks.Item(1)->BlockID(), QStringLiteral("BL5556"));

    // A clock that never moves: after a bounded number of waits the ID steps
    // on to the next free number, so a long list without IDs still loads.
    gSetNewIdClock([] { return 9998; });
    waits = 0;
    noIds.writeText(QStringLiteral("BlockList.ini"),
                    QStringLiteral("[BlockList]\nListCount=3\n[BlockIndex1]\nBlockID=\n[BlockIndex2]\nBlockID=\n"
                                   "[BlockIndex3]\nBlockID=\n"));
    clsIniFile::ClearCache();
    ASSERT_TRUE(load(noIds.dir()).ok());
    got.clear();
    for (const clsBlock *b : blocks)
        got.append(b->BlockID());
    // 9998 is free for the first entry; the second steps on to 9999, and the third passes both and
    // wraps round to 0000, as the number has four digits.
    EXPECT_EQ(got, (QStringList{"BL9998", "BL9999", "BL0000"}));
    // The bound is on the waits of the whole load, not on those of each entry.
    EXPECT_LE(waits, 20);
}

// A loaded list tells whether a load would give it again: it is unchanged
// until one of the files it read changes, by a write in this process or by
// the collection program, or a file it missed appears.
TEST_F(BlocksTest, ListIsUnchangedUntilAFileItReadChanges)
{
    const QString terminalIni = QStringLiteral("BL0001/TM12/Terminal.ini");
    const QString serialOf12 = CollectionFixture::iniText({{QStringLiteral("TerminalSetting"),
                                                            {{QStringLiteral("LastSerialNum"), QStringLiteral("000077")}}}});
    // The cases run on one folder and build up: each pass loads what the changes before it left
    // behind. Their order counts, as the removal of BL0002/Block.ini takes away the file that the
    // second case wrote.
    const struct
    {
        const char *what;
        std::function<void(CollectionFixture &)> change;
    } cases[] = {
        {"the block list", [](CollectionFixture &f) { f.addBlock(QStringLiteral("BL0003")); }},
        {"a block's settings", [](CollectionFixture &f) { f.writeText(QStringLiteral("BL0002/Block.ini"), "[BlockSetting]\nName=X\n"); }},
        {"a terminal list", [](CollectionFixture &f) { f.addTerminal(QStringLiteral("BL0002"), 40, QString(), QStringLiteral("000040")); }},
        {"a terminal's settings", [&](CollectionFixture &f) { f.writeText(terminalIni, serialOf12); }},
        {"a block's settings removed", [](CollectionFixture &f) {
             QFile::remove(f.path(QStringLiteral("BL0002/Block.ini")));
         }},
        {"a removed terminal folder", [](CollectionFixture &f) {
             QDir(f.path(QStringLiteral("BL0002/TM05A"))).removeRecursively();
         }},
    };
    for (const auto &c : cases) {
        // Both the cached ini text and the old list go, so that nothing of the pass before can
        // stand in for a real read.
        clsIniFile::ClearCache();
        blocks.Clear();
        ASSERT_TRUE(load(fx.dir()).ok()) << c.what;
        EXPECT_TRUE(blocks.IsUnchanged()) << c.what;
        EXPECT_TRUE(blocks.IsUnchanged()) << c.what;   // looking changes nothing
        c.change(fx);
        EXPECT_FALSE(blocks.IsUnchanged()) << c.what;
        // A new list loaded after the change is unchanged again, so the false above came from that
        // change and not from something lasting in the folder.
        clsBlocks again;
        again.setDataDir(fx.dir());
        ASSERT_TRUE(gLoadBlockFolder(again).ok()) << c.what;
        EXPECT_TRUE(again.IsUnchanged()) << c.what;
    }
    // Rewritten at the same size and time stamp just after the load: the
    // bytes tell while the stamp is too recent to.
    {
        // Puts back a known serial, since a case above wrote 000077 and the replacement below
        // looks for 000012.
        fx.writeText(terminalIni, CollectionFixture::iniText({{QStringLiteral("TerminalSetting"),
                                                               {{QStringLiteral("LastSerialNum"), QStringLiteral("000012")}}}}));
        clsBlocks same;
        same.setDataDir(fx.dir());
        ASSERT_TRUE(gLoadBlockFolder(same).ok());
        ASSERT_TRUE(same.IsUnchanged());
        const QByteArray path = QFile::encodeName(fx.path(terminalIni));
        // Taken before the write, so that the file's times can be restored afterwards.
        struct stat st {};
        ASSERT_EQ(::stat(path.constData(), &st), 0);
        QFile file(fx.path(terminalIni));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype at = bytes.indexOf("000012");
        ASSERT_GE(at, 0);
        // Six characters for six, so the file keeps its size and differs only in the order of the
        // last two digits.
        bytes.replace(at, 6, "000021");
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // Closing flushes the buffered write, so it must come before the times are set; a later
        // flush would give the file a new modification time.
        file.close();
        // utimensat takes the access time first and the modification time second. Both are
        // restored in full, down to the nanoseconds.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        EXPECT_FALSE(same.IsUnchanged());
    }
    // A file that was missing at the load and then appears.
    QFile::remove(fx.path(QStringLiteral("BL0002/Block.ini")));
    clsBlocks missing;
    missing.setDataDir(fx.dir());
    ASSERT_TRUE(gLoadBlockFolder(missing).ok());
    EXPECT_TRUE(missing.IsUnchanged());
    fx.writeText(QStringLiteral("BL0002/Block.ini"), "[BlockSetting]\nName=Y\n");
    EXPECT_FALSE(missing.IsUnchanged());
}

TEST_F(BlocksTest, AListNeverLoadedOrWithAMadeUpIdIsNeverUnchanged)
{
    // With nothing loaded there is nothing to compare the files with, so the answer is false.
    EXPECT_FALSE(blocks.IsUnchanged());
    blocks.setDataDir(fx.dir());
    ASSERT_TRUE(blocks.LoadBlockList());   // the blocks' own files not read yet
    EXPECT_FALSE(blocks.IsUnchanged());

    ASSERT_TRUE(load(fx.dir()).ok());
    ASSERT_TRUE(blocks.IsUnchanged());
    // Keeps Add from sleeping if the clock's ID is taken. The hook is static and so shared by all
    // lists, which is why the test resets it at the end.
    clsBlocks::setIdWait([](qint32) {});
    // An empty ID asks for a made-up one. A load of the folder would not give that block again, so
    // the list no longer counts as unchanged.
    ASSERT_NE(blocks.Add(QString()), nullptr);   // an ID of the clock, no files read
    EXPECT_FALSE(blocks.IsUnchanged());
    clsBlocks::setIdWait({});
}
