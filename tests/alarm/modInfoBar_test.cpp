/*
 * Checks the wording of the information bar for combinations of alarm mode, overall level, alarm
 * flags and sensor state, and the broadcasts that drive the registered bar windows. The fixture
 * puts one sensor with one monitored value into gSensors, so a test can raise a sensor-level alarm
 * or a bad value. Tests write the state into gAlarm and that value, call the functions under test,
 * and compare the text or the calls recorded by fake windows.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "alarm/modInfoBar.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include "AlarmTest.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the calls as well as the resulting state, so a test can tell that flashing
// stopped before the bar was hidden.
class FakeBar : public clsInfoBarWindow
{
public:
    void myInfoBarVisible(bool b) override
    {
        calls << (b ? "show" : "hide");
        visible = b;
    }
    void myInfoBarSetMsg(const QString &t) override
    {
        calls << "set";
        text = t;
    }
    QString myInfoBarGetMsg() const override { return text; }
    void myInfoBarFlashStart(const QString &t) override
    {
        calls << "flash";
        text = t;
        flashing = true;
    }
    void myInfoBarFlashStop() override
    {
        calls << "stop";
        flashing = false;
    }
    bool myInfoBarIsFlash() const override { return flashing; }

    QStringList calls;
    QString text;
    bool visible = false;
    bool flashing = false;
};

class InfoBarTest : public AlarmTest
{
protected:
    void SetUp() override
    {
        AlarmTest::SetUp();
        gRegisterTiltPipeStrainTypes();
        m_sensor = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
        // A failure here ends SetUp before the pointer is used, and googletest then skips the test
        // body but still runs TearDown.
        ASSERT_NE(m_sensor, nullptr);
        m_value = m_sensor->AlarmValues()->Add(1, 1);
    }
    void TearDown() override
    {
        // The bars are locals of the test and already destroyed here, so the global pointers must
        // go before anything can broadcast to them.
        gSetInfoBarMainWindow(nullptr);
        gSetInfoBarGraphWindow(nullptr);
        AlarmTest::TearDown();
    }

    clsSensor *m_sensor = nullptr;
    clsAlarmValue *m_value = nullptr;
};

struct MessageCase
{
    qint32 mode;
    qint32 overall;
    bool zentaiOn;
    bool kobetuOn;
    qint32 valueLevel;
    bool bad;
    const char *expected;
};

} // namespace

TEST_F(InfoBarTest, MessageForEveryModeAndState)
{
    const MessageCase cases[] = {
        {2, 1, false, false, 1, false, "現在の全体警戒レベルは『{1}』です。"},
        {2, 3, true, true, 1, false, "全体警戒レベルが『{3}』に引き上げられました！個別警報が発生しました！"},
        {2, 2, false, true, 1, true, "現在の全体警戒レベルは『{2}』です。個別警報が発生しました！異常値が見つかっています。確認が必要です。"},
        {1, 1, false, false, 3, true, "一部のセンサが警報状態となっています。異常値が見つかっています。確認が必要です。"},
        {1, 1, false, true, 3, false, "警報が発生しました！"},
        {0, 1, false, false, 1, false, "現在警報は発生していません。"},
        {1, 1, false, false, 1, false, "現在警報は発生していません。"},
        // Level 2 counts as an alarm state, whatever the overall flags say.
        {0, 1, true, false, 2, false, "一部のセンサが警報状態となっています。"},
    };
    for (const MessageCase &c : cases) {
        setUpAlarm(c.mode, 3);
        m_value->SyncToAlarmLevels(3);
        m_value->setLevel(c.valueLevel);
        m_value->setIsBadStatus(c.bad);
        clsAlarmStatus &st = gAlarm.AlarmStatus();
        st.setZentaiLevel(c.overall);
        st.setIsZentaiAlarmON(c.zentaiOn);
        st.setIsKobetuAlarmON(c.kobetuOn);
        QString expected = QString::fromUtf8(c.expected);
        // Puts in the names the levels really have, so the table does not depend on the default
        // names: in the second case {3} becomes the name of level 3.
        for (qint32 n = 1; n <= 3; ++n)
            expected.replace(QStringLiteral("{%1}").arg(n), gAlarm.AlarmLevels().Item(n)->Name());
        EXPECT_EQ(myMakeInfoBarMessage(), expected) << "mode " << c.mode << " level " << c.valueLevel;
    }
}

TEST_F(InfoBarTest, BroadcastsReachBothWindowsAndHidingStopsFlashing)
{
    setUpAlarm(0, 2);
    FakeBar mainBar, graphBar;
    gSetInfoBarMainWindow(&mainBar);

    gAlarm.AlarmStatus().setIsKobetuAlarmON(true);
    gInfoBarFlashStartAll();
    EXPECT_TRUE(mainBar.flashing);
    EXPECT_EQ(mainBar.text, QStringLiteral("警報が発生しました！"));
    EXPECT_TRUE(graphBar.calls.isEmpty()) << "the custom-graph window is not open";

    // Registered only now, so this bar has never flashed and must still get the stop call below.
    gSetInfoBarGraphWindow(&graphBar);
    gAlarm.AlarmStatus().setIsFlash(true);
    gAlarm.AlarmStatus().setIsZentaiAlarmON(true);
    gInfoBarVisibleAll(false);
    for (FakeBar *bar : {&mainBar, &graphBar}) {
        EXPECT_FALSE(bar->flashing);
        EXPECT_FALSE(bar->visible);
        // Looks at the last two calls only, because the main bar also recorded its earlier flash.
        EXPECT_EQ(bar->calls.mid(bar->calls.size() - 2), (QStringList{"stop", "hide"}));
    }
    EXPECT_FALSE(gAlarm.AlarmStatus().IsFlash());
    EXPECT_FALSE(gAlarm.AlarmStatus().IsZentaiAlarmON());
    EXPECT_FALSE(gAlarm.AlarmStatus().IsKobetuAlarmON());

    // Hiding has cleared the alarm flags, so the text falls back to the wording for no alarm.
    gInfoBarSetMsgAll();
    EXPECT_EQ(graphBar.text, QStringLiteral("現在警報は発生していません。"));
    EXPECT_FALSE(graphBar.flashing) << "setting the text leaves the weight and flashing alone";
}
