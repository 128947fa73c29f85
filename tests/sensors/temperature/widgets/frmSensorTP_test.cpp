// The thermometer's property dialog through the launchers on a temporary
// data folder: a new sensor with its graph title, the zero balance's
// rounding and range, and the calibration mode.

#include "sensors/temperature/widgets/frmSensorTP.h"
#include "sensors/temperature/widgets/modTemperatureDialogs.h"

#include "SinglePointDialogTest.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/temperature/clsSensor_Temp.h"
#include "sensors/temperature/modTemperatureTypes.h"

#include <QLabel>

namespace {

// The fixture hands the temperature types and their dialogs to the base class for registration, so
// the launchers can create both. onTP takes the callback that drives the dialog, and each test
// sets it before calling a launcher.
class TPDialogTest : public SinglePointDialogTest
{
protected:
    TPDialogTest() : SinglePointDialogTest(gRegisterTemperatureTypes, gRegisterTemperatureDialogs) {}
    static void onTP(std::function<void(frmSensorTP &)> f) { onDialog<frmSensorTP>("frmSensorTP", f); }
};

} // namespace

TEST_F(TPDialogTest, NewThermometerSavesItsPagesAndTitlesTheGraphByName)
{
    pickType("温度計");
    onTP([](frmSensorTP &d) {
        EXPECT_EQ(d.windowTitle(), "温度計センサの新規作成");
        // Page indexes count from 0. Pages 0 to 2 are open while a sensor is being created, and
        // page 3 stays disabled.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tab(d, i)->isEnabled(), i < 3) << i;
        EXPECT_EQ(child<QLabel>(d, "lblCoefficientUnit")->text(), "℃ / 生データ");
        EXPECT_EQ(child<QLabel>(d, "lblYScaleDiv2_Unit")->text(), "℃");
        box(d, "txtName")->setText("T");
        tab(d, 2)->click();
        box(d, "txtCoefficient")->setText("0.01");
        box(d, "txtZero")->setText("-250");
        ok(d);
    });
    // False is expected here even though the sensor is added, so the result is judged by gSensors
    // and the files read back.
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    clsSensor &s = *gSensors.Item(1);
    auto r = reloadAs<clsSensor_Temp>(s);
    EXPECT_EQ(r->Parts()->Item(1)->Coefficient(), 0.01);
    EXPECT_EQ(r->Parts()->Item(1)->Zero(), -250);
    EXPECT_TRUE(savedGraph(s, 1)->Title().startsWith("T　"));
    EXPECT_TRUE(dir.readCp932("log_normal.txt").contains("センサ『（温度計）T』が追加されました。"));
}

TEST_F(TPDialogTest, ZeroBalanceIsCheckedAsARealAndStoredRoundedHalfToEven)
{
    // 12.5 and 13.5 are both ties and go to the even neighbours 12 and 14. 32000.5 would round to
    // 32000 but is refused, so the range check sees the typed number before rounding. Since 0
    // marks a refusal, a case that stores a real zero can't be listed here.
    const struct
    {
        const char *text;
        qint32 stored;   // 0: refused
    } cases[] = {{"12.5", 12}, {"13.5", 14}, {"-32000", -32000}, {"32000.5", 0}, {"x", 0}};
    clsSensor *s = addSensor(6, "Z");
    for (const auto &c : cases) {
        onTP([&](frmSensorTP &d) {
            EXPECT_EQ(d.windowTitle(), "温度計センサの校正値設定");
            EXPECT_TRUE(pageShown(d, 2));
            box(d, "txtZero")->setText(c.text);
            // A refused OK leaves the dialog open with the focus on the field, so the callback
            // must cancel it itself.
            if (c.stored == 0) {
                EXPECT_FALSE(refusedOk(d).isEmpty()) << c.text;
                EXPECT_EQ(d.focusWidget()->objectName(), "txtZero");
                cancel(d);
                return;
            }
            ok(d);
        });
        gShowSensorCalibration(&owner, s, nullptr);
        if (c.stored != 0) {
            EXPECT_EQ(reloadAs<clsSensor_Temp>(*s)->Parts()->Item(1)->Zero(), c.stored) << c.text;
        }
    }
}

TEST_F(TPDialogTest, HelpNumbersOfThePages)
{
    frmSensorTP d;
    // The number grows with the page index: page 0 gives 1050601 and page 3 gives 1050604.
    EXPECT_EQ(d.HelpContextId(0), 1050601);
    EXPECT_EQ(d.HelpContextId(3), 1050604);
}
