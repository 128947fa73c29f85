// The weir flow meter's and the water-level gauge's property dialogs
// through the launchers on a temporary data folder: the unit chosen only
// for a new sensor and shown in every mode, the list mappings, the weir
// parameters with their checks, and the gauge's two formulas.

#include "sensors/gauge_flow/widgets/frmSensorFL.h"
#include "sensors/gauge_flow/widgets/frmSensorW2.h"
#include "sensors/gauge_flow/widgets/modGaugeFlowDialogs.h"

#include "SinglePointDialogTest.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"
#include "sensors/gauge_flow/modGaugeFlowTypes.h"

#include <QLabel>

namespace {

// Runs the real launchers with only this family's sensor types and dialogs registered. A test
// hands over a callback first and then calls the launcher that opens the dialog; the callback
// works on the open dialog and has to end it through ok or cancel.
class GaugeFlowDialogTest : public SinglePointDialogTest
{
protected:
    GaugeFlowDialogTest() : SinglePointDialogTest(gRegisterGaugeFlowTypes, gRegisterGaugeFlowDialogs) {}
    static void onFL(std::function<void(frmSensorFL &)> f) { onDialog<frmSensorFL>("frmSensorFL", f); }
    static void onW2(std::function<void(frmSensorW2 &)> f) { onDialog<frmSensorW2>("frmSensorW2", f); }
    static QString text(QWidget &w, const char *name) { return child<QLabel>(w, name)->text(); }
    // The four labels of the Y axis have to follow the unit together, whichever mode the dialog
    // was opened in.
    static void expectYUnits(QWidget &d, const QString &unit)
    {
        for (const char *name : {"lblYScaleU_Unit", "lblYScaleD_Unit", "lblYScaleDiv1_Unit", "lblYScaleDiv2_Unit"})
            EXPECT_EQ(text(d, name), unit) << name;
    }
    // Graph 1 of the sensor, for the graph mode.
    static std::unique_ptr<clsGraphChild> graphOf(clsSensor *s)
    {
        // The defaults are loaded before type and sensor are set. The caller owns the graph and
        // has to keep it until the launcher returns, as that gets only the plain pointer.
        auto g = std::make_unique<clsGraphChild>();
        s->LoadGraphDefault(*g, 1);
        g->setGraphType(1);
        g->setSensor(s);
        return g;
    }
};

} // namespace

// ---- Weir flow meter -------------------------------------------------------------------

TEST_F(GaugeFlowDialogTest, NewFlowMeterTakesTheChosenUnitAndFormula)
{
    pickType("せき流量計");
    onFL([](frmSensorFL &d) {
        EXPECT_EQ(d.windowTitle(), "せき流量計センサの新規作成");
        auto *unit = child<QComboBox>(d, "cmbFlowUnit");
        EXPECT_TRUE(unit->isEnabled());
        EXPECT_EQ(unit->currentText(), "立方M/sec");   // the class's code 0
        EXPECT_EQ(child<QComboBox>(d, "cmbFigureNum")->itemText(3), "4桁");
        // The list is not in the order of the codes: item 3 is L/sec, which is stored as code 10.
        unit->setCurrentIndex(3);
        expectYUnits(d, "L/sec");
        tab(d, 2)->click();
        child<QComboBox>(d, "cmbFlowType")->setCurrentIndex(1);
        // isHidden asks for the widget's own hidden state, so the answer does not depend on the
        // window or the parent being on screen.
        EXPECT_TRUE(child<QLineEdit>(d, "txtParam2")->isHidden());
        box(d, "txtParam2")->setText("x");   // hidden: neither checked nor stored
        ok(d);
    });
    // The result is false even though the sensor is added, so the count in gSensors is what shows
    // the success.
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    auto r = reloadAs<clsSensor_Flow>(*gSensors.Item(1));
    EXPECT_EQ(r->GetUnit(), 10);
    EXPECT_EQ(r->FlowType(), 1);
    // Compared with a newly built sensor: the x typed into the hidden box must leave the
    // construction value in place.
    EXPECT_EQ(r->Parts()->Item(1)->Param2(), clsSensor_Flow().Parts()->Item(1)->Param2());
}

TEST_F(GaugeFlowDialogTest, FlowUnitListMapsItsItemsAndKeepsTheStoredCodeOutsideNew)
{
    // Pairs each stored code with its place in the list. Code 5 has no item, so the list shows
    // nothing and the labels are empty, yet OK must write 5 back and not the code of some item.
    const struct
    {
        qint32 code;
        int index;
        QString text;
    } cases[] = {{1, 0, "立方M/min"}, {0, 1, "立方M/sec"}, {11, 2, "L/min"}, {10, 3, "L/sec"}, {5, -1, ""}};
    for (const auto &c : cases) {
        // The cast holds because type 8 is clsSensor_Flow; the number and the class have to be
        // changed together.
        auto *s = static_cast<clsSensor_Flow *>(addSensor(8, "U"));
        s->SetUnit(c.code);
        s->SaveSensorParameter();
        onFL([&](frmSensorFL &d) {
            EXPECT_FALSE(child<QComboBox>(d, "cmbFlowUnit")->isEnabled());
            EXPECT_EQ(child<QComboBox>(d, "cmbFlowUnit")->currentIndex(), c.index) << c.code;
            tab(d, 3)->click();
            expectYUnits(d, c.text);
            ok(d);
        });
        EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
        EXPECT_EQ(reloadAs<clsSensor_Flow>(*s)->GetUnit(), c.code);
        // The graph mode must take the unit from the sensor too, although it can't be chosen
        // there.
        auto g = graphOf(s);
        onFL([&](frmSensorFL &d) {
            expectYUnits(d, c.text);
            cancel(d);
        });
        gShowSensorGraphSetting(&owner, s, g.get());
    }
}

TEST_F(GaugeFlowDialogTest, WeirParametersAreCheckedInTheirOrder)
{
    const QString notNumber = "数値でない文字が入力されている項目があります。\n内容を確認してください。";
    const auto range = [](const char *lo, const char *hi) {
        return QString("入力された数値が入力範囲を超えています。\n") + lo + "～" + hi + "の範囲で入力してください。";
    };
    // Where two boxes are wrong, message and focus tell which check came first: an x in txtParam1
    // is reported before the 11 in txtCoefficient. With formula 1 the empty txtParam2 is hidden
    // and skipped, so the coefficient is reported. An empty message marks the case that is
    // accepted.
    const struct Case
    {
        int flowType;
        std::vector<std::pair<const char *, const char *>> fields;
        QString message;
        const char *focus;
    } cases[] = {
        {0, {{"txtParam1", "x"}, {"txtCoefficient", "11"}}, notNumber, "txtParam1"},
        {0, {{"txtParam2", ""}, {"txtCoefficient", "11"}}, notNumber, "txtParam2"},
        {1, {{"txtParam2", ""}, {"txtCoefficient", "10.5"}}, range("-10", "10"), "txtCoefficient"},
        {0, {{"txtZeroOffset", "32001"}}, range("-32000", "32000"), "txtZeroOffset"},
        {0, {{"txtSensorDepth", "100000"}}, range("-99999", "99999"), "txtSensorDepth"},
        {1, {{"txtCoefficient", "10"}, {"txtZeroOffset", "12.5"}, {"txtParam2", "x"}}, "", ""},
    };
    auto *s = static_cast<clsSensor_Flow *>(addSensor(8, "P"));
    s->Parts()->Item(1)->setParam2(0.75);
    s->SaveSensorParameter();
    for (const Case &c : cases) {
        onFL([&](frmSensorFL &d) {
            // The formula goes first because it decides whether the width box is shown and
            // checked.
            child<QComboBox>(d, "cmbFlowType")->setCurrentIndex(c.flowType);
            // setText goes past the key filter of a box, so texts that can't be typed still reach
            // the check behind OK.
            for (const auto &[name, value] : c.fields)
                box(d, name)->setText(value);
            if (c.message.isEmpty()) {
                ok(d);
                return;
            }
            EXPECT_EQ(refusedOk(d), c.message);
            // focusWidget gives the child that last took the focus inside the dialog, so the
            // window need not be the active one.
            EXPECT_EQ(d.focusWidget()->objectName(), c.focus);
            // A refused OK leaves the dialog open. Cancelling drops the typed texts, so the next
            // case starts from the stored values again.
            cancel(d);
        });
        gShowSensorCalibration(&owner, s, nullptr);
    }
    auto r = reloadAs<clsSensor_Flow>(*s);
    EXPECT_EQ(r->Parts()->Item(1)->Coefficient(), 10.0);
    // The 12.5 was accepted and stored as a whole number; the half is not rounded up.
    EXPECT_EQ(r->Parts()->Item(1)->Zero(), 12);
    EXPECT_EQ(r->Parts()->Item(1)->Param2(), 0.75);   // the hidden width that was no number
}

TEST_F(GaugeFlowDialogTest, ParamUnitRelabelsTheLengthsAndAStoredOneWithoutItemStays)
{
    auto *s = static_cast<clsSensor_Flow *>(addSensor(8, "L"));
    // Neither 7 nor 4 has an item in its list. Both lists then stand at -1, and an OK without a
    // choice must not replace the stored codes.
    s->setParamUnit(7);
    s->setFlowType(4);
    s->SaveSensorParameter();
    onFL([](frmSensorFL &d) {
        EXPECT_EQ(child<QComboBox>(d, "cmbParamUnit")->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>(d, "cmbFlowType")->currentIndex(), -1);
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_PARAM"));
    EXPECT_EQ(reloadAs<clsSensor_Flow>(*s)->ParamUnit(), 7);
    EXPECT_EQ(reloadAs<clsSensor_Flow>(*s)->FlowType(), 4);

    onFL([](frmSensorFL &d) {
        auto *zero = box(d, "txtZeroOffset");
        zero->clear();
        zero->setFocus();
        // Typed key by key so that the filter runs: the zero is a whole count, so the point is
        // dropped and the sign stays, which makes 25 and not 2.5.
        gKeyClicks(zero, "+2.5");
        EXPECT_EQ(zero->text(), "+25");
        child<QComboBox>(d, "cmbParamUnit")->setCurrentIndex(1);
        for (const char *name : {"lblParam1Unit", "lblParam2Unit", "lblSensorDepthUnit"})
            EXPECT_EQ(text(d, name), "cm") << name;
        // The coefficient is a length per raw count, so its label changes with the length unit as
        // well.
        EXPECT_EQ(text(d, "lblCoefficientUnit"), "cm / 生データ");
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_PARAM"));
    EXPECT_EQ(reloadAs<clsSensor_Flow>(*s)->ParamUnit(), 1);
    EXPECT_EQ(reloadAs<clsSensor_Flow>(*s)->Parts()->Item(1)->Zero(), 25);
}

// ---- Water-level gauge -----------------------------------------------------------------------

TEST_F(GaugeFlowDialogTest, GaugeUnitRelabelsEveryLengthAndIsStoredForANewSensorOnly)
{
    pickType("水位計（河川等）");
    onW2([](frmSensorW2 &d) {
        EXPECT_EQ(d.windowTitle(), "水位計センサの新規作成");
        // Here the item and the stored code are the same number: item 1 is cm and is saved as 1.
        child<QComboBox>(d, "cmbUnit")->setCurrentIndex(1);
        for (const char *name : {"lblStartWLUnit", "lblSensorDepthUnit"})
            EXPECT_EQ(text(d, name), "cm") << name;
        expectYUnits(d, "cm");
        EXPECT_EQ(text(d, "lblCoefficientUnit"), "cm / 生データ");
        ok(d);
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    clsSensor *s = gSensors.Item(1);
    EXPECT_EQ(reloadAs<clsSensor_WaterLevel2>(*s)->GetUnit(), 1);

    // Changed on the object and saved, since the dialog of an existing sensor does not let the
    // unit be chosen. The edit, calibration and graph modes below all have to show this mm.
    static_cast<clsSensor_WaterLevel2 *>(s)->SetUnit(2);
    s->SaveSensorParameter();
    onW2([](frmSensorW2 &d) {
        EXPECT_FALSE(child<QComboBox>(d, "cmbUnit")->isEnabled());
        EXPECT_EQ(child<QComboBox>(d, "cmbUnit")->currentText(), "mm");
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    EXPECT_EQ(reloadAs<clsSensor_WaterLevel2>(*s)->GetUnit(), 2);
    onW2([](frmSensorW2 &d) {
        EXPECT_EQ(text(d, "lblStartWLUnit"), "mm");
        cancel(d);
    });
    gShowSensorCalibration(&owner, s, nullptr);
    auto g = graphOf(s);
    onW2([](frmSensorW2 &d) {
        expectYUnits(d, "mm");
        cancel(d);
    });
    gShowSensorGraphSetting(&owner, s, g.get());
}

TEST_F(GaugeFlowDialogTest, GaugeFormulaChecksAndStoresOnlyTheShownPanel)
{
    auto *s = static_cast<clsSensor_WaterLevel2 *>(addSensor(9, "F"));
    // Values of the panel that is hidden when OK is pressed at the end; both must survive the
    // save.
    s->Parts()->Item(1)->setDepth(3.5);
    s->Parts()->Item(1)->setZero(7);
    s->SaveSensorParameter();
    onW2([](frmSensorW2 &d) {
        auto *formula = child<QComboBox>(d, "cmbWLCalcType");
        EXPECT_EQ(text(d, "lblWLCalcType"), "実データ　＝　設置時水位　＋　（生データ　－　初期値）×校正係数");
        formula->setCurrentIndex(1);
        box(d, "txtSensorDepth")->setText("");
        formula->setCurrentIndex(0);   // the hidden empty box is not reported
        // The highest level that is accepted; it has to come back unchanged.
        box(d, "txtStartWL")->setText("99999");
        auto *start = box(d, "txtStartValue");
        start->clear();
        start->setFocus();
        // The later sign replaces the first one and the point is dropped, so +-1.2 becomes -12.
        gKeyClicks(start, "+-1.2");
        EXPECT_EQ(start->text(), "-12");
        formula->setCurrentIndex(1);
        EXPECT_EQ(box(d, "txtSensorDepth")->text(), "");   // typed values stay while open
        // The same empty box that was passed over while hidden is refused once its formula is
        // shown again.
        EXPECT_EQ(refusedOk(d), "数値でない文字が入力されている項目があります。\n内容を確認してください。");
        EXPECT_EQ(d.focusWidget()->objectName(), "txtSensorDepth");
        // Back on the first formula, OK stores only the start level and start value; the emptied
        // depth box does not touch the 3.5.
        formula->setCurrentIndex(0);
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_PARAM"));
    auto r = reloadAs<clsSensor_WaterLevel2>(*s);
    EXPECT_EQ(r->Parts()->Item(1)->StartJitu(), 99999.0);
    EXPECT_EQ(r->Parts()->Item(1)->StartNama(), -12);
    EXPECT_EQ(r->Parts()->Item(1)->Depth(), 3.5);
    EXPECT_EQ(r->Parts()->Item(1)->Zero(), 7);
}

TEST_F(GaugeFlowDialogTest, HelpNumbersOfBothDialogs)
{
    frmSensorFL fl;
    frmSensorW2 w2;
    // The two dialogs differ by 100 for the same page, and a following page adds 1.
    EXPECT_EQ(fl.HelpContextId(2), 1050803);
    EXPECT_EQ(w2.HelpContextId(2), 1050903);
    EXPECT_EQ(w2.HelpContextId(3), 1050904);
}
