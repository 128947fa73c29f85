// The pipe-strain gauge's property dialog through the launchers on a
// temporary data folder: the tilt meter's dialog without its extras, its
// own texts, the coefficient-only calibration (also alone from an import),
// the strain defaults of the graph pages, and the members it leaves alone.

#include "sensors/tilt_pipestrain/widgets/frmSensorPH.h"
#include "sensors/tilt_pipestrain/widgets/modTiltPipeStrainDialogs.h"

#include "ModalDriver.h"
#include "TiltDialogTest.h"
#include "TestDataDir.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "graph/clsGraphChild.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"
#include "model/widgets/modFrmShowSensor.h"
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Runs the strain gauge's dialog with nobody at the screen. A test saves a sensor, queues a
// handler for the dialog by its class name, and calls a launcher; the handler then works the
// controls and closes the dialog, which lets the launcher return. A handler for a nested editor
// has to be queued before the click that opens it. The launchers return false after OK and true
// after Cancel, and stored values are checked on a sensor reloaded from its files, so a value that
// was changed but not saved would be noticed.
class PHDialogTest : public TiltDialogTest
{
protected:
    // Depth equals the point number and the coefficient starts at 1, so an edited coefficient
    // stands out. Saving at the end gives the later reload a baseline on disk.
    clsSensor *addStrain(int points)
    {
        clsSensor *s = gSensors.Add(clsSensor_PipeHizumi::kSensorType, "DIR0001", QString());
        s->setName("P");
        static_cast<clsSensor_PipeHizumi *>(s)->SetSensorCount(points);
        for (int i = 1; i <= points; ++i) {
            s->Parts()->Item(i)->setDepth(i);
            s->Parts()->Item(i)->setCoefficient(1);
        }
        s->SaveSensorParameter();
        return s;
    }
    std::unique_ptr<clsSensor_PipeHizumi> reload(const clsSensor &s) { return reloadAs<clsSensor_PipeHizumi>(s); }
    // The handler keeps its own copy of f, because it runs later, inside the launcher call. Locals
    // that f captures by reference must still be alive then.
    static void onDialog(std::function<void(frmSensorPH &)> f)
    {
        gOnNextModal("frmSensorPH", [f](QWidget *w) { f(*static_cast<frmSensorPH *>(w)); });
    }
    static void answerCoefficient(const QString &v)
    {
        gOnNextModal("frmSensor_Edit", [v](QWidget *w) {
            child<QLineEdit>(*w, "txtAny")->setText(v);
            child<QPushButton>(*w, "cmdOK")->click();
        });
    }

};

} // namespace

TEST_F(PHDialogTest, EditShowsTheStrainDialogWithoutTheTiltExtrasAndLeavesTheirMembers)
{
    clsSensor *s = addStrain(3);
    // Read before the dialog opens, so the checks after OK compare with what the sensor really had
    // and need no fixed default.
    const qint32 figure = s->FigureNum();
    const qint32 depthMode = s->Parts()->Item(2)->DepthMode();
    onDialog([&](frmSensorPH &d) {
        EXPECT_EQ(d.windowTitle(), "パイプ歪計センサのプロパティ");
        // A hidden control would still be found by findChild, so these checks demand that the
        // controls do not exist in this dialog.
        for (const char *gone : {"cmbFigureNum", "cmbDepthMode", "cmdEditZero", "cmdEditSpan",
                                 "cmdEditStartValueFromPreview", "chkGraphIsUseLastDepth", "lblSpanUnit"})
            EXPECT_EQ(d.findChild<QWidget *>(gone), nullptr) << gone;
        EXPECT_EQ(child<QCheckBox>(d, "chkIsUseStartValue")->text(), "初期値からの変位値で表示");
        EXPECT_EQ(child<QLabel>(d, "lblFormula")->text(), "実データ　＝　生データ　×　校正係数");
        auto *list = child<QTreeWidget>(d, "cLViewParam");
        ASSERT_EQ(list->columnCount(), 3);
        EXPECT_EQ(list->headerItem()->text(2), "校正係数");
        const qint32 help[] = {1050101, 1050102, 1050103, 1050104, 1050105, 1050105};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(d.HelpContextId(i), help[i]) << i;
        // The start time takes any character.
        auto *base = child<QLineEdit>(d, "txtBaseTime");
        gKeyClicks(base, "ab");
        EXPECT_EQ(base->text(), "ab");
        base->clear();

        child<QRadioButton>(d, "optTab_2")->click();
        // The first row is already selected at load, so this adds the third to it. The editor's
        // 2.5 therefore goes to points 1 and 3, while point 2 keeps its 1.
        list->topLevelItem(2)->setSelected(true);
        answerCoefficient("2.5");
        child<QPushButton>(d, "cmdEditCoefficient")->click();
        child<QRadioButton>(d, "optTab_7")->click();
        EXPECT_EQ(child<QLabel>(d, "lblValuePerHougan_Unit")->text(), "μs");
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    auto saved = reload(*s);
    EXPECT_EQ(saved->Parts()->Item(1)->Coefficient(), 2.5);
    EXPECT_EQ(saved->Parts()->Item(3)->Coefficient(), 2.5);
    EXPECT_EQ(saved->Parts()->Item(2)->Coefficient(), 1.0);
    EXPECT_EQ(saved->FigureNum(), figure);
    EXPECT_EQ(saved->Parts()->Item(2)->DepthMode(), depthMode);

    // A graph's last-depth option is neither shown nor written.
    for (bool lastDepth : {false, true}) {
        // Both flag values are tried, since a dialog that wrote a fixed true or false would pass
        // one of the two rounds by chance.
        clsGraphChild g;
        s->LoadGraphDefault(g, 4);
        g.setGraphType(4);
        g.setSensor(s);
        g.setIsUseLastDepth(lastDepth);
        onDialog([](frmSensorPH &d) { child<QPushButton>(d, "cmdOK")->click(); });
        EXPECT_FALSE(gShowSensorGraphSetting(&owner, s, &g));
        EXPECT_EQ(g.IsUseLastDepth(), lastDepth);
        EXPECT_EQ(g.GraphTemplate(), 4);
    }
}

TEST_F(PHDialogTest, CalibrationFromAnImportShowsTheCoefficientPageAlone)
{
    clsSensor *s = addStrain(2);
    clsDataGrid grid;
    // Removed first, so that its absence at the end shows that OK in calibration mode wrote no
    // graph settings.
    QFile::remove(dir.file(s->SensorID() + "/graph.ini"));
    onDialog([&](frmSensorPH &d) {
        EXPECT_EQ(d.windowTitle(), "パイプ歪計センサの校正値設定");
        EXPECT_FALSE(child<QGroupBox>(d, "fraPage_2")->isHidden());
        EXPECT_FALSE(child<QGroupBox>(d, "fraTab")->isEnabled());
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewParam")->columnCount(), 3);
        answerCoefficient("-3");
        child<QPushButton>(d, "cmdEditCoefficient")->click();   // row 1 is selected at load
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorCalibration(&owner, s, &grid));
    EXPECT_EQ(reload(*s)->Parts()->Item(1)->Coefficient(), -3.0);
    EXPECT_FALSE(QFile::exists(dir.file(s->SensorID() + "/graph.ini")));
}

TEST_F(PHDialogTest, TemplateOneTakesTheStrainDefaults)
{
    clsSensor *s = addStrain(4);
    onDialog([&](frmSensorPH &d) {
        child<QRadioButton>(d, "optTab_4")->click();
        auto *tmpl = child<QComboBox>(d, "cmbGraphTemplate");
        // Qt sends no change signal when the index stays the same. Going to 0, then 1, then back
        // to 0 makes sure the template rules run; in between, four points down to 4 m give an end
        // depth of 5.
        tmpl->setCurrentIndex(0);
        tmpl->setCurrentIndex(1);
        EXPECT_EQ(child<QLineEdit>(d, "txtYScaleD")->text(), "5");
        tmpl->setCurrentIndex(0);
        const char *want[][2] = {{"txtYScaleU", "5000"}, {"txtYScaleD", "-5000"}, {"txtYScaleDiv1", "1000"}, {"txtYScaleDiv2", "200"}};
        for (auto &w : want)
            EXPECT_EQ(child<QLineEdit>(d, w[0])->text(), w[1]) << w[0];
        // The "ｓ" in this unit is a full-width character, unlike the plain "s" on the unit label
        // of tab 7, and the comparison is exact.
        for (const char *unit : {"lblYScaleU_Unit", "lblYScaleD_Unit", "lblYScaleDiv1_Unit", "lblYScaleDiv2_Unit"})
            EXPECT_EQ(child<QLabel>(d, unit)->text(), "μｓ") << unit;
        child<QPushButton>(d, "cmdCancel")->click();
    });
    EXPECT_TRUE(gShowSensorProperty(&owner, s, "EDIT", ""));
}
