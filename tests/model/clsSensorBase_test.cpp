/*
 * Checks clsSensorBase on its own: its defaults, the making and deleting of its data folder, the
 * backup of its option flags, its web permission masks and the last line kept in an ini section.
 * Tests share no sensor, but the data directory and the debug log are global, so the fixture sets
 * them anew for each test. Folder operations report failure by returning false and logging two
 * lines, whereas a permission number out of range throws KvError.
 */
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsSensorBase.h"

#include "TestDataDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>


namespace {

class SensorBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Sensor paths are built from this global directory, so it has to be set before a test
        // asks for one.
        gSetDataDir(m_dir.path());
        gLogDebug.Clear();
        clsIniFile::ClearCache();
    }
    // The setting is global and would otherwise carry this test's directory into the next test.
    void TearDown() override { gSetDataDir(QString()); }

    // Log lines count from 1, so Line(Count()) is the newest. A failure logs its "Err" line first
    // and its "DataDir" line second: lastDebug(1) is the error, lastDebug() the folder.
    QString lastDebug(int back = 0) const { return gLogDebug.Line(gLogDebug.Count() - back); }

    TestDataDir m_dir;
};

} // namespace

TEST_F(SensorBaseTest, ANewSensorHasTheDefaultsOfAnEmptyRegisterEntry)
{
    clsSensorBase s;
    EXPECT_EQ(s.Index(), 0);
    EXPECT_EQ(s.SensorID(), "");
    EXPECT_EQ(s.FolderID(), "");
    EXPECT_EQ(s.NameColor(), 0);
    EXPECT_EQ(s.FigureNum(), 0);
    EXPECT_FALSE(s.IsAutoImport());
    EXPECT_EQ(s.LastTabIndex(), 0);
    EXPECT_TRUE(s.IsUseStartValue());
    EXPECT_FALSE(s.IsUseRuiseki());
    EXPECT_FALSE(s.IsUseAltitude());
    EXPECT_TRUE(s.IsWebOutput());
    // Day zero of the OLE date type, which stands here for "no date yet".
    EXPECT_EQ(s.BaseTime(), QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
    // 255 has the low eight bits set, so groups 0 to 7 start out permitted.
    EXPECT_EQ(s.WebPermissionNum(), 255);
    EXPECT_EQ(s.GetLastLine(), "1899/12/30 00:00");
    // the type members are stubs
    EXPECT_FALSE(s.LoadSensorParameter());
    EXPECT_EQ(s.Parts(), nullptr);
    EXPECT_EQ(s.MoveSpeed1(), nullptr);
    EXPECT_EQ(s.Cols(), 0);
}

TEST_F(SensorBaseTest, FolderAndFileNames)
{
    clsSensorBase s;
    s.setSensorID("TP0042");
    // The folder name ends in a slash, and the file names are appended to it directly.
    EXPECT_EQ(s.DataDir(), m_dir.path() + "TP0042/");
    EXPECT_EQ(s.FileNameData(), m_dir.path() + "TP0042/j_data.csv");
    EXPECT_EQ(s.FileNameSensorMemo(), m_dir.path() + "TP0042/sensor_memo.txt");
}

TEST_F(SensorBaseTest, CreatingTheFolderWritesAMemoOnlyIntoANewFolder)
{
    clsSensorBase s;
    s.setSensorID("KS0417");
    ASSERT_TRUE(s.CreateDataDir());
    EXPECT_TRUE(QFileInfo(m_dir.path() + "KS0417").isDir());
    EXPECT_EQ(m_dir.read("KS0417/sensor_memo.txt"), QByteArray("\r\n"));

    // a second call leaves folder and memo alone
    m_dir.write("KS0417/sensor_memo.txt", "memo");
    // True means that the folder is there, not that this call made it.
    EXPECT_TRUE(s.CreateDataDir());
    EXPECT_EQ(m_dir.read("KS0417/sensor_memo.txt"), QByteArray("memo"));

    // an existing folder without memo file stays without one
    QFile::remove(m_dir.file("KS0417/sensor_memo.txt"));
    EXPECT_TRUE(s.CreateDataDir());
    EXPECT_FALSE(QFileInfo::exists(m_dir.file("KS0417/sensor_memo.txt")));
    EXPECT_EQ(gLogDebug.Count(), 0);
}

TEST_F(SensorBaseTest, CreateDataDirFailureIsLogged)
{
    // A plain file of the same name blocks the folder whatever rights the user running the test
    // has.
    m_dir.write("PH0001", "a file in the way");
    clsSensorBase s;
    s.setSensorID("PH0001");
    EXPECT_FALSE(s.CreateDataDir());
    ASSERT_EQ(gLogDebug.Count(), 2);
    EXPECT_TRUE(lastDebug(1).contains("clsSensor.CreateDataDir() Err = ")) << lastDebug(1).toStdString();
    EXPECT_TRUE(lastDebug().contains("DataDir = " + m_dir.path() + "PH0001/")) << lastDebug().toStdString();
}

TEST_F(SensorBaseTest, CreateDataDirThatCannotWriteItsMemoTakesTheFolderAway)
{
    clsSensorBase s;
    s.setSensorID("PH0002");
    // A full disk: the folder can be made, its memo file not written.
    EXPECT_FALSE(gRunWithFileSizeLimit(0, [&] { return s.CreateDataDir(); }));
    // If the folder stayed behind, the next call would take it for an existing one and never write
    // the memo, so the failed call has to undo its own step.
    EXPECT_FALSE(QFileInfo::exists(m_dir.file("PH0002")));
    ASSERT_EQ(gLogDebug.Count(), 2);
    EXPECT_TRUE(lastDebug(1).contains("clsSensor.CreateDataDir() Err = ")) << lastDebug(1).toStdString();

    // With room again the ID gets its folder and memo.
    EXPECT_TRUE(s.CreateDataDir());
    EXPECT_EQ(m_dir.read("PH0002/sensor_memo.txt"), QByteArray("\r\n"));
}

TEST_F(SensorBaseTest, BadSensorIdsAreRefused)
{
    m_dir.write("keep.txt", "data");
    // An ID is a known two-letter prefix in capitals and exactly four ASCII digits. The empty ID
    // and ".." matter most: joined to the data directory they name that directory itself and its
    // parent, which DeleteDataDir would then remove. The last one has full-width digits, which a
    // check by QChar::isDigit would accept.
    for (const char *id : {"", "..", "XX0001", "KS001", "KS00011", "ks0001", "KS/001", "../KS0001", "KS０００１"}) {
        gLogDebug.Clear();
        clsSensorBase s;
        s.setSensorID(QString::fromUtf8(id));
        EXPECT_FALSE(s.CreateDataDir()) << id;
        EXPECT_FALSE(s.DeleteDataDir()) << id;
        EXPECT_EQ(gLogDebug.Count(), 4) << id;
        EXPECT_TRUE(gLogDebug.Line(3).contains("clsSensor.DeleteDataDir() Err = ")) << id;
    }
    // The data directory and what lies in it survive every refused ID.
    EXPECT_EQ(m_dir.read("keep.txt"), QByteArray("data"));
    EXPECT_TRUE(QDir(m_dir.path()).exists());
}

TEST_F(SensorBaseTest, DeletingTheFolderRemovesItsTreeAndAMissingOneFailsWithTwoLines)
{
    clsSensorBase s;
    s.setSensorID("SS0002");
    ASSERT_TRUE(s.CreateDataDir());
    m_dir.write("SS0002/j_data.csv", "x");
    m_dir.write("SS0002/sub/deeper/file.txt", "y");
    EXPECT_TRUE(s.DeleteDataDir());
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "SS0002"));
    EXPECT_TRUE(QDir(m_dir.path()).exists());

    // a folder that is gone: False with the two lines
    EXPECT_FALSE(s.DeleteDataDir());
    // The count covers the whole test, so the successful creation and deletion before logged
    // nothing.
    ASSERT_EQ(gLogDebug.Count(), 2);
    EXPECT_TRUE(lastDebug(1).contains("clsSensor.DeleteDataDir() Err = "));
    EXPECT_TRUE(lastDebug().contains("DataDir = " + m_dir.path() + "SS0002/"));
}

TEST_F(SensorBaseTest, DeleteDataDirFollowsNoLink)
{
    TestDataDir outside;
    outside.write("precious/file.txt", "keep");
    outside.write("single.txt", "keep");

    clsSensorBase s;
    s.setSensorID("RA0003");
    ASSERT_TRUE(s.CreateDataDir());
    // On Unix QFile::link makes a symbolic link. A deletion that walked into linkdir would empty
    // the folder outside; the link itself has to be removed instead.
    ASSERT_TRUE(QFile::link(outside.path() + "precious", m_dir.file("RA0003/linkdir")));
    ASSERT_TRUE(QFile::link(outside.path() + "single.txt", m_dir.file("RA0003/linkfile")));
    EXPECT_TRUE(s.DeleteDataDir());
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "RA0003"));
    EXPECT_EQ(outside.read("precious/file.txt"), QByteArray("keep"));
    EXPECT_EQ(outside.read("single.txt"), QByteArray("keep"));

    // the sensor folder itself a link: refused, the target untouched
    ASSERT_TRUE(QFile::link(outside.path() + "precious", m_dir.path() + "RA0004"));
    clsSensorBase linked;
    linked.setSensorID("RA0004");
    // RA0004 is a well-formed ID, so it is not the ID check that refuses here.
    EXPECT_FALSE(linked.DeleteDataDir());
    EXPECT_EQ(outside.read("precious/file.txt"), QByteArray("keep"));
}

TEST_F(SensorBaseTest, ReadOnlyFileStopsTheDeletion)
{
    // the deletion looks at the file's write permission itself, so this
    // holds for every user, root included
    clsSensorBase s;
    s.setSensorID("TP0005");
    ASSERT_TRUE(s.CreateDataDir());
    m_dir.write("TP0005/ro.txt", "r");
    QFile::setPermissions(m_dir.file("TP0005/ro.txt"), QFile::ReadOwner);
    // On Unix, removing a file needs write permission on its folder, not on the file, so the
    // system alone would let this one go.
    EXPECT_FALSE(s.DeleteDataDir());
    EXPECT_TRUE(QFileInfo::exists(m_dir.file("TP0005/ro.txt")));
    QFile::setPermissions(m_dir.file("TP0005/ro.txt"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(s.DeleteDataDir());
}

TEST_F(SensorBaseTest, OptionBackupAndRestore)
{
    clsSensorBase s;
    s.setIsUseStartValue(true);
    s.setIsUseRuiseki(true);
    s.setIsUseAltitude(false);

    // The backup does two things: it saves the three flags and switches them all off.
    s.SensorOptionBackup();
    EXPECT_FALSE(s.IsUseStartValue());
    EXPECT_FALSE(s.IsUseRuiseki());
    EXPECT_FALSE(s.IsUseAltitude());
    // a nested pair keeps the outer saved flags
    s.SensorOptionBackup();
    // Only the outermost pair saves and restores. Had the inner backup saved as well, it would
    // have replaced true, true, false with the three flags already off.
    s.SensorOptionRestore();
    EXPECT_FALSE(s.IsUseStartValue());
    s.SensorOptionRestore();
    EXPECT_TRUE(s.IsUseStartValue());
    EXPECT_TRUE(s.IsUseRuiseki());
    EXPECT_FALSE(s.IsUseAltitude());

    // a restore without a backup changes nothing
    s.setIsUseAltitude(true);
    // The last backup held false for this flag; applying it a second time would undo the true set
    // just before.
    s.SensorOptionRestore();
    EXPECT_TRUE(s.IsUseAltitude());
    EXPECT_TRUE(s.IsUseStartValue());
}

TEST_F(SensorBaseTest, WebPermissionsAreBitsOfOneMaskAndAGroupBeyondItThrows)
{
    clsSensorBase s;
    // The count decides which data types exist, numbered from 1, so it comes before any access to
    // them. Groups count from 0 because they are bit positions.
    s.setWebDataTypeCount(3);
    EXPECT_TRUE(s.WebPermission(3));
    s.setWebPermission(3, false);
    EXPECT_FALSE(s.WebPermission(3));
    // Group 3 is bit 3, worth 8: 255 - 8 = 247.
    EXPECT_EQ(s.WebPermissionNum(), 247);
    s.setWebPermission(3, true);
    EXPECT_EQ(s.WebPermissionNum(), 255);
    // a group number beyond the mask's 31 usable bits reaches the caller
    EXPECT_THROW(s.setWebPermission(31, false), KvError);
    // Type 1 exists, so the group number alone causes the throw.
    EXPECT_THROW(s.WebDataTypePermission(1, 31), KvError);
    // The refused call has left the mask as it was.
    EXPECT_EQ(s.WebPermissionNum(), 255);

    EXPECT_EQ(s.WebDataTypePermissionNum(3), 255);
    s.setWebDataTypePermission(2, 0, false);
    // Group 0 is the lowest bit: 255 - 1 = 254, and only in the mask of type 2.
    EXPECT_EQ(s.WebDataTypePermissionNum(2), 254);
    EXPECT_FALSE(s.WebDataTypePermission(2, 0));
    EXPECT_TRUE(s.WebDataTypePermission(1, 0));
    // With three types, 0 and 4 are the nearest numbers outside the range at either end.
    for (qint32 bad : {0, 4, -1}) {
        EXPECT_THROW(s.WebDataTypePermission(bad, 0), KvError) << bad;
        EXPECT_THROW(s.setWebDataTypePermission(bad, 0, true), KvError) << bad;
        EXPECT_THROW(s.WebDataTypePermissionNum(bad), KvError) << bad;
    }
    // Raising the count keeps the masks already set and gives the added type the full default.
    s.setWebDataTypeCount(4);
    EXPECT_EQ(s.WebDataTypePermissionNum(2), 254);
    EXPECT_EQ(s.WebDataTypePermissionNum(4), 255);
}

TEST_F(SensorBaseTest, TheLastLineKeepsItsCellsAndAnEmptyTextResetsOnlyItsTime)
{
    clsSensorBase s;
    // The argument is the number of columns after the date; missing cells are filled in as empty
    // ones, hence three commas.
    EXPECT_EQ(s.LastLineText(3), "1899/12/30 00:00,,,");
    s.SetLastLine("2024/05/01 10:00,1.5,OVER_F,");
    EXPECT_EQ(s.GetLastLine(), "2024/05/01 10:00,1.5,OVER_F,");
    // The row has three cells after the date, the last of them empty; asking for two cuts that one
    // off with its comma.
    EXPECT_EQ(s.LastLineText(2), "2024/05/01 10:00,1.5,OVER_F");
    // empty text resets only the date-time part
    s.SetLastLine("");
    EXPECT_EQ(s.GetLastLine(), "1899/12/30 00:00,1.5,OVER_F,");
}

TEST_F(SensorBaseTest, TheLastLineRoundTripsThroughItsSectionAndMissingKeysGiveTheZeroDate)
{
    clsIniFile ini(m_dir.file("sensor.ini"));
    clsSensorBase s;
    s.SetLastLine("2024/05/01 10:00,1.5,,#ERR");
    // The date gets its own key, and the cells go to Col_1 to Col_3; the second cell is empty and
    // must come back in its place.
    EXPECT_TRUE(s.SaveLastLine(ini, 3));
    const QString text = m_dir.readCp932("sensor.ini");
    for (const char *line : {"[LastLine]", "LastLineDateTime=2024/05/01 10:00", "Col_1=1.5", "Col_3=#ERR"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();

    clsSensorBase back;
    back.LoadLastLine(ini, 3);
    EXPECT_EQ(back.GetLastLine(), "2024/05/01 10:00,1.5,,#ERR");

    // missing keys give the zero date and empty cells
    clsIniFile none(m_dir.file("other.ini"));
    back.LoadLastLine(none, 2);
    // The sensor still held the three cells of the load before: a load replaces the row, and its
    // length follows the column count passed in.
    EXPECT_EQ(back.GetLastLine(), "1899/12/30 00:00,,");
}

TEST_F(SensorBaseTest, HandEditedLastLineSectionKeepsOneCellPerKey)
{
    // Keys out of order, a repeat in other case (the first counts), blanks
    // around a value, a comma inside a cell and a missing cell.
    m_dir.writeCp932("sensor.ini", QStringLiteral("[LastLine]\r\nCol_2=a,b\r\n"
                                                  "LastLineDateTime=2024/05/01 10:00\r\n"
                                                  "Col_1= 1 \r\nCOL_1=9\r\n"));
    clsIniFile ini(m_dir.file("sensor.ini"));
    clsSensorBase s;
    s.LoadLastLine(ini, 3);
    const clsCsvLine &row = s.LastLine();
    // ChCount leaves out the date, which is Item(0); the columns start at Item(1).
    EXPECT_EQ(row.ChCount(), 3);
    EXPECT_EQ(row.Item(0), "2024/05/01 10:00");
    EXPECT_EQ(row.Item(1), "1");
    EXPECT_EQ(row.Item(2), "a,b");
    EXPECT_EQ(row.Item(3), "");
    // The text does not quote the comma inside "a,b", so splitting it again would give four cells
    // instead of three. The row has to be built from the keys, cell by cell, and not from a joined
    // text.
    EXPECT_EQ(s.LastLineText(3), "2024/05/01 10:00,1,a,b,");
    // The cut to two columns counts cells, not commas, so "a,b" stays whole.
    EXPECT_EQ(s.LastLineText(2), "2024/05/01 10:00,1,a,b");

    // no columns: the date alone, commas and all
    m_dir.writeCp932("other.ini", QStringLiteral("[LastLine]\r\nLastLineDateTime=x,y\r\n"));
    clsIniFile other(m_dir.file("other.ini"));
    // With a column count of 0 the three cells of the earlier load are gone as well.
    s.LoadLastLine(other, 0);
    EXPECT_EQ(s.LastLine().ChCount(), 0);
    EXPECT_EQ(s.LastLine().Item(0), "x,y");
}
