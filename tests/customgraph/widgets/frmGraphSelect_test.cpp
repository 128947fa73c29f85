// The child graph picker on a register of a pipe strain gauge and a
// borehole tilt meter.

#include "customgraph/widgets/frmGraphSelect.h"

#include "ModalDriver.h"
#include "TestDataDir.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "QStringPrint.h"

#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <ostream>

// Fixture with one listed folder and no sensors. Each test adds the sensors it needs before it
// builds the picker, whose rows come from the global register; TearDown empties that register for
// the next test.
class GraphSelectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gRegisterTiltPipeStrainTypes();
        gFolders.Add("DIR0001")->setName("斜面");
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        while (gFolders.Count() > 0)
            gFolders.Remove(1);
    }
    TestDataDir dir;
};

TEST_F(GraphSelectTest, OneRowPerSensorAndGraphTypeInRegisterOrder)
{
    clsSensor *ph = gSensors.Add(1, "DIR0001", "PH0001");
    clsSensor *ks = gSensors.Add(2, "DIR0009", "KS0001");   // a folder that is not listed
    ph->setName("P-1");
    // The low byte is the red part, so 0x0000FF becomes QColor(255, 0, 0) in the row.
    ph->setNameColor(0x0000FF);   // red
    ks->setName("K-1");
    frmGraphSelect dlg;
    EXPECT_EQ(dlg.windowTitle(), "グラフ選択");
    auto *list = dlg.findChild<QTreeWidget *>("cLView");
    ASSERT_EQ(dlg.RowCount(), ph->GraphTypeCount() + ks->GraphTypeCount());
    EXPECT_TRUE(list->isColumnHidden(4));
    // The picker counts rows from 1 and the tree widget from 0, hence n - 1. For the first sensor
    // the row number equals the graph type.
    for (int n = 1; n <= ph->GraphTypeCount(); ++n) {
        const QTreeWidgetItem *row = list->topLevelItem(n - 1);
        EXPECT_EQ(row->text(0), "斜面");
        EXPECT_EQ(row->text(1), "P-1");
        EXPECT_EQ(row->text(2), ph->SensorTypeName());
        EXPECT_EQ(row->text(3), ph->GraphTypeName(n));
        EXPECT_EQ(row->foreground(3).color(), QColor(255, 0, 0));
        EXPECT_EQ(dlg.GetSensorID(n), "PH0001");
        EXPECT_EQ(dlg.GetGraphType(n), n);
    }
    // The second sensor starts right after the rows of the first, and its graph types count from 1
    // again.
    const qint32 first = ph->GraphTypeCount() + 1;
    // A sensor in an unlisted folder keeps its rows; just the folder name is blank.
    EXPECT_EQ(list->topLevelItem(first - 1)->text(0), "");
    EXPECT_EQ(dlg.GetSensorID(first), "KS0001");
    EXPECT_EQ(dlg.GetGraphType(first), 1);
    // A row number past the end gives an empty ID.
    EXPECT_EQ(dlg.GetSensorID(99), "");
    // Row 1 is selected at the start; more rows join with Ctrl.
    EXPECT_TRUE(dlg.IsSelected(1));
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(GraphSelectTest, OkAndCloseBox)
{
    gSensors.Add(2, "DIR0001", "KS0001");
    for (bool ok : {true, false}) {
        frmGraphSelect dlg;
        // Queued before exec(), which does not return until the dialog is closed.
        gOnNextModal("frmGraphSelect", [ok](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>("cLView");
            // Row 1 is selected at the start and would otherwise stay in the selection.
            list->clearSelection();
            // Items 1 and 3 of the widget are rows 2 and 4 of the picker.
            list->topLevelItem(1)->setSelected(true);
            list->topLevelItem(3)->setSelected(true);
            if (ok)
                w->findChild<QPushButton *>("cmdOK")->click();
            else
                w->close();
        });
        dlg.exec();
        // Closing the window counts as cancel, yet the selection can still be read in both cases.
        EXPECT_EQ(dlg.IsCancel(), !ok);
        EXPECT_FALSE(dlg.IsSelected(1));
        EXPECT_TRUE(dlg.IsSelected(2));
        EXPECT_TRUE(dlg.IsSelected(4));
        EXPECT_EQ(dlg.GetGraphType(4), 4);
    }
}

TEST_F(GraphSelectTest, EmptyRegisterGivesAnEmptyList)
{
    frmGraphSelect dlg;
    EXPECT_EQ(dlg.RowCount(), 0);
    // With no rows the preselection of row 1 does not happen, and asking for it gives false.
    EXPECT_FALSE(dlg.IsSelected(1));
}
