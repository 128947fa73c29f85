// The extensometer's and the ground tilt meter's property dialogs opened
// through the launchers on a temporary data folder and driven through their
// controls: a new sensor with every page saved, editing from the start
// pages, the check tables of the pages, the link page's rules, the move
// speeds, the calibration and graph modes, and the ground tilt meter's unit.

#include "sensors/extensometer_groundtilt/widgets/frmSensorJK.h"
#include "sensors/extensometer_groundtilt/widgets/frmSensorSS.h"
#include "sensors/extensometer_groundtilt/widgets/modExtensometerGroundTiltDialogs.h"

#include "SinglePointDialogTest.h"
#include "core/widgets/modMyAppCombos.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkChs.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "model/clsBaseLines.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"
#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>

namespace {

// Each test queues its callback with onSS or onJK before it calls a launcher, because the launcher
// runs the dialog modally and returns only once the callback has closed it with ok or cancel. The
// launchers return false after OK and true after Cancel. To check what was stored, reload builds a
// separate object from the saved sensor, so the expectations do not simply read back the one in
// memory.
class SSDialogTest : public SinglePointDialogTest
{
protected:
    SSDialogTest() : SinglePointDialogTest(gRegisterExtensometerGroundTiltTypes, gRegisterExtensometerGroundTiltDialogs) {}

    static void onSS(std::function<void(frmSensorSS &)> f) { onDialog<frmSensorSS>("frmSensorSS", f); }
    static void onJK(std::function<void(frmSensorJK &)> f) { onDialog<frmSensorJK>("frmSensorJK", f); }
    std::unique_ptr<clsSensor_Sinsyuku> reload(const clsSensor &s) { return reloadAs<clsSensor_Sinsyuku>(s); }
};

// The name must belong to an existing QLabel below w, since the result of the lookup is
// dereferenced directly.
QString label(QWidget &w, const char *name)
{
    return ::child<QLabel>(w, name)->text();
}

} // namespace

// ---- New sensor ---------------------------------------------------------------------

TEST_F(SSDialogTest, NewSensorLoadsEveryPageAndSavesThemWithDefaultTitles)
{
    // The type is chosen in advance, so gShowNewSensor goes on to this type's dialog.
    pickType("伸縮計");
    onSS([](frmSensorSS &d) {
        EXPECT_EQ(d.windowTitle(), "伸縮計センサの新規作成");
        EXPECT_TRUE(pageShown(d, 0));
        // Tabs 0 to 3 are the setting pages. The graph pages 4 to 6 stay disabled while the sensor
        // is new.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(tab(d, i)->isEnabled(), i < 4) << i;
        EXPECT_EQ(child<QComboBox>(d, "cmbFigureNum")->currentText(), "2桁");
        // Pages never shown hold the working copy's values.
        EXPECT_EQ(box(d, "txtCoefficient")->text(), "0.1");
        EXPECT_EQ(box(d, "txtLinkChNum")->text(), "1");
        // An existing sensor needs this box ticked before its speeds can be changed. A new one has
        // its speed controls enabled at once, so the box is hidden.
        EXPECT_TRUE(child<QCheckBox>(d, "chkMoveSpeedEdit")->isHidden());
        EXPECT_TRUE(child<QComboBox>(d, "cmbMoveSpeed1_Unit")->isEnabled());
        EXPECT_FALSE(box(d, "txtBaseTime")->isEnabled());
        box(d, "txtName")->setText("S1");
        box(d, "txtStartJitu")->setText("-2.5");
        // Leaving a page runs its checks, so the values entered on it must be valid before the
        // next tab is clicked. A refused change would leave the dialog on the old page.
        tab(d, 2)->click();
        box(d, "txtCoefficient")->setText("0.5");
        box(d, "txtOffset")->setText("3");
        tab(d, 1)->click();
        box(d, "txtLinkSerialNum")->setText("123");
        child<QComboBox>(d, "cmbLinkIsAB")->setCurrentIndex(2);
        box(d, "txtLinkChNum")->setText("7");
        tab(d, 3)->click();
        // The unit and value set here also name the second graph: "d" with 2 gives the 2日変位 in the
        // title expected below.
        d.MoveSpeedPage()->SetMoveSpeed1("d", 2);
        ok(d);
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    clsSensor &s = *gSensors.Item(1);
    // The collections are 1-based: Item(1) is the first sensor, part, link or channel.
    auto r = reload(s);
    EXPECT_EQ(r->Name(), "S1");
    EXPECT_EQ(r->Parts()->Item(1)->StartJitu(), -2.5);
    EXPECT_EQ(r->Parts()->Item(1)->Coefficient(), 0.5);
    // The offset has no field of its own in the part; the page stores it as Param1.
    EXPECT_EQ(r->Parts()->Item(1)->Param1(), 3.0);
    ASSERT_EQ(r->LinkTms()->Count(), 1);
    // The serial number is padded with zeros to six characters, so "123" is stored as "000123".
    EXPECT_EQ(r->LinkTms()->Item(1)->LinkSerialNum(), "000123");
    EXPECT_EQ(r->LinkTms()->Item(1)->LinkIsAB(), "B");
    EXPECT_EQ(r->LinkTms()->Item(1)->LinkChs().Item(1)->LinkChNum(), 7);
    EXPECT_EQ(r->MoveSpeed1()->Unit(), "d");
    EXPECT_EQ(r->MoveSpeed1()->Value(), 2);
    // The graph pages could not be opened, so these titles come from the defaults: sensor name,
    // type name and graph name joined by full-width spaces.
    EXPECT_EQ(savedGraph(s, 1)->Title(), "S1　伸縮計　経時変化グラフ");
    EXPECT_EQ(savedGraph(s, 2)->Title(), "S1　伸縮計　2日変位グラフ");
    EXPECT_TRUE(dir.readCp932("sensor_list.ini").contains(s.SensorID()));
    EXPECT_TRUE(dir.readCp932("log_normal.txt").contains("センサ『（伸縮計）S1』が追加されました。"));
}

// ---- Edit ------------------------------------------------------------------------------

TEST_F(SSDialogTest, EditOpensOnTheStartPageWithTheSpeedGraphNames)
{
    // Type number 4 creates an extensometer.
    clsSensor *s = addSensor(4, "E");
    const struct
    {
        // The key given to the launcher selects the first page. PAGE_GRAPH1 to PAGE_GRAPH3 lead to
        // pages 4 to 6, and an unknown key such as PAGE_X falls back to page 0.
        const char *key;
        int page;
    } cases[] = {{"PAGE_PARAM", 2}, {"PAGE_SPEED", 3}, {"PAGE_GRAPH1", 4}, {"PAGE_GRAPH3", 6}, {"PAGE_X", 0}};
    for (const auto &c : cases) {
        onSS([&](frmSensorSS &d) {
            EXPECT_EQ(d.windowTitle(), "伸縮計センサのプロパティ");
            EXPECT_EQ(d.CurrentPage(), c.page) << c.key;
            EXPECT_TRUE(tab(d, c.page)->isChecked()) << c.key;
            // Page 6 shows graph 3, so graph number and page index differ by three.
            EXPECT_EQ(tab(d, 6)->text(), s->GraphTypeName(3));
            EXPECT_FALSE(child<QComboBox>(d, "cmbMoveSpeed1_Unit")->isEnabled());
            if (c.page >= 4) {
                // The three graph pages share one group box, which is retitled for the graph being
                // shown. On page 5, for example, it carries that tab's text followed by 設定.
                EXPECT_EQ(child<QGroupBox>(d, "fraPage_4")->title(), tab(d, c.page)->text() + "設定");
                // The start value option belongs to the first graph only, so it must be hidden on
                // pages 5 and 6.
                EXPECT_EQ(child<QCheckBox>(d, "chkGraphIsUseStartValue")->isHidden(), c.page != 4) << c.key;
            }
            cancel(d);
        });
        EXPECT_TRUE(gShowSensorProperty(&owner, s, "EDIT", c.key));
    }
    EXPECT_EQ(s->Name(), "E");
}

// Each check of a page, in its order: the first failing field shows its
// message, takes the focus, and neither a page change nor OK goes through.
TEST_F(SSDialogTest, PageChecksStopAtTheFirstFailingFieldAndWriteNothing)
{
    const QString notNumber = "数値でない文字が入力されている項目があります。\n内容を確認してください。";
    // Builds the range message from the limits as text, so they must be written just as the dialog
    // prints them, such as "0.1".
    const auto range = [](const char *lo, const char *hi) {
        return QString("入力された数値が入力範囲を超えています。\n") + lo + "～" + hi + "の範囲で入力してください。";
    };
    // Rows with two bad fields pin down the order of the checks. A coefficient of 10.5 is reported
    // before the offset "x", while 10 lies on the inclusive limit and lets the check go on to the
    // offset. With an empty serial number the channel is not checked at all, so "x" passes there.
    // Equal scale intervals of 1 and 1 pass too, but equal axis limits of 5 and 5 do not.
    const struct Case
    {
        const char *start;
        std::vector<std::pair<const char *, const char *>> fields;
        QString message;   // "" passes
        const char *focus;
    } cases[] = {
        {"PAGE_BASE", {{"txtStartJitu", "99999.5"}}, range("-99999", "99999"), "txtStartJitu"},
        {"PAGE_LINK", {{"txtLinkSerialNum", "5"}, {"txtLinkChNum", "100"}}, range("1", "99"), "txtLinkChNum"},
        {"PAGE_LINK", {{"txtLinkSerialNum", "5"}, {"txtLinkChNum", "0"}}, range("1", "99"), "txtLinkChNum"},
        {"PAGE_LINK", {{"txtLinkSerialNum", ""}, {"txtLinkChNum", "x"}}, "", ""},
        {"PAGE_LINK", {{"txtLinkSerialNum", "1234567"}},
         "製造番号は6文字以内で入力してください。\n内容を確認してください。", "txtLinkSerialNum"},
        {"PAGE_PARAM", {{"txtCoefficient", "10"}, {"txtOffset", "x"}}, notNumber, "txtOffset"},
        {"PAGE_PARAM", {{"txtCoefficient", "10.5"}, {"txtOffset", "x"}}, range("-10", "10"), "txtCoefficient"},
        {"PAGE_SPEED", {{"txtBaseTime", "2009/13/1"}},
         "日付・時刻の形式でない文字が入力されている項目があります。\n内容を確認してください。", "txtBaseTime"},
        {"PAGE_GRAPH1", {{"txtYScaleU", "5"}, {"txtYScaleD", "5"}},
         "Y軸最大値と最小値が同じ値です。\n最大値は最小値より大きな値を設定してください。", "txtYScaleU"},
        {"PAGE_GRAPH1", {{"txtYScaleU", "5"}, {"txtYScaleD", "6"}},
         "Y軸最大値が最小値より小さいです。\n最大値は最小値より大きな値を設定してください。", "txtYScaleU"},
        {"PAGE_GRAPH1", {{"txtYScaleDiv1", "1"}, {"txtYScaleDiv2", "2"}},
         "Y軸目盛間隔が補助目盛間隔より小さいです。\n目盛間隔は補助目盛間隔より大きな値を設定してください。",
         "txtYScaleDiv1"},
        {"PAGE_GRAPH1", {{"txtYScaleDiv1", "1"}, {"txtYScaleDiv2", "1"}, {"txtHouganDivX", "1"}}, "", ""},
        {"PAGE_GRAPH2", {{"txtYScaleDiv2", "0.05"}}, range("0.1", "99999"), "txtYScaleDiv2"},
        {"PAGE_GRAPH1", {{"txtSizeW", "50"}}, range("100", "2048"), "txtSizeW"},
    };
    clsSensor *s = addSensor(4, "C");
    // Taken once before the loop, so the comparison at the end covers all the cases together.
    const QString before = dir.readCp932(s->SensorID() + "/sensor.ini");
    for (const Case &c : cases) {
        onSS([&](frmSensorSS &d) {
            // The page comes from the start key; the test then tries to leave it for page 0, or
            // for page 1 when it is already on page 0.
            const int page = d.CurrentPage();
            for (const auto &[name, text] : c.fields)
                box(d, name)->setText(text);
            if (c.message.isEmpty()) {
                tab(d, page == 0 ? 1 : 0)->click();
                EXPECT_NE(d.CurrentPage(), page) << c.start;
                // Cancelling drops the accepted values as well, so passing rows leave the file
                // unchanged too.
                cancel(d);
                return;
            }
            QString shown;
            // The answer has to be queued before the click, because the message box blocks inside
            // it until it is closed.
            gAnswerNextPlainBox(QMessageBox::Ok, &shown);
            tab(d, page == 0 ? 1 : 0)->click();
            EXPECT_EQ(shown, c.message) << c.start;
            EXPECT_EQ(d.CurrentPage(), page);
            // The click may already have moved the checked state to the other tab button, so the
            // refusal has to leave the old one checked.
            EXPECT_TRUE(tab(d, page)->isChecked());
            // OK runs the same check as the page change and must give the same message.
            EXPECT_EQ(refusedOk(d), c.message);
            // QWidget::focusWidget gives the child that last took the focus within the dialog,
            // even when the window itself is not active.
            EXPECT_EQ(d.focusWidget() ? d.focusWidget()->objectName() : QString(), c.focus) << c.start;
            cancel(d);
        });
        EXPECT_TRUE(gShowSensorProperty(&owner, s, "EDIT", c.start));
    }
    EXPECT_EQ(dir.readCp932(s->SensorID() + "/sensor.ini"), before);
}

// ---- Link page ---------------------------------------------------------------------------

TEST_F(SSDialogTest, LinkPageKeepsUnusableLinksUntilTheSerialIsEmptied)
{
    // The page looks at link 1 only. As that link has no channel, it shows an empty serial and the
    // default channel 1, although link 2 would be usable.
    clsSensor *s = addSensor(4, "L");
    // Link 1 without a channel, link 2 feeding the point.
    s->LinkTms()->Add()->setLinkSerialNum("111111");
    clsLinkTm *second = s->LinkTms()->Add();
    second->setLinkSerialNum("222222");
    second->LinkChs().Add(1)->setLinkChNum(4);
    s->SaveSensorParameter();
    onSS([](frmSensorSS &d) {
        EXPECT_EQ(box(d, "txtLinkSerialNum")->text(), "");
        EXPECT_EQ(box(d, "txtLinkChNum")->text(), "1");
        // An empty serial normally means that the links are to be removed. Here it was empty from
        // the start and nobody touched it, so both links must survive OK.
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_LINK"));
    EXPECT_EQ(reload(*s)->LinkTms()->Count(), 2);

    // Typed into and emptied: every link goes.
    onSS([](frmSensorSS &d) {
        auto *serial = box(d, "txtLinkSerialNum");
        // Typing and deleting a character leaves the box as empty as it was when loaded, so only
        // the editing itself tells this run from the previous one. Key events are used because
        // setText would not count as user editing in a QLineEdit.
        serial->setFocus();
        gKeyClicks(serial, "9");
        gKeyClick(serial, Qt::Key_Backspace);
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_LINK"));
    EXPECT_EQ(reload(*s)->LinkTms()->Count(), 0);
}

// Saving rewrites link 1 in place and leaves link 2 alone, whereas emptying a serial that was
// loaded removes both. No key events are needed here, because the text itself differs from the
// loaded one.
TEST_F(SSDialogTest, LinkPageFillsLinkOneAndEmptyingTheLoadedSerialClearsAll)
{
    clsSensor *s = addSensor(4, "L");
    clsLinkTm *tm = s->LinkTms()->Add();
    tm->setLinkSerialNum("000042");
    tm->setLinkIsAB("A");
    tm->LinkChs().Add(1)->setLinkChNum(9);
    s->LinkTms()->Add()->setLinkSerialNum("000043");
    s->LinkTms()->Item(2)->LinkChs().Add(1)->setLinkChNum(2);
    s->SaveSensorParameter();
    onSS([](frmSensorSS &d) {
        EXPECT_EQ(d.LinkPage().LinkSerialNum(), "000042");
        EXPECT_EQ(d.LinkPage().LinkIsAB(), "A");
        EXPECT_EQ(d.LinkPage().LinkChNum(), 9);
        box(d, "txtLinkSerialNum")->setText("77");
        box(d, "txtLinkChNum")->setText("12");
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_LINK"));
    auto r = reload(*s);
    ASSERT_EQ(r->LinkTms()->Count(), 2);   // further links stay
    EXPECT_EQ(r->LinkTms()->Item(1)->LinkSerialNum(), "000077");
    EXPECT_EQ(r->LinkTms()->Item(1)->LinkChs().Item(1)->LinkChNum(), 12);

    onSS([](frmSensorSS &d) {
        box(d, "txtLinkSerialNum")->clear();
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_LINK"));
    EXPECT_EQ(reload(*s)->LinkTms()->Count(), 0);
}

// ---- Base and move-speed pages -------------------------------------------------------------

TEST_F(SSDialogTest, StoredDecimalsWithoutAnItemAreKeptUnlessOneIsPicked)
{
    clsSensor *s = addSensor(4, "F");
    // The combo box has no item for 5 decimals, so it shows no selection. OK must then leave the
    // stored number alone instead of deriving one from index -1.
    s->setFigureNum(5);
    s->SaveSensorParameter();
    onSS([](frmSensorSS &d) {
        EXPECT_EQ(child<QComboBox>(d, "cmbFigureNum")->currentIndex(), -1);
        ok(d);
    });
    gShowSensorProperty(&owner, s, "EDIT", "");
    EXPECT_EQ(reload(*s)->FigureNum(), 5);
    onSS([](frmSensorSS &d) {
        // Index 2 stands for 3 decimals.
        child<QComboBox>(d, "cmbFigureNum")->setCurrentIndex(2);
        ok(d);
    });
    gShowSensorProperty(&owner, s, "EDIT", "");
    EXPECT_EQ(reload(*s)->FigureNum(), 3);
}

// The count runs over all the clicks: none while monitoring is off, then one for the two clicks
// made after it is switched on.
TEST_F(SSDialogTest, StartValueBoxWarnsOnceWhileMonitoringIsOn)
{
    clsSensor *s = addSensor(4, "W");
    int warnings = 0;
    // Not every click opens a message box, so a handler left waiting is removed afterwards.
    // Otherwise it would catch the next modal dialog.
    const auto click = [&](QCheckBox *c) {
        gOnNextModal("frmMsgBox", [&](QWidget *w) {
            ++warnings;
            static_cast<clsModalDialog *>(w)->cmdOK_Click();
        });
        c->click();
        gCancelModalDrivers();
    };
    gAlarm.setIsUseAlarm(false);
    onSS([&](frmSensorSS &d) {
        click(child<QCheckBox>(d, "chkIsUseStartValue"));
        EXPECT_EQ(warnings, 0);
        gAlarm.setIsUseAlarm(true);
        click(child<QCheckBox>(d, "chkIsUseStartValue"));
        click(child<QCheckBox>(d, "chkIsUseStartValue"));
        EXPECT_EQ(warnings, 1);
        cancel(d);
    });
    // Checked again after the dialog has closed, because closing must not add a warning.
    gShowSensorProperty(&owner, s, "EDIT", "");
    EXPECT_EQ(warnings, 1);
}

// SetMoveSpeed2 fills the controls from code even while they are disabled. The first run therefore
// proves that OK ignores them without the tick, and the second that the same values are saved with
// it.
TEST_F(SSDialogTest, MoveSpeedsChangeOnlyWithTheEditBoxTicked)
{
    clsSensor *s = addSensor(4, "M");
    QString warning;
    onSS([&](frmSensorSS &d) {
        EXPECT_FALSE(child<QComboBox>(d, "cmbMoveSpeed2_Unit")->isEnabled());
        d.MoveSpeedPage()->SetMoveSpeed2("m", 1);
        ok(d);
    });
    gShowSensorProperty(&owner, s, "EDIT", "PAGE_SPEED");
    EXPECT_EQ(reload(*s)->MoveSpeed2()->Unit(), s->MoveSpeed2()->Unit());
    // Makes sure the unit was not "m" to begin with, since the comparison above would then prove
    // nothing.
    EXPECT_NE(s->MoveSpeed2()->Unit(), "m");

    onSS([&](frmSensorSS &d) {
        // Ticking the box opens a message box inside click(), so its handler must be queued first.
        gOnNextModal("frmMsgBox", [&](QWidget *w) {
            warning = "shown";
            static_cast<clsModalDialog *>(w)->cmdOK_Click();
        });
        child<QCheckBox>(d, "chkMoveSpeedEdit")->click();
        gCancelModalDrivers();
        EXPECT_TRUE(child<QComboBox>(d, "cmbMoveSpeed2_Unit")->isEnabled());
        d.MoveSpeedPage()->SetMoveSpeed2("m", 1);
        ok(d);
    });
    gShowSensorProperty(&owner, s, "EDIT", "PAGE_SPEED");
    EXPECT_FALSE(warning.isEmpty());
    EXPECT_EQ(reload(*s)->MoveSpeed2()->Unit(), "m");
}

// ---- Calibration and graph modes ------------------------------------------------------------

TEST_F(SSDialogTest, CalibrationModeShowsTheCalibrationPageAloneAndChecksIt)
{
    clsSensor *s = addSensor(4, "P");
    onSS([](frmSensorSS &d) {
        EXPECT_EQ(d.windowTitle(), "伸縮計センサの校正値設定");
        EXPECT_TRUE(pageShown(d, 2));
        EXPECT_FALSE(tab(d, 0)->isEnabled());
        // The coefficient may run from -10 to 10 inclusive: 10.5 is refused and the dialog stays
        // open, then -10 is accepted.
        box(d, "txtCoefficient")->setText("10.5");
        refusedOk(d);
        box(d, "txtCoefficient")->setText("-10");
        // Only the calibration page is saved in this mode, so a name put into the hidden base page
        // must not reach the sensor.
        box(d, "txtName")->setText("not saved");
        ok(d);
    });
    EXPECT_FALSE(gShowSensorCalibration(&owner, s, nullptr));
    auto r = reload(*s);
    EXPECT_EQ(r->Parts()->Item(1)->Coefficient(), -10.0);
    EXPECT_EQ(r->Name(), "P");
}

// The dialog works on the caller's graph object. A base line is added to it at once and so
// outlives Cancel, while the title is written only on OK.
TEST_F(SSDialogTest, GraphModeEditsTheGivenGraphAndKeepsDirectEditsAfterCancel)
{
    clsSensor *s = addSensor(4, "G");
    clsGraphChild g;
    s->LoadGraphDefault(g, 2);
    // The graph needs its type and sensor set before launching, since the window title is built
    // from both.
    g.setGraphType(2);
    g.setSensor(s);
    // This is below the minimum of 100 that the graph page enforces in property mode. The size
    // boxes are hidden here, so the value must neither block OK nor be changed by it.
    g.setDisplaySizeW(50);
    onSS([&](frmSensorSS &d) {
        EXPECT_EQ(d.windowTitle(), s->NameWithType() + " " + s->GraphTypeName(2));
        EXPECT_TRUE(child<QWidget>(d, "txtSizeW")->isHidden());
        EXPECT_TRUE(child<QWidget>(d, "fraTab")->isHidden());
        // The base line dialog opens on top of this one, so its handler is queued from inside the
        // running callback.
        gOnNextModal("frmBaseLine", [](QWidget *w) {
            child<QLineEdit>(*w, "txtValue")->setText("3");
            child<QPushButton>(*w, "cmdOK")->click();
        });
        child<QPushButton>(d, "cmdAddBaseLine")->click();
        box(d, "txtGraphTitle")->setText("dropped");
        cancel(d);
    });
    EXPECT_TRUE(gShowSensorGraphSetting(&owner, s, &g));
    EXPECT_EQ(g.BaseLines().Count(), 1);
    EXPECT_NE(g.Title(), "dropped");

    onSS([&](frmSensorSS &d) {
        box(d, "txtGraphTitle")->setText("kept");
        d.GraphSettings().setLineColor(0x123456);
        ok(d);   // the display size of 50 is not checked here
    });
    EXPECT_FALSE(gShowSensorGraphSetting(&owner, s, &g));
    EXPECT_EQ(g.Title(), "kept");
    EXPECT_EQ(g.DisplaySizeW(), 50);
    // The line colour ends up in the graph's first channel entry, not in the graph itself.
    EXPECT_EQ(g.GraphUseChs().Item(1)->LineColor(), 0x123456);
}

// ---- Ground tilt meter ---------------------------------------------------------------------------

namespace {

// These labels show the bare unit. The coefficient label is left out because it adds a suffix for
// raw data.
const char *const kUnitLabels[] = {"lblStartJitu_Unit", "lblOffsetUnit", "lblYScaleU_Unit", "lblYScaleD_Unit",
                                   "lblYScaleDiv1_Unit", "lblYScaleDiv2_Unit"};

// An empty unit is valid: the coefficient label then keeps only its " / 生データ" part.
void expectUnitLabels(QWidget &d, const QString &unit)
{
    for (const char *name : kUnitLabels)
        EXPECT_EQ(label(d, name), unit) << name;
    EXPECT_EQ(label(d, "lblCoefficientUnit"), unit + " / 生データ");
}

} // namespace

// A new sensor starts with 度. Picking index 2 changes the labels to 秒 straight away, and the index
// is stored as unit code 2.
TEST_F(SSDialogTest, GroundTiltUnitIsChosenOnlyForANewSensorAndRelabelsEverything)
{
    pickType("地盤傾斜計");
    onJK([](frmSensorJK &d) {
        EXPECT_EQ(d.windowTitle(), "地盤傾斜計センサの新規作成");
        EXPECT_TRUE(child<QComboBox>(d, "cmbUnit")->isEnabled());
        expectUnitLabels(d, "度");
        box(d, "txtCoefficient")->setText("0.25");
        child<QComboBox>(d, "cmbUnit")->setCurrentIndex(2);
        expectUnitLabels(d, "秒");
        EXPECT_EQ(box(d, "txtCoefficient")->text(), "0.25");   // relabelled, not converted
        ok(d);
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    clsSensor *s = gSensors.Item(1);
    EXPECT_EQ(reloadAs<clsSensor_JibanKeisya>(*s)->GetUnit(), 2);
}

// Code 7 has no item in the combo box, so the index is -1 and the unit text is empty. Pressing OK
// in property, calibration and graph mode must still leave 7 in the sensor and not replace it with
// a listed code.
TEST_F(SSDialogTest, GroundTiltKeepsItsStoredUnitCodeInEveryMode)
{
    const struct
    {
        qint32 code;
        QString text;
        int index;
    } cases[] = {{1, "分", 1}, {7, "", -1}};
    for (const auto &c : cases) {
        // Type number 10 creates a ground tilt meter, which makes the cast valid.
        auto *s = static_cast<clsSensor_JibanKeisya *>(addSensor(10, "J"));
        s->SetUnit(c.code);
        s->SaveSensorParameter();
        onJK([&](frmSensorJK &d) {
            EXPECT_EQ(d.windowTitle(), "地盤傾斜計センサのプロパティ");
            EXPECT_FALSE(child<QComboBox>(d, "cmbUnit")->isEnabled());
            EXPECT_EQ(child<QComboBox>(d, "cmbUnit")->currentIndex(), c.index);
            expectUnitLabels(d, c.text);
            ok(d);
        });
        EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_GRAPH2"));
        EXPECT_EQ(reloadAs<clsSensor_JibanKeisya>(*s)->GetUnit(), c.code);

        onJK([&](frmSensorJK &d) {
            EXPECT_EQ(label(d, "lblCoefficientUnit"), c.text + " / 生データ");
            ok(d);
        });
        EXPECT_FALSE(gShowSensorCalibration(&owner, s, nullptr));
        clsGraphChild g;
        // Graph 3 is used here, while property mode above opened on graph 2, so the unit labels
        // are checked on two different graphs.
        s->LoadGraphDefault(g, 3);
        g.setGraphType(3);
        g.setSensor(s);
        onJK([&](frmSensorJK &d) {
            EXPECT_EQ(label(d, "lblYScaleU_Unit"), c.text);
            ok(d);
        });
        EXPECT_FALSE(gShowSensorGraphSetting(&owner, s, &g));
        EXPECT_EQ(reloadAs<clsSensor_JibanKeisya>(*s)->GetUnit(), c.code);
    }
}

// The expected numbers follow 1050000 + type number * 100 + page + 1, with the last part held at 5
// for the graph pages. Type 4 on page 0 gives 1050401, and type 10 on page 2 gives 1051003. Page 6
// would give 07 but stays at 05. The dialogs need not be shown for this.
TEST_F(SSDialogTest, HelpNumbersFollowTheTypeWithOneForAllGraphPages)
{
    frmSensorSS ss;
    frmSensorJK jk;
    EXPECT_EQ(ss.HelpContextId(0), 1050401);
    EXPECT_EQ(ss.HelpContextId(6), 1050405);
    EXPECT_EQ(jk.HelpContextId(2), 1051003);
    EXPECT_EQ(jk.HelpContextId(5), 1051005);
}
