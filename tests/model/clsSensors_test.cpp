/*
 * Exercises the sensor register against a temporary data folder: loading and saving
 * sensor_list.ini, adding and removing sensors with their folders, making new IDs, reordering and
 * looking up. The fixture registers test sensor types with the factory, since the register can
 * hold only types that the factory can build. Most checks compare the order and index of the
 * sensors in memory, the sections on disk and the debug log. Two rules run through them: indexes
 * stay contiguous from 1, and list entries that cannot be loaded survive the next save.
 */
#include "model/clsSensors.h"

#include "DataDirTest.h"
#include "alarm/clsAlarmValues.h"
#include "clsSensorTest.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"
#include "model/modNewId.h"
#include "model/modSensorFactory.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// A test sensor that also holds alarm limits.
class SensorWithAlarms : public clsSensorTest
{
public:
    using clsSensorTest::clsSensorTest;
    // The method is const but hands out a writable pointer, which is why the member behind it is
    // mutable.
    clsAlarmValues *AlarmValues() const override { return &m_alarm; }

private:
    mutable clsAlarmValues m_alarm;
};

// Each test gets a new fixture object and so starts with an empty register, while the type
// registry is global and has to be filled and emptied around it.
class SensorsTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the types are registered and
        // removed while its environment is in place.
        DataDirTest::SetUp();
        clsSensorTest::Register();                     // 99, "AY"
        clsSensorTest::Layout ks;
        ks.sensorType = 2;                             // "KS"
        clsSensorTest::Register(ks);
        // No copy function is passed with this type, so gCopySensorSettings returns false for it.
        // It is also the type whose sensors carry alarm limits.
        gRegisterSensorType(3, [] { return std::make_unique<SensorWithAlarms>(clsSensorTest::Layout{3}); });
    }
    void TearDown() override
    {
        for (qint32 t : {99, 2, 3})
            gUnregisterSensorType(t);
        DataDirTest::TearDown();
    }

    // Reads the list from disk, so it shows what was saved and not what the register holds.
    QString read(const QString &section, const QString &key) const
    {
        return readIni("sensor_list.ini", section, key);
    }

    // Gives "ID#index" in iteration order, so one comparison covers both the position and the
    // index stored in the sensor.
    static QStringList order(const clsSensors &s)
    {
        QStringList out;
        for (const clsSensor *x : s)
            out.append(x->SensorID() + "#" + QString::number(x->Index()));
        return out;
    }

    clsSensors sensors;
};

} // namespace

// A list that does not exist yet counts as a successful load of nothing, unlike one that exists
// but cannot be read.
TEST_F(SensorsTest, MissingListLoadsEmpty)
{
    EXPECT_TRUE(sensors.LoadSensorList());
    EXPECT_EQ(sensors.Count(), 0);
}

TEST_F(SensorsTest, EntriesThatCannotBeLoadedAreLoggedAndWrittenBackAsTheyWere)
{
    // Entries 1, 6, 7, 9 and 10 load. Entries 2, 3 and 5 have a bad SensorID, 4 repeats an ID
    // already loaded, and 8 has a valid prefix without a registered class.
    dir.writeCp932("sensor_list.ini",
                   "[SensorList]\r\nListCount=10\r\n"
                   "[SensorIndex1]\r\nFolderID=DIR0001\r\nSensorID=AY0001\r\nSensorName=一\r\n"
                   "[SensorIndex2]\r\nFolderID=DIR0001\r\nSensorID=XX0001\r\n"
                   "[SensorIndex3]\r\nFolderID=DIR0001\r\nSensorID=\r\n"
                   "[SensorIndex4]\r\nFolderID=DIR0002\r\nSensorID=AY0001\r\nSensorName=二重\r\n"
                   "[SensorIndex5]\r\nFolderID=DIR0001\r\nSensorID=../AY0001\r\n"
                   "[SensorIndex6]\r\nFolderID=DIR0042\r\nSensorID=KS0002\r\n"    // folder not listed
                   "[SensorIndex7]\r\nFolderID=../x\r\nSensorID=KS0003\r\n"
                   "[SensorIndex8]\r\nFolderID=DIR0001\r\nSensorID=PH0004\r\nSensorName=傾斜\r\n"  // no class
                   "[SensorIndex9]\r\nFolderID=\r\nSensorID=KS0005\r\n"
                   "[SensorIndex10]\r\nSensorID=KS0006\r\n"
                   "[SensorIndex11]\r\nFolderID=DIR0001\r\nSensorID=AY0011\r\n");  // beyond ListCount
    // Data of a sensor that cannot be loaded; it has to come through both load and save unchanged.
    dir.write("PH0004/j_data.csv", "2024/01/01 00:00,1\r\n");
    ASSERT_TRUE(sensors.LoadSensorList());
    // A FolderID is no path: empty, malformed or unknown, the sensor loads
    // with it as it was.
    EXPECT_EQ(order(sensors), (QStringList{"AY0001#1", "KS0002#2", "KS0003#3", "KS0005#4", "KS0006#5"}));
    EXPECT_EQ(sensors.Item("KS0002")->FolderID(), "DIR0042");
    EXPECT_EQ(sensors.Item("KS0003")->FolderID(), "../x");
    EXPECT_EQ(sensors.Item("KS0005")->FolderID(), "");
    // Neither the malformed FolderID nor the entry past ListCount may lead to a folder being
    // created.
    EXPECT_FALSE(gFolderExists(dir.file("x")));
    EXPECT_FALSE(gFolderExists(dir.file("AY0011")));
    EXPECT_EQ(sensors.UnloadedCount(), 5);
    // Eight lines for ten entries: five for those left out and three for sensors that load despite
    // an empty or malformed FolderID. DIR0042 is well formed, so being unlisted earns it no line.
    EXPECT_EQ(debugLines(), (QStringList{
                                "clsSensors.LoadSensorList() Bad SensorID = XX0001",
                                "clsSensors.LoadSensorList() Bad SensorID = ",
                                "clsSensors.LoadSensorList() NotLoaded SensorIndex4 SensorID = AY0001",
                                "clsSensors.LoadSensorList() Bad SensorID = ../AY0001",
                                "clsSensors.LoadSensorList() Bad FolderID = ../x SensorID = KS0003",
                                "clsSensors.LoadSensorList() NotLoaded SensorIndex8 SensorID = PH0004",
                                "clsSensors.LoadSensorList() Bad FolderID =  SensorID = KS0005",
                                "clsSensors.LoadSensorList() Bad FolderID =  SensorID = KS0006",
                            }));

    // The next save keeps every entry: the sensors first, then the others
    // as they were read.
    ASSERT_TRUE(sensors.SaveSensorList());
    // Five loaded sensors plus five kept entries. Writing only the loaded ones would drop the rest
    // from the list for good.
    EXPECT_EQ(read("SensorList", "ListCount"), "10");
    EXPECT_EQ(read("SensorIndex3", "FolderID"), "../x");
    EXPECT_EQ(read("SensorIndex4", "FolderID"), "");
    // The kept entries follow the sensors in the order they were read, so they land in sections 6
    // to 10.
    const QStringList kept[] = {{"DIR0001", "XX0001", ""}, {"DIR0001", "", ""}, {"DIR0002", "AY0001", "二重"},
                                {"DIR0001", "../AY0001", ""}, {"DIR0001", "PH0004", "傾斜"}};
    for (int i = 0; i < 5; ++i) {
        const QString section = "SensorIndex" + QString::number(6 + i);
        EXPECT_EQ((QStringList{read(section, "FolderID"), read(section, "SensorID"), read(section, "SensorName")}),
                  kept[i]) << i;
    }
    // Saving writes only the sections it counts, so a section beyond them stays as it was.
    EXPECT_EQ(read("SensorIndex11", "SensorID"), "AY0011");
    EXPECT_EQ(dir.read("PH0004/j_data.csv"), "2024/01/01 00:00,1\r\n");

    // Load and save again: the same file.
    const QByteArray saved = dir.read("sensor_list.ini");
    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    EXPECT_EQ(again.Count(), 5);
    ASSERT_TRUE(again.SaveSensorList());
    // The comparison is byte for byte: once the kept entries have moved to the end, further rounds
    // must not shift them again.
    EXPECT_EQ(dir.read("sensor_list.ini"), saved);

    // Loading into the same register again skips the IDs already present
    // and keeps nothing twice.
    gLogDebug.Clear();
    ASSERT_TRUE(sensors.LoadSensorList());
    EXPECT_EQ(sensors.Count(), 5);
    EXPECT_EQ(sensors.UnloadedCount(), 5);
}

TEST_F(SensorsTest, AListCountBeyondEveryIdOrUnreadableListFailsTheLoadAtOnce)
{
    // The limit is 120000: twelve type prefixes with 10000 four-digit numbers each. 120001 is the
    // first count refused, and a refusal logs a single line instead of one for each claimed entry.
    for (const char *count : {"120001", "10000000", "2147483647", "-1"}) {
        gLogDebug.Clear();
        dir.writeCp932("sensor_list.ini", QString("[SensorList]\r\nListCount=%1\r\n").arg(count));
        EXPECT_FALSE(sensors.LoadSensorList()) << count;
        ASSERT_EQ(debugLines().size(), 1) << count;
        EXPECT_EQ(debugLines()[0], "clsSensors.LoadSensorList() Err = インデックスが有効範囲にありません。");
    }
    // The limit itself is accepted, even though no section follows it.
    dir.writeCp932("sensor_list.ini", "[SensorList]\r\nListCount=120000\r\n");
    EXPECT_TRUE(sensors.LoadSensorList());

    QFile::remove(dir.file("sensor_list.ini"));
    // A folder in the file's place makes the path exist but unreadable, so the load fails where a
    // missing file would succeed.
    ASSERT_TRUE(QDir().mkdir(dir.file("sensor_list.ini")));
    gLogDebug.Clear();
    EXPECT_FALSE(sensors.LoadSensorList());
    ASSERT_EQ(debugLines().size(), 1);
    EXPECT_TRUE(debugLines()[0].startsWith("clsSensors.LoadSensorList() Err = "));
}

TEST_F(SensorsTest, ListCountThatIsNoNumberFailsWithOneLine)
{
    dir.writeCp932("sensor_list.ini", "[SensorList]\r\nListCount=abc\r\n");
    EXPECT_FALSE(sensors.LoadSensorList());
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("clsSensors.LoadSensorList() Err = "));
}

TEST_F(SensorsTest, SaveAfterShrinkingKeepsTheOldSection)
{
    sensors.Add(99, "DIR0001", "AY0001")->setName("一");
    sensors.Add(99, "DIR0001", "AY0002")->setName("二");
    sensors.Add(2, "DIR0002", "KS0003")->setName("三");
    ASSERT_TRUE(sensors.SaveSensorList());
    // Removal deletes the data folder at once, but the list on disk still names three sensors
    // until the next save.
    sensors.Remove("AY0002");
    EXPECT_FALSE(gFolderExists(dir.file("AY0002")));
    EXPECT_EQ(order(sensors), (QStringList{"AY0001#1", "KS0003#2"}));
    ASSERT_TRUE(sensors.SaveSensorList());
    EXPECT_EQ(read("SensorList", "ListCount"), "2");
    EXPECT_EQ(read("SensorIndex2", "SensorID"), "KS0003");
    EXPECT_EQ(read("SensorIndex2", "FolderID"), "DIR0002");
    EXPECT_EQ(read("SensorIndex2", "SensorName"), "三");
    // The old third section remains and repeats KS0003. ListCount = 2 is what stops the next load
    // from reading it.
    EXPECT_EQ(read("SensorIndex3", "SensorID"), "KS0003");

    clsSensors again;
    ASSERT_TRUE(again.LoadSensorList());
    EXPECT_EQ(order(again), (QStringList{"AY0001#1", "KS0003#2"}));
}

TEST_F(SensorsTest, SaveThatCannotWriteReturnsFalse)
{
    sensors.Add(99, "DIR0001", "AY0001");
    // The data folder now points to a place that was never created, so the list has nowhere to be
    // written.
    gSetDataDir(dir.file("gone/"));
    EXPECT_FALSE(sensors.SaveSensorList());
    EXPECT_TRUE(debugLines().last().startsWith("clsSensors.SaveSensorList() Err = "));
}

TEST_F(SensorsTest, AddRefusesDuplicatesAndUnknownTypes)
{
    ASSERT_NE(sensors.Add(99, "DIR0001", "AY0001"), nullptr);
    EXPECT_EQ(sensors.Add(99, "DIR0001", "AY0001"), nullptr);
    // Type 12 has no prefix, so it is refused both when an ID would have to be made and when one
    // is given.
    EXPECT_EQ(sensors.Add(12, "DIR0001", ""), nullptr);
    EXPECT_EQ(sensors.Add(12, "DIR0001", "AY0007"), nullptr);
    EXPECT_EQ(sensors.Add(1, "DIR0001", "PH0007"), nullptr);   // no class registered
    // A refused Add must leave no folder behind, since a leftover folder would block that ID for
    // later sensors.
    EXPECT_FALSE(gFolderExists(dir.file("AY0007")));
    EXPECT_FALSE(gFolderExists(dir.file("PH0007")));
    EXPECT_EQ(sensors.Count(), 1);
    EXPECT_EQ(gCreateSensor(12), nullptr);
}

TEST_F(SensorsTest, NewIdsFollowTheClockAndSkipTakenIdsAndLeftoverFolders)
{
    // The clock supplies the four digits to try first. 9999 is taken by the next line, so the
    // search wraps round to 0000.
    gSetNewIdClock([] { return 9999; });
    sensors.Add(2, "DIR0001", "KS9999");
    EXPECT_EQ(sensors.Add(2, "DIR0001", "")->SensorID(), "KS0000");

    gSetNewIdClock([] { return 1234; });
    EXPECT_EQ(sensors.Add(99, "DIR0001", "")->SensorID(), "AY1234");
    // The clock has not moved, so 1234 is tried again, found taken, and the next number is used.
    EXPECT_EQ(sensors.Add(99, "DIR0001", "")->SensorID(), "AY1235");   // same hundredth

    ASSERT_TRUE(QDir().mkdir(dir.file("AY1236")));                     // left behind by someone
    // A plain file blocks an ID just as a folder does, because the sensor's folder could not be
    // created under that name. With 1236 and 1237 both occupied, the search stops at 1238.
    dir.write("AY1237", "a file, not a folder");
    clsSensor *s = sensors.Add(99, "DIR0001", "");
    EXPECT_EQ(s->SensorID(), "AY1238");
    EXPECT_EQ(s->FolderID(), "DIR0001");
    // Fifth after KS9999, KS0000, AY1234 and AY1235; a new sensor goes to the end whatever its
    // number.
    EXPECT_EQ(s->Index(), 5);
    // Add has already created the folder and its memo file by the time it returns.
    EXPECT_TRUE(gFileExists(dir.file("AY1238/sensor_memo.txt")));
}

TEST_F(SensorsTest, PrefixesMapToTypeCodes)
{
    // Only the first two characters count, in exact case. Text that is too short or not a known
    // prefix gives 0.
    const std::pair<const char *, qint32> cases[] = {
        {"PH0001", 1}, {"KS0001", 2}, {"WL0001", 3}, {"SS0001", 4}, {"RA0001", 5}, {"TP0001", 6},
        {"T20001", 7}, {"FL0001", 8}, {"W20001", 9}, {"JK0001", 10}, {"SM0001", 11}, {"AY0001", 99},
        {"ks0001", 0}, {"K", 0}, {"", 0}, {"XX0001", 0},
    };
    for (const auto &[id, type] : cases) {
        EXPECT_EQ(clsSensors::PrefixToSensorType(id), type) << id;
        // Type 0 means that no prefix matched, so there is nothing to map back.
        if (type) {
            EXPECT_EQ(clsSensors::SensorTypeToPrefix(type), QString(id).left(2));
        }
    }
    EXPECT_EQ(clsSensors::SensorTypeToPrefix(12), "");
}

TEST_F(SensorsTest, RemovingRenumbersAndDeletesTheFolderAndAnUnknownSensorThrows)
{
    sensors.Add(99, "DIR0001", "AY0001");
    sensors.Add(99, "DIR0001", "AY0002");
    sensors.Add(99, "DIR0001", "AY0003");
    sensors.Remove(1);
    EXPECT_EQ(order(sensors), (QStringList{"AY0002#1", "AY0003#2"}));
    EXPECT_FALSE(gFolderExists(dir.file("AY0001")));
    // Remove throws for an unknown ID or position, while Item answers the same question with
    // nullptr; callers who are unsure should ask Item first.
    EXPECT_THROW(sensors.Remove("AY0009"), KvError);
    EXPECT_THROW(sensors.Remove(3), KvError);
    EXPECT_EQ(sensors.Item(3), nullptr);
    EXPECT_EQ(sensors.Item("AY0001"), nullptr);
    EXPECT_EQ(sensors.Item(2)->SensorID(), "AY0003");

    // A folder that has gone already does not stop the removal.
    QDir(dir.file("AY0003")).removeRecursively();
    sensors.Remove("AY0003");
    EXPECT_EQ(sensors.Count(), 1);
}

TEST_F(SensorsTest, CompareOrderPutsListedSensorsBeforeUnlistedOnes)
{
    sensors.Add(99, "DIR0001", "AY0001");
    sensors.Add(99, "DIR0001", "AY0002");
    // True means that the first sensor belongs behind the second. An unlisted one counts as behind
    // a listed one, two unlisted ones also give true, and a sensor compared with itself gives
    // false.
    EXPECT_FALSE(sensors.CompareOrder("AY0001", "AY0002"));
    EXPECT_TRUE(sensors.CompareOrder("AY0002", "AY0001"));
    EXPECT_TRUE(sensors.CompareOrder("AY0008", "AY0009"));
    EXPECT_FALSE(sensors.CompareOrder("AY0002", "AY0002"));
    EXPECT_FALSE(sensors.CompareOrder("AY0002", "AY0009"));
    EXPECT_TRUE(sensors.CompareOrder("AY0009", "AY0002"));
}

TEST_F(SensorsTest, SortByFolderGroupsAndLeavesUnlistedFoldersInFront)
{
    clsFolders folders;
    folders.Add("DIR0001");   // F1
    folders.Add("DIR0002");   // F2
    sensors.Add(99, "DIR0002", "AY0001");   // a
    sensors.Add(99, "DIR0001", "AY0002");   // b
    sensors.Add(99, "DIR0009", "AY0005");   // in no listed folder
    sensors.Add(99, "DIR0002", "AY0003");   // c
    sensors.Add(99, "DIR0001", "AY0004");   // d
    // Groups follow the order of the folder list, and sensors within a group keep their relative
    // order: AY0002 stays before AY0004. DIR0009 is not listed, so its sensor goes in front.
    sensors.SortByFolder(folders);
    EXPECT_EQ(order(sensors), (QStringList{"AY0005#1", "AY0002#2", "AY0004#3", "AY0001#4", "AY0003#5"}));

    // The change sorts again at once. AY0003 was last in the list, so it joins the DIR0001 group
    // behind AY0004.
    sensors.ChangeFolderID("AY0003", "DIR0001", folders);
    EXPECT_EQ(order(sensors), (QStringList{"AY0005#1", "AY0002#2", "AY0004#3", "AY0003#4", "AY0001#5"}));
    EXPECT_EQ(sensors.Item("AY0003")->FolderID(), "DIR0001");
    EXPECT_THROW(sensors.ChangeFolderID("AY0099", "DIR0001", folders), KvError);
}

TEST_F(SensorsTest, SortUpAndDownMovePastTheNeighbour)
{
    sensors.Add(99, "DIR0001", "AY0001");
    sensors.Add(99, "DIR0002", "AY0002");
    sensors.Add(99, "DIR0001", "AY0003");
    // The first sensor cannot go up, the last cannot go down and an unknown ID is ignored, so
    // these three calls change nothing.
    sensors.SortUp("AY0001");
    sensors.SortDown("AY0003");
    sensors.SortUp("AY0099");
    EXPECT_EQ(order(sensors), (QStringList{"AY0001#1", "AY0002#2", "AY0003#3"}));
    // The neighbour is the next sensor in the list, whatever its folder: AY0003 passes AY0002
    // although that one is in DIR0002.
    sensors.SortUp("AY0003");
    EXPECT_EQ(order(sensors), (QStringList{"AY0001#1", "AY0003#2", "AY0002#3"}));
    sensors.SortDown("AY0001");
    EXPECT_EQ(order(sensors), (QStringList{"AY0003#1", "AY0001#2", "AY0002#3"}));
}

// Fitting the sensors' alarm limits to the number of levels is the alarm
// library's own loop over the register (gSyncAlarmLevels, tested there).
TEST_F(SensorsTest, AnAutoImportSensorIsSeenAsSoonAsItsFlagIsSet)
{
    sensors.Add(99, "DIR0001", "AY0001");
    clsSensor *withAlarms = sensors.Add(3, "DIR0001", "WL0002");
    ASSERT_NE(withAlarms, nullptr);
    EXPECT_FALSE(sensors.IsAutoImportSensorExists());
    // The flag is set on the sensor itself and the register is not told, so its answer has to come
    // from the sensors' current state.
    withAlarms->setIsAutoImport(true);
    EXPECT_TRUE(sensors.IsAutoImportSensorExists());
}

TEST_F(SensorsTest, FactoryMakesAndCopiesByTypeCode)
{
    // Sensors from the factory stand outside the register: they have no ID until one is set.
    auto a = gCreateSensor(99);
    ASSERT_NE(a, nullptr);
    a->setName("src");
    a->setMemo("memo");
    a->setSensorID("AY0001");
    auto b = gCreateSensorOfSameType(*a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->SensorType(), 99);
    // The target gets its own ID before the copy, which shows that copying settings does not
    // overwrite it.
    b->setSensorID("AY0002");
    EXPECT_TRUE(gCopySensorSettings(*a, *b));
    EXPECT_EQ(b->Name(), "src");
    EXPECT_EQ(b->Memo(), "memo");
    EXPECT_EQ(b->SensorID(), "AY0002");

    auto c = gCreateSensor(3);                 // registered without a copy
    EXPECT_FALSE(gCopySensorSettings(*c, *b));
    EXPECT_EQ(gCreateSensor(0), nullptr);
}

// Lookups by key go through an index: after each kind of change every
// sensor is still found under its ID, a removed one is gone and a new one
// is found at once.
TEST_F(SensorsTest, KeysAreFoundAtTheirPlaceAfterEveryChange)
{
    clsFolders folders;
    folders.Add("DIR0001");
    folders.Add("DIR0002");
    // Odd numbers go to the second folder and even ones to the first, so that SortByFolder really
    // has to move sensors.
    for (int i = 1; i <= 6; ++i)
        sensors.Add(99, i % 2 ? "DIR0002" : "DIR0001", QString("AY%1").arg(i, 4, 10, QChar('0')));
    // Looks up each sensor by ID and by index, and both must return the very object being visited.
    // An index left stale by a move would fail here.
    const auto allFound = [&] {
        for (const clsSensor *s : sensors)
            if (sensors.Item(s->SensorID()) != s || sensors.Item(s->Index()) != s)
                return false;
        return true;
    };
    ASSERT_TRUE(allFound());
    sensors.SortUp("AY0004");
    EXPECT_TRUE(allFound());
    sensors.SortDown("AY0001");
    EXPECT_TRUE(allFound());
    sensors.SortByFolder(folders);
    EXPECT_TRUE(allFound());
    sensors.ChangeFolderID("AY0005", "DIR0001", folders);
    EXPECT_TRUE(allFound());
    sensors.Remove("AY0002");
    EXPECT_TRUE(allFound());
    EXPECT_EQ(sensors.Item("AY0002"), nullptr);
    // Removal by position has to update the key index as removal by ID does, and the sensors
    // behind the gap move up by one.
    sensors.Remove(1);
    EXPECT_TRUE(allFound());
    ASSERT_NE(sensors.Add(99, "DIR0001", "AY0002"), nullptr);
    // An ID is free again once its sensor is removed; the new sensor is found at the end, not at
    // the old place.
    EXPECT_EQ(sensors.Item("AY0002"), sensors.Item(sensors.Count()));
    EXPECT_EQ(sensors.Add(99, "DIR0001", "AY0002"), nullptr);
    EXPECT_TRUE(allFound());
}
