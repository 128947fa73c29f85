// Deleting custom-graph folders and graphs from their registers, with the
// graphs' files, the lists saved.

#include "core/clsIniFile.h"
#include "core/modCp932.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/modGraphRegisterEdits.h"
#include "model/clsFolders.h"

#include "QStringPrint.h"
#include "TestDataDir.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Folder A with graphs g0001 and g0002, folder B with g0003, each with its
// file, the lists saved.
class GraphRegisterEditsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
        // An empty ID asks for a generated one, so the tests compare with a and b and not with
        // literal folder IDs.
        a = gCustomGraphFolders.Add(QString())->FolderID();
        b = gCustomGraphFolders.Add(QString())->FolderID();
        for (const auto &[folder, id] : {std::pair{a, "g0001"}, {a, "g0002"}, {b, "g0003"}}) {
            clsGraphItem *g = gCustomGraphs.Add(folder, QString::fromLatin1(id));
            ASSERT_TRUE(g);
            // Writes the graph's own file; without it the checks on deleted files would have
            // nothing to look for.
            ASSERT_TRUE(g->SaveGraphItemParameter());
        }
        ASSERT_TRUE(gCustomGraphFolders.SaveFolderList());
        ASSERT_TRUE(gCustomGraphs.SaveGraphItemList());
    }
    void TearDown() override
    {
        gCustomGraphs.Clear();
        while (gCustomGraphFolders.Count() > 0)
            gCustomGraphFolders.Remove(qint32(1));
        // The data folder is global too, so it is let go here and does not keep pointing at this
        // test's directory.
        gSetDataDir(QString());
    }

    // The graphs of the saved list, and whose files are left.
    static QStringList savedGraphs()
    {
        // Dropping the cache and filling a separate register shows what the list on disk holds,
        // whatever gCustomGraphs has in memory.
        clsIniFile::ClearCache();
        clsGraphItems graphs;
        EXPECT_TRUE(graphs.LoadGraphItemList());
        QStringList ids;
        for (const clsGraphItem *g : graphs)
            ids << g->GraphItemID();
        return ids;
    }
    QStringList graphFiles() const
    {
        // The IDs are tried in a fixed order, so results can be compared with literal lists.
        QStringList ids;
        for (const char *id : {"g0001", "g0002", "g0003"})
            if (QFile::exists(dir.file(QStringLiteral("graphitem_%1.ini").arg(QString::fromLatin1(id)))))
                ids << QString::fromLatin1(id);
        return ids;
    }
    // Reads the raw bytes and decodes them, passing by the ini cache, so a plain text search tells
    // whether a folder ID is still in the file.
    QString folderList() const { return gFromCp932(dir.read("graphitem_folder_list.ini")); }

    TestDataDir dir;
    QString a, b;
};

} // namespace

TEST_F(GraphRegisterEditsTest, AFolderGoesWithItsGraphsAndTheirFiles)
{
    // Confirms that all three files exist first; otherwise the later check for missing files could
    // pass without any deletion.
    ASSERT_EQ(graphFiles(), QStringList({"g0001", "g0002", "g0003"}));
    // Deleting folder A must reach four places: the folder register, its saved list, the saved
    // graph list and the files of g0001 and g0002. Folder B and g0003 stay in each of them.
    EXPECT_TRUE(gDeleteGraphFolder(a));
    EXPECT_EQ(gCustomGraphFolders.Item(a), nullptr);
    EXPECT_FALSE(folderList().contains(a));
    EXPECT_TRUE(folderList().contains(b));
    EXPECT_EQ(savedGraphs(), QStringList({"g0003"}));
    EXPECT_EQ(graphFiles(), QStringList({"g0003"}));
}

TEST_F(GraphRegisterEditsTest, AGraphGoesWithItsFileAndTheOthersStay)
{
    EXPECT_TRUE(gDeleteGraphItem(QStringLiteral("g0002")));
    EXPECT_EQ(savedGraphs(), QStringList({"g0001", "g0003"}));
    EXPECT_EQ(graphFiles(), QStringList({"g0001", "g0003"}));
    // Folder A stays registered after losing one of its two graphs.
    EXPECT_EQ(gCustomGraphFolders.Count(), 2);
}

TEST_F(GraphRegisterEditsTest, AnUnknownIdChangesNothing)
{
    // An ID that is not registered counts as success, not as an error: both calls return true and
    // the registers and lists stay as they were.
    EXPECT_TRUE(gDeleteGraphItem(QStringLiteral("g0009")));
    EXPECT_TRUE(gDeleteGraphFolder(QStringLiteral("DIR0099")));
    EXPECT_EQ(savedGraphs(), QStringList({"g0001", "g0002", "g0003"}));
    EXPECT_EQ(gCustomGraphFolders.Count(), 2);
}
