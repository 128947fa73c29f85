// The sensor dialog launchers: the dispatch by type code to the dialogs
// registered for it, the new-sensor flow with its take-back, and the folder
// and extraction launchers, driven as a user would.

#include "model/widgets/clsSensorDialog.h"
#include "model/widgets/modFrmShowModel.h"
#include "model/widgets/modFrmShowSensor.h"

#include "DataDirTest.h"
#include "ModalDriver.h"
#include "clsSensorTest.h"
#include "core/clsDlgArgs.h"
#include "core/modDateText.h"
#include "model/clsExtractData.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"
#include "model/widgets/frmExtract.h"
#include "QStringPrint.h"

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// What the last test dialog was given, and whether it is gone.
struct Seen
{
    // Holds the name of the init call that came last; InitDialog adds its mode and page, as in
    // "InitDialog EDIT PAGE_GRAPH2", so one comparison checks both the call chosen and its
    // arguments.
    QString init;
    clsSensor *sensor = nullptr;
    clsDataGrid *grid = nullptr;
    QWidget *parent = nullptr;
    // A QPointer turns null when its widget is destroyed, so a test can ask whether the launcher
    // deleted the dialog without touching a dangling pointer.
    QPointer<QWidget> dialog;
    int made = 0;
};
// Global because the launchers create the dialog through the registered factory, where a test has
// no hold on the object. SetUp resets it, but a second launch within one test finds the values of
// the first.
Seen seen;

class TestSensorDialog : public clsSensorDialog
{
public:
    explicit TestSensorDialog(QWidget *parent) : clsSensorDialog(parent, true)
    {
        // answer() and the other drivers wait for the dialog under this object name.
        setObjectName(QStringLiteral("frmSensorTest"));
        seen.parent = parent;
        seen.dialog = this;
        ++seen.made;
    }
    void InitDialog(clsSensor *s, const QString &mode, const QString &page) override
    {
        seen.init = QStringLiteral("InitDialog ") + mode + QLatin1Char(' ') + page;
        seen.sensor = s;
    }
    void InitDialogForParam(clsSensor *s, clsDataGrid *grid) override
    {
        seen.init = QStringLiteral("InitDialogForParam");
        seen.sensor = s;
        seen.grid = grid;
    }
    void InitDialogForGraph(clsSensor *s, clsGraphChild *) override
    {
        seen.init = QStringLiteral("InitDialogForGraph");
        seen.sensor = s;
    }
};

// Has to be called before the launcher: the launcher blocks in the dialog's modal loop, and the
// queued function ends that loop from inside. The cast is unchecked, so the name must belong to a
// clsModalDialog.
void answer(const QString &name, bool ok)
{
    gOnNextModal(name, [ok](QWidget *w) {
        auto *d = static_cast<clsModalDialog *>(w);
        ok ? d->cmdOK_Click() : d->cmdCancel_Click();
    });
}

class ShowSensorTest : public DataDirTest
{
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        seen = Seen();
        clsSensorTest::Register();
        clsSensorTest::Register({2, QStringLiteral("傾斜"), 1, 1, false});
        // Type 2 is the layout registered just above, 99 the one that Register() without arguments
        // adds. The factory passes the owner on, which the parent check relies on.
        for (int type : {2, 99})
            gRegisterSensorDialog(type, [](QWidget *owner) { return new TestSensorDialog(owner); });
    }
    void TearDown() override
    {
        // A driver left over from a failed test would otherwise answer a dialog of the next one.
        gCancelModalDrivers();
        // The register outlives the fixture, so an empty factory replaces the test one for both
        // types.
        for (int type : {2, 99})
            gRegisterSensorDialog(type, {});
        // Positions count from 1 and the rest move up after a removal, so taking out the first
        // until none is left empties the list.
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        clsSensorTest::Unregister(2);
        clsSensorTest::Unregister(99);
        DataDirTest::TearDown();
    }
    QWidget owner;
};

} // namespace

TEST_F(ShowSensorTest, PropertyDialogOfTheTypeGetsItsInitAndGivesIsCancel)
{
    clsSensorTest sensor;
    answer("frmSensorTest", true);
    // The launchers return IsCancel: OK gives false, while Cancel and the close box give true.
    EXPECT_FALSE(gShowSensorProperty(&owner, &sensor, "EDIT", "PAGE_GRAPH2"));
    EXPECT_EQ(seen.init, "InitDialog EDIT PAGE_GRAPH2");
    EXPECT_EQ(seen.sensor, &sensor);
    EXPECT_EQ(seen.parent, &owner);
    EXPECT_TRUE(seen.dialog.isNull());   // destroyed after its result was read

    answer("frmSensorTest", false);
    EXPECT_TRUE(gShowSensorGraphSetting(&owner, &sensor));
    EXPECT_EQ(seen.init, "InitDialogForGraph");
    // The close box cancels.
    gOnNextModal("frmSensorTest", [](QWidget *w) { w->close(); });
    EXPECT_TRUE(gShowSensorProperty(&owner, &sensor));
    EXPECT_EQ(seen.made, 3);
}

TEST_F(ShowSensorTest, CalibrationPassesTheGridToTheTiltMeterOnly)
{
    clsDataGrid grid;
    clsSensorTest tilt({2, QStringLiteral("傾斜"), 1, 1, false});
    clsSensorTest other;
    answer("frmSensorTest", true);
    EXPECT_FALSE(gShowSensorCalibration(&owner, &tilt, &grid));
    EXPECT_EQ(seen.init, "InitDialogForParam");
    EXPECT_EQ(seen.grid, &grid);
    answer("frmSensorTest", true);
    EXPECT_FALSE(gShowSensorCalibration(&owner, &other, &grid));
    EXPECT_EQ(seen.sensor, &other);
    // This null must have been passed by the second launch: seen is not cleared in between, so a
    // call that left the grid alone would still show &grid from the tilt meter.
    EXPECT_EQ(seen.grid, nullptr);
}

TEST_F(ShowSensorTest, TypeWithoutADialogShowsTheNoticeAndOpensNothing)
{
    // Type 5 gets a sensor class but no dialog factory, which is the gap under test.
    clsSensorTest::Register({5, QStringLiteral("雨"), 1, 1, false});
    clsSensorTest rain({5, QStringLiteral("雨"), 1, 1, false});
    QString text;
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    // The notice counts as a cancel, so callers change nothing.
    EXPECT_TRUE(gShowSensorProperty(&owner, &rain));
    EXPECT_EQ(text, "センサ対応漏れエラー");
    EXPECT_EQ(seen.made, 0);
    // TearDown unregisters just 2 and 99, so this type has to be removed here.
    clsSensorTest::Unregister(5);
}

TEST_F(ShowSensorTest, NewSensorIsTakenBackWhenItsDialogIsCancelled)
{
    clsFolder folder;
    folder.setFolderID("DIR0001");
    // Queues the answer for the type picker: makes the given row current, then presses OK or
    // Cancel. Row 11 is the entry for type 99, which has both a class and a dialog in this
    // fixture.
    const auto pick = [](int row, bool ok) {
        gOnNextModal("frmSensor_Select", [row, ok](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>("cLView");
            list->setCurrentItem(list->topLevelItem(row));
            auto *d = static_cast<clsModalDialog *>(w);
            ok ? d->cmdOK_Click() : d->cmdCancel_Click();
        });
    };

    pick(11, false);   // picker cancelled
    EXPECT_TRUE(gShowNewSensor(&owner, folder));
    EXPECT_EQ(gSensors.Count(), 0);
    EXPECT_EQ(seen.made, 0);

    // Two modals follow one another in a single launch, so both drivers are queued beforehand,
    // each under its dialog's name.
    pick(11, true);
    answer("frmSensorTest", false);
    EXPECT_TRUE(gShowNewSensor(&owner, folder));
    EXPECT_EQ(seen.init, "InitDialog NEW PAGE_BASE");
    EXPECT_EQ(gSensors.Count(), 0);
    // Cancelling must undo both halves of the creation: the entry in gSensors and the data folder
    // on disk, whose name begins with AY.
    EXPECT_TRUE(QDir(dir.path()).entryList({"AY*"}, QDir::Dirs).isEmpty());

    pick(11, true);
    answer("frmSensorTest", true);
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    EXPECT_EQ(gSensors.Item(1)->FolderID(), "DIR0001");
    // The dialog edits the very object that the list holds, so its changes need no copying back.
    EXPECT_EQ(seen.sensor, gSensors.Item(1));
    EXPECT_TRUE(QDir(dir.file(gSensors.Item(1)->SensorID())).exists());

    // A type the register cannot create opens no dialog.
    pick(0, true);   // type 1: no class registered
    // The accepted launch above left one sensor and some dialogs made, so the test compares with
    // that state instead of with zero.
    const int made = seen.made;
    EXPECT_TRUE(gShowNewSensor(&owner, folder));
    EXPECT_EQ(seen.made, made);
    EXPECT_EQ(gSensors.Count(), 1);
}

TEST_F(ShowSensorTest, FolderLauncherHandsItsArguments)
{
    gFolders.setINIFILENAME("folder_list.ini");
    gOnNextModal("frmFolder", [](QWidget *w) { static_cast<clsModalDialog *>(w)->cmdCancel_Click(); });
    EXPECT_TRUE(gShowFolder(&owner, "", "SENSOR"));
    // gDlgArgs still holds the arguments after the dialog has closed, so they can be read here.
    EXPECT_EQ(gDlgArgs.Arg1, "");
    EXPECT_EQ(gDlgArgs.Arg2, "SENSOR");
    EXPECT_EQ(gFolders.Count(), 0);   // the new folder taken back by Cancel
}

TEST_F(ShowSensorTest, ExtractionCopiesTheIntervalInAndOnOkBack)
{
    struct Case
    {
        qint16 interval;
        // Intervals are in minutes: 10 shows as unit 1 (minutes), 120 as unit 2 (two hours), 2880
        // as unit 3 (two days), and no interval as unit 0.
        qint16 unit;     // what the dialog shows
    } cases[] = {{0, 0}, {10, 1}, {120, 2}, {2880, 3}};
    const QDateTime base = *gMakeDateTime(2024, 3, 4, 5, 0);
    // A time of day is carried on the date 1900-01-01, the form in which the dialog hands it back.
    const QDateTime time = *gMakeDateTime(1900, 1, 1, 7, 30);
    for (const Case &c : cases) {
        clsExtractData f;
        f.setIsUseInterval(c.interval != 0);
        if (c.interval)
            f.setInterval(c.interval);
        f.setBaseTime(time);
        f.setBaseDateTime(base);
        f.setBaseDateTimeIsDateOnly(true);
        f.setIsUseRange(true);
        // No case expects -1, so these values also show that the driver ran.
        qint16 shownUnit = -1, shownInterval = -1;
        QDateTime shownTime, shownDate;
        bool shownDateOnly = false;
        gOnNextModal("frmExtract", [&](QWidget *w) {
            auto *d = static_cast<frmExtract *>(w);
            shownUnit = d->IntervalUnit();
            shownInterval = d->Interval();
            shownTime = d->BaseTime();
            shownDate = d->BaseDateTime();
            shownDateOnly = d->BaseDateTimeIsDateOnly();
            d->cmdCancel_Click();
        });
        EXPECT_TRUE(gShowExtract(&owner, f));
        EXPECT_EQ(shownUnit, c.unit) << c.interval;
        EXPECT_EQ(shownInterval, c.interval) << c.interval;
        // The base time belongs to hour intervals and the base date to day intervals, so each is
        // compared just for its own unit.
        if (c.unit == 2) {
            EXPECT_EQ(shownTime, time);
        }
        if (c.unit == 3) {
            EXPECT_EQ(shownDate, base);
            EXPECT_TRUE(shownDateOnly);
        }
        EXPECT_TRUE(f.IsUseRange());
    }

    // OK: the dialog's choice goes back; the range stays.
    clsExtractData f;
    f.setIsUseRange(true);
    gOnNextModal("frmExtract", [&](QWidget *w) {
        auto *d = static_cast<frmExtract *>(w);
        d->setInterval(120);
        d->setIntervalUnit(2);
        d->setBaseTime(time);
        d->cmdOK_Click();
    });
    EXPECT_FALSE(gShowExtract(&owner, f));
    EXPECT_TRUE(f.IsUseInterval());
    EXPECT_EQ(f.Interval(), 120);
    // The mode is not set by the dialog's caller here; it follows from unit 2, hours.
    EXPECT_EQ(f.IntervalMode(), "H");
    EXPECT_EQ(f.BaseTime(), time);
    EXPECT_TRUE(f.IsUseRange());

    gOnNextModal("frmExtract", [&](QWidget *w) {
        auto *d = static_cast<frmExtract *>(w);
        d->setIntervalUnit(0);
        d->cmdOK_Click();
    });
    EXPECT_FALSE(gShowExtract(&owner, f));
    EXPECT_FALSE(f.IsUseInterval());
    EXPECT_EQ(f.Interval(), 120);   // kept: only the flag goes back
}
