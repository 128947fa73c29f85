/*
 * Checks a whole alarm pass from raw rows to saved files. Rows fed to a tilt meter are stored and
 * checked at once, and their hits wait in gAlarm. gAnalyzeAlarms then turns the hits into history
 * lines, flashes the bar and runs events, and gFinishAlarmPass writes the history and state files
 * and drops the hits. The fakes for window and event list write to one shared journal, which the
 * tests clear between stages. Limits must be set up before rows are fed, because a row is checked
 * as it is added.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmEventList.h"
#include "alarm/clsAlarmHost.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/modCp932.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "AlarmTest.h"

#include <gtest/gtest.h>

namespace {

// The main window and the event list as the pass meets them: every call
// goes to one journal, so that the order of flashing, progress and events
// shows.
struct Journal
{
    QStringList calls;
};

class FakeHost : public clsAlarmHost
{
public:
    explicit FakeHost(Journal &j) : m_j(j) {}
    void InfoBarFlashStartAll() override { m_j.calls << "flash"; }
    void ShowLog(const QString &page) override { m_j.calls << "log " + page; }
    void ProgStartAll() override { m_j.calls << "progress"; }
    // The text goes in without a prefix, so a progress message stands in the expected lists
    // exactly as the pass worded it.
    void ProgSetMsgAAll(const QString &text) override { m_j.calls << text; }
    void ProgStopAll() override { m_j.calls << "progress off"; }

private:
    // Held by reference, so the journal has to outlive this fake.
    Journal &m_j;
};

class FakeEvents : public clsAlarmEventList
{
public:
    FakeEvents(Journal &j, QList<qint32> types) : m_j(j), m_types(std::move(types)) {}
    qint32 Count() const override { return m_types.size(); }
    // Event numbers count from 1, the list from 0; a number outside the list gives type 0 instead
    // of failing.
    qint32 EventType(qint32 index) const override { return m_types.value(index - 1); }
    // A runner sees the pass complete: its hits and the history lines.
    void RunEvent(qint32 index) override
    {
        // Both counts are read from the globals at the moment of the call. They therefore prove
        // that the history was already filled and the hits not yet dropped when the event ran.
        m_j.calls << QStringLiteral("run %1 (%2 hits, %3 lines)")
                         .arg(index)
                         .arg(gAlarm.AlarmItems().Count())
                         .arg(gLogAlarm.Count());
    }
    void SyncToAlarmLevels(qint32 n) override { m_j.calls << QStringLiteral("sync %1").arg(n); }
    QString EventName(qint32 index) const override { return QStringLiteral("event %1").arg(index); }
    void Init(qint32, qint32) override {}
    void SyncToSensors(const clsSensors &) override {}
    bool SaveEventList(qint32, qint32) override { return true; }
    QString ListFileName() const override { return QStringLiteral("event.ini"); }

private:
    Journal &m_j;
    QList<qint32> m_types;
};

// A borehole tilt meter of the register, one point at 1.5 m, that turns
// raw counts into 500 x sin((raw - 100) x 0.02 degrees) mm and shows them
// less its start value 0.7; its one monitored value has 10 / -10 as step
// 1 and 40 / -40 as step 2.
class AlarmPassTest : public AlarmTest
{
protected:
    void SetUp() override
    {
        AlarmTest::SetUp();
        gRegisterTiltPipeStrainTypes();
        m_ks = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
        // Stops the set-up here, since the lines below use the pointer.
        ASSERT_TRUE(m_ks);
        m_ks->setName("KS-1");
        clsSensorPart *p = m_ks->Parts()->Item(1);
        p->setDepth(1.5);
        p->setParam1(0.5);
        p->setCoefficient(0.02);
        p->setZero(100);
        p->setStartJitu(0.7);
        m_ks->setIsUseStartValue(true);
        m_value = m_ks->AlarmValues()->Add(1, 1);
        // Bound before a test calls setUpLimits, so that the sync in there already reaches the
        // fake event list and shows in the journal.
        gSetAlarmHost(&m_host);
        gSetAlarmEventList(&m_events);
        m_buf.setFileName(m_ks->FileNameData());
    }
    void setUpLimits(qint32 mode, qint32 levels)
    {
        setUpAlarm(mode, levels);
        // The sync fits the number of steps to the levels, one step fewer than levels (three
        // levels give two steps), so it runs before the limits of the steps are filled in.
        gSyncAlarmLevels();
        m_value->setUpper(1, 10);
        m_value->setLower(1, -10);
        m_value->setUpper(2, 40);
        m_value->setLower(2, -40);
    }
    // Takes one raw line, "date time,count", the way an import does: the row goes into m_buf and
    // is checked against the limits in the same call. Hits pile up in gAlarm until a pass handles
    // them.
    void feed(const char *raw)
    {
        clsCsvLine row(QString::fromUtf8(raw));
        m_ks->AddByNama(m_buf, row, &gAlarm);
    }
    // Builds the expected tab-separated history line for a crossed upper limit. The limit appears
    // twice, formatted in the message ("10.0") and plain in its own field ("10"). `level` is the
    // step that was crossed, not the level the value rises to: crossing step 1 gives 1 here while
    // the value goes to level 2.
    QString hitLine(const char *when, const char *shown, const char *levelPart, const char *limit,
                    const char *limitText, qint32 level) const
    {
        return QString::fromUtf8(when) + "\t000\tKS-1  1.50m, 孔内傾斜計 変位値, " + shown + " (mm), "
               + QString::fromUtf8(levelPart) + "上限値, " + limitText + " (mm)\t" + m_ks->SensorID() + "\t1\t1\t"
               + shown + '\t' + limit + "\tU\t" + QString::number(level);
    }
    QString statusKey(const char *key) const { return readIni("alarm_status.ini", "警報設定", key); }

    // Declared ahead of the fakes, so that it is built before them and destroyed after them.
    Journal m_journal;
    FakeHost m_host{m_journal};
    // The second event has type 7, which the pass leaves out: the tests expect runs of events 1
    // and 3 only. The journal shows positions in this list, not types.
    FakeEvents m_events{m_journal, {1, 7, 3}};
    clsSensor *m_ks = nullptr;
    clsAlarmValue *m_value = nullptr;
    clsCsvLines m_buf;
};

} // namespace

TEST_F(AlarmPassTest, OverallLevelRisesThroughTwoPassesAndEverythingIsRecorded)
{
    setUpLimits(2, 3);
    gAlarm.AlarmLevels().Item(3)->setName("避難");
    EXPECT_EQ(m_journal.calls, QStringList({"sync 3"}));
    EXPECT_EQ(m_value->StepCount(), 2);
    m_journal.calls.clear();

    // 50 counts above zero are 1 degree: 500 x sin(1) = 8.7, less 0.7 is 8.0, under the limit of
    // 10. The next row is 4 degrees, 34.9 - 0.7 = 34.2, between 10 and 40, so only step 1 is
    // crossed.
    feed("2024/04/01 00:00,150");   // shows 8.0
    feed("2024/04/01 01:00,300");   // shows 34.2: step 1
    feed("2024/04/01 02:00,#ERR");
    feed("2024/04/01 02:30,OVERF");   // already abnormal: no second hit
    ASSERT_EQ(gAlarm.AlarmItems().Count(), 2);
    // Level 1 is the normal state, so crossing step 1 leaves the value at level 2.
    EXPECT_EQ(m_value->Level(), 2);
    EXPECT_TRUE(m_value->IsBadStatus());
    EXPECT_EQ(m_buf.Count(), 4);   // the rows are stored whatever the check finds

    gAnalyzeAlarms();
    const QString id = m_ks->SensorID();
    // Each kind of hit has its own headline, so two hits make four lines. Headlines carry the time
    // of the pass, hit lines the time of their row. Level 2 appears under its default name, as
    // only level 3 was renamed.
    const QStringList first = {
        "2024/03/05 07:08\t099\t全体警戒レベルが『警戒レベル２』に引き上げられました、下記の値が警報値を超えています。",
        hitLine("2024/04/01 01:00", "34.2", "ﾚﾍﾞﾙ1, ", "10", "10.0", 1),
        "2024/03/05 07:08\t099\t異常値が確認されました、下記の値が異常値となっています。",
        "2024/04/01 02:00\t001\tKS-1  1.50m, 孔内傾斜計 変位値, #ERR\t" + id + "\t1\t1\t#ERR\t\tU\t1",
    };
    EXPECT_EQ(historyLines(), first);
    // Both runs already see all four lines: the history is complete before the first event starts.
    EXPECT_EQ(m_journal.calls, QStringList({"flash", "progress", "警報イベントを実行しています・・・",
                                            "run 1 (2 hits, 4 lines)", "run 3 (2 hits, 4 lines)", "progress off"}));
    EXPECT_FALSE(dir.read("log_alarm.txt").size());   // written only when the pass finishes
    m_journal.calls.clear();

    gFinishAlarmPass();
    EXPECT_EQ(m_journal.calls, QStringList({"log ALARM"}));
    EXPECT_EQ(dir.read("log_alarm.txt"), gToCp932(first.join("\r\n") + "\r\n"));
    EXPECT_EQ(gAlarm.AlarmItems().Count(), 0);
    // In mode 2 a value that rises above the overall level pulls it up, and then the overall latch
    // is set and the individual one stays off.
    EXPECT_EQ(statusKey("ZentaiLevel"), "2");
    EXPECT_EQ(statusKey("ZentaiAlarmON"), "1");
    EXPECT_EQ(statusKey("KobetuAlarmON"), "0");
    EXPECT_EQ(statusKey("IsFlash"), "1");
    EXPECT_EQ(statusKey("AlarmMode"), "2");
    EXPECT_EQ(readIni("alarm_status.ini", "AlarmLevel3", "Name"), "避難");

    // The sensor keeps the raised level and the flag with its settings.
    ASSERT_TRUE(m_ks->SaveSensorParameter());
    EXPECT_EQ(readIni(id + "/sensor.ini", "AlarmValue1", "Level"), "2");
    EXPECT_EQ(readIni(id + "/sensor.ini", "AlarmValue1", "IsBadStatus"), "1");
    EXPECT_EQ(readIni(id + "/sensor.ini", "AlarmValue1", "Upper2"), "40");

    // Second pass: step 2, the top level; the headline names it.
    m_journal.calls.clear();
    // 6 degrees: 52.3 - 0.7 = 51.6, above 40. The value is at level 2, so step 2 is the one left
    // to cross.
    feed("2024/04/01 03:00,400");   // shows 51.6
    feed("2024/04/01 04:00,2000");   // at the top level: not checked any more
    gAnalyzeAlarms();
    gFinishAlarmPass();
    EXPECT_EQ(m_value->Level(), 3);
    const QStringList second = {
        "2024/03/05 07:08\t099\t全体警戒レベルが『避難』に引き上げられました、下記の値が警報値を超えています。",
        hitLine("2024/04/01 03:00", "51.6", "ﾚﾍﾞﾙ2, ", "40", "40.0", 2),
    };
    EXPECT_EQ(historyLines(), first + second);
    EXPECT_EQ(dir.read("log_alarm.txt"), gToCp932((first + second).join("\r\n") + "\r\n"));
    EXPECT_EQ(statusKey("ZentaiLevel"), "3");
    // The same seven calls as in the first pass: flash, progress, its message, two runs, progress
    // off and the log page.
    EXPECT_EQ(m_journal.calls.size(), 7);

    // A pass without hits: the bar flashes on while the indication stays
    // set, nothing is written to the history, no event runs, the state is
    // saved all the same.
    m_journal.calls.clear();
    // Emptied so that the level read below can only come from the save of this pass.
    dir.write("alarm_status.ini", "");
    gAnalyzeAlarms();
    gFinishAlarmPass();
    EXPECT_EQ(m_journal.calls, QStringList({"flash"}));
    EXPECT_EQ(gLogAlarm.Count(), 4 + 2);
    EXPECT_EQ(statusKey("ZentaiLevel"), "3");
}

// One crossing of step 1 in each mode: the headline, the level part of the
// hit line and the latches.
TEST_F(AlarmPassTest, HeadlinesAndHitLinesOfEachMode)
{
    // `zentai` is the overall level before the pass and also the one expected after it. Mode 2
    // starts at 2, the level the value reaches by crossing step 1, so nothing is raised and the
    // individual headline appears; from 1 the same crossing would raise the overall level, as in
    // the test above.
    const struct {
        qint32 mode, levels, zentai;
        const char *headline, *levelPart;
        bool zentaiOn, kobetuOn;
    } cases[] = {
        {0, 2, 1, "警報が発生しました、下記の値が警報値を超えています。", "", false, true},
        {1, 3, 1, "警報が発生しました、下記の値が警報値を超えています。", "ﾚﾍﾞﾙ1, ", false, true},
        {2, 3, 2, "個別警報が発生しました、下記の値が警報値を超えています。", "ﾚﾍﾞﾙ1, ", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        gLogAlarm.Clear();
        gAlarm.AlarmStatus().Init();
        setUpLimits(c.mode, c.levels);
        gAlarm.AlarmStatus().setZentaiLevel(c.zentai);
        // The case before left the value at level 2, where 34.2 crosses nothing; back at level 1
        // it hits step 1 again.
        m_value->setLevel(1);
        feed("2024/04/02 00:00,300");
        gAnalyzeAlarms();
        gFinishAlarmPass();
        EXPECT_EQ(historyLines(),
                  QStringList({"2024/03/05 07:08\t099\t" + QString::fromUtf8(c.headline),
                               hitLine("2024/04/02 00:00", "34.2", c.levelPart, "10", "10.0", 1)}));
        EXPECT_EQ(gAlarm.AlarmStatus().ZentaiLevel(), c.zentai);
        EXPECT_EQ(statusKey("ZentaiAlarmON"), c.zentaiOn ? "1" : "0");
        EXPECT_EQ(statusKey("KobetuAlarmON"), c.kobetuOn ? "1" : "0");
        EXPECT_EQ(statusKey("AlarmMode"), QString::number(c.mode));
    }
}

TEST_F(AlarmPassTest, OnlyAbnormalValuesStillRunTheEvents)
{
    setUpLimits(2, 3);
    m_journal.calls.clear();
    feed("2024/04/01 00:00,#ERR");
    gAnalyzeAlarms();
    EXPECT_EQ(gLogAlarm.Count(), 2);
    EXPECT_TRUE(gLogAlarm.Line(1).endsWith("異常値が確認されました、下記の値が異常値となっています。"));
    // An abnormal value is a hit and runs events, but it does not raise the overall level, even in
    // mode 2.
    EXPECT_EQ(gAlarm.AlarmStatus().ZentaiLevel(), 1);
    EXPECT_TRUE(m_journal.calls.contains("run 1 (1 hits, 2 lines)"));
}

TEST_F(AlarmPassTest, MonitoringOffChecksAndWritesNothing)
{
    setUpLimits(2, 3);
    gAlarm.setIsUseAlarm(false);
    // setUpLimits has journalled its sync, which would spoil the check for an empty journal below.
    m_journal.calls.clear();
    feed("2024/04/01 00:00,300");
    feed("2024/04/01 01:00,#ERR");
    gAnalyzeAlarms();
    gFinishAlarmPass();
    EXPECT_EQ(m_value->Level(), 1);
    EXPECT_FALSE(m_value->IsBadStatus());
    EXPECT_EQ(gLogAlarm.Count(), 0);
    EXPECT_TRUE(m_journal.calls.isEmpty());
    // Unlike a pass without hits, a pass with monitoring off does not even save the state.
    EXPECT_FALSE(QFileInfo::exists(dir.file("alarm_status.ini")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("log_alarm.txt")));

    // Nothing bound: the pass runs all the same.
    gSetAlarmHost(nullptr);
    gSetAlarmEventList(nullptr);
    gAlarm.setIsUseAlarm(true);
    feed("2024/04/01 02:00,300");
    gAnalyzeAlarms();
    gFinishAlarmPass();
    // One headline and one hit line: the rows stored while monitoring was off are not checked
    // afterwards.
    EXPECT_EQ(gLogAlarm.Count(), 2);
    EXPECT_EQ(statusKey("ZentaiLevel"), "2");
}

TEST_F(AlarmPassTest, SyncCapsTheOverallLevelAndFitsSensorsAndEvents)
{
    setUpAlarm(2, 5);
    gSyncAlarmLevels();
    // Both levels are put above what will remain, the value at 5 and the overall level at 4. After
    // three removals two levels are left, so the sync brings both down to 2, keeps one step and
    // passes 2 to the event list.
    m_value->setLevel(5);
    gAlarm.AlarmStatus().setZentaiLevel(4);
    gAlarm.AlarmLevels().Remove();
    gAlarm.AlarmLevels().Remove();
    gAlarm.AlarmLevels().Remove();
    m_journal.calls.clear();
    gSyncAlarmLevels();
    EXPECT_EQ(gAlarm.AlarmStatus().ZentaiLevel(), 2);
    EXPECT_EQ(m_value->Level(), 2);
    EXPECT_EQ(m_value->StepCount(), 1);
    EXPECT_EQ(m_journal.calls, QStringList({"sync 2"}));
}
