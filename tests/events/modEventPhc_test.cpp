/*
 * Checks warning-light and contact events from their INI files to the commands sent. The fixture
 * plugs in FakePort, whose calls go into the same list as the recorded waits, so that one list
 * shows the order of opening, pausing, writing and closing. The last test puts the real clsPortCtl
 * on a simulated device instead. In a pattern the place of a C is the relay number, and relay k
 * becomes bit k - 1 of the two mask digits in a command.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/modGlobals.h"
#include "events/clsEventPhc.h"
#include "events/clsEvents.h"
#include "events/clsPortCtl.h"
#include "events/modEventPhc.h"
#include "model/clsSensors.h"

#include "EventTest.h"
#include "FakePort.h"
#include "PatliteSimulator.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class EventPhcTest : public EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        port.journal = &waits;
        gSetPortCtl(&port);
    }
    void TearDown() override
    {
        // The port is a member of the fixture, so the global pointer to it is cleared before the
        // fixture goes.
        gSetPortCtl(nullptr);
        EventTest::TearDown();
    }
    clsEventPhc &add(qint32 kind = 4, const QString &id = QString())
    {
        auto *e = static_cast<clsEventPhc *>(gEvents.Add(kind, id));
        e->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        return *e;
    }
    static void item(clsEventParam &block, qint32 level, clsSensor *s, const QString &pattern)
    {
        static_cast<clsEventPhcItem *>(block.Items().Add(level, s->SensorID(), &gSensors))->setRelayValues(pattern);
    }
    static QString pattern(const clsEventItem &i) { return static_cast<const clsEventPhcItem &>(i).RelayValues(); }
    // The commands written, without the pauses and the port's own calls.
    QStringList commands() const { return port.calls.filter(QStringLiteral("@")); }

    FakePort port;
};

} // namespace

TEST_F(EventPhcTest, DeviceSettingsRoundTripAndMissingKeysReadAsPulseOutput)
{
    clsEventPhc &light = add(4, "ev0007");
    clsEventPhc &contact = add(3, "ev0008");
    EXPECT_EQ(light.Name(), "警告灯の作動");
    EXPECT_EQ(contact.Name(), "接点出力の作動");
    ASSERT_TRUE(gEvents.SaveEventList(1, 2));
    EXPECT_TRUE(QFile::exists(dir.file("event_phe_ev0007.ini")));
    EXPECT_TRUE(QFile::exists(dir.file("event_phc_ev0008.ini")));
    EXPECT_EQ(dir.keysOf("event_phe_ev0007.ini", "共通設定"), QStringList({"Name", "PortNum", "OutputMode", "PulsWidth"}));
    // A new event is saved with output mode 1, yet a file without the key reads as 0 further down:
    // the two defaults differ.
    EXPECT_EQ(readIni("event_phe_ev0007.ini", "共通設定", "OutputMode"), "1");
    EXPECT_EQ(readIni("event_phe_ev0007.ini", "共通設定", "PulsWidth"), "10");

    writeFile("event_phe_ev0007.ini", "[共通設定]\nName=塔\nPortNum=3\n");
    ASSERT_TRUE(gEvents.LoadEventList(1, 2, gSensors));
    auto *loaded = static_cast<clsEventPhc *>(gEvents.Item(1));
    EXPECT_EQ(loaded->PortNum(), 3);
    EXPECT_EQ(loaded->OutputMode(), 0);
    EXPECT_EQ(loaded->PulsWidth(), 10);

    // "COM1" is not a number. Loading the list still succeeds, but the broken event is dropped,
    // which moves ev0008 up to place 1.
    writeFile("event_phe_ev0007.ini", "[共通設定]\nPortNum=COM1\n");
    ASSERT_TRUE(gEvents.LoadEventList(1, 2, gSensors));
    ASSERT_EQ(gEvents.Count(), 1);   // the light is left out
    EXPECT_EQ(gEvents.Item(1)->EventID(), "ev0008");
    EXPECT_TRUE(debugLines().join('\n').contains("clsEventPhc.myLoadFromNewIni() Err = "));
}

TEST_F(EventPhcTest, TheOldLayoutGivesPatternsFromEightRelayKeys)
{
    // In a key RelayN-L, N is the relay and L the level, or sng for the common individual item. A
    // 1 gives C, 0 gives O, 2 gives _ and a missing key gives O, so level 1 with 1, 0, 2 for its
    // first three relays reads CO_OOOOO.
    writeFile("event.ini", "[EventList]\nListCount=1\n[EventIndex1]\nEventType=3\nParamCount=1\nEventName=旧接点\n"
                           "PortNum=2\nRelay1-1=1\nRelay2-1=0\nRelay3-1=2\nRelay8-2=1\n"
                           "IsEnabled-sng=1\nRelay1-sng=1\nRelay2-sng=1\nRelay3-sng=1\nRelay4-sng=1\n"
                           "Relay5-sng=1\nRelay6-sng=1\nRelay7-sng=1\nRelay8-sng=1\n");
    ASSERT_TRUE(gEvents.LoadEventList(2, 3, gSensors));
    auto *e = static_cast<clsEventPhc *>(gEvents.Item(1));
    EXPECT_EQ(e->Name(), "旧接点");
    EXPECT_EQ(e->PortNum(), 2);
    EXPECT_EQ(e->OutputMode(), 0);
    EXPECT_EQ(pattern(*e->ZentaiParam().Items().Item(1)), "CO_OOOOO");
    EXPECT_EQ(pattern(*e->ZentaiParam().Items().Item(2)), "OOOOOOOC");
    EXPECT_TRUE(e->KobetuParam().IsEnabled());
    EXPECT_EQ(pattern(e->KobetuParam().Common()), "CCCCCCCC");
    EXPECT_EQ(pattern(e->BadStatusParam().Common()), "OOOOOOOO");
}

TEST_F(EventPhcTest, ModeOneWritesEachFiringPatternOnceAndAnEmptyOneNotAtAll)
{
    setUpAlarm(1, 3);
    clsSensor *s = addSensor("S");
    clsSensor *t = addSensor("T");
    writeFile("event_phe_ev0001.ini", QStringLiteral("[共通設定]\nOutputMode=1\n[Kobetu-Items]\nCount=3\n"
                                                     "1-Level=1\n1-SensorID=%1\n1-RelayValues=_C______\n"
                                                     "2-Level=1\n2-SensorID=%2\n2-RelayValues=_C______\n"
                                                     "3-Level=2\n3-SensorID=%1\n")
                                          .arg(s->SensorID(), t->SensorID()));
    clsEventPhc &e = add(4, "ev0001");
    ASSERT_TRUE(e.LoadEventParam(1, 3, &gSensors));
    ASSERT_EQ(e.KobetuParam().Items().Count(), 3);   // the empty pattern is kept
    hit(s, 1);
    hit(t, 1);
    hit(s, 2);
    analyze();
    gEventPhcExec(e);
    EXPECT_EQ(waits, QStringList({"sleep 200", "open 1", "wait 500", "sleep 500", "@??102!", "wait 500", "close"}));
    EXPECT_TRUE(historyLines().isEmpty());
}

TEST_F(EventPhcTest, ModeTwoWritesTheLevelReachedBeforeTheEnabledCommons)
{
    setUpAlarm(2, 4);
    clsSensor *s = addSensor("S");
    clsEventPhc &e = add();
    for (qint32 i = 1; i <= 3; ++i)
        static_cast<clsEventPhcItem *>(e.ZentaiParam().Items().Item(i))->setRelayValues(QString(i - 1, '_') + "C");
    static_cast<clsEventPhcItem &>(e.KobetuParam().Common()).setRelayValues("____C___");   // switched off
    e.BadStatusParam().setIsEnabled(true);
    static_cast<clsEventPhcItem &>(e.BadStatusParam().Common()).setRelayValues("______C_");
    hit(s, 2);
    hit(s, 1, 1);
    analyze();
    ASSERT_EQ(gAlarm.AlarmStatus().ZentaiLevel(), 3);
    gEventPhcExec(e);
    // Level 3 is reached, so item 2 with _C gives mask 02, then the abnormal-value pattern with
    // relay 7 gives 40. The individual pattern, relay 5, would have been 10.
    EXPECT_EQ(commands(), QStringList({"@??102!", "@??140!"}));
}

TEST_F(EventPhcTest, FailuresBecomeOneHistoryLineEachAndThePassGoesOn)
{
    setUpAlarm(1, 2);
    clsSensor *s = addSensor("S");
    clsEventPhc &first = add();
    item(first.KobetuParam(), 1, s, "C_______");
    item(first.BadStatusParam(), 1, s, "_C______");
    clsEventPhc &second = add();
    item(second.KobetuParam(), 1, s, "__C_____");
    hit(s, 1);
    hit(s, 1, 1);
    analyze();
    gSetAlarmEventList(&gEvents);

    // 15h is a refusal. After three tries the pattern is given up with one history line. The
    // scripted replies are then used up, so FakePort accepts the next pattern.
    port.replies = {"\x15", "\x15", "\x15"};   // the first pattern is refused three times
    gEventPhcExec(first);
    EXPECT_EQ(commands(), QStringList({"@??101!", "@??101!", "@??101!", "@??102!"}));
    EXPECT_EQ(historyLines(), QStringList({"2024/03/05 07:08\t098\tイベント通信エラー：通信不良です。"}));

    gLogAlarm.Clear();
    port.calls.clear();
    port.failOpen = true;
    gEventPhcExec(first);
    // Close follows even a failed open, and neither pattern is tried, so the event leaves one line
    // and not one per pattern.
    EXPECT_EQ(port.calls, QStringList({"open 1", "close"}));
    EXPECT_EQ(historyLines(), QStringList({"2024/03/05 07:08\t098\tイベント通信エラー：COMポートのオープンに失敗しました。"}));

    // The control itself fails part-way: the port is closed, the pass
    // logs it and runs the next event.
    gLogAlarm.Clear();
    port.calls.clear();
    port.failOpen = false;
    port.throwOnOutput = true;
    gAnalyzeAlarms();
    // Unlike a refusal, an exception from the control ends the event: the second pattern of the
    // first event is not written, and it is the pass that logs the line. Both events carry the
    // default name, so the two lines are identical.
    EXPECT_EQ(port.calls, QStringList({"open 1", "@??101!", "close", "open 1", "@??104!", "close"}));
    const QStringList h = historyLines().filter("\t098\t");
    EXPECT_EQ(h, QStringList({"2024/03/05 07:08\t098\tイベント実行エラー（警告灯の作動）：the control broke",
                              "2024/03/05 07:08\t098\tイベント実行エラー（警告灯の作動）：the control broke"}));
}

TEST_F(EventPhcTest, AWarningLightOnTheSimulatedTowerThroughAPass)
{
    PatliteSimulator sim;
    ASSERT_TRUE(sim.isOpen());
    writeFile("kelvara.ini", "[SerialPorts]\nCOM1=" + sim.slavePath() + "\n");
    gIniFile.setFileName(dir.file("kelvara.ini"));
    clsPortCtl real;
    gSetPortCtl(&real);
    gSetAlarmEventList(&gEvents);

    setUpAlarm(1, 3);
    clsSensor *s = addSensor("S");
    clsEventPhc &e = add();
    e.setOutputMode(0);
    e.setPulsWidth(5);
    item(e.KobetuParam(), 1, s, "_C______");
    item(e.KobetuParam(), 2, s, "C__C____");
    item(e.BadStatusParam(), 1, s, "______C_");
    hit(s, 2);
    hit(s, 1, 1);
    gAnalyzeAlarms();
    // The hit at level 2 picks C__C____: relays 1 and 4 are 1 + 8 = 9, hence mask 09 on, then off.
    // The simulator records a frame before it answers, so the list is complete once the driver has
    // its answers.
    EXPECT_EQ(sim.frames(), QStringList({"@??109!", "@??009!", "@??140!", "@??040!"}));
    // A pulse width of 5 is a wait of 5000 ms, one for each of the two patterns.
    EXPECT_EQ(waits.count("wait 5000"), 2);
    EXPECT_EQ(sim.relays(), 0u);   // the pulses are over
    EXPECT_TRUE(historyLines().filter("\t098\t").isEmpty());
    gIniFile.setFileName(QString());
}
