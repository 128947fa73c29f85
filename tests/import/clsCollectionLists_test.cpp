// The logger lists kept from one automatic run to the next, on their own:
// handed out again while their files stand, read anew once they change.

#include "CollectionTest.h"
#include "import/clsCollectionLists.h"
#include "import/clsTerminals2.h"
#include "import/clsTerminals3.h"

#include <QDateTime>
#include <QFile>

namespace {

class CollectionListsTest : public CollectionTest
{
protected:
    void SetUp() override
    {
        CollectionTest::SetUp();
        gLogNormal.Clear();
        corvane.addBlock(QStringLiteral("BL0001"));
        corvane.addTerminal(QStringLiteral("BL0001"), 1, QString(), QStringLiteral("000001"));
        cvn2.addLogger(QStringLiteral("000010"), QString());
        cvn2.writeCorvane2List();
        settle(cvn2.path(QStringLiteral("TmList.xml")));
        programs[AutoImportOption::Corvane] = AutoImportProgram{true, corvane.dir()};
        programs[AutoImportOption::Cvn2] = AutoImportProgram{true, cvn2.dir()};
    }
    // A time stamp settled long ago (a change since would show in it).
    static void settle(const QString &file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }

    TestDataDir root;
    CollectionFixture corvane{root.file(QStringLiteral("corvane"))};
    CollectionFixture cvn2{root.file(QStringLiteral("cvn2"))};
    std::array<AutoImportProgram, 4> programs;   // every program off but those set up
    clsCollectionLists kept;
};

TEST_F(CollectionListsTest, AListReadCleanlyIsHandedOutAgainUntilItsFilesChange)
{
    clsCollectionLists::Lists first, again;
    ASSERT_TRUE(kept.Load(programs, first));
    ASSERT_TRUE(first.corvane && first.cvn2);
    EXPECT_FALSE(first.halvix);   // off: none
    EXPECT_FALSE(first.pmr);
    EXPECT_EQ(first.corvane->Count(), 1);
    ASSERT_TRUE(kept.Load(programs, again));
    EXPECT_EQ(again.corvane, first.corvane);
    EXPECT_EQ(again.cvn2, first.cvn2);

    // A new terminal, a new logger: each list is read anew.
    corvane.addTerminal(QStringLiteral("BL0001"), 2, QString(), QStringLiteral("000002"));
    cvn2.addLogger(QStringLiteral("000011"), QString());
    cvn2.writeCorvane2List();
    clsCollectionLists::Lists changed;
    ASSERT_TRUE(kept.Load(programs, changed));
    EXPECT_NE(changed.corvane, first.corvane);
    EXPECT_NE(changed.cvn2, first.cvn2);
    ASSERT_TRUE(changed.cvn2);
    EXPECT_EQ(changed.cvn2->Count(), 2);
    // The XML list changed just now, too recently for its status to show a
    // further change: it is read again; the block list stands.
    clsCollectionLists::Lists recent;
    ASSERT_TRUE(kept.Load(programs, recent));
    EXPECT_EQ(recent.corvane, changed.corvane);
    EXPECT_NE(recent.cvn2, changed.cvn2);
    settle(cvn2.path(QStringLiteral("TmList.xml")));
    clsCollectionLists::Lists settled, still;
    ASSERT_TRUE(kept.Load(programs, settled));
    ASSERT_TRUE(kept.Load(programs, still));
    EXPECT_EQ(still.cvn2, settled.cvn2);

    // Another folder in the settings: its own list.
    CollectionFixture other(root.file(QStringLiteral("other")));
    other.addBlock(QStringLiteral("BL0009"));
    programs[AutoImportOption::Corvane].Dir = other.dir();
    clsCollectionLists::Lists moved;
    ASSERT_TRUE(kept.Load(programs, moved));
    EXPECT_NE(moved.corvane, still.corvane);
    EXPECT_EQ(moved.corvane->DataDir(), other.dir());
    EXPECT_EQ(gLogNormal.Count(), 0);
}

TEST_F(CollectionListsTest, AListThatLogsIsReadEveryTimeAndOneThatCannotBeReadStopsTheLoad)
{
    corvane.writeText(QStringLiteral("BlockList.ini"),
                      QStringLiteral("[BlockList]\nListCount=2\n[BlockIndex1]\nBlockID=BL0001\n[BlockIndex2]\nBlockID=../x\n"));
    clsCollectionLists::Lists first, again;
    ASSERT_TRUE(kept.Load(programs, first));
    EXPECT_EQ(gLogDebug.Count(), 1);
    ASSERT_TRUE(kept.Load(programs, again));
    EXPECT_EQ(gLogDebug.Count(), 2);
    EXPECT_NE(again.corvane, first.corvane);

    // A program folder that is gone: the line, and the lists after it unread.
    programs[AutoImportOption::Corvane].Dir = root.file(QStringLiteral("gone/"));
    clsCollectionLists::Lists failed;
    EXPECT_FALSE(kept.Load(programs, failed));
    ASSERT_GE(gLogNormal.Count(), 1);
    EXPECT_EQ(gLogNormal.Line(gLogNormal.Count()).section(QLatin1Char('\t'), 1, 1).toInt(), 1);
    EXPECT_FALSE(failed.cvn2);
}

} // namespace
