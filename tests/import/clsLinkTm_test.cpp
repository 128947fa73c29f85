/*
 * Checks how one import link finds its logger among the lists of the four programs. The fixture
 * first writes a folder for each program to disk and then loads the four lists from there, so the
 * search runs on lists read the way the loaders read them. A search returns the number of matching
 * loggers over the lists it is given, and the link takes over a data file path when that number is
 * exactly one. The last test builds its list in memory, as its size is the point.
 */
#include "CollectionTest.h"
#include "core/KvError.h"
#include "import/clsBlocks.h"
#include "import/clsLinkTm.h"
#include "import/clsTerminals2.h"
#include "import/clsTerminals3.h"
#include "import/modCollectionLoad.h"

#include <QDateTime>

namespace {

// The four programs' folders side by side, each knowing some loggers:
//   000001 ""  Corvane only        000002 "A"  Halvix only
//   000003 ""  Corvane2 only       000004 "B"  Pemrose only
//   000005 ""  Corvane and Pemrose 000006 ""   Halvix, twice (two blocks)
class LinkSearchTest : public CollectionTest
{
protected:
    // Order matters: terminals and loggers are put into the fixtures, the list files written from
    // them, and the folders loaded last, since the loaders read what is on disk by then.
    void SetUp() override
    {
        CollectionTest::SetUp();
        const QStringList rows = {QStringLiteral("2020/05/01 10:00,1,2,3")};
        corvane.addBlock(QStringLiteral("BL0001"), QStringLiteral("上流"));
        corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"), rows);
        corvane.addTerminal(QStringLiteral("BL0001"), 2, QString(), QStringLiteral("000005"), rows);
        halvix.addBlock(QStringLiteral("BL0007"));
        halvix.addTerminal(QStringLiteral("BL0007"), 3, QStringLiteral("A"), QStringLiteral("000002"), rows);
        halvix.addTerminal(QStringLiteral("BL0007"), 4, QString(), QStringLiteral("000006"), rows);
        halvix.addBlock(QStringLiteral("BL0008"));
        halvix.addTerminal(QStringLiteral("BL0008"), 4, QString(), QStringLiteral("000006"), rows);
        cvn2.addLogger(QStringLiteral("000003"), QString(), rows);
        cvn2.writeCorvane2List();
        pmr.addLogger(QStringLiteral("000004"), QStringLiteral("B"), rows);
        pmr.addLogger(QStringLiteral("000005"), QString(), rows);
        pmr.writePemroseList();
        for (CollectionFixture *f : {&corvane, &halvix, &cvn2, &pmr})
            f->writeLastUpdate(QDateTime(QDate(2020, 5, 1), QTime(10, 0, 30)));

        corvaneBLs.setDataDir(corvane.dir());
        halvixBLs.setDataDir(halvix.dir());
        cvn2TMs.setDataDir(cvn2.dir());
        pmrTMs.setDataDir(pmr.dir());
        ASSERT_TRUE(gLoadBlockFolder(corvaneBLs).ok());
        ASSERT_TRUE(gLoadBlockFolder(halvixBLs).ok());
        ASSERT_TRUE(gLoadLoggerListFolder(cvn2TMs).ok());
        ASSERT_TRUE(gLoadLoggerListFolder(pmrTMs).ok());
    }

    // The base class is constructed before these members, so its root folder can be used in their
    // initialisers.
    CollectionFixture corvane{root.file(QStringLiteral("Corvane"))};
    CollectionFixture halvix{root.file(QStringLiteral("Halvix"))};
    CollectionFixture cvn2{root.file(QStringLiteral("Corvane2"))};
    CollectionFixture pmr{root.file(QStringLiteral("Pemrose"))};
    clsBlocks corvaneBLs, halvixBLs;
    clsTerminals2 cvn2TMs;
    clsTerminals3 pmrTMs;
};

} // namespace

TEST_F(LinkSearchTest, CountsAcrossTheFourListsAndTakesTheOnlyPath)
{
    // A path that no logger has, so a result of 0 or 2 can be seen to leave the link's path alone.
    const QString old = QStringLiteral("/old/path.csv");
    const struct { const char *serial; const char *letter; int count; QString path; } cases[] = {
        {"1", "", 1, corvane.terminalDataFile("BL0001", 1, "")},
        {"000002", "A", 1, halvix.terminalDataFile("BL0007", 3, "A")},
        {"3", "", 1, cvn2.loggerDataFile("000003", "")},
        {"000004", "B", 1, pmr.loggerDataFile("000004", "B")},
        {"000005", "", 2, old},   // Corvane and Pemrose: the path stays
        {"000006", "", 2, old},   // two blocks of Halvix
        {"000002", "", 0, old},   // "" does not match a logger of "A"
        {"000009", "", 0, old},
    };
    for (const auto &c : cases) {
        // A new link for each case keeps a path found earlier from passing for a result. The
        // setter pads "1" to "000001", which is why the short serials match.
        clsLinkTm link;
        link.setLinkSerialNum(QString::fromUtf8(c.serial));
        link.setLinkIsAB(QString::fromUtf8(c.letter));
        link.setLinkFileName(old);
        link.setIsImportEnabled(true);
        EXPECT_EQ(link.SearchLinkTmFromApp(&corvaneBLs, &halvixBLs, &cvn2TMs, &pmrTMs), c.count) << c.serial;
        EXPECT_EQ(link.LinkFileName(), c.path) << c.serial;
        EXPECT_TRUE(link.IsImportEnabled()) << "the caller sets it";
    }
}

TEST_F(LinkSearchTest, AbsentListsCountNothing)
{
    // The path was not set before, so an empty one shows that a search without lists writes
    // nothing.
    clsLinkTm link;
    link.setLinkSerialNum(QStringLiteral("000005"));
    EXPECT_EQ(link.SearchLinkTmFromApp(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(link.LinkFileName(), QString());
    // Without Corvane, the Pemrose logger is the only one.
    EXPECT_EQ(link.SearchLinkTmFromApp(nullptr, &halvixBLs, &cvn2TMs, &pmrTMs), 1);
    EXPECT_EQ(link.LinkFileName(), pmr.loggerDataFile("000005", ""));
    // The link still holds the Pemrose path here, so this also shows that a single match replaces
    // a path already set.
    EXPECT_EQ(link.SearchLinkTmFromApp(&corvaneBLs, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(link.LinkFileName(), corvane.terminalDataFile("BL0001", 2, ""));
}

TEST(LinkSearch, TotalBeyondSixteenBitsRaises)
{
    // 128 blocks of 128 terminals all carrying one serial, in two lists.
    clsBlocks big;
    // 128 * 128 = 16384 matches fit in a signed 16-bit number. Passing the same list twice gives
    // 32768, one more than the largest value, 32767.
    for (int b = 1; b <= 128; ++b) {
        clsBlock *block = big.Add(QStringLiteral("BL%1").arg(b));
        for (qint16 n = 1; n <= 128; ++n)
            block->TMs().Add(n, QString())->setLastSerialNum(QStringLiteral("000001"));
    }
    clsLinkTm link;
    link.setLinkSerialNum(QStringLiteral("000001"));
    link.setLinkFileName(QStringLiteral("kept"));
    EXPECT_EQ(link.SearchLinkTmFromApp(&big, nullptr, nullptr, nullptr), 16384);
    EXPECT_THROW(link.SearchLinkTmFromApp(&big, &big, nullptr, nullptr), KvError);
    // Neither call may touch the path: the first found more than one match, the second raised.
    EXPECT_EQ(link.LinkFileName(), QStringLiteral("kept"));
}
