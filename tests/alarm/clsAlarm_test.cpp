/*
 * Checks how clsAlarm loads and saves alarm_status.ini and how it judges one monitoring pass. A
 * pass runs in a fixed order: AlarmProcAdd collects hits, AlarmProcAnalyze turns them into the
 * overall level, the latches and the answers about what occurred, and AlarmProcAfter saves the
 * state and clears the hits. The state that lasts between passes sits in AlarmStatus, while the
 * level list sets how many levels there are and their names. Tables of file texts and of hits
 * drive most tests, with a fresh clsAlarm for each case so that nothing carries over.
 */
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "model/clsCsvLine.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "AlarmTest.h"

#include <gtest/gtest.h>

namespace {

class AlarmFileTest : public AlarmTest
{
protected:
    // Loads "alarm_status.ini" holding that text (nothing: no file) into a
    // fresh alarm object.
    bool load(clsAlarm &alarm, const char *text)
    {
        // A null text writes nothing and deletes nothing, so a file put there earlier in the same
        // test is the one that gets loaded; the save test relies on this to read back its result.
        if (text)
            dir.writeCp932("alarm_status.ini", QString::fromUtf8(text));
        // Without this the load could answer from the cached content of an earlier case instead of
        // the text just written.
        clsIniFile::ClearCache();
        return alarm.LoadParameter();
    }
    static QStringList names(const clsAlarm &alarm)
    {
        // Number and name are joined, as in "2:警報", so one comparison catches a wrong index, a
        // wrong name and a wrong count.
        QStringList out;
        for (const clsAlarmLevel *level : alarm.AlarmLevels())
            out.append(QString::number(level->Index()) + u':' + level->Name());
        return out;
    }
};

// A hit of type 0 at a level (the level before its rise), or of type 1.
void addHit(clsAlarm &alarm, clsAlarmValue &value, qint32 type, qint32 level)
{
    // AlarmProcAdd takes no level argument, so the level has to be on the value before the call.
    // Calls that share one value overwrite its level each time.
    value.setLevel(level);
    alarm.AlarmProcAdd(clsCsvLine(QStringLiteral("2024/01/01 00:00,1")), value, type, type == 0 ? "U" : "");
}

} // namespace

TEST_F(AlarmFileTest, DefaultsOldKeysAndTheModeOfOldFiles)
{
    clsAlarm none;
    // A missing file is no failure: the load succeeds with mode 0, monitoring off, two levels and
    // overall level 1.
    ASSERT_TRUE(load(none, nullptr));
    EXPECT_EQ(none.AlarmMode(), 0);
    EXPECT_FALSE(none.IsUseAlarm());
    EXPECT_EQ(names(none), QStringList({"1:警戒レベル１", "2:警戒レベル２"}));
    EXPECT_EQ(none.AlarmStatus().ZentaiLevel(), 1);

    // Level stands in for ZentaiLevel, LevelChangeMsg for ZentaiAlarmON and KobetuAlarmMsg for
    // KobetuAlarmON. In the fifth row ZentaiLevel=2 beats Level=3, and KobetuAlarmON=0 beats
    // KobetuAlarmMsg=1. Rows with neither AlarmMode nor IsUseAlarm give mode 0, and a switch of -1
    // reads as on.
    const struct {
        const char *text;
        qint32 mode, zentai;
        bool use, zentaiOn, kobetuOn, flash;
    } cases[] = {
        // No AlarmMode: an old file with the switch is mode 2.
        {"[警報設定]\r\nIsUseAlarm=0\r\n", 2, 1, false, false, false, false},
        {"[警報設定]\r\nAlarmMode=1\r\nIsUseAlarm=True\r\n", 1, 1, true, false, false, false},
        // Old keys stand in for missing or empty new ones; new ones win.
        {"[警報設定]\r\nLevel=3\r\nLevelChangeMsg=1\r\nKobetuAlarmMsg=True\r\nIsFlash=-1\r\n", 0, 3, false, true, true, true},
        {"[警報設定]\r\nLevel=3\r\nZentaiLevel=\r\nZentaiAlarmON=\r\nLevelChangeMsg=1\r\n", 0, 3, false, true, false, false},
        {"[警報設定]\r\nLevel=3\r\nZentaiLevel=2\r\nKobetuAlarmMsg=1\r\nKobetuAlarmON=0\r\n", 0, 2, false, false, false, false},
        // A hand-edited overall level below 1 is level 1.
        {"[警報設定]\r\nZentaiLevel=0\r\nIsUseAlarm=1\r\n", 2, 1, true, false, false, false},
        {"[警報設定]\r\nLevel=-2\r\n", 0, 1, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        clsAlarm alarm;
        ASSERT_TRUE(load(alarm, c.text));
        EXPECT_EQ(alarm.AlarmMode(), c.mode);
        EXPECT_EQ(alarm.IsUseAlarm(), c.use);
        EXPECT_EQ(alarm.AlarmStatus().ZentaiLevel(), c.zentai);
        EXPECT_EQ(alarm.AlarmStatus().IsZentaiAlarmON(), c.zentaiOn);
        EXPECT_EQ(alarm.AlarmStatus().IsKobetuAlarmON(), c.kobetuOn);
        EXPECT_EQ(alarm.AlarmStatus().IsFlash(), c.flash);
    }
}

TEST_F(AlarmFileTest, LevelListCountsNamesAndTheLoadKeepsTheWatchCopy)
{
    // Counts of 0 and 1 still give two levels. A level without a Name key gets the default name,
    // whereas an empty Name stays empty, as level 3 shows. The section of level 5 is passed over
    // because the count is 4. Ten is the largest count that loads; 11 is among the failing texts
    // of the next test.
    const struct { const char *text; QStringList names; } cases[] = {
        {"[AlarmLevelList]\r\nListCount=1\r\n", {"1:警戒レベル１", "2:警戒レベル２"}},
        {"[AlarmLevelList]\r\nListCount=0\r\n", {"1:警戒レベル１", "2:警戒レベル２"}},
        {"[AlarmLevelList]\r\nListCount=4\r\n[AlarmLevel1]\r\nName=平常\r\n[AlarmLevel3]\r\nName=\r\n"
         "[AlarmLevel5]\r\nName=残り\r\n",
         {"1:平常", "2:警戒レベル２", "3:", "4:警戒レベル４"}},
        {"[AlarmLevelList]\r\nListCount=10\r\n",
         {"1:警戒レベル１", "2:警戒レベル２", "3:警戒レベル３", "4:警戒レベル４", "5:警戒レベル５",
          "6:警戒レベル６", "7:警戒レベル７", "8:警戒レベル８", "9:警戒レベル９", "10:警戒レベル１０"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        clsAlarm alarm;
        ASSERT_TRUE(load(alarm, c.text));
        EXPECT_EQ(names(alarm), c.names);
    }

    // The watch copy is the pass's own: a load in between changes it not.
    clsAlarm alarm;
    alarm.AlarmStatus().setZentaiLevel(3);
    // The watch copy is now 3. Loading 3 shows no change, and loading 2 does, because the
    // comparison is between the current level and this copy.
    alarm.AlarmStatus().ZentaiLevelWatchStart();
    ASSERT_TRUE(load(alarm, "[警報設定]\r\nZentaiLevel=3\r\n"));
    EXPECT_FALSE(alarm.AlarmStatus().IsZentaiLevelChange());
    ASSERT_TRUE(load(alarm, "[警報設定]\r\nZentaiLevel=2\r\n"));
    EXPECT_TRUE(alarm.AlarmStatus().IsZentaiLevelChange());
}

TEST_F(AlarmFileTest, ValuesThatDoNotReadFailTheLoadWithItsLine)
{
    // An empty value fails for AlarmMode, IsUseAlarm, IsFlash and ListCount, unlike an empty
    // ZentaiLevel, which falls back to the old key. The huge ListCount has to be refused before
    // that many levels are made.
    const char *bad[] = {
        "[警報設定]\r\nAlarmMode=\r\n",
        "[警報設定]\r\nAlarmMode=x\r\n",
        "[警報設定]\r\nIsUseAlarm=maybe\r\n",
        "[警報設定]\r\nAlarmMode=1\r\nIsUseAlarm=\r\n",
        "[警報設定]\r\nZentaiLevel=high\r\n",
        "[警報設定]\r\nIsFlash=\r\n",
        "[AlarmLevelList]\r\nListCount=\r\n",
        "[AlarmLevelList]\r\nListCount=11\r\n",
        "[AlarmLevelList]\r\nListCount=2000000000\r\n",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        // Emptied for each case, so that the single line expected below can come only from this
        // load.
        gLogDebug.Clear();
        clsAlarm alarm;
        EXPECT_FALSE(load(alarm, text));
        ASSERT_EQ(debugLines().size(), 1);
        EXPECT_TRUE(debugLines().at(0).startsWith("clsAlarm.LoadParameter() Err = ")) << debugLines().at(0).toStdString();
    }
}

TEST_F(AlarmFileTest, SaveWritesEveryKeyInItsOrderAndLeavesOldKeysAndStaleSections)
{
    dir.writeCp932("alarm_status.ini",
                   QStringLiteral("[警報設定]\r\nLevel=3\r\nLevelChangeMsg=1\r\n[AlarmLevelList]\r\nListCount=4\r\n"
                                  "[AlarmLevel4]\r\nName=古い４\r\n"));
    clsAlarm alarm;
    // Reads the file written just above: four levels, overall level 3 from the old Level key and
    // the overall latch on from LevelChangeMsg.
    ASSERT_TRUE(load(alarm, nullptr));
    // Each call takes the last level off, which leaves levels 1 and 2.
    alarm.AlarmLevels().Remove();
    alarm.AlarmLevels().Remove();
    alarm.AlarmLevels().Item(2)->setName("警報");
    alarm.setAlarmMode(2);
    alarm.setIsUseAlarm(true);
    alarm.AlarmStatus().setIsFlash(true);
    ASSERT_TRUE(alarm.SaveParameter());
    // Known keys are updated in place, as ListCount shows; new keys go to the end of their section
    // and new sections to the end of the file. The old keys and the section of level 4 remain
    // untouched.
    EXPECT_EQ(dir.readCp932("alarm_status.ini"),
              "[警報設定]\r\nLevel=3\r\nLevelChangeMsg=1\r\nAlarmMode=2\r\nIsUseAlarm=1\r\nZentaiLevel=3\r\n"
              "ZentaiAlarmON=1\r\nKobetuAlarmON=0\r\nIsFlash=1\r\n"
              "[AlarmLevelList]\r\nListCount=2\r\n[AlarmLevel4]\r\nName=古い４\r\n"
              "[AlarmLevel1]\r\nName=警戒レベル１\r\n[AlarmLevel2]\r\nName=警報\r\n");

    clsAlarm back;
    // The leftover section of level 4 does not come back, since ListCount=2 decides how many
    // levels are read.
    ASSERT_TRUE(load(back, nullptr));
    EXPECT_EQ(back.AlarmMode(), 2);
    EXPECT_EQ(names(back), QStringList({"1:警戒レベル１", "2:警報"}));
    EXPECT_TRUE(back.AlarmStatus().IsZentaiAlarmON());

    // The alarm file is looked up in the data folder at the time of saving, so pointing that at a
    // missing folder makes the save fail.
    gSetDataDir(dir.file("no_such_folder/"));
    gLogDebug.Clear();
    EXPECT_FALSE(alarm.SaveParameter());
    EXPECT_TRUE(debugLines().last().startsWith("clsAlarm.SaveParameter() Err = ")) << debugLines().join('\n').toStdString();
}

TEST_F(AlarmFileTest, CopyToMeRenumbersAndKeepsNames)
{
    clsAlarmLevels from;
    for (int i = 0; i < 3; ++i)
        from.Add();
    // A wrong index is planted to show that the copy numbers its levels by position: 7 becomes 1.
    from.Item(1)->setIndex(7);
    from.Item(3)->setName("三");
    clsAlarmLevels to;
    // The target already holds one level; the final count of 3, not 4, shows that copying replaces
    // the list.
    to.Add();
    to.CopyToMe(from);
    ASSERT_EQ(to.Count(), 3);
    EXPECT_EQ(to.Item(1)->Index(), 1);
    EXPECT_EQ(to.Item(3)->Index(), 3);
    EXPECT_EQ(to.Item(3)->Name(), "三");
    EXPECT_EQ(to.Item(2)->Name(), "警戒レベル２");
}

// Mode 2 with three levels, mode 1 and mode 0: what one analysis does to the
// overall level, the indication and the latches, and what it answers.
TEST_F(AlarmFileTest, AnalysisByModeAndTheOccurrenceAnswers)
{
    AlarmTestSensor s;
    clsAlarmValue *v = s.watch(1, 1, 3, {});
    // In mode 2 a limit hit at level n raises the overall level to n + 1, and the highest hit
    // wins: hits at 1 and 2 give 3. If the overall level is already there, as in the second row,
    // the hit counts as an individual alarm. Modes 1 and 0 leave the overall level alone. An
    // abnormal value sets the flashing but neither latch.
    const struct {
        qint32 mode, zentaiBefore;
        std::vector<std::pair<qint32, qint32>> hits;   // type, level
        qint32 zentaiAfter;
        bool zentaiOccur, kobetuOccur, badOccur, zentaiOn, kobetuOn, flash;
    } cases[] = {
        {2, 1, {{0, 1}}, 2, true, false, false, true, false, true},
        {2, 2, {{0, 1}}, 2, false, true, false, false, true, true},
        {2, 1, {{0, 1}, {0, 2}}, 3, true, false, false, true, false, true},
        {2, 1, {{1, 1}}, 1, false, false, true, false, false, true},
        {2, 2, {}, 2, false, false, false, false, false, false},
        {1, 1, {{0, 2}}, 1, false, true, false, false, true, true},
        {0, 1, {{0, 1}, {1, 1}}, 1, false, true, true, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " hits " << c.hits.size() << " level " << c.zentaiBefore);
        clsAlarm alarm;
        for (int i = 0; i < 3; ++i)
            alarm.AlarmLevels().Add();
        alarm.setAlarmMode(c.mode);
        alarm.AlarmStatus().setZentaiLevel(c.zentaiBefore);
        for (const auto &[type, level] : c.hits)
            addHit(alarm, *v, type, level);
        alarm.AlarmProcAnalyze();
        EXPECT_EQ(alarm.AlarmStatus().ZentaiLevel(), c.zentaiAfter);
        EXPECT_EQ(alarm.IsAlarmOccur(), !c.hits.empty());
        EXPECT_EQ(alarm.IsZentaiAlarmOccur(), c.zentaiOccur);
        EXPECT_EQ(alarm.IsKobetuAlarmOccur(), c.kobetuOccur);
        EXPECT_EQ(alarm.IsBadStatusOccur(), c.badOccur);
        EXPECT_EQ(alarm.AlarmStatus().IsZentaiAlarmON(), c.zentaiOn);
        EXPECT_EQ(alarm.AlarmStatus().IsKobetuAlarmON(), c.kobetuOn);
        EXPECT_EQ(alarm.AlarmStatus().IsFlash(), c.flash);
    }

    // The latches only switch on; a pass without hits after a raise
    // answers that nothing happened.
    clsAlarm alarm;
    for (int i = 0; i < 3; ++i)
        alarm.AlarmLevels().Add();
    alarm.setAlarmMode(2);
    // Switched on beforehand because a raise of the overall level does not set this latch itself;
    // it must still be on after the analysis.
    alarm.AlarmStatus().setIsKobetuAlarmON(true);
    addHit(alarm, *v, 0, 1);
    alarm.AlarmProcAnalyze();
    EXPECT_TRUE(alarm.AlarmStatus().IsKobetuAlarmON());
    // Plays the start of the next pass. The occurrence answers are worked out anew and turn false,
    // while level 2 and the overall latch stay.
    alarm.AlarmItems().Clear();
    alarm.AlarmProcAnalyze();
    EXPECT_FALSE(alarm.IsZentaiAlarmOccur());
    EXPECT_FALSE(alarm.IsKobetuAlarmOccur());
    EXPECT_EQ(alarm.AlarmStatus().ZentaiLevel(), 2);
    EXPECT_TRUE(alarm.AlarmStatus().IsZentaiAlarmON());
}

TEST_F(AlarmFileTest, AfterClearsTheHitsAndSavesEvenWithoutHits)
{
    AlarmTestSensor s;
    clsAlarmValue *v = s.watch(1, 1, 2, {});
    clsAlarm alarm;
    alarm.AlarmLevels().Add();
    alarm.AlarmLevels().Add();
    // No hit has been added, yet the state is saved: the level can be read from a file that did
    // not exist before.
    EXPECT_TRUE(alarm.AlarmProcAfter());
    EXPECT_EQ(readIni("alarm_status.ini", "警報設定", "ZentaiLevel"), "1");
    addHit(alarm, *v, 0, 1);
    alarm.setAlarmMode(2);
    // The analysis has to run before AlarmProcAfter, which clears the hits. Here it raises the
    // level from 1 to 2, and that is the number saved.
    alarm.AlarmProcAnalyze();
    EXPECT_TRUE(alarm.AlarmProcAfter());
    EXPECT_EQ(alarm.AlarmItems().Count(), 0);
    EXPECT_EQ(readIni("alarm_status.ini", "警報設定", "ZentaiLevel"), "2");
    EXPECT_EQ(readIni("alarm_status.ini", "警報設定", "IsFlash"), "1");
}

TEST_F(AlarmFileTest, LevelsAndAbnormalValuesOfTheRegister)
{
    // The sensor types are registered before gSensors.Add is asked for sensors of type 2; the
    // assertion below stops the test if either pointer is null.
    gRegisterTiltPipeStrainTypes();
    clsSensor *a = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
    clsSensor *b = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
    ASSERT_TRUE(a && b);
    // The status belongs to gAlarm, but its answers come from the alarm values of the sensors in
    // gSensors. With no values there, not even level 1 exists.
    const clsAlarmStatus &status = gAlarm.AlarmStatus();
    EXPECT_FALSE(status.IsAlarmLevelExists(1));
    a->AlarmValues()->Add(1, 1);
    clsAlarmValue *v = b->AlarmValues()->Add(1, 2);
    v->SyncToAlarmLevels(4);
    v->setLevel(3);
    // Level 1 comes from the new value of the first sensor and level 3 from the second, so the
    // search covers the whole register. Level 4 is possible for the second value, but no value
    // stands at it.
    EXPECT_TRUE(status.IsAlarmLevelExists(1));
    EXPECT_TRUE(status.IsAlarmLevelExists(3));
    EXPECT_FALSE(status.IsAlarmLevelExists(4));
    EXPECT_FALSE(status.IsBadStatusExists());
    a->AlarmValues()->Item(1)->setIsBadStatus(true);
    EXPECT_TRUE(status.IsBadStatusExists());
}
