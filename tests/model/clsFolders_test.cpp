/*
 * Drives a clsFolders list against a folder_list.ini in the test's own data directory: a test
 * writes the file as CP932 text or builds the list by hand, then loads or saves, and compares the
 * list, the keys in the file and the debug log. List checks go through one "ID#Index" form, so a
 * single comparison covers membership, order and renumbering. New IDs depend on a clock set
 * through gSetNewIdClock, which the tests pin to a fixed number.
 */
#include "model/clsFolders.h"

#include "DataDirTest.h"

namespace {

class FoldersTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        // A bare name, resolved against the data directory when a load or save runs;
        // SaveThatCannotWriteReturnsFalse relies on this when it moves the directory afterwards.
        folders.setINIFILENAME("folder_list.ini");
    }

    QString read(const QString &section, const QString &key) const
    {
        return readIni("folder_list.ini", section, key);
    }

    QStringList ids() const { return idsOf(folders); }
    // Static, so that a test with a list of its own can use it too. Index counts from 1: the
    // second folder with ID DIR0003 gives "DIR0003#2".
    static QStringList idsOf(const clsFolders &list)
    {
        QStringList out;
        for (const clsFolder *f : list)
            out.append(f->FolderID() + "#" + QString::number(f->Index()));
        return out;
    }

    clsFolders folders;
};

} // namespace

TEST_F(FoldersTest, MissingFileLoadsAnEmptyList)
{
    EXPECT_TRUE(folders.LoadFolderList());
    EXPECT_EQ(folders.Count(), 0);
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(FoldersTest, LoadReadsEntriesAndSaveWritesThemBack)
{
    // The four entries cover the forms of IsWebOutput: 0 is off, while a missing key, the word
    // True and any other number such as -2 are on.
    dir.writeCp932("folder_list.ini",
                   "[FolderList]\r\nListCount=4\r\n"
                   "[FolderIndex1]\r\nID=DIR0001\r\nName=北斜面\r\nIsWebOutput=0\r\n"
                   "[FolderIndex2]\r\nID=DIR0002\r\nName=B\r\n"
                   "[FolderIndex3]\r\nID=DIR0003\r\nName=C\r\nIsWebOutput=True\r\n"
                   "[FolderIndex4]\r\nID=DIR0004\r\nName=D\r\nIsWebOutput=-2\r\n");
    ASSERT_TRUE(folders.LoadFolderList());
    EXPECT_EQ(ids(), (QStringList{"DIR0001#1", "DIR0002#2", "DIR0003#3", "DIR0004#4"}));
    EXPECT_EQ(folders.Item("DIR0001")->Name(), "北斜面");
    EXPECT_FALSE(folders.Item(1)->IsWebOutput());
    EXPECT_TRUE(folders.Item(2)->IsWebOutput());     // key missing
    EXPECT_TRUE(folders.Item(3)->IsWebOutput());
    EXPECT_TRUE(folders.Item(4)->IsWebOutput());

    ASSERT_TRUE(folders.SaveFolderList());
    // The default taken for the missing key is now written out as a value.
    EXPECT_EQ(read("FolderIndex2", "IsWebOutput"), "1");
    EXPECT_EQ(read("FolderIndex1", "IsWebOutput"), "0");
    EXPECT_EQ(read("FolderIndex1", "Name"), "北斜面");
}

TEST_F(FoldersTest, LoadFailuresStopWithTwoLines)
{
    struct Case
    {
        const char *file;
        QStringList loaded;
    };
    // An entry that fails ends the load but keeps the folders before it: both two-entry cases
    // leave DIR0001 alone. A bad count leaves the list empty. 99999999999 does not fit 32 bits,
    // and 10001 is one more than the 10000 IDs from DIR0000 to DIR9999.
    const Case cases[] = {
        {"[FolderList]\r\nListCount=2\r\n[FolderIndex1]\r\nID=DIR0001\r\n[FolderIndex2]\r\nID=DIR0001\r\n",
         {"DIR0001#1"}},
        {"[FolderList]\r\nListCount=2\r\n[FolderIndex1]\r\nID=DIR0001\r\n[FolderIndex2]\r\nID=DIR0002\r\n"
         "IsWebOutput=abc\r\n",
         {"DIR0001#1"}},
        {"[FolderList]\r\nListCount=abc\r\n", {}},
        {"[FolderList]\r\nListCount=99999999999\r\n", {}},
        // beyond every "DIR" ID: fails at once instead of running for ever
        {"[FolderList]\r\nListCount=10001\r\n", {}},
        {"[FolderList]\r\nListCount=10000000\r\n", {}},
        {"[FolderList]\r\nListCount=-1\r\n", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // Every case reuses one file name, so nothing cached from the case before may answer this
        // load.
        clsIniFile::ClearCache();
        gLogDebug.Clear();
        clsFolders fresh;
        fresh.setINIFILENAME("folder_list.ini");
        dir.writeCp932("folder_list.ini", c.file);
        EXPECT_FALSE(fresh.LoadFolderList());
        EXPECT_EQ(idsOf(fresh), c.loaded);
        const QStringList lines = debugLines();
        // Fatal, because the checks below index both lines.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].startsWith("clsFolders.LoadFolderList() Err = "));
        EXPECT_EQ(lines[1], "IniFileName = folder_list.ini");
    }
}

TEST_F(FoldersTest, MalformedIdsAreSkippedAndAnEmptyIdGetsANewOne)
{
    gSetNewIdClock([] { return 42; });
    dir.writeCp932("folder_list.ini",
                   "[FolderList]\r\nListCount=4\r\n"
                   "[FolderIndex1]\r\nID=../DIR0001\r\n"
                   "[FolderIndex2]\r\nID=DIR12\r\n"
                   "[FolderIndex3]\r\nID=\r\nName=new\r\n"
                   "[FolderIndex4]\r\nID=DIR0007\r\n");
    ASSERT_TRUE(folders.LoadFolderList());
    // Skipped entries use up no index: sections 3 and 4 become folders 1 and 2. The new ID takes
    // its digits from the clock's 42.
    EXPECT_EQ(ids(), (QStringList{"DIR0042#1", "DIR0007#2"}));
    EXPECT_EQ(folders.Item(1)->Name(), "new");
    EXPECT_EQ(debugLines(), (QStringList{"clsFolders.LoadFolderList() Bad ID = ../DIR0001",
                                         "clsFolders.LoadFolderList() Bad ID = DIR12"}));

    // The next save writes the skipped entries back after the folders.
    ASSERT_TRUE(folders.SaveFolderList());
    EXPECT_EQ(read("FolderList", "ListCount"), "4");
    EXPECT_EQ(read("FolderIndex3", "ID"), "../DIR0001");
    EXPECT_EQ(read("FolderIndex4", "ID"), "DIR12");
    // DIR12 had no such key when it was read, so it is written with the same default as a folder.
    EXPECT_EQ(read("FolderIndex4", "IsWebOutput"), "1");
}

TEST_F(FoldersTest, SaveAfterRemoveKeepsTheOldSectionAboveTheCount)
{
    folders.Add("DIR0001")->setName("A");
    folders.Add("DIR0002")->setName("B");
    folders.Add("DIR0003")->setName("C");
    ASSERT_TRUE(folders.SaveFolderList());
    folders.Remove("DIR0002");
    EXPECT_EQ(ids(), (QStringList{"DIR0001#1", "DIR0003#2"}));
    ASSERT_TRUE(folders.SaveFolderList());
    EXPECT_EQ(read("FolderList", "ListCount"), "2");
    EXPECT_EQ(read("FolderIndex2", "ID"), "DIR0003");
    EXPECT_EQ(read("FolderIndex2", "Name"), "C");
    // Left over from the first save, when three folders were written. ListCount=2 keeps a load
    // from reaching it; if it were read, its DIR0003 would repeat section 2 and fail the load
    // below.
    EXPECT_EQ(read("FolderIndex3", "ID"), "DIR0003");
    EXPECT_EQ(read("FolderIndex3", "Name"), "C");

    clsFolders again;
    again.setINIFILENAME("folder_list.ini");
    ASSERT_TRUE(again.LoadFolderList());
    EXPECT_EQ(again.Count(), 2);
}

TEST_F(FoldersTest, SaveThatCannotWriteReturnsFalse)
{
    folders.Add("DIR0001");
    // A folder that does not exist, so the file cannot be created in it.
    gSetDataDir(dir.file("gone/"));
    EXPECT_FALSE(folders.SaveFolderList());
    EXPECT_TRUE(debugLines().contains("IniFileName = folder_list.ini"));
}

TEST_F(FoldersTest, AddRemoveAndOrder)
{
    EXPECT_NE(folders.Add("DIR0001"), nullptr);
    EXPECT_EQ(folders.Add("DIR0001"), nullptr);
    // A new ID starts from the clock's number and steps on until one is free, so the search begins
    // at 9999 for both empty IDs below.
    gSetNewIdClock([] { return 9999; });
    folders.Add("DIR9999");
    EXPECT_EQ(folders.Add("")->FolderID(), "DIR0000");   // wraps past 9999
    EXPECT_EQ(folders.Add("")->FolderID(), "DIR0002");   // 0000 and 0001 are taken now
    EXPECT_EQ(ids(), (QStringList{"DIR0001#1", "DIR9999#2", "DIR0000#3", "DIR0002#4"}));
    EXPECT_TRUE(folders.Item(4)->IsWebOutput());
    EXPECT_EQ(folders.Item(4)->Name(), "");

    // The first folder cannot go up, the last cannot go down and an unknown ID matches nothing, so
    // the order stays.
    folders.SortUp("DIR0001");
    folders.SortDown("DIR0002");
    folders.SortUp("nope");
    EXPECT_EQ(ids(), (QStringList{"DIR0001#1", "DIR9999#2", "DIR0000#3", "DIR0002#4"}));
    // Each call swaps one place: 0001,9999,0000,0002 becomes 0001,0000,9999,0002, then
    // 0000,0001,9999,0002.
    folders.SortUp("DIR0000");
    folders.SortDown("DIR0001");
    EXPECT_EQ(ids(), (QStringList{"DIR0000#1", "DIR0001#2", "DIR9999#3", "DIR0002#4"}));

    // An index past the end and an unknown ID are ignored; index 1 removes DIR0000, and the rest
    // move up by one.
    folders.Remove(9);
    folders.Remove("nope");
    folders.Remove(1);
    EXPECT_EQ(ids(), (QStringList{"DIR0001#1", "DIR9999#2", "DIR0002#3"}));
    EXPECT_EQ(folders.Item(0), nullptr);
    EXPECT_EQ(folders.Item("DIR0000"), nullptr);
}
