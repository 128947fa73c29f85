// The rain gauge's and the borehole water-level gauge's property dialogs
// opened through the launchers on a temporary data folder: new sensors and
// their graph titles, the calibration pages' checks and values, the rain
// templates, the level formulas and the elevation display of the graph.

#include "sensors/rain_waterlevel/widgets/frmSensorRA.h"
#include "sensors/rain_waterlevel/widgets/frmSensorWL.h"
#include "sensors/rain_waterlevel/widgets/modRainWaterLevelDialogs.h"

#include "SinglePointDialogTest.h"
#include "model/clsExtractData.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Each test hands its steps to onRA or onWL before it calls the launcher, because the launcher
// comes back only once the dialog has been closed. The callback therefore has to end with ok or
// cancel. The launchers return false after an accepted dialog and true after a cancelled one.
// Sensor type 5 gives the rain gauge and type 3 the water-level gauge.
class RainLevelDialogTest : public SinglePointDialogTest
{
protected:
    RainLevelDialogTest() : SinglePointDialogTest(gRegisterRainWaterLevelTypes, gRegisterRainWaterLevelDialogs) {}

    static void onRA(std::function<void(frmSensorRA &)> f) { onDialog<frmSensorRA>("frmSensorRA", f); }
    static void onWL(std::function<void(frmSensorWL &)> f) { onDialog<frmSensorWL>("frmSensorWL", f); }
    // The bounds are passed as text so that they appear in the message exactly as written:
    // range("0.1", "999") must not depend on how a number would be formatted.
    static QString range(const char *lo, const char *hi)
    {
        return QString("入力された数値が入力範囲を超えています。\n") + lo + "～" + hi + "の範囲で入力してください。";
    }
    static QString text(QWidget &w, const char *name) { return child<QLabel>(w, name)->text(); }
};

} // namespace

// ---- Rain gauge -----------------------------------------------------------------------

TEST_F(RainLevelDialogTest, NewRainGaugeTitlesItsGraphsByNameAndDefaultTitle)
{
    // gShowNewSensor is given no sensor type, so the choice by display name has to be arranged
    // before the call.
    pickType("雨量計");
    onRA([](frmSensorRA &d) {
        EXPECT_EQ(d.windowTitle(), "雨量計センサの新規作成");
        // Tabs 0 to 2 hold the settings and tabs 3 to 6 the four graphs, so graph t sits on tab t
        // + 2. The graph tabs stay disabled while the sensor is new.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(tab(d, i)->isEnabled(), i < 3) << i;
        EXPECT_EQ(d.findChild<QComboBox *>("cmbFigureNum"), nullptr);
        box(d, "txtName")->setText("R");
        tab(d, 2)->click();
        box(d, "txtHangenki")->setText("24");
        child<QCheckBox>(d, "chkRenzokuResetExec")->setChecked(true);
        ok(d);
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    clsSensor &s = *gSensors.Item(1);
    const QString titles[] = {"時間雨量グラフ", "日雨量グラフ", "連続雨量グラフ", "実効雨量グラフ"};
    // Graph types count from 1 and the array from 0. Type 3 takes titles[2], which gives the
    // sensor name, a full-width blank and 連続雨量グラフ.
    for (int t = 1; t <= 4; ++t)
        EXPECT_EQ(savedGraph(s, t)->Title(), "R　" + titles[t - 1]) << t;
    auto r = reloadAs<clsSensor_Rain>(s);
    EXPECT_EQ(r->Hangenki(), 24.0);
    EXPECT_TRUE(r->RenzokuResetExecFlag());
}

TEST_F(RainLevelDialogTest, RainCalibrationChecksItsFieldsInOrder)
{
    // The first row breaks two fields at once (10.5 is above 10, and 0 is below 1) and expects
    // only the coefficient's message, which fixes the order of the checks. Later rows put a field
    // on its bound and break the next one: 999 passes for the reset while 999.5 fails for the
    // limit, then 0 passes for the limit while 0.05 fails for the half-life box.
    const struct Case
    {
        std::vector<std::pair<const char *, const char *>> fields;
        QString message;
        const char *focus;
    } cases[] = {
        {{{"txtCoefficient", "10.5"}, {"txtRenzokuReset", "0"}}, range("-10", "10"), "txtCoefficient"},
        {{{"txtRenzokuReset", "0"}}, range("1", "999"), "txtRenzokuReset"},
        {{{"txtRenzokuReset", "999"}, {"txtRenzokuLimit", "999.5"}}, range("0", "999"), "txtRenzokuLimit"},
        {{{"txtRenzokuLimit", "0"}, {"txtHangenki", "0.05"}}, range("0.1", "999"), "txtHangenki"},
        {{{"txtRenzokuReset", "999"}, {"txtRenzokuLimit", "0"}, {"txtHangenki", "0.1"}}, "", ""},
    };
    clsSensor *s = addSensor(5, "R");
    for (const Case &c : cases) {
        onRA([&](frmSensorRA &d) {
            for (const auto &[name, value] : c.fields)
                box(d, name)->setText(value);
            // An empty message marks the row that must be accepted. The return keeps the refusal
            // checks below from running on a dialog that ok has already closed.
            if (c.message.isEmpty()) {
                ok(d);
                return;
            }
            EXPECT_EQ(refusedOk(d), c.message);
            EXPECT_EQ(d.focusWidget()->objectName(), c.focus);
            // A refused OK leaves the dialog open, so it has to be closed here for the launcher to
            // return. Cancelling also keeps the bad values out of the sensor before the next row.
            cancel(d);
        });
        gShowSensorProperty(&owner, s, "EDIT", "PAGE_PARAM");
    }
    auto r = reloadAs<clsSensor_Rain>(*s);
    // Only the last row was accepted. Its 999 and 0.1 lie exactly on the bounds, so both limits
    // are inclusive.
    EXPECT_EQ(r->RenzokuReset(), 999);
    EXPECT_EQ(r->Hangenki(), 0.1);
}

TEST_F(RainLevelDialogTest, RainTemplatesOnTheHourlyAndDailyGraphsOnly)
{
    clsSensor *s = addSensor(5, "T");
    clsGraphChild daily;
    s->LoadGraphDefault(daily, 2);
    // Stored before any dialog opens, so that the second dialog below meets a template number its
    // list cannot show.
    daily.setGraphTemplate(3);   // no item for it
    s->SaveGraphDefault(daily, 2);
    onRA([](frmSensorRA &d) {
        auto *combo = child<QComboBox>(d, "cmbGraphTemplate");
        // isHidden tells whether the widget itself was hidden, whereas isVisible would also depend
        // on its parents being shown.
        EXPECT_FALSE(combo->isHidden());
        EXPECT_EQ(combo->itemText(1), "定時時間雨量（棒グラフ）");
        EXPECT_TRUE(child<QLineEdit>(d, "txtYScaleD")->isHidden());
        EXPECT_EQ(d.findChild<QWidget *>("cmdExtract"), nullptr);
        // The stored template number is the list index plus one: index 1 is saved as template 2,
        // and index 0 as template 1 further down.
        combo->setCurrentIndex(1);
        // The graph tabs share one page frame whose title and fields change with the tab. The
        // scale typed from here on belongs to graph 3, while the template picked for graph 1 must
        // survive the switch until OK.
        tab(d, 5)->click();
        EXPECT_TRUE(combo->isHidden());
        EXPECT_EQ(child<QGroupBox>(d, "fraPage_3")->title(), "連続雨量グラフ設定");
        box(d, "txtYScaleU")->setText("-5");
        EXPECT_EQ(refusedOk(d), range("0.1", "99999"));
        box(d, "txtYScaleU")->setText("50");
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_GRAPH1"));
    auto hourly = savedGraph(*s, 1);
    EXPECT_EQ(hourly->GraphTemplate(), 2);
    // The template also drives the extraction settings: template 2 turns the interval on, and
    // going back to template 1 at the end turns it off again.
    EXPECT_TRUE(hourly->Extract().IsUseInterval());
    EXPECT_EQ(savedGraph(*s, 3)->YScaleU(), 50.0);

    onRA([](frmSensorRA &d) {
        // Template 3 has no entry, so nothing is selected. OK must then leave the stored 3 alone
        // instead of replacing it with the first entry.
        EXPECT_EQ(child<QComboBox>(d, "cmbGraphTemplate")->currentIndex(), -1);
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_GRAPH2"));
    EXPECT_EQ(savedGraph(*s, 2)->GraphTemplate(), 3);

    onRA([](frmSensorRA &d) {
        child<QComboBox>(d, "cmbGraphTemplate")->setCurrentIndex(0);
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_GRAPH1"));
    EXPECT_EQ(savedGraph(*s, 1)->GraphTemplate(), 1);
    EXPECT_FALSE(savedGraph(*s, 1)->Extract().IsUseInterval());
}

// ---- Borehole water level -------------------------------------------------------------------

TEST_F(RainLevelDialogTest, NewWaterLevelGaugeTitlesItsGraphAndStoresTheAltitude)
{
    pickType("孔内水位計");
    onWL([](frmSensorWL &d) {
        EXPECT_EQ(d.windowTitle(), "孔内水位計センサの新規作成");
        EXPECT_FALSE(tab(d, 3)->isEnabled());
        box(d, "txtName")->setText("W");
        box(d, "txtAltitude")->setText("x");
        // The refusal keeps the dialog open with its contents, so the same box can be corrected
        // and OK pressed again.
        EXPECT_EQ(refusedOk(d), "数値でない文字が入力されている項目があります。\n内容を確認してください。");
        box(d, "txtAltitude")->setText("120.5");
        child<QCheckBox>(d, "chkIsUseAltitude")->setChecked(true);
        ok(d);
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    clsSensor &s = *gSensors.Item(1);
    auto r = reloadAs<clsSensor_WaterLevel>(s);
    // The altitude is kept in Param1 of the sensor's first part.
    EXPECT_EQ(r->Parts()->Item(1)->Param1(), 120.5);
    EXPECT_TRUE(r->IsUseAltitude());
    EXPECT_EQ(savedGraph(s, 1)->Title(), "W　孔内水位計　経時変化グラフ");   // the name before the default title
}

TEST_F(RainLevelDialogTest, LevelFormulaShowsItsPairAndStoresOnlyThatPair)
{
    // The cast is unchecked and relies on type number 3 creating a clsSensor_WaterLevel.
    auto *s = static_cast<clsSensor_WaterLevel *>(addSensor(3, "F"));
    clsSensorPart *p = s->Parts()->Item(1);
    // This pair belongs to formula 0. The values differ from anything typed below, so the final
    // checks can tell that saving formula 1 left them untouched.
    p->setStartJitu(1.5);
    p->setStartNama(100);
    s->SaveSensorParameter();
    onWL([](frmSensorWL &d) {
        auto *frame0 = child<QWidget>(d, "fraWLCalc_0");
        auto *frame1 = child<QWidget>(d, "fraWLCalc_1");
        EXPECT_FALSE(frame0->isHidden());
        EXPECT_TRUE(frame1->isHidden());
        box(d, "txtStartWL")->setText("x");   // hidden once formula 1 is picked: neither checked nor stored
        child<QComboBox>(d, "cmbWLCalcType")->setCurrentIndex(1);
        EXPECT_TRUE(frame0->isHidden());
        EXPECT_FALSE(frame1->isHidden());
        EXPECT_EQ(text(d, "lblWLCalcType"),
                  "実データ　＝　センサ設置深度（m）　－　（生データ　－　ゼロバランス）×校正係数");
        box(d, "txtSensorDepth")->setText("12.5");
        box(d, "txtZeroOffset")->setText("32001");
        EXPECT_EQ(refusedOk(d), range("-32000", "32000"));
        auto *zero = box(d, "txtZeroOffset");
        // The text is typed key by key because setText bypasses a line edit's validator. This
        // shows that a leading plus sign can be entered, and it is stored as 5.
        zero->clear();
        zero->setFocus();
        gKeyClicks(zero, "+5");
        EXPECT_EQ(zero->text(), "+5");
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_PARAM"));
    auto r = reloadAs<clsSensor_WaterLevel>(*s);
    EXPECT_EQ(r->WLCalcType(), 1);
    EXPECT_EQ(r->Parts()->Item(1)->Depth(), 12.5);
    EXPECT_EQ(r->Parts()->Item(1)->Zero(), 5);
    EXPECT_EQ(r->Parts()->Item(1)->StartJitu(), 1.5);
    EXPECT_EQ(r->Parts()->Item(1)->StartNama(), 100);
}

TEST_F(RainLevelDialogTest, LevelFormulaWithoutAnItemIsShownAsTheDepthFormulaAndKept)
{
    auto *s = static_cast<clsSensor_WaterLevel *>(addSensor(3, "K"));
    // The formula list has no entry for 5. The dialog falls back to the frame of formula 1 for
    // display, yet OK must not write that choice over the stored number.
    s->setWLCalcType(5);
    s->SaveSensorParameter();
    onWL([](frmSensorWL &d) {
        EXPECT_EQ(child<QComboBox>(d, "cmbWLCalcType")->currentIndex(), -1);
        EXPECT_FALSE(child<QWidget>(d, "fraWLCalc_1")->isHidden());
        ok(d);
    });
    EXPECT_FALSE(gShowSensorCalibration(&owner, s, nullptr));
    EXPECT_EQ(reloadAs<clsSensor_WaterLevel>(*s)->WLCalcType(), 5);
}

TEST_F(RainLevelDialogTest, ElevationDisplayConvertsTheScaleWithTheAltitudeOnPageZero)
{
    auto *s = static_cast<clsSensor_WaterLevel *>(addSensor(3, "A"));
    s->Parts()->Item(1)->setParam1(100);
    s->SaveSensorParameter();
    clsGraphChild g;
    s->LoadGraphDefault(g, 1);
    g.setYScaleU(0);
    g.setYScaleD(20);
    g.setIsUseAltitude(false);
    s->SaveGraphDefault(g, 1);
    onWL([](frmSensorWL &d) {
        auto *alt = child<QCheckBox>(d, "chkGraphIsUseAltitude");
        EXPECT_EQ(text(d, "lblYScaleU_Unit"), "GL-M");
        EXPECT_EQ(text(d, "lblYScaleDiv1_Unit"), "M");
        // Elevation is altitude minus depth, so with an altitude of 100 the ends 0 and 20 become
        // 100 and 80. The second click applies the same subtraction and returns 0 and 20.
        alt->click();
        EXPECT_EQ(box(d, "txtYScaleU")->text(), "100");
        EXPECT_EQ(box(d, "txtYScaleD")->text(), "80");
        EXPECT_EQ(text(d, "lblYScaleD_Unit"), "標高 M");
        alt->click();
        EXPECT_EQ(box(d, "txtYScaleU")->text(), "0");
        EXPECT_EQ(box(d, "txtYScaleD")->text(), "20");
        // A new altitude typed on page 0 counts before OK.
        tab(d, 0)->click();
        box(d, "txtAltitude")->setText("50");
        tab(d, 3)->click();
        // The conversion reads the altitude box, not the stored 100: 50 - 0 gives 50 for the upper
        // end and 50 - 20 gives the 30 that is saved for the lower end.
        alt->click();
        EXPECT_EQ(box(d, "txtYScaleU")->text(), "50");
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_GRAPH1"));
    auto saved = savedGraph(*s, 1);
    EXPECT_TRUE(saved->IsUseAltitude());
    EXPECT_EQ(saved->YScaleD(), 30.0);
}

TEST_F(RainLevelDialogTest, LevelScaleOrderIsReversedForDepths)
{
    const QString gl = "「GL-M」の場合、最大値は最小値より小さな値を設定してください。";
    // With depths the upper end of the axis needs the smaller number, so 20 over 0 is refused.
    // With elevations it is the reverse, and 0 over 20 is refused. Equal ends fail in both modes,
    // and only the closing hint differs.
    const struct Case
    {
        bool altitude;
        const char *u, *d;
        QString message;
    } cases[] = {
        {false, "20", "0", "Y軸最大値が最小値より大きいです。\n" + gl},
        {false, "5", "5", "Y軸最大値と最小値が同じ値です。\n" + gl},
        {true, "0", "20", "Y軸最大値が最小値より小さいです。\n最大値は最小値より大きな値を設定してください。"},
        {true, "5", "5", "Y軸最大値と最小値が同じ値です。\n最大値は最小値より大きな値を設定してください。"},
    };
    clsSensor *s = addSensor(3, "O");
    for (const Case &c : cases) {
        clsGraphChild g;
        s->LoadGraphDefault(g, 1);
        // This launcher edits the graph object it is given, so the graph needs its type and sensor
        // before the call.
        g.setGraphType(1);
        g.setSensor(s);
        g.setIsUseAltitude(c.altitude);
        onWL([&](frmSensorWL &d) {
            box(d, "txtYScaleU")->setText(c.u);
            box(d, "txtYScaleD")->setText(c.d);
            EXPECT_EQ(refusedOk(d), c.message);
            EXPECT_EQ(d.focusWidget()->objectName(), "txtYScaleU");
            cancel(d);
        });
        EXPECT_TRUE(gShowSensorGraphSetting(&owner, s, &g));
    }
}

TEST_F(RainLevelDialogTest, HelpNumbersOfBothDialogs)
{
    frmSensorRA ra;
    frmSensorWL wl;
    // The number depends on the page index passed in, so neither dialog has to be shown.
    EXPECT_EQ(ra.HelpContextId(6), 1050504);
    EXPECT_EQ(ra.HelpContextId(2), 1050503);
    EXPECT_EQ(wl.HelpContextId(2), 1050303);
    EXPECT_EQ(wl.HelpContextId(3), 1050304);
}

TEST_F(RainLevelDialogTest, GraphModeConvertsADepthScaleWithTheSensorsAltitude)
{
    clsSensor *s = addSensor(3, "H");
    // The altitude is set on the object only and not saved, so the conversion has to use the
    // sensor that the graph refers to.
    s->Parts()->Item(1)->setParam1(100);
    clsGraphChild g;
    s->LoadGraphDefault(g, 1);
    g.setGraphType(1);
    g.setSensor(s);
    // The graph is marked as elevation while its ends still hold depths. The dialog converts them
    // on opening, 100 - 0 and 100 - 20, and OK writes 100 and 80 back into the same graph object.
    g.setIsUseAltitude(true);
    g.setYScaleU(0);
    g.setYScaleD(20);
    onWL([](frmSensorWL &d) {
        EXPECT_EQ(box(d, "txtYScaleU")->text(), "100");
        EXPECT_EQ(box(d, "txtYScaleD")->text(), "80");
        ok(d);
    });
    EXPECT_FALSE(gShowSensorGraphSetting(&owner, s, &g));
    EXPECT_EQ(g.YScaleU(), 100.0);
    EXPECT_EQ(g.YScaleD(), 80.0);
}
