// The soil-moisture meter's and the generic sensor's property dialogs
// through the launchers on a temporary data folder: a0 / a1 with their
// checks, the decimals lists, the generic sensor's type name and unit with
// their checks and labels, and the graph titles of a new sensor.

#include "sensors/soilmoisture_generic/widgets/frmSensorAY.h"
#include "sensors/soilmoisture_generic/widgets/frmSensorSM.h"
#include "sensors/soilmoisture_generic/widgets/modSoilMoistureGenericDialogs.h"

#include "SinglePointDialogTest.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"
#include "sensors/soilmoisture_generic/modSoilMoistureGenericTypes.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// Fixture for both dialogs. A test hands a function to onSM or onAY before it calls a launcher;
// the function then works on the open dialog and finishes it with ok or cancel. Saved results are
// read from a reloaded sensor, so they show what reached the store and not what the object in
// memory holds.
class SMAYDialogTest : public SinglePointDialogTest
{
protected:
    SMAYDialogTest() : SinglePointDialogTest(gRegisterSoilMoistureGenericTypes, gRegisterSoilMoistureGenericDialogs) {}
    static void onSM(std::function<void(frmSensorSM &)> f) { onDialog<frmSensorSM>("frmSensorSM", f); }
    static void onAY(std::function<void(frmSensorAY &)> f) { onDialog<frmSensorAY>("frmSensorAY", f); }
    static QString text(QWidget &w, const char *name) { return child<QLabel>(w, name)->text(); }
    // The seven labels that show the generic sensor's unit.
    static void expectUnitLabels(QWidget &d, const QString &unit)
    {
        for (const char *name : {"lblStartJitu_Unit", "lblOffset_Unit", "lblYScaleU_Unit", "lblYScaleD_Unit",
                                 "lblYScaleDiv1_Unit", "lblYScaleDiv2_Unit"})
            EXPECT_EQ(text(d, name), unit) << name;
        // The coefficient converts one raw count, so its label reads unit per raw datum, while the
        // labels above show the bare unit.
        EXPECT_EQ(text(d, "lblCoefficient_Unit"), unit + " / 生データ");
    }
    // Leaves the unit box the way a user does: focus in, text, focus elsewhere.
    static void typeUnit(QWidget &d, const QString &unit)
    {
        // Focus changes take effect only in an active window. Without the wait the unit box might
        // never lose focus, and the labels are expected to follow the unit once it has been left.
        ASSERT_TRUE(gWaitActive(&d, 2000));
        box(d, "txtUnit")->setFocus();
        box(d, "txtUnit")->setText(unit);
        box(d, "txtName")->setFocus();
    }
    clsSensor_Any *addAny(const QString &typeName, const QString &unit)
    {
        // The cast relies on addSensor creating the class that belongs to kSensorType.
        auto *s = static_cast<clsSensor_Any *>(addSensor(clsSensor_Any::kSensorType, "G"));
        s->SetSensorTypeName(typeName);
        s->SetUnit(unit);
        s->SaveSensorParameter();
        return s;
    }
};

} // namespace

// ---- Soil-moisture meter ---------------------------------------------------------

TEST_F(SMAYDialogTest, NewSoilMoistureSensorTakesItsProbeValuesAndTitlesTheGraphByName)
{
    pickType("土壌水分計");
    onSM([](frmSensorSM &d) {
        EXPECT_EQ(d.windowTitle(), "土壌水分計センサの新規作成");
        auto *digits = child<QComboBox>(d, "cmbFigureNum");
        EXPECT_EQ(digits->itemText(0), "1桁");
        EXPECT_EQ(digits->count(), 3);
        EXPECT_EQ(digits->currentText(), "1桁");   // the type's one decimal
        // The list starts at one digit, so index 2 means three decimals, as the reloaded
        // FigureNum() shows.
        digits->setCurrentIndex(2);
        EXPECT_FALSE(tab(d, 3)->isEnabled());
        box(d, "txtName")->setText("S");
        tab(d, 2)->click();
        EXPECT_EQ(box(d, "txtParam1")->text(), "1.6");
        EXPECT_EQ(box(d, "txtParam2")->text(), "8.4");
        // The label's third line is the conversion formula. For a raw 500, V = 0.5 gives 4.587
        // before a0 is subtracted.
        EXPECT_EQ(text(d, "lblCalc").split("\r\n").value(2),
                  "　(1.0 + 14.4396×V - 31.2587×V2 + 49.0575×V3 - 36.5575×V4 + 10.7117×V5 - a0) / a1");
        EXPECT_EQ(text(d, "lblYScaleU_Unit"), "%");
        box(d, "txtParam1")->setText("1.3");
        box(d, "txtParam2")->setText("7.7");
        ok(d);
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    clsSensor *s = gSensors.Item(1);
    auto r = reloadAs<clsSensor_SoilMoist>(*s);
    EXPECT_EQ(r->Name(), "S");   // the base page left for the calibration page was stored
    EXPECT_EQ(r->FigureNum(), 3);
    EXPECT_EQ(r->Parts()->Item(1)->Param1(), 1.3);
    EXPECT_EQ(r->Parts()->Item(1)->Param2(), 7.7);
    clsGraphChild defaults;
    // The default title comes from a fresh sensor, so the test pins just the name and the
    // full-width space placed before it.
    clsSensor_SoilMoist().LoadGraphDefault(defaults, 1);
    EXPECT_EQ(savedGraph(*s, 1)->Title(), "S　" + defaults.Title());
}

TEST_F(SMAYDialogTest, ProbeValuesAreCheckedInOrderInTheCalibrationMode)
{
    clsSensor *s = addSensor(clsSensor_SoilMoist::kSensorType, "S");
    // In the first case both boxes are bad, yet the focus goes to a0, which proves the order of
    // the checks. The range includes its ends: -99999 is accepted, -100000 refused. A lone minus
    // sign is not a number.
    const struct
    {
        QString a0, a1;
        const char *focus;   // nullptr: accepted
    } cases[] = {
        {"-100000", "x", "txtParam1"},
        {"1.6", "100000", "txtParam2"},
        {"-", "8.4", "txtParam1"},
        {"-99999", "0", nullptr},   // a1 = 0 passes the check
    };
    for (const auto &c : cases) {
        onSM([&c](frmSensorSM &d) {
            EXPECT_EQ(d.windowTitle(), "土壌水分計センサの校正値設定");
            box(d, "txtParam1")->setText(c.a0);
            box(d, "txtParam2")->setText(c.a1);
            // A refused OK leaves the dialog open, so it has to be cancelled before the next case.
            // The accepted case comes last, and its values are the ones the reload below must
            // find.
            if (c.focus) {
                EXPECT_FALSE(refusedOk(d).isEmpty()) << c.a0.toStdString();
                EXPECT_EQ(d.focusWidget()->objectName(), c.focus);
                cancel(d);
            } else {
                ok(d);
            }
        });
        gShowSensorCalibration(&owner, s, nullptr);
    }
    auto r = reloadAs<clsSensor_SoilMoist>(*s);
    EXPECT_EQ(r->Parts()->Item(1)->Param1(), -99999.0);
    // With a1 = 0 stored, ConvertNama answers counts such as 500 with OVER_F, so the zero is
    // handled there and not in the dialog.
    EXPECT_EQ(r->Parts()->Item(1)->Param2(), 0.0);
}

TEST_F(SMAYDialogTest, DecimalsWithoutAnItemAreKeptAndAPickIsStored)
{
    // The soil-moisture list starts at one digit, the generic one at none.
    clsSensor *sm = addSensor(clsSensor_SoilMoist::kSensorType, "S");
    sm->setFigureNum(0);
    sm->SaveSensorParameter();
    onSM([](frmSensorSM &d) {
        // Zero decimals has no entry in this list, so nothing is selected. OK must then keep the
        // stored number instead of deriving one from index -1.
        EXPECT_EQ(child<QComboBox>(d, "cmbFigureNum")->currentIndex(), -1);
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, sm, "EDIT", "PAGE_BASE"));
    EXPECT_EQ(reloadAs<clsSensor_SoilMoist>(*sm)->FigureNum(), 0);

    clsSensor *ay = addAny("水圧計", "kPa");
    ay->setFigureNum(0);
    ay->SaveSensorParameter();
    onAY([](frmSensorAY &d) {
        auto *digits = child<QComboBox>(d, "cmbFigureNum");
        EXPECT_EQ(digits->currentText(), "0桁");
        // Here the index equals the number of decimals; in the soil-moisture list it is one less.
        digits->setCurrentIndex(3);
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, ay, "EDIT", "PAGE_BASE"));
    EXPECT_EQ(reloadAs<clsSensor_Any>(*ay)->FigureNum(), 3);
}

// ---- Generic sensor ------------------------------------------------------------------

TEST_F(SMAYDialogTest, NewGenericSensorNeedsItsUnitAndTitlesTheGraphByNameAndTypeName)
{
    pickType("汎用センサ");
    onAY([](frmSensorAY &d) {
        EXPECT_EQ(d.windowTitle(), "汎用センサの新規作成");
        EXPECT_EQ(box(d, "txtSensorTypeName")->text(), "汎用センサ");
        EXPECT_EQ(child<QComboBox>(d, "cmbFigureNum")->itemText(0), "0桁");
        expectUnitLabels(d, "");
        // refusedOk returns the message of the refusal. The same dialog stays open, so the test
        // can enter the unit and finish with ok.
        EXPECT_EQ(refusedOk(d), "単位が入力されていません。");
        EXPECT_EQ(d.focusWidget()->objectName(), "txtUnit");
        typeUnit(d, "mm");
        expectUnitLabels(d, "mm");
        box(d, "txtName")->setText("A-1");
        box(d, "txtSensorTypeName")->setText("傾斜計");
        ok(d);
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    clsSensor *s = gSensors.Item(1);
    auto r = reloadAs<clsSensor_Any>(*s);
    EXPECT_EQ(r->SensorTypeName(), "傾斜計");
    EXPECT_EQ(r->Unit(1), "mm");
    clsGraphChild defaults;
    clsSensor_Any().LoadGraphDefault(defaults, 1);
    // Unlike the soil-moisture title, this one also carries the type name, and it is the one typed
    // in the dialog rather than the type's default.
    EXPECT_EQ(savedGraph(*s, 1)->Title(), "A-1　傾斜計　" + defaults.Title());
}

TEST_F(SMAYDialogTest, BaseChecksStopTheSwitchAtTheFirstFailure)
{
    clsSensor_Any *s = addAny("水圧計", "kPa");
    const struct
    {
        QString typeName, unit, start;
        const char *focus;
        QString message;   // empty: any message
    } cases[] = {
        {"", "", "0", "txtSensorTypeName", "センサタイプ名が入力されていません。"},
        {"x", "", "0", "txtUnit", "単位が入力されていません。"},
        {"x", "kPa", "-", "txtStartJitu", ""},
        {"x", "kPa", "100000", "txtStartJitu", ""},
    };
    onAY([&cases](frmSensorAY &d) {
        // One dialog runs through the cases, so each one sets all three boxes. The first leaves
        // both type name and unit empty and must report the type name alone.
        for (const auto &c : cases) {
            box(d, "txtSensorTypeName")->setText(c.typeName);
            box(d, "txtUnit")->setText(c.unit);
            box(d, "txtStartJitu")->setText(c.start);
            QString shown;
            // The answer has to be prepared before the click, because the message box opens during
            // it.
            gAnswerNextPlainBox(QMessageBox::Ok, &shown);
            tab(d, 1)->click();
            EXPECT_TRUE(pageShown(d, 0)) << c.focus;
            EXPECT_TRUE(tab(d, 0)->isChecked());
            EXPECT_EQ(d.focusWidget()->objectName(), c.focus);
            if (c.message.isEmpty())
                EXPECT_FALSE(shown.isEmpty());
            else
                EXPECT_EQ(shown, c.message);
        }
        // Blanks are a type name and a unit; a typed unit reaches the
        // sensor on OK only.
        box(d, "txtSensorTypeName")->setText(" ");
        typeUnit(d, " ");
        box(d, "txtStartJitu")->setText("0");
        tab(d, 1)->click();
        EXPECT_TRUE(pageShown(d, 1));
        cancel(d);
    });
    // True stands for a cancelled dialog; the calls that end with ok expect false. The blank unit
    // passed the page switch, yet the stored unit must still be kPa.
    EXPECT_TRUE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_BASE"));
    EXPECT_EQ(reloadAs<clsSensor_Any>(*s)->Unit(1), "kPa");
}

TEST_F(SMAYDialogTest, CalibrationAndGraphModesShowTheStoredUnit)
{
    clsSensor_Any *s = addAny("水圧計", "kPa");
    onAY([](frmSensorAY &d) {
        EXPECT_EQ(d.windowTitle(), "汎用センサの校正値設定");
        EXPECT_EQ(text(d, "lblCoefficient_Unit"), "kPa / 生データ");
        EXPECT_EQ(text(d, "lblOffset_Unit"), "kPa");
        cancel(d);
    });
    gShowSensorCalibration(&owner, s, nullptr);
    auto g = std::make_unique<clsGraphChild>();
    s->LoadGraphDefault(*g, 1);
    g->setGraphType(1);
    g->setSensor(s);
    // The checks sit inside the handler and would be skipped silently if no dialog opened; this
    // flag turns that into a failure.
    bool shown = false;
    onAY([&shown](frmSensorAY &d) {
        shown = true;
        EXPECT_EQ(text(d, "lblYScaleU_Unit"), "kPa");
        // isHidden() tells whether the box itself was hidden, not whether it is on screen, so it
        // does not matter which page is in front.
        EXPECT_FALSE(child<QCheckBox>(d, "chkGraphIsUseStartValue")->isHidden());
        cancel(d);
    });
    gShowSensorGraphSetting(&owner, s, g.get());
    EXPECT_TRUE(shown);
}

// In both dialogs the last two digits are the page index plus one: page 2 gives 03, page 3 gives
// 04. The soil-moisture number has its sensor type 11 in front of them, but the generic one has 49
// although its type is 99, so a number composed from the type would be wrong.
TEST_F(SMAYDialogTest, HelpNumbersOfTheGenericSensorAreNotBuiltFromItsType)
{
    frmSensorAY ay;
    frmSensorSM sm;
    EXPECT_EQ(ay.HelpContextId(0), 1054901);
    EXPECT_EQ(ay.HelpContextId(3), 1054904);
    EXPECT_EQ(sm.HelpContextId(2), 1051103);
}
