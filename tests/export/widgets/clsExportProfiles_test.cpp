#include "ExportTest.h"

#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "export/clsExport.h"
#include "export/widgets/clsExportProfiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

namespace {

class ExportProfiles : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        profiles.SetControl(&combo);
    }
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i)
            out << combo.itemText(i);
        return out;
    }
    void makeFolder(const QStringList &files, const QByteArray &last = QByteArray(), bool withLast = true)
    {
        QDir().mkpath(gGetExportProfileDir(0));
        for (const QString &f : files)
            dir.write("ExportProfileCSV/" + f, "x");
        if (withLast)
            dir.write("ExportProfileCSV/last_profile.txt", last);
    }

    QComboBox combo;
    clsExportProfiles profiles;
    const QString def = clsExportProfiles::DefaultProfileName();
};

} // namespace

TEST_F(ExportProfiles, AKindWithoutFolderListsOnlyTheDefaultSelected)
{
    for (qint32 kind : {0, 1, 2}) {
        ASSERT_TRUE(profiles.LoadList(kind));
        EXPECT_EQ(entries(), QStringList{def});
        EXPECT_EQ(combo.currentText(), def);
    }
    EXPECT_EQ(clsExportProfiles::GetFullPathFileName("p", 2), dir.path() + "ExportProfileTALV/p");
}

// Files in name order without the last-profile file and leftovers of an
// interrupted save; the last profile selected, or the default one when the
// last name is gone, missing, empty or not given.
TEST_F(ExportProfiles, TheListShowsTheFilesAndSelectsTheLastProfile)
{
    makeFolder({"B", "A", "A.kelvara-xQ3zPk.tmp", "A.202412"}, "B\r\n");
    ASSERT_TRUE(profiles.LoadList(0));
    EXPECT_EQ(entries(), QStringList({"A", "A.202412", "B", def}));
    EXPECT_EQ(combo.currentText(), "B");

    for (const QByteArray &last : {QByteArray("Gone\r\n"), QByteArray(), QByteArray("\r\n")}) {
        dir.write("ExportProfileCSV/last_profile.txt", last);
        ASSERT_TRUE(profiles.LoadList(0));
        EXPECT_EQ(combo.currentText(), def) << last.constData();
    }
    QFile::remove(dir.file("ExportProfileCSV/last_profile.txt"));
    ASSERT_TRUE(profiles.LoadList(0));
    EXPECT_EQ(combo.currentText(), def);

    // A file of the default profile's name is listed once, at its place.
    dir.write("ExportProfileCSV/" + def, "x");
    dir.write("ExportProfileCSV/Z", "x");
    ASSERT_TRUE(profiles.LoadList(0));
    EXPECT_EQ(entries(), QStringList({"A", "A.202412", "B", "Z", def}));
    EXPECT_TRUE(profiles.NameExists(def));
    EXPECT_FALSE(profiles.NameExists("a"));
}

// A program's selection is a selection change as a user's is; a name not
// in the list keeps the selection.
TEST_F(ExportProfiles, SelectItemChangesTheSelectionAsAUserWould)
{
    makeFolder({"A", "B"}, "A\r\n");
    ASSERT_TRUE(profiles.LoadList(0));
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++changes; });
    profiles.SelectItem("B");
    EXPECT_EQ(combo.currentText(), "B");
    EXPECT_EQ(changes, 1);
    profiles.SelectItem("none");
    EXPECT_EQ(combo.currentText(), "B");
    profiles.Add("C");
    EXPECT_EQ(entries(), QStringList({"A", "B", def, "C"}));
    EXPECT_FALSE(QFile::exists(profiles.GetFullPathFileName("C", 0)));
}

TEST_F(ExportProfiles, SavesMakeTheFolderAndWriteTheFiles)
{
    clsExport e;
    e.setExportDir("/o/");
    ASSERT_TRUE(profiles.SaveProfile("p1", 0, e));
    ASSERT_TRUE(profiles.SaveLastProfileName("p1", 0));
    EXPECT_EQ(dir.read("ExportProfileCSV/last_profile.txt"), "p1\r\n");
    clsExport back;
    ASSERT_TRUE(back.LoadParameter(dir.file("ExportProfileCSV/p1")));
    EXPECT_EQ(back.ExportDir(), "/o/");
    ASSERT_TRUE(profiles.LoadList(0));
    EXPECT_EQ(combo.currentText(), "p1");

    // The folder cannot be made where a file stands.
    dir.write("ExportProfileZEL", "x");
    EXPECT_FALSE(profiles.SaveLastProfileName("p1", 1));
    EXPECT_FALSE(profiles.SaveProfile("p1", 1, e));
    const QStringList log = debugLines();
    EXPECT_EQ(log.filter("clsExportProfiles.SaveLastProfile()Err = ").size(), 1);
    EXPECT_EQ(log.filter("clsExportProfiles.SaveProfile()Err = ").size(), 1);
}

// The entry changes first, then the file: a profile never saved keeps the
// new entry, and the move fails with its line.
TEST_F(ExportProfiles, RenameAndRemoveChangeTheEntryThenTheFile)
{
    makeFolder({"A", "B"}, "A\r\n");
    ASSERT_TRUE(profiles.LoadList(0));
    ASSERT_TRUE(profiles.Rename("A", "A2", 0));
    EXPECT_EQ(entries(), QStringList({"A2", "B", def}));
    EXPECT_TRUE(QFile::exists(profiles.GetFullPathFileName("A2", 0)));
    EXPECT_FALSE(QFile::exists(profiles.GetFullPathFileName("A", 0)));

    profiles.Add("N");
    EXPECT_FALSE(profiles.Rename("N", "N2", 0));
    EXPECT_EQ(entries().last(), "N2");
    EXPECT_FALSE(profiles.Rename("B", "A2", 0));     // a file of the new name exists
    EXPECT_EQ(entries(), QStringList({"A2", "A2", def, "N2"}));
    EXPECT_TRUE(QFile::exists(profiles.GetFullPathFileName("B", 0)));
    EXPECT_EQ(debugLines().filter("clsExportProfiles.Rename()Err = ").size(), 2);
    gLogDebug.Clear();
    EXPECT_FALSE(profiles.Rename("none", "x", 0));
    EXPECT_FALSE(profiles.Remove("none", 0));
    EXPECT_TRUE(debugLines().isEmpty());

    QFile(profiles.GetFullPathFileName("A2", 0)).setPermissions(QFileDevice::ReadOwner);
    ASSERT_TRUE(profiles.Remove("A2", 0));
    EXPECT_FALSE(QFile::exists(profiles.GetFullPathFileName("A2", 0)));
    ASSERT_TRUE(profiles.Remove("N2", 0));           // no file
    EXPECT_EQ(entries(), QStringList({"A2", def}));
    EXPECT_TRUE(QFile::exists(profiles.GetFullPathFileName("B", 0)));
}
