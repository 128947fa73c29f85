/*
 * Runs program-start events against a real shell script and judges them by three traces: the
 * script's record in runs.txt, the waits collected by EventTest, and the history lines. A test
 * sets the alarm mode and levels, adds sensors and events, records hits, analyzes them and calls
 * gEventAppExec. The order matters: add() sizes an event by the alarm settings in force, and the
 * runner works from the last analysis. The last test goes through gAnalyzeAlarms with a host and a
 * failing runner.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmHost.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "events/clsEventApp.h"
#include "events/modEventApp.h"
#include "events/modEventKinds.h"
#include "model/clsSensors.h"

#include "EventTest.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Program-start events run by alarm passes over tilt meters: a real
// script records each start and its arguments in a file.
class EventAppTest : public EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        m_script = dir.file("record args.sh");   // a blank in its own name
        // The record of a start is written in one go, so that a reader
        // never sees a start without its arguments.
        dir.write("record args.sh", QStringLiteral("#!/bin/sh\nr=run\nfor a in \"$@\"; do r=\"$r\n[$a]\"; done\n"
                                                   "printf '%s\\n' \"$r\" >> '%1'\n")
                                        .arg(dir.file("runs.txt"))
                                        .toUtf8());
        QFile::setPermissions(m_script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    clsEventApp &add(const QString &name = QStringLiteral("通報"))
    {
        auto *e = static_cast<clsEventApp *>(gEvents.Add(1, QString()));
        e->setName(name);
        e->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        return *e;
    }
    static void item(clsEventParam &block, qint32 level, clsSensor *s, const QString &path)
    {
        static_cast<clsEventAppItem *>(block.Items().Add(level, s ? s->SensorID() : QString(), &gSensors))->setPath(path);
    }
    // The script's record once `runs` starts have written it.
    QStringList runs(int runs) const
    {
        // The scripts run beside the test, so their file is polled for up to 20 seconds. At the
        // deadline the lines found so far are returned, and the caller's comparison fails in place
        // of a hang.
        const QDeadlineTimer deadline(20000);
        QStringList lines;
        while (!deadline.hasExpired()) {
            lines = QString::fromUtf8(dir.read("runs.txt")).split('\n', Qt::SkipEmptyParts);
            // Whole lines are counted. An argument "run" is recorded as "[run]" and is not taken
            // for a start.
            if (lines.count("run") >= runs)
                break;
            QThread::msleep(20);
        }
        return lines;
    }
    QString quoted() const { return '"' + m_script + '"'; }

    QString m_script;
};

} // namespace

TEST_F(EventAppTest, PathsDifferingInCaseStartOnceWithTheFirstAndArgumentsReachTheProgramAsWritten)
{
    setUpAlarm(1, 3);
    clsSensor *s = addSensor("S");
    clsEventApp &e = add();
    item(e.KobetuParam(), 1, s, quoted() + R"( "a b" $(touch pwned);x 'q')");
    item(e.KobetuParam(), 2, s, quoted() + R"( "A B" $(TOUCH PWNED);X 'Q')");
    hit(s, 1);
    hit(s, 2);
    analyze();
    gEventAppExec(e);
    // runs(1) returns at the first start it sees, so this single wait is what shows that the
    // second path, equal but for case, was not started.
    EXPECT_EQ(waits, QStringList({"wait 1000"}));
    // Double quotes group and vanish, so "a b" arrives as one argument. Single quotes, the
    // semicolon and $( stay as typed, and the rest splits at blanks: $(touch pwned);x becomes
    // $(touch and pwned);x.
    EXPECT_EQ(runs(1), QStringList({"run", "[a b]", "[$(touch]", "[pwned);x]", "['q']"}));
    EXPECT_FALSE(QFile::exists(dir.file("pwned")));
    EXPECT_TRUE(historyLines().isEmpty());
}

TEST_F(EventAppTest, ModesZeroAndOneFireMatchingGroupsIndividualFirst)
{
    setUpAlarm(0, 2);
    clsSensor *s = addSensor("S");
    clsSensor *t = addSensor("T");
    clsEventApp &e = add();
    item(e.BadStatusParam(), 1, s, quoted() + " bad");
    item(e.KobetuParam(), 1, t, quoted() + " never");   // T has no hit
    item(e.KobetuParam(), 1, s, quoted() + " limit");
    hit(s, 1, 1);
    hit(s, 1, 0);
    analyze();
    gEventAppExec(e);
    EXPECT_EQ(waits, QStringList({"wait 1000", "wait 1000"}));
    const QStringList lines = runs(2);
    EXPECT_EQ(lines.count("run"), 2);
    // The two scripts are separate processes and either may write first, so the content is checked
    // and not the sequence.
    EXPECT_TRUE(lines.contains("[limit]") && lines.contains("[bad]") && !lines.contains("[never]"));
}

TEST_F(EventAppTest, ModeOneNeedsTheHitsLevelAndReportsAnEmptyPathWithoutWaiting)
{
    setUpAlarm(1, 3);
    clsSensor *s = addSensor("S");
    clsEventApp &e = add();
    item(e.KobetuParam(), 1, s, quoted());   // the hit is at level 2
    hit(s, 2);
    analyze();
    gEventAppExec(e);
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_TRUE(historyLines().isEmpty());

    // The analysis above still stands, so the new item can fire on a second run without another
    // hit.
    item(e.KobetuParam(), 2, s, QString());
    gEventAppExec(e);
    EXPECT_TRUE(waits.isEmpty());
    // The stamp is not the hit's own time, which hit() gives as 2024/04/01 00:00.
    EXPECT_EQ(historyLines(), QStringList({"2024/03/05 07:08\t098\t外部プログラムの実行失敗：実行パスが設定されていません。"}));
}

TEST_F(EventAppTest, ModeTwoFiresTheLevelReachedThenTheEnabledCommons)
{
    setUpAlarm(2, 4);
    clsSensor *s = addSensor("S");
    clsEventApp &e = add();
    auto zentai = [&](qint32 i) { return static_cast<clsEventAppItem *>(e.ZentaiParam().Items().Item(i)); };
    // Item i belongs to the change from level i to i + 1, so reaching level 3 picks item 2. A
    // start of item 1 or 3 would show up in runs.txt.
    zentai(1)->setPath(quoted() + " one");
    // Level 2 left empty: it fails at the start.
    zentai(3)->setPath(quoted() + " three");
    static_cast<clsEventAppItem &>(e.BadStatusParam().Common()).setPath(dir.file("missing-program"));
    e.BadStatusParam().setIsEnabled(true);
    static_cast<clsEventAppItem &>(e.KobetuParam().Common()).setPath(quoted() + " kobetu");   // switched off
    hit(s, 1);
    hit(s, 2);   // the overall level goes from 1 to 3 within the pass
    hit(s, 1, 1);
    analyze();
    ASSERT_EQ(gAlarm.AlarmStatus().ZentaiLevel(), 3);
    gEventAppExec(e);
    // Both starts fail, yet each has its wait, unlike the empty path in mode 1, which is reported
    // without one.
    EXPECT_EQ(waits, QStringList({"wait 1000", "wait 1000"}));
    const QStringList h = historyLines();
    ASSERT_EQ(h.size(), 2);
    EXPECT_TRUE(h[0].startsWith("2024/03/05 07:08\t098\t外部プログラム起動の失敗：")) << h[0].toStdString();
    EXPECT_GT(h[0].size(), QString("2024/03/05 07:08\t098\t外部プログラム起動の失敗：").size());
    EXPECT_TRUE(h[1].startsWith("2024/03/05 07:08\t098\t外部プログラム起動の失敗：")) << h[1].toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("runs.txt")));

    // A list that lost the item of the level reached fires nothing for it.
    e.ZentaiParam().Items().Remove(2);
    waits.clear();
    gLogAlarm.Clear();
    e.BadStatusParam().setIsEnabled(false);
    gEventAppExec(e);
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_TRUE(historyLines().isEmpty());
}

TEST_F(EventAppTest, AProgramNamedWholeRunsWithoutArguments)
{
    // gStartProgram returns an empty text on success and a reason on failure. The unquoted text
    // must be taken as one file name here: split at the blank, it would name a program "record"
    // with the argument "args.sh".
    EXPECT_EQ(gStartProgram(m_script), "");   // its name holds a blank
    EXPECT_EQ(runs(1), QStringList({"run"}));
    EXPECT_NE(gStartProgram(QString()), "");
    EXPECT_NE(gStartProgram(QStringLiteral("/nonexistent/program --flag")), "");
}

namespace {

class NullHost : public clsAlarmHost
{
public:
    QStringList calls;
    void InfoBarFlashStartAll() override {}
    void ShowLog(const QString &) override {}
    void ProgStartAll() override { calls << "start"; }
    void ProgSetMsgAAll(const QString &t) override { calls << t; }
    void ProgStopAll() override { calls << "stop"; }
};

void myThrowingRunner(clsEvent &)
{
    throw std::runtime_error("serial control gone");
}

} // namespace

TEST_F(EventAppTest, ARunnerThatThrowsEndsOnlyItsEventAndThePassGoesOn)
{
    setUpAlarm(1, 2);
    clsSensor *s = addSensor("S");
    NullHost host;
    gSetAlarmHost(&host);
    gSetAlarmEventList(&gEvents);
    gRegisterEventKind(4, &clsEventApp::Make, &myThrowingRunner);
    add(QStringLiteral("壊れる"));
    // The object stays a clsEventApp, but the pass picks the runner by type, so this event alone
    // goes to myThrowingRunner.
    gEvents.Item(1)->setEventType(4);
    item(add(QStringLiteral("動く")).KobetuParam(), 1, s, quoted() + " after");
    hit(s, 1);
    gAnalyzeAlarms();
    // Registrations outlive the test, so the throwing runner is taken out and the usual kinds are
    // registered again.
    gRegisterEventKind(4, nullptr, nullptr);
    gRegisterEventKinds();
    EXPECT_EQ(host.calls, QStringList({"start", "警報イベントを実行しています・・・", "stop"}));
    EXPECT_TRUE(historyLines().contains("2024/03/05 07:08\t098\tイベント実行エラー（壊れる）：serial control gone"));
    EXPECT_EQ(runs(1), QStringList({"run", "[after]"}));
}
