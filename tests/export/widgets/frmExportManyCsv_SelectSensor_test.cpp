/*
 * Tests the dialog that picks sensor data types for a CSV export and edits an entry's interval
 * filter. A fixture registers one folder and two sensors in the global model; the tests fill the
 * dialog through InitDialog, drive its widgets by object name and read results back through its
 * accessors or WriteExtractSetting. Without an entry the dialog adds; with one it edits, and the
 * list is locked on that entry's row. Intervals are held in minutes, whatever unit is shown.
 */
#include "ExportTest.h"

#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "core/modDateText.h"
#include "export/clsExportItem.h"
#include "export/widgets/frmExportManyCsv_SelectSensor.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/widgets/clsIntervalBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

namespace {

class SensorPicker : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        gFolders.Add("DIR0001")->setName("斜面");
        ss = addSensor(4, "SS-1");
        tp = addSensor(6, "TP-1");
    }
    void TearDown() override
    {
        // gFolders is global and counts from 1, so the first folder is removed until none is left
        // for later tests to find.
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
        ExportTest::TearDown();
    }
    clsSensor *ss = nullptr;
    clsSensor *tp = nullptr;
};

} // namespace

// Every data type of every sensor in register order, the first row
// selected; names plain unless the export applies the display options,
// which stay as they were.
TEST_F(SensorPicker, ListsEveryDataTypeOfEverySensor)
{
    // Switched on before the dialog fills its list, so a fill that turned the option off and did
    // not put it back would fail the checks below.
    ss->setIsUseStartValue(true);
    ss->setNameColor(255);
    frmExportManyCsv_SelectSensor dlg;
    dlg.InitDialog(nullptr, nullptr, false);
    auto *list = child<QTreeWidget>(dlg, "cLView");
    // SS-1 gives rows 1 to 3 and TP-1 row 4, where data types count from 1 again.
    ASSERT_EQ(dlg.RowCount(), 4);
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem *>{list->topLevelItem(0)});
    EXPECT_TRUE(list->isColumnHidden(4));
    // The expected plain name is read between the backup and the restore, while the display
    // options are out of effect.
    ss->SensorOptionBackup();
    const QString plain = ss->DataTypeName(1);
    ss->SensorOptionRestore();
    const QTreeWidgetItem *r1 = list->topLevelItem(0);
    EXPECT_EQ(r1->text(0), "斜面");
    EXPECT_EQ(r1->text(1), "SS-1");
    EXPECT_EQ(r1->text(2), ss->SensorTypeName());
    EXPECT_EQ(r1->text(3), plain);
    EXPECT_EQ(r1->foreground(3).color(), QColor(255, 0, 0));
    EXPECT_EQ(dlg.GetSensorID(4), tp->SensorID());
    EXPECT_EQ(dlg.GetDataType(3), 3);
    EXPECT_EQ(dlg.GetDataType(4), 1);
    EXPECT_TRUE(ss->IsUseStartValue());
    EXPECT_EQ(dlg.windowTitle(), "出力データの選択");
    EXPECT_EQ(child<QPushButton>(dlg, "cmdOK")->text(), "追加(&O)");
    EXPECT_TRUE(list->isEnabled());

    frmExportManyCsv_SelectSensor withOptions;
    withOptions.InitDialog(nullptr, nullptr, true);
    EXPECT_EQ(child<QTreeWidget>(withOptions, "cLView")->topLevelItem(0)->text(3), ss->DataTypeName(1));
    EXPECT_TRUE(ss->IsUseStartValue());
}

// Units enable their own controls; the filter is written per unit and the
// fields not written keep their values.
TEST_F(SensorPicker, TheIntervalFilterIsReadAndWrittenByUnit)
{
    frmExportManyCsv_SelectSensor dlg;
    dlg.InitDialog(nullptr, nullptr, true);
    child<QRadioButton>(dlg, "optInterval_2")->click();
    EXPECT_TRUE(child<QComboBox>(dlg, "cmbIntervalHour")->isEnabled());
    EXPECT_TRUE(child<QTimeEdit>(dlg, "cBaseTime")->isEnabled());
    EXPECT_FALSE(child<QComboBox>(dlg, "cmbIntervalMinute")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(dlg, "chkIsDateOnly")->isEnabled());
    auto *hours = child<QComboBox>(dlg, "cmbIntervalHour");
    // The leading space is part of the entry's text; findText matches exactly and would give -1
    // without it.
    hours->setCurrentIndex(hours->findText(" 6時間ごと"));
    child<QTimeEdit>(dlg, "cBaseTime")->setTime(QTime(8, 30));
    clsExtractData a, b, c;
    // Writing three times shows that a write does not use up the dialog's settings. Six hours come
    // out as 6 * 60 = 360 minutes, and the base time is carried on the date 1900-01-01.
    for (clsExtractData *x : {&a, &b, &c}) {
        dlg.WriteExtractSetting(*x);
        EXPECT_TRUE(x->IsUseInterval());
        EXPECT_EQ(x->Interval(), 360);
        EXPECT_EQ(x->BaseTime(), *gMakeDateTime(1900, 1, 1, 8, 30));
    }

    // Days, date only; the base keeps its hour only.
    clsExtractData d;
    d.setIsUseInterval(true);
    // 2880 minutes are 2 * 1440, which the box shows as unit 3 and two days.
    d.setInterval(2880);
    d.setBaseDateTime(*gMakeDateTime(2024, 5, 1, 13, 45));
    d.setBaseDateTimeIsDateOnly(true);
    clsIntervalBox *box = dlg.IntervalBox();
    box->ReadExtractSetting(d);
    EXPECT_EQ(box->IntervalUnit(), 3);
    EXPECT_EQ(child<QComboBox>(dlg, "cmbIntervalDay")->currentText(), "2日ごと");
    EXPECT_TRUE(child<QCheckBox>(dlg, "chkIsDateOnly")->isChecked());
    EXPECT_EQ(box->BaseDateTime(), *gMakeDateTime(2024, 5, 1, 13, 0));

    // All rows: only the switch is written.
    child<QRadioButton>(dlg, "optInterval_0")->click();
    dlg.WriteExtractSetting(d);
    EXPECT_FALSE(d.IsUseInterval());
    EXPECT_EQ(d.Interval(), 2880);
    EXPECT_TRUE(d.BaseDateTimeIsDateOnly());
    // d still holds 2880 minutes and its date-only flag, but with the switch off the box shows its
    // defaults in their place.
    box->ReadExtractSetting(d);
    EXPECT_EQ(box->BaseDateTime(), *gMakeDateTime(2000, 1, 1));
    EXPECT_FALSE(box->BaseDateTimeIsDateOnly());
}

// Edit mode: the entry's row alone selected in a locked list, its filter
// shown.
TEST_F(SensorPicker, EditModeLocksTheListOnTheEntry)
{
    clsExportItem item;
    clsExportType *t = item.Childs().AddEx(ss, 2);
    t->Extract().setIsUseInterval(true);
    // 1440 minutes are a full day, yet they show as 24 hours under unit 2; the two days in the
    // test above show as days.
    t->Extract().setInterval(1440);
    frmExportManyCsv_SelectSensor dlg;
    dlg.InitDialog(item.Childs().Item(1), t, true);
    EXPECT_EQ(dlg.windowTitle(), "抽出条件の編集");
    EXPECT_EQ(child<QPushButton>(dlg, "cmdOK")->text(), "設定(&O)");
    EXPECT_EQ(child<QLabel>(dlg, "lblMemo")->text(), "編集時は選択センサを変更できません。");
    EXPECT_FALSE(child<QTreeWidget>(dlg, "cLView")->isEnabled());
    for (qint32 r = 1; r <= dlg.RowCount(); ++r)
        EXPECT_EQ(dlg.IsRowSelected(r), r == 2) << r;
    EXPECT_TRUE(child<QRadioButton>(dlg, "optInterval_2")->isChecked());
    EXPECT_EQ(child<QComboBox>(dlg, "cmbIntervalHour")->currentText(), "24時間ごと");

    // The close box is Cancel, and the dialog stays readable.
    gOnNextModal("frmExportManyCsv_SelectSensor", [](QWidget *w) { w->close(); });
    dlg.exec();
    gCancelModalDrivers();
    EXPECT_TRUE(dlg.IsCancel());
    EXPECT_EQ(dlg.GetSensorID(2), ss->SensorID());
}
