// The Auto and Alarm menus of the main window: their opening rules, the
// runs of the Auto menu, monitoring on and off, the alarm windows through
// their launchers and the three resets, with "alarm_status.ini" and the
// sensors' settings read back.

#include "PaneFixture.h"

#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmStatus.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modInfoBar.h"
#include "core/modCp932.h"
#include "core/modNumberText.h"
#include "core/widgets/clsAlarmResetDialog.h"
#include "core/widgets/clsModalDialog.h"
#include "core/widgets/modFrmShow.h"
#include "mainwindow/modAlarmResets.h"
#include "model/clsCsvLine.h"
#include "web/modWebSetting.h"

#include "QStringPrint.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>

#include <ostream>

namespace {

// Stands in for the real reset dialog. InitDialog keeps the mode it was opened with, and the two
// getters answer from plain fields, which the modal handler fills before it clicks OK. The object
// name is what gOnNextModal is given to find the window.
class FakeReset : public clsAlarmResetDialog
{
public:
    explicit FakeReset(QWidget *parent) : clsAlarmResetDialog(parent) { setObjectName(QStringLiteral("frmFake")); }
    void InitDialog(const QString &strMode) override { mode = strMode; }
    qint32 SelectedLevel() const override { return level; }
    bool IsSpeedReset() const override { return speed; }
    QString mode;
    qint32 level = 1;
    bool speed = false;
};

// A modal window without content, for the launchers where opening and closing is all that counts.
// It shares the object name "frmFake" with FakeReset, so a handler for that name suits either
// class.
class FakeDialog : public clsModalDialog
{
public:
    explicit FakeDialog(QWidget *parent) : clsModalDialog(parent, true) { setObjectName(QStringLiteral("frmFake")); }
};

// Runs the menu commands against the real form and the global alarm and sensor registers, while
// the steps of the automatic chain are replaced by recorders.
class AlarmCommandsTest : public PaneFixture
{
protected:
    // The base set-up comes first because the chain is reached through the form. Each replaced
    // step adds a word to "steps", so a test can compare the order of a run without a real import
    // or web output.
    void SetUp() override
    {
        PaneFixture::SetUp();
        clsAutoChain &c = form->AutoChain();
        // Returning true lets the chain go on to the import. The bool is written as 0 or 1, so a
        // call with false is recorded as "check 0".
        c.CheckUpdate = [this](bool b) {
            steps << QStringLiteral("check %1").arg(b);
            return true;
        };
        c.ImportExec = [this] { steps << QStringLiteral("import"); };
        c.AnalyzeAlarms = [this] { steps << QStringLiteral("alarms"); };
        c.WriteAutoOption = [this] {
            steps << QStringLiteral("auto option");
            return true;
        };
        c.ExecWebOutput = [this] { steps << QStringLiteral("web"); };
        c.FinishAlarmPass = [this] { steps << QStringLiteral("finish"); };
        // The level list is global, so it is emptied before four entries are added. That makes 1
        // to 4 the levels in use, matching SyncToAlarmLevels(4) in value().
        gAlarm.AlarmLevels().Clear();
        for (int i = 0; i < 4; ++i)
            gAlarm.AlarmLevels().Add();
        tp = gSensors.Item(tpId);
    }
    // The factories, the web flag, the overall level and the mode are global and outlive the form.
    // A factory left bound would change which menu items are enabled in the next test.
    void TearDown() override
    {
        gSetAlarmResetFactory({});
        gSetAutoOptionFactory({});
        gSetAlarmOptionFactory({});
        gSetAlarmValueFactory({});
        gSetEventFactory({});
        gSetMailAccountFactory({});
        gSetMailGroupFactory({});
        gSetMailSendedFactory({});
        gIsWebOutput = false;
        gAlarm.AlarmStatus().setZentaiLevel(1);
        gAlarm.setAlarmMode(0);
        PaneFixture::TearDown();
    }

    // Opens the menu by signal, then triggers the item. The opening handler sets the enabled
    // state, so without the signal a stale state would be tested. False means that the item is
    // missing or disabled, so ASSERT_TRUE(run(...)) checks the opening rule too.
    bool run(const char *menu, const char *item)
    {
        emit child<QMenu>(menu)->aboutToShow();
        QAction *a = child<QAction>(item);
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    // Answers the opening rule without running the command. The item must exist, since the pointer
    // is used unchecked.
    bool enabledAfterOpening(const char *menu, const char *item)
    {
        emit child<QMenu>(menu)->aboutToShow();
        return child<QAction>(item)->isEnabled();
    }

    // The reset dialog bound, answering with the level and the speed option.
    void bindReset(bool ok, qint32 level, bool speed)
    {
        gSetAlarmResetFactory([](QWidget *owner) { return new FakeReset(owner); });
        // Must be armed before the command runs, because the modal dialog holds up the caller
        // until it is closed. The values are captured by copy, as the handler runs after bindReset
        // has returned.
        gOnNextModal(QStringLiteral("frmFake"), [this, ok, level, speed](QWidget *w) {
            auto *d = static_cast<FakeReset *>(w);
            resetMode = d->mode;
            d->level = level;
            d->speed = speed;
            // Level and speed are already in the dialog here, so the command finds them when it
            // asks after OK.
            ok ? d->cmdOK_Click() : d->cmdCancel_Click();
        });
    }

    // Appends an alarm value numbered one after the last, so the first gets 1 and the second 2. It
    // exists in memory until the sensor is saved; tests that call reload() need
    // SaveSensorParameter or a saving command first.
    clsAlarmValue *value(clsSensor *s, qint32 level, bool bad = false)
    {
        clsAlarmValue *v = s->AlarmValues()->Add(s->AlarmValues()->Count() + 1, 1);
        v->SyncToAlarmLevels(4);
        v->setLevel(level);
        v->setIsBadStatus(bad);
        return v;
    }

    // The sensor's settings as its file holds them (memory replaced).
    static void reload(clsSensor *s)
    {
        // Without this the load could be answered from the cached text instead of the file on
        // disk.
        clsIniFile::ClearCache();
        // 99 lies outside the levels 1 to 4, so a level of 3 seen after the load can come from the
        // file alone and not from memory.
        for (qint32 i = 1; i <= s->AlarmValues()->Count(); ++i)
            s->AlarmValues()->Item(i)->setLevel(99);
        s->setBaseTime(QDateTime());
        // A fatal assertion leaves just this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(s->LoadSensorParameter());
    }
    // A key's value in "alarm_status.ini" ("" when it is not there).
    QString status(const char *key) const
    {
        const QString text = gFromCp932(data.read("alarm_status.ini"));
        // With (?m) the ^ matches at the start of every line, so a key is not found in the middle
        // of another. The capture ends before CR or LF: "ZentaiLevel=3" followed by CR LF gives
        // "3".
        const QRegularExpression re(QStringLiteral("(?m)^%1=([^\\r\\n]*)").arg(QString::fromLatin1(key)));
        return re.match(text).captured(1);
    }

    // The chain steps in the order they ran. Tests with several runs clear it in between.
    QStringList steps;
    // The mode the command handed to the reset dialog, copied out because the dialog is closed by
    // the time the test looks.
    QString resetMode;
    clsSensor *tp = nullptr;
};

} // namespace

// The sensor has a value at level 3 throughout. With the overall level at 1 that value enables the
// item in modes 0 and 1, while mode 2 goes by the overall level.
TEST_F(AlarmCommandsTest, LevelItemCaptionAndEnablingFollowTheMode)
{
    value(sensor, 3);
    gSetAlarmResetFactory([](QWidget *owner) { return new FakeReset(owner); });
    const std::tuple<qint32, qint32, const char *, bool> cases[] = {
        {0, 1, "全警報のリセット(&D)", true},
        {1, 1, "全個別警戒レベルの引き下げ(&D)", true},
        {2, 1, "全体警戒レベルの引き下げ(&D)", false},   // a value above normal does not count here
        {2, 3, "全体警戒レベルの引き下げ(&D)", true},
    };
    for (const auto &[mode, zentai, caption, on] : cases) {
        gAlarm.setAlarmMode(mode);
        gAlarm.AlarmStatus().setZentaiLevel(zentai);
        EXPECT_EQ(enabledAfterOpening("mnuAlarm", "mnuAlarmLevelReset"), on) << mode << "/" << zentai;
        EXPECT_EQ(child<QAction>("mnuAlarmLevelReset")->text(), QString::fromUtf8(caption));
    }
    // The value is not marked abnormal and the bar is not flashing, so the other two resets have
    // nothing to do. The menu was opened last by the loop above.
    EXPECT_FALSE(child<QAction>("mnuAlarmBadStatusReset")->isEnabled());
    EXPECT_FALSE(child<QAction>("mnuAlarmInfoBarReset")->isEnabled());
    gSetAlarmResetFactory({});
    EXPECT_FALSE(enabledAfterOpening("mnuAlarm", "mnuAlarmLevelReset")) << "no reset dialog bound";
}

// Three runs on the same sensor: cancelled, capped at 3, then lowered to 1. Each run starts from
// what the previous one left.
TEST_F(AlarmCommandsTest, LevelLoweringCapsLevelsSavesSensorsAndTheStatus)
{
    gAlarm.setAlarmMode(1);
    gAlarm.AlarmStatus().setZentaiLevel(3);
    // The latch starts set, so the later check that it is clear proves that the command reset it.
    gAlarm.AlarmStatus().setIsZentaiAlarmON(true);
    // The levels 4 and 2 lie on either side of the cap of 3: the first must come down and the
    // second must not go up.
    value(sensor, 4);
    value(sensor, 2);
    ASSERT_TRUE(sensor->SaveSensorParameter());

    // Cancelled: nothing changes.
    bindReset(false, 1, false);
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmLevelReset"));
    EXPECT_EQ(resetMode, QStringLiteral("LEVEL"));
    EXPECT_EQ(sensor->AlarmValues()->Item(1)->Level(), 4);
    // The busy state has to be released on the cancelled path as well, or the form would stay
    // locked for further commands.
    EXPECT_FALSE(form->myIsActiveMode());

    // Lowered to 3: only the value above 3, the overall level stays at 3.
    bindReset(true, 3, false);
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmLevelReset"));
    // Reading back from the file shows that the command saved the sensor, not just that it changed
    // the object.
    reload(sensor);
    EXPECT_EQ(sensor->AlarmValues()->Item(1)->Level(), 3);
    EXPECT_EQ(sensor->AlarmValues()->Item(2)->Level(), 2);
    EXPECT_EQ(status("ZentaiLevel"), QStringLiteral("3"));
    EXPECT_FALSE(gAlarm.AlarmStatus().IsZentaiAlarmON());

    // Lowered to normal: everything at 1.
    bindReset(true, 1, false);
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmLevelReset"));
    reload(sensor);
    EXPECT_EQ(sensor->AlarmValues()->Item(1)->Level(), 1);
    EXPECT_EQ(sensor->AlarmValues()->Item(2)->Level(), 1);
    EXPECT_EQ(status("ZentaiLevel"), QStringLiteral("1"));
    EXPECT_FALSE(form->myIsActiveMode());
}

TEST_F(AlarmCommandsTest, SpeedRestartIsSavedAlsoForASensorWithoutLevelChange)
{
    // The tilt meter's value stays at normal; another sensor's is lowered.
    value(sensor, 1);
    ASSERT_TRUE(sensor->SaveSensorParameter());
    // This value goes from 3 to 1, so the run has a real level change, but on the other sensor.
    value(tp, 3);
    // The expected restart time is that of the sensor's last stored line, taken before the command
    // runs.
    const QDateTime newest = clsCsvLine(sensor->GetLastLine(true)).DateTime();
    // reload() sets the base time to an invalid QDateTime. If this one were invalid too, the
    // comparison at the end would pass with nothing saved.
    ASSERT_TRUE(newest.isValid());
    bindReset(true, 1, true);
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmLevelReset"));
    reload(sensor);
    EXPECT_EQ(sensor->BaseTime(), newest) << "the restart survives the end of the program";
}

// Two resets in a row, the first with the overall latch set and the second without it, so the
// difference in flashing comes down to the latch.
TEST_F(AlarmCommandsTest, AbnormalResetClearsFlagsAndKeepsFlashingWhileTheOverallLatchIsSet)
{
    // Abnormal and at level 2 at once, so the test can tell that the flag is cleared while the
    // level is kept.
    value(sensor, 2, true);
    ASSERT_TRUE(sensor->SaveSensorParameter());
    gAlarm.setIsUseAlarm(true);
    gInfoBarVisibleAll(true);
    // Set before the flashing is started and left set through the first reset; this is what keeps
    // the bar flashing afterwards.
    gAlarm.AlarmStatus().setIsZentaiAlarmON(true);
    gInfoBarFlashStartAll();
    ASSERT_TRUE(form->myInfoBarIsFlash());
    ASSERT_TRUE(enabledAfterOpening("mnuAlarm", "mnuAlarmInfoBarReset"));

    bindReset(true, 1, false);
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmBadStatusReset"));
    EXPECT_EQ(resetMode, QStringLiteral("BAD_STATUS"));
    reload(sensor);
    EXPECT_FALSE(sensor->AlarmValues()->Item(1)->IsBadStatus());
    EXPECT_EQ(sensor->AlarmValues()->Item(1)->Level(), 2) << "the levels stay";
    EXPECT_TRUE(form->myInfoBarIsFlash());

    // Without the latch the flashing stops.
    sensor->AlarmValues()->Item(1)->setIsBadStatus(true);
    gAlarm.AlarmStatus().setIsZentaiAlarmON(false);
    // Switched on for the second reset alone. The first ran with the flag off, which is why
    // "steps" holds a single "web" at the end.
    gIsWebOutput = true;
    bindReset(true, 1, false);
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmBadStatusReset"));
    EXPECT_FALSE(form->myInfoBarIsFlash());
    // The expected text comes from gBoolToText, so the check follows the program's own spelling of
    // a bool.
    EXPECT_EQ(status("IsFlash"), gBoolToText(false));
    EXPECT_EQ(steps, QStringList{"web"});
    EXPECT_FALSE(form->myIsActiveMode());
}

// The same reset is reached by a double click on the bar and by the menu. Both ask first, and the
// click is ignored unless the bar is flashing.
TEST_F(AlarmCommandsTest, InfoBarResetAsksAndADoubleClickNeedsTheFlashing)
{
    gAlarm.setIsUseAlarm(true);
    gInfoBarVisibleAll(true);
    auto *bar = child<QLabel>("lblInfoBarMsg");
    // The event is sent straight to the label. sendEvent returns after the handler has finished,
    // so a question raised by the click has been answered by then.
    auto dblClick = [bar] {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), bar->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &e);
    };
    bool asked = false;
    // This handler is expected not to fire: the flag would turn true if a question appeared while
    // the bar is still.
    gOnNextModal(QStringLiteral("kvPlainMsgBox"), [&asked](QWidget *w) {
        asked = true;
        w->hide();
    }, 300);
    dblClick();
    gProcessEvents(400);
    EXPECT_FALSE(asked) << "not flashing: nothing";

    // One latch is set before the flashing starts, so that clearing it can be read back from the
    // status file at the end.
    gAlarm.AlarmStatus().setIsKobetuAlarmON(true);
    gInfoBarFlashStartAll();
    QString text;
    // No is answered first and must leave the flashing on, which also gives the menu run below
    // something to reset.
    gAnswerNextPlainBox(QMessageBox::No, &text);
    dblClick();
    EXPECT_EQ(text, QStringLiteral("警報情報バーの強調表示状態をリセットします。\nよろしいですか？"));
    EXPECT_TRUE(form->myInfoBarIsFlash());
    gAnswerNextPlainBox(QMessageBox::Yes);
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmInfoBarReset"));
    EXPECT_FALSE(form->myInfoBarIsFlash());
    EXPECT_EQ(status("KobetuAlarmON"), gBoolToText(false));
    EXPECT_FALSE(form->myIsActiveMode());
}

// Start and stop are checked as a pair: each changes the flag, shows or hides the bar and causes
// one web output, hence two "web" entries.
TEST_F(AlarmCommandsTest, MonitoringStartAndStopAreSavedAndShowTheBar)
{
    gIsWebOutput = true;
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmStart"));
    EXPECT_TRUE(gAlarm.IsUseAlarm());
    EXPECT_TRUE(child<QWidget>("picInfoBar")->isVisible());
    // While monitoring is on, the start item must not be offered again.
    EXPECT_FALSE(enabledAfterOpening("mnuAlarm", "mnuAlarmStart"));
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmStop"));
    EXPECT_FALSE(gAlarm.IsUseAlarm());
    EXPECT_FALSE(child<QWidget>("picInfoBar")->isVisible());
    clsIniFile::ClearCache();
    EXPECT_TRUE(gFromCp932(data.read("alarm_status.ini")).contains(QStringLiteral("IsUseAlarm=") + gBoolToText(false)));
    EXPECT_EQ(steps, (QStringList{"web", "web"}));
    EXPECT_FALSE(form->myIsActiveMode());
}

// The windows whose factories take just an owner share one loop. The mail group window is handled
// apart because its factory also receives a mode and a group.
TEST_F(AlarmCommandsTest, AlarmWindowsOpenOnceBound)
{
    struct Case
    {
        const char *item;
        // Points to the function that binds the window's factory. Called with {} it unbinds the
        // window again.
        void (*bind)(ModalDialogFactory);
    };
    const Case cases[] = {
        {"mnuAlarmOption", gSetAlarmOptionFactory},   {"mnuAlarmValue", gSetAlarmValueFactory},
        {"mnuAlarmEvent", gSetEventFactory},          {"mnuAlarmMailAccount", gSetMailAccountFactory},
        {"mnuAlarmMailSended", gSetMailSendedFactory},
    };
    // The windows the program binds at start are unbound here first.
    for (const Case &c : cases)
        c.bind({});
    for (const Case &c : cases) {
        // Adds the item's name to a failure message, as the loop runs the same lines for five
        // windows.
        SCOPED_TRACE(c.item);
        c.bind({}); // the main window binds every window at load
        EXPECT_FALSE(enabledAfterOpening("mnuAlarm", c.item));
        c.bind([](QWidget *owner) { return new FakeDialog(owner); });
        bool busy = false;
        // The busy state is sampled while the window is open, since it must be on then and off
        // again once the command returns.
        gOnNextModal(QStringLiteral("frmFake"), [this, &busy](QWidget *w) {
            busy = form->myIsActiveMode();
            static_cast<FakeDialog *>(w)->cmdOK_Click();
        });
        ASSERT_TRUE(run("mnuAlarm", c.item));
        EXPECT_TRUE(busy);
        EXPECT_FALSE(form->myIsActiveMode());
    }
    QStringList handed;
    // Records the arguments instead of using them. From the menu the mode is "EDIT" and the group
    // is empty.
    gSetMailGroupFactory([&handed](QWidget *owner, const QString &mode, const QString &group) {
        handed = {mode, group};
        return new FakeDialog(owner);
    });
    gOnNextModal(QStringLiteral("frmFake"), [](QWidget *w) { static_cast<FakeDialog *>(w)->cmdOK_Click(); });
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmMailGroup"));
    EXPECT_EQ(handed, (QStringList{"EDIT", ""}));

    // A changed alarm mode stops the flashing.
    gAlarm.setIsUseAlarm(true);
    gAlarm.AlarmStatus().setIsKobetuAlarmON(true);
    gInfoBarFlashStartAll();
    gSetAlarmOptionFactory([](QWidget *owner) { return new FakeDialog(owner); });
    // The mode is changed while the window is open, as the command sees a change made in it. Mode
    // 2 differs from the 0 that the tear-down leaves.
    gOnNextModal(QStringLiteral("frmFake"), [](QWidget *w) {
        gAlarm.setAlarmMode(2);
        static_cast<FakeDialog *>(w)->cmdOK_Click();
    });
    ASSERT_TRUE(run("mnuAlarm", "mnuAlarmOption"));
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_FALSE(form->myInfoBarIsFlash());
}

// The steps are compared as whole lists, so an extra, missing or misplaced step fails the test.
TEST_F(AlarmCommandsTest, AutoMenuRunsAndSwitches)
{
    // Auto start and stop: the button follows the mode, the setting is written.
    EXPECT_TRUE(enabledAfterOpening("mnuAuto", "mnuAutoStart"));
    EXPECT_FALSE(child<QAction>("mnuAutoStop")->isEnabled());
    // One button serves both directions: the first trigger turns auto mode on and the second turns
    // it off, with one "auto option" write each.
    child<QAction>("BTN_AUTO")->trigger();
    EXPECT_TRUE(form->myGetAutoMode());
    EXPECT_TRUE(enabledAfterOpening("mnuAuto", "mnuAutoStop"));
    child<QAction>("BTN_AUTO")->trigger();
    EXPECT_FALSE(form->myGetAutoMode());
    EXPECT_EQ(steps, (QStringList{"auto option", "auto option"}));

    // Run now: No changes nothing; Yes runs the chain.
    steps.clear();
    gAnswerNextPlainBox(QMessageBox::No);
    ASSERT_TRUE(run("mnuAuto", "mnuAutoExec"));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(form->myIsActiveMode());
    gAnswerNextPlainBox(QMessageBox::Yes);
    ASSERT_TRUE(run("mnuAuto", "mnuAutoExec"));
    // No "web" appears here because the web flag is off. "check 0" shows that the update check was
    // called with false.
    EXPECT_EQ(steps, (QStringList{"check 0", "import", "alarms", "auto option", "finish"}));

    // The settings, then the shorter run: no settings write and no web
    // output, also in web-service mode.
    gSetAutoOptionFactory([](QWidget *owner) { return new FakeDialog(owner); });
    gIsWebOutput = true;
    steps.clear();
    gOnNextModal(QStringLiteral("frmFake"), [](QWidget *w) { static_cast<FakeDialog *>(w)->cmdOK_Click(); });
    // Two answers are armed before the trigger: the settings window is closed with OK, then the
    // question whether to run is answered with Yes.
    gAnswerNextPlainBox(QMessageBox::Yes);
    // Refreshes the button after the factory was bound. Triggering a disabled action does nothing,
    // so the run would not start without it.
    form->myChangWindowEnabled();
    child<QAction>("BTN_AUTO_OPTION")->trigger();
    EXPECT_EQ(steps, (QStringList{"check 0", "import", "alarms", "finish"}));
    bool logged = false;
    // The log rows count from 1, and CurLineText reads the row chosen by SetCurRow, so the row has
    // to be set first.
    for (qint32 i = 1; i <= gLogDebug.Count(); ++i) {
        gLogDebug.SetCurRow(i);
        logged = logged || gLogDebug.CurLineText().contains(QStringLiteral("自動取込 mnuAutoOption_Click()"));
    }
    EXPECT_TRUE(logged);
    EXPECT_FALSE(form->myIsActiveMode());
}

// Calls the reset function directly, without the form. With the overall level at 2 a cap of 3
// changes nothing, since the lower of the two stays; a cap of 1 brings it to 1.
TEST(AlarmResets, LevelOnlyGoesDownAndLatchesClear)
{
    gAlarm.AlarmStatus().setZentaiLevel(2);
    gAlarm.AlarmStatus().setIsKobetuAlarmON(true);
    EXPECT_TRUE(gLowerAlarmLevels(3, false).isEmpty());
    EXPECT_EQ(gAlarm.AlarmStatus().ZentaiLevel(), 2);
    // The latch is cleared although the level did not move, so clearing does not depend on a level
    // change.
    EXPECT_FALSE(gAlarm.AlarmStatus().IsKobetuAlarmON());
    EXPECT_TRUE(gLowerAlarmLevels(1, false).isEmpty());
    EXPECT_EQ(gAlarm.AlarmStatus().ZentaiLevel(), 1);
}
