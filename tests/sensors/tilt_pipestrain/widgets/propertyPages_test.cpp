// The calibration, move-speed and graph pages of the tilt meter's property
// dialog and the point grid's cell editor, opened through the launchers on
// a temporary data folder and driven through their controls; what OK and
// Cancel leave in "sensor.ini" and "graph.ini" is read back from the files.

#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"
#include "sensors/tilt_pipestrain/widgets/modTiltPipeStrainDialogs.h"

#include "DepthPointEditors.h"
#include "ModalDriver.h"
#include "TiltDialogTest.h"
#include "TestDataDir.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/modTextCheckTool.h"
#include "core/clsIniFile.h"
#include "core/modScreenUnits.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/widgets/modMyAppCombos.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphUseCh.h"
#include "graph/clsGraphUseChs.h"
#include "model/clsBaseLine.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"
#include "model/widgets/frmExtract.h"
#include "model/widgets/frmSensor_Edit.h"
#include "model/widgets/frmSensor_EditStartValue.h"
#include "model/widgets/modFrmShowSensor.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Plays the user of the tilt meter's dialog. A test saves a sensor, queues answers for the windows
// to come, and calls a launcher that blocks until the dialog is closed; afterwards it reloads the
// sensor and compares. Answers must be queued before the click that opens their window, because an
// unanswered message box would stop the run. The launchers return false after OK and true after
// Cancel. Points, and the rows given to selectRows, count from 1, while Qt's own item and index
// calls count from 0, so point 2 is topLevelItem(1).
class PagesTest : public TiltDialogTest
{
protected:

    // A saved tilt meter with points at 1 m, 2 m, ...
    clsSensor *addTilt(const QString &name, int points)
    {
        // The cast relies on type number 2 creating a clsSensor_Keisya; another number here would
        // make it invalid.
        auto *s = static_cast<clsSensor_Keisya *>(gSensors.Add(2, "DIR0001", QString()));
        s->setName(name);
        s->SetSensorCount(points);
        for (int i = 1; i <= points; ++i) {
            // The members get different values per point, so a mixed-up row or column shows. Point
            // 2, for example, has depth 2, coefficient 0.2, zero balance 200 and span 2, the span
            // being kept in Param1.
            s->Parts()->Item(i)->setDepth(i);
            s->Parts()->Item(i)->setCoefficient(i / 10.0);
            s->Parts()->Item(i)->setZero(100 * i);
            s->Parts()->Item(i)->setParam1(i);
        }
        s->SaveSensorParameter();
        return s;
    }
    std::unique_ptr<clsSensor_Keisya> reload(const clsSensor &s) { return reloadAs<clsSensor_Keisya>(s); }
    // Goes through a reloaded sensor, so the graph carries what was stored for that type and not
    // what the sensor in memory may still hold.
    std::unique_ptr<clsGraphChild> savedGraph(const clsSensor &s, int type)
    {
        auto r = reload(s);
        auto g = std::make_unique<clsGraphChild>();
        r->LoadGraphDefault(*g, type);
        return g;
    }
    // f is copied into the queued handler and runs during the launcher call. Variables a test
    // captures by reference must therefore outlive that call, and their results can be read only
    // after it.
    static void onDialog(std::function<void(frmSensorKS &)> f)
    {
        gOnNextModal("frmSensorKS", [f](QWidget *w) { f(*static_cast<frmSensorKS *>(w)); });
    }

    // Names the folder a new sensor is created in; its ID has to be set before it is handed to the
    // launcher.
    clsFolder folder;
};

} // namespace

// ---- Calibration page ---------------------------------------------------------------

TEST_F(PagesTest, CalibrationListShowsThePointsAndBulkEditsOnlyTheSelectedRows)
{
    clsSensor *s = addTilt("A", 4);
    QString shownCoef, shownZero, shownEmpty;
    onDialog([&](frmSensorKS &d) {
        tab(d, 2)->click();
        auto *list = child<QTreeWidget>(d, "cLViewParam");
        // The columns are point number, depth, coefficient, zero balance and span. The number is
        // padded to three characters and the depth has its unit attached, hence the exact texts
        // below.
        ASSERT_EQ(list->columnCount(), 5);
        EXPECT_EQ(list->headerItem()->text(3), "ゼロバランス");
        ASSERT_EQ(list->topLevelItemCount(), 4);
        EXPECT_EQ(list->topLevelItem(1)->text(0), "  2");
        EXPECT_EQ(list->topLevelItem(1)->text(1), "2.00m");
        EXPECT_EQ(list->topLevelItem(1)->text(2), "0.2");
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        // The property launcher is given no preview grid, so there is no row to take zero balances
        // from and the button stays off.
        EXPECT_FALSE(child<QPushButton>(d, "cmdEditStartValueFromPreview")->isEnabled());

        // The editor opens with the value of the first selected row, here point 2, which is why
        // 0.2 and 200 are expected as shown texts. OK then writes the one entered value to points
        // 2 and 4, leaving 0.1 and 0.3 at points 1 and 3.
        selectRows(list, {2, 4});
        answerBulkEditor("0.5", &shownCoef);
        child<QPushButton>(d, "cmdEditCoefficient")->click();
        answerBulkEditor("-7", &shownZero);
        child<QPushButton>(d, "cmdEditZero")->click();
        answerBulkEditor("");   // cancelled: nothing changes
        child<QPushButton>(d, "cmdEditSpan")->click();
        EXPECT_EQ(d.Coefficient(1), 0.1);
        EXPECT_EQ(d.Coefficient(2), 0.5);
        EXPECT_EQ(d.Coefficient(3), 0.3);
        EXPECT_EQ(d.Coefficient(4), 0.5);
        EXPECT_EQ(d.Zero(4), -7);
        EXPECT_EQ(d.Span(4), 4.0);

        // With no row selected the editor starts at 0 and applying changes nothing.
        list->clearSelection();
        answerBulkEditor("9", &shownEmpty);
        child<QPushButton>(d, "cmdEditSpan")->click();
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(d.Span(i), double(i));
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_PARAM"));
    // These texts were filled in while the dialog ran, so they can be compared only now that the
    // launcher has returned.
    EXPECT_EQ(shownCoef, "0.2");
    EXPECT_EQ(shownZero, "200");
    EXPECT_EQ(shownEmpty, "0");
    auto saved = reload(*s);
    EXPECT_EQ(saved->Parts()->Item(2)->Coefficient(), 0.5);
    EXPECT_EQ(saved->Parts()->Item(3)->Coefficient(), 0.3);
    EXPECT_EQ(saved->Parts()->Item(2)->Zero(), -7);
    EXPECT_EQ(saved->Parts()->Item(1)->Zero(), 100);
    EXPECT_EQ(saved->Parts()->Item(4)->Param1(), 4.0);
}

TEST_F(PagesTest, ZeroBalancesComeFromThePreviewRowAndBadCellsGiveZero)
{
    clsSensor *s = addTilt("B", 3);
    QTableView view;
    clsDataGrid grid;
    grid.SetControl(&view);
    QString asked, warned;
    // An empty preview only warns.
    onDialog([&](frmSensorKS &d) {
        // Two boxes are queued in the order they appear: first the question, then the notice. The
        // empty preview is thus reported only after the user has agreed to the import.
        gAnswerNextPlainBox(QMessageBox::Yes, &asked);
        gAnswerNextPlainBox(QMessageBox::Ok, &warned);
        child<QPushButton>(d, "cmdEditStartValueFromPreview")->click();
        EXPECT_EQ(d.Zero(2), 200);
        child<QPushButton>(d, "cmdCancel")->click();
    });
    EXPECT_TRUE(gShowSensorCalibration(&owner, s, &grid));
    EXPECT_EQ(asked, "生データプレビュー画面の現在選択されているセルの行からゼロバランス値を設定します。\n"
                     "実行してよろしいですか？");
    EXPECT_EQ(warned, "生データプレビューにデータがありません。");

    grid.setDataCols(3);
    grid.setDataRows(2);
    // Column 0 is the time and column n belongs to point n. With the second row current the zero
    // balances become 21, 0 and 0, since neither the empty cell nor "OVER_F" is a number; the
    // first row would have given 11, 12 and 13.
    const char *rows[2][4] = {{"2009/01/01 00:00", "11", "12", "13"}, {"2009/01/01 01:00", "21", "", "OVER_F"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setTextMatrix(r + 1, c, rows[r][c]);
    // The import reads the grid's current row, so this has to be set before the dialog is used.
    grid.setRow(2);
    onDialog([&](frmSensorKS &d) {
        // No: nothing changes.
        gAnswerNextPlainBox(QMessageBox::No);
        child<QPushButton>(d, "cmdEditStartValueFromPreview")->click();
        EXPECT_EQ(d.Zero(1), 100);
        gAnswerNextPlainBox(QMessageBox::Yes);
        child<QPushButton>(d, "cmdEditStartValueFromPreview")->click();
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorCalibration(&owner, s, &grid));
    auto saved = reload(*s);
    EXPECT_EQ(saved->Parts()->Item(1)->Zero(), 21);
    EXPECT_EQ(saved->Parts()->Item(2)->Zero(), 0);
    EXPECT_EQ(saved->Parts()->Item(3)->Zero(), 0);
}

// ---- Start values from existing data ---------------------------------------------------

TEST_F(PagesTest, StartValuesComeFromThePickedDataRow)
{
    clsSensor *s = addTilt("C", 3);
    QString msg;
    // No data file and an empty one: the same notice, nothing changes.
    for (bool emptyFile : {false, true}) {
        // Opening for writing creates a file of zero length, and the QFile closes it at the end of
        // this block, before the dialog tries to read it.
        if (emptyFile) {
            QFile f(s->FileNameData());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        onDialog([&](frmSensorKS &d) {
            gAnswerNextPlainBox(QMessageBox::Ok, &msg);
            child<QPushButton>(d, "cmdStartValueImport")->click();
            child<QPushButton>(d, "cmdCancel")->click();
        });
        gShowSensorProperty(&owner, s, "EDIT", "");
        EXPECT_EQ(msg, "既存データがありません。");
    }
    // The second row mixes a number with more decimals than the sensor keeps, an empty cell and an
    // error text, to show how a partly unusable row is taken over.
    dir.write(s->SensorID() + "/j_data.csv",
              "2009/01/01 00:00,1.5,2.5,3.5\r\n2009/01/02 00:00,4.75,,#ERR\r\n2009/01/03 00:00,7,8,9\r\n");
    QStringList listed;
    onDialog([&](frmSensorKS &d) {
        // Cancelled: nothing changes.
        gOnNextModal("frmSensor_EditStartValue", [](QWidget *w) { child<QPushButton>(*w, "cmdCancel")->click(); });
        child<QPushButton>(d, "cmdStartValueImport")->click();
        EXPECT_EQ(d.StartValue(1), 0.0);
        gOnNextModal("frmSensor_EditStartValue", [&](QWidget *w) {
            auto *g = static_cast<frmSensor_EditStartValue *>(w)->cFGrid;
            for (int r = 0; r < g->model()->rowCount(); ++r)
                listed << g->model()->index(r, 0).data().toString();
            // Index 1 is the second data row, that of 2009/01/02. Its 4.75 is rounded to 4.8 on
            // the way in, while the empty cell and "#ERR" give 0 and do not refuse the row.
            g->setCurrentIndex(g->model()->index(1, 0));
            child<QPushButton>(*w, "cmdOK")->click();
        });
        child<QPushButton>(d, "cmdStartValueImport")->click();
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    EXPECT_EQ(listed, QStringList({"2009/01/01 00:00", "2009/01/02 00:00", "2009/01/03 00:00"}));
    auto saved = reload(*s);
    EXPECT_EQ(saved->Parts()->Item(1)->StartJitu(), 4.8);   // the sensor's one decimal
    EXPECT_EQ(saved->Parts()->Item(2)->StartJitu(), 0.0);
    EXPECT_EQ(saved->Parts()->Item(3)->StartJitu(), 0.0);
}

TEST_F(PagesTest, UnreadableDataFileIsReported)
{
    clsSensor *s = addTilt("D", 1);
    QFile::remove(s->FileNameData());
    // The path exists but cannot be opened as a file, which leads to the read failure message and
    // not to the notice for missing data.
    ASSERT_TRUE(QDir().mkpath(s->FileNameData()));   // a folder where the file should be
    QString msg;
    onDialog([&](frmSensorKS &d) {
        gAnswerNextPlainBox(QMessageBox::Ok, &msg);
        child<QPushButton>(d, "cmdStartValueImport")->click();
        child<QPushButton>(d, "cmdCancel")->click();
    });
    gShowSensorProperty(&owner, s, "EDIT", "");
    EXPECT_EQ(msg, "データファイルの読み込みに失敗しました。");
}

// ---- Point grid and its cell editor ------------------------------------------------------

TEST_F(PagesTest, CellEditorChecksStoresAndDrops)
{
    folder.setFolderID("DIR0001");
    QString rangeMsg;
    // Creating a sensor opens two windows in turn, first the type selection and then the property
    // dialog, so both handlers are queued before the launcher is called. The type is found by its
    // text, which keeps the test independent of the list's order.
    gOnNextModal("frmSensor_Select", [](QWidget *w) {
        auto *list = w->findChild<QTreeWidget *>("cLView");
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            if (list->topLevelItem(r)->text(0) == QStringLiteral("孔内傾斜計"))
                list->setCurrentItem(list->topLevelItem(r));
        static_cast<clsModalDialog *>(w)->cmdOK_Click();
    });
    onDialog([&](frmSensorKS &d) {
        // Keyboard focus and the default button work properly only in an active window, so the key
        // presses have to wait for it.
        ASSERT_TRUE(gWaitActive(&d));
        auto *grid = child<QTableWidget>(d, "cFGrid");
        auto *edit = child<QLineEdit>(d, "txtEdit");
        auto *ok = child<QPushButton>(d, "cmdOK");
        EXPECT_EQ(grid->columnWidth(2), gTwipsToPixels(1000));
        // The count comes first, so that the points exist when their depths and start values are
        // set.
        d.setSensorCount(2);
        d.setSensorDepth(1, 1);
        d.setSensorDepth(2, 2);
        d.setStartValue(2, 3);
        EXPECT_TRUE(edit->isHidden());

        // Enter on the grid opens the editor with the text without its unit.
        grid->setFocus();
        grid->setCurrentCell(0, 1);
        // While the grid has the focus OK must not be the default button, otherwise Enter would
        // close the dialog and not open the cell editor. The same holds while the editor is open,
        // and OK becomes the default again once the focus moves to the name box.
        EXPECT_FALSE(ok->isDefault());
        gKeyClick(grid, Qt::Key_Return);
        ASSERT_FALSE(edit->isHidden());
        EXPECT_EQ(edit->text(), "1.00");
        // The whole text is selected on opening, so that typing replaces the old value.
        EXPECT_EQ(edit->selectedText(), "1.00");
        EXPECT_FALSE(ok->isDefault());
        // Out of range: the message, and the editor stays with its text.
        edit->setText("1000");
        // Queued before Enter, because the range check opens its box while the key is still being
        // handled. The upper limit is 999.9, so 1000 is refused and the point keeps its depth of
        // 1.
        gAnswerNextPlainBox(QMessageBox::Ok, &rangeMsg);
        gKeyClick(edit, Qt::Key_Return);
        // The message box took the activation away; the dialog has to get it back before more keys
        // are sent.
        ASSERT_TRUE(gWaitActive(&d));
        EXPECT_FALSE(edit->isHidden());
        EXPECT_EQ(edit->text(), "1000");
        EXPECT_EQ(d.SensorDepth(1), 1.0);
        // An accepted value is stored and shown with two decimals and the unit, so 12.5 turns into
        // "12.50 m", and the focus goes back to the grid for the next cell.
        edit->setText("12.5");
        gKeyClick(edit, Qt::Key_Return);
        EXPECT_TRUE(edit->isHidden());
        EXPECT_EQ(grid->item(0, 1)->text(), "12.50 m");
        EXPECT_TRUE(grid->hasFocus());

        // Esc drops what was typed; so does clicking elsewhere.
        grid->setCurrentCell(1, 2);
        gKeyClick(grid, Qt::Key_Return);
        EXPECT_EQ(edit->text(), "3.0");
        edit->setText("5");
        gKeyClick(edit, Qt::Key_Escape);
        EXPECT_TRUE(edit->isHidden());
        EXPECT_TRUE(d.isVisible());   // Esc did not cancel the dialog
        gKeyClick(grid, Qt::Key_Return);
        edit->setText("6");
        // Moving the focus away counts as dropping the edit, not as accepting it: the typed 6 is
        // lost and the start value is still 3.
        child<QLineEdit>(d, "txtName")->setFocus();
        EXPECT_TRUE(edit->isHidden());
        EXPECT_EQ(d.StartValue(2), 3.0);
        EXPECT_TRUE(ok->isDefault());

        // The number column opens nothing.
        grid->setCurrentCell(0, 0);
        gKeyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(edit->isHidden());
        child<QPushButton>(d, "cmdCancel")->click();
    });
    gShowNewSensor(&owner, folder);
    EXPECT_FALSE(rangeMsg.isEmpty());
    // The message box shows plain line feeds where the check function returns CR LF, so the
    // expected text is converted before comparing.
    EXPECT_EQ(rangeMsg, gCheckDoubleRange("1000", 0, 999.9).replace("\r\n", "\n"));
}

TEST_F(PagesTest, FixedDepthsAreNotEditedButStartValuesAre)
{
    clsSensor *s = addTilt("E", 2);
    onDialog([&](frmSensorKS &d) {
        auto *grid = child<QTableWidget>(d, "cFGrid");
        auto *edit = child<QLineEdit>(d, "txtEdit");
        // The current cell is set first because emitting the signal by hand does not move it, as a
        // real double click would.
        grid->setCurrentCell(1, 1);
        // A sensor that has already been saved has fixed depths, so column 1 opens no editor;
        // column 2, the start value, still does.
        emit grid->cellDoubleClicked(1, 1);
        EXPECT_TRUE(edit->isHidden());
        grid->setCurrentCell(1, 2);
        emit grid->cellDoubleClicked(1, 2);
        EXPECT_FALSE(edit->isHidden());
        edit->setText("-4.5");
        gKeyClick(edit, Qt::Key_Return);
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    EXPECT_EQ(reload(*s)->Parts()->Item(2)->StartJitu(), -4.5);
}

// ---- Move-speed page -----------------------------------------------------------------------

TEST_F(PagesTest, MoveSpeedDefinitionsAreLockedUntilTickedAndStoredOnlyThen)
{
    clsSensor *s = addTilt("F", 1);
    // Both definitions hold values their combos do not offer: 45 is beyond the list for "d", and
    // the list for "m" has one entry, so 6 is missing too. The combos can only show 1, which makes
    // it visible whether OK overwrites the stored values with the shown ones.
    s->MoveSpeed1()->setUnit("d");
    s->MoveSpeed1()->setValue(45);
    s->MoveSpeed2()->setUnit("m");
    s->MoveSpeed2()->setValue(6);
    s->SaveSensorParameter();
    int warnings = 0;
    // Queues the answer to one warning and counts it when it really appears. It has to be called
    // before a click that ticks the box; only the first eight characters of the text are compared.
    const auto armWarning = [&] {
        gOnNextModal("frmMsgBox", [&](QWidget *w) {
            ++warnings;
            EXPECT_EQ(w->findChild<QLabel *>("lblMsg")->text().left(8), gMoveSpeedChangeWarningText().left(8));
            static_cast<clsModalDialog *>(w)->cmdOK_Click();
        });
    };
    const QString tab5 = s->GraphTypeName(2);
    // Changed and unticked again: both definitions stay.
    onDialog([&](frmSensorKS &d) {
        auto *chk = child<QCheckBox>(d, "chkMoveSpeedEdit");
        EXPECT_FALSE(chk->isHidden());
        EXPECT_FALSE(chk->isChecked());
        EXPECT_FALSE(child<QComboBox>(d, "cmbMoveSpeed1_Unit")->isEnabled());
        EXPECT_EQ(d.MoveSpeedPage().MoveSpeed1_Unit(), "d");
        EXPECT_EQ(d.MoveSpeedPage().MoveSpeed1_Value(), 1);   // 45 is beyond the days' list
        EXPECT_EQ(d.MoveSpeedPage().MoveSpeed2_Unit(), "m");
        EXPECT_EQ(child<QComboBox>(d, "cmbMoveSpeed2_Value")->count(), 1);
        armWarning();
        chk->click();
        EXPECT_TRUE(child<QComboBox>(d, "cmbMoveSpeed1_Unit")->isEnabled());
        // Choosing another unit refills the value list, here to 23 entries, so the unit has to be
        // set before a value is picked.
        child<QComboBox>(d, "cmbMoveSpeed1_Unit")->setCurrentIndex(0);
        EXPECT_EQ(child<QComboBox>(d, "cmbMoveSpeed1_Value")->count(), 23);
        child<QComboBox>(d, "cmbMoveSpeed1_Value")->setCurrentIndex(5);
        chk->click();   // unticking asks nothing
        EXPECT_FALSE(child<QComboBox>(d, "cmbMoveSpeed1_Unit")->isEnabled());
        // The box is ticked twice and unticked twice. Only ticking warns, so the count ends at 2,
        // and the dialog closes with the box unticked although the first definition was changed
        // meanwhile.
        armWarning();
        chk->click();
        chk->click();
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_SPEED"));
    EXPECT_EQ(warnings, 2);
    auto saved = reload(*s);
    EXPECT_EQ(saved->MoveSpeed1()->Unit(), "d");
    EXPECT_EQ(saved->MoveSpeed1()->Value(), 45);
    EXPECT_EQ(saved->MoveSpeed2()->Value(), 6);

    // Ticked: the combos are stored; the speed tabs keep their names while open.
    onDialog([&](frmSensorKS &d) {
        armWarning();
        child<QCheckBox>(d, "chkMoveSpeedEdit")->click();
        // Set through the page and not by combo index; the box is ticked already, so OK will store
        // it.
        d.MoveSpeedPage().SetMoveSpeed1("h", 6);
        child<QPushButton>(d, "cmdOK")->click();
        // The handler is still running after the click on OK, so the dialog object can still be
        // asked. Tab 5 shows the name read before the edit, although the definition behind it has
        // changed.
        EXPECT_EQ(tab(d, 5)->text(), tab5);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_SPEED"));
    saved = reload(*s);
    EXPECT_EQ(saved->MoveSpeed1()->Unit(), "h");
    EXPECT_EQ(saved->MoveSpeed1()->Value(), 6);
    EXPECT_EQ(saved->MoveSpeed2()->Unit(), "m");
    // Ticking the box stores both definitions as the combos show them. The second was not touched
    // by hand, yet its 6 becomes the 1 that the combo had fallen back to.
    EXPECT_EQ(saved->MoveSpeed2()->Value(), 1);
}

// ---- Graph pages -------------------------------------------------------------------------------

TEST_F(PagesTest, TemplateRulesSetCaptionsUnitsDefaultsAndEnabling)
{
    clsSensor *s = addTilt("G", 5);
    onDialog([&](frmSensorKS &d) {
        tab(d, 4)->click();
        EXPECT_EQ(child<QGroupBox>(d, "fraPage_4")->title(), "経時変化グラフ設定");
        auto *tmpl = child<QComboBox>(d, "cmbGraphTemplate");
        tmpl->setCurrentIndex(0);
        EXPECT_EQ(child<QLabel>(d, "lblYScaleU")->text(), "Y軸最大値");
        EXPECT_EQ(child<QLabel>(d, "lblYScaleDiv2_Unit")->text(), "mm");
        const char *want[][2] = {{"txtYScaleU", "100"}, {"txtYScaleD", "-100"}, {"txtYScaleDiv1", "20"}, {"txtYScaleDiv2", "5"}};
        for (auto &w : want)
            EXPECT_EQ(child<QLineEdit>(d, w[0])->text(), w[1]) << w[0];
        // With the value axis the grid mode and the base lines are open and the value per grid
        // cell is locked. The depth template below turns this round and forces grid mode 2.
        EXPECT_TRUE(child<QComboBox>(d, "cmbHouganMode")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "cmdBaseLineAdd")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d, "txtValuePerHougan")->isEnabled());
        EXPECT_TRUE(child<QCheckBox>(d, "chkGraphIsUseStartValue")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(d, "chkGraphIsUseLastDepth")->isEnabled());
        tmpl->setCurrentIndex(1);
        EXPECT_EQ(child<QLabel>(d, "lblYScaleU")->text(), "開始深度");
        EXPECT_EQ(child<QLabel>(d, "lblYScaleD")->text(), "終了深度");
        EXPECT_EQ(child<QLabel>(d, "lblYScaleD_Unit")->text(), "M");
        // The depth axis follows the points: five of them down to 5 m give a range from 0 to 6,
        // with marks at 2 and 1.
        const char *depthWant[][2] = {{"txtYScaleU", "0"}, {"txtYScaleD", "6"}, {"txtYScaleDiv1", "2"}, {"txtYScaleDiv2", "1"}};
        for (auto &w : depthWant)
            EXPECT_EQ(child<QLineEdit>(d, w[0])->text(), w[1]) << w[0];
        EXPECT_EQ(d.GraphSettings().HouganMode(), 2);
        EXPECT_FALSE(child<QComboBox>(d, "cmbHouganMode")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(d, "cmdBaseLineAdd")->isEnabled());
        EXPECT_TRUE(child<QLineEdit>(d, "txtValuePerHougan")->isEnabled());
        tmpl->setCurrentIndex(0);
        // Grid mode 1: the cell counts are off.
        d.GraphSettings().setHouganMode(1);
        EXPECT_FALSE(child<QLineEdit>(d, "txtHouganDivX")->isEnabled());
        child<QComboBox>(d, "cmbHouganMode")->setCurrentIndex(2);
        EXPECT_TRUE(child<QLineEdit>(d, "txtHouganDivX")->isEnabled());

        tab(d, 5)->click();
        // Tabs 4 to 7 show graph types 1 to 4 on the same page, so tab 5 takes its title from type
        // 2.
        EXPECT_EQ(child<QGroupBox>(d, "fraPage_4")->title(), s->GraphTypeName(2) + "設定");
        EXPECT_FALSE(child<QCheckBox>(d, "chkGraphIsUseStartValue")->isEnabled());
        tab(d, 7)->click();
        EXPECT_EQ(child<QGroupBox>(d, "fraPage_4")->title(), "柱状図設定");
        // The bar graph has a single template, so the combo is locked on it; OK then stores it as
        // template 4 for graph type 4.
        EXPECT_FALSE(tmpl->isEnabled());
        EXPECT_EQ(tmpl->currentText(), "各深度を深度別に分けて表示");
        EXPECT_TRUE(child<QCheckBox>(d, "chkGraphIsUseLastDepth")->isEnabled());
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    EXPECT_EQ(savedGraph(*s, 4)->GraphTemplate(), 4);
}

TEST_F(PagesTest, PageCheckRefusesWithTheMessageAndFocus)
{
    clsSensor *s = addTilt("H", 3);
    const QString n = "\n";
    // One refused input: the template to choose, the texts to type over valid values, the message
    // to expect and the box that must get the focus.
    struct Case
    {
        // Decides how the axis boxes are compared. Template 1 wants the upper value above the
        // lower one, so -10 over 10 is refused with the focus on the upper box. Template 3 reads
        // them as start and end depth, so 5 to 1 is refused with the focus on the end depth.
        int tmpl;
        std::vector<std::pair<const char *, const char *>> boxes;
        QString msg;   // empty: the range message
        const char *focus;
    } cases[] = {
        {1, {{"txtYScaleU", "abc"}}, "", "txtYScaleU"},
        {1, {{"txtYScaleD", "100000"}}, "", "txtYScaleD"},
        {1, {{"txtYScaleDiv1", "0.05"}}, "", "txtYScaleDiv1"},
        {1, {{"txtYScaleDiv1", "1"}, {"txtYScaleDiv2", "2"}},
         "Y軸目盛間隔が補助目盛間隔より小さいです。" + n + "目盛間隔は補助目盛間隔より大きな値を設定してください。",
         "txtYScaleDiv1"},
        {1, {{"txtYScaleU", "10"}, {"txtYScaleD", "10"}},
         "Y軸最大値と最小値が同じ値です。" + n + "最大値は最小値より大きな値を設定してください。", "txtYScaleU"},
        {1, {{"txtYScaleU", "-10"}, {"txtYScaleD", "10"}},
         "Y軸最大値が最小値より小さいです。" + n + "最大値は最小値より大きな値を設定してください。", "txtYScaleU"},
        {3, {{"txtYScaleU", "5"}, {"txtYScaleD", "1"}},
         "終了深度が開始深度より小さいです。" + n + "終了深度は開始深度より大きな値を設定してください。", "txtYScaleD"},
        {3, {{"txtYScaleU", "1"}, {"txtYScaleD", "1"}},
         "終了深度と開始深度が同じ値です。" + n + "終了深度は開始深度より大きな値を設定してください。", "txtYScaleD"},
        {3, {{"txtValuePerHougan", "0.5"}}, "", "txtValuePerHougan"},
        {3, {{"txtHouganDivY", "1000"}}, "", "txtHouganDivY"},
        {1, {{"txtSizeW", "99"}}, "", "txtSizeW"},
        {1, {{"txtSizeH", ""}}, "", "txtSizeH"},
    };
    onDialog([&](frmSensorKS &d) {
        ASSERT_TRUE(gWaitActive(&d));
        tab(d, 4)->click();
        for (const Case &c : cases) {
            // Starts the case from valid input. Choosing the template is relied on to renew the
            // axis boxes, and the other five are set by hand, so that bad text from the case
            // before cannot be what gets reported.
            d.GraphSettings().setGraphTemplate(c.tmpl);
            d.GraphSettings().setValuePerHougan(10);
            d.GraphSettings().setHouganDivX(10);
            d.GraphSettings().setHouganDivY(10);
            d.GraphSettings().setSizeW(500);
            d.GraphSettings().setSizeH(400);
            for (auto &[box, text] : c.boxes)
                child<QLineEdit>(d, box)->setText(text);
            QString msg;
            gAnswerNextPlainBox(QMessageBox::Ok, &msg);
            // Leaving the page triggers its check. On refusal the dialog has to stay on page 4 and
            // also put the mark back on tab 4, as the click had already moved it.
            tab(d, 0)->click();
            EXPECT_EQ(d.CurrentPage(), 4) << c.focus;
            EXPECT_TRUE(tab(d, 4)->isChecked());
            if (!c.msg.isEmpty())
                EXPECT_EQ(msg, c.msg);
            else
                EXPECT_FALSE(msg.isEmpty()) << c.focus;
            EXPECT_EQ(d.focusWidget(), child<QWidget>(d, c.focus)) << c.focus;
        }
        // Grid mode 1 does not check the cell counts and keeps the stored ones.
        d.GraphSettings().setGraphTemplate(1);
        d.GraphSettings().setSizeH(400);
        d.GraphSettings().setHouganMode(1);
        child<QLineEdit>(d, "txtHouganDivX")->setText("");
        child<QPushButton>(d, "cmdOK")->click();
    });
    // The handler above is queued but has not run yet, so this is still the value from before the
    // dialog. The empty box must leave it unchanged.
    const qint32 divX = savedGraph(*s, 1)->HouganDivX();
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    auto g = savedGraph(*s, 1);
    EXPECT_EQ(g->HouganMode(), 1);
    EXPECT_EQ(g->HouganDivX(), divX);
}

TEST_F(PagesTest, GraphPagesStoreEachGraphAndKeepThemApartWhenSwitching)
{
    clsSensor *s = addTilt("I", 3);
    onDialog([&](frmSensorKS &d) {
        tab(d, 4)->click();
        // Leaving a tab stores the shared page's boxes into that graph, and entering a tab fills
        // them from the other one. The distinct titles T1 and T2 would show a graph that was
        // overwritten or not reloaded.
        child<QLineEdit>(d, "txtGraphTitle")->setText("T1");
        d.GraphSettings().setGraphTemplate(1);
        d.GraphSettings().setYScaleU(50);
        d.GraphSettings().setIsUseGraphCh(2, false);
        d.GraphSettings().setXTimeUnit("d");
        // The list of scales depends on the unit. Giving back the entry selected after the change
        // to "d" keeps the scale to one that the list offers.
        d.GraphSettings().setXTimeScale(gGetComboItemData(child<QComboBox>(d, "cmbXTimeScale")));
        tab(d, 5)->click();
        EXPECT_NE(child<QLineEdit>(d, "txtGraphTitle")->text(), "T1");
        child<QLineEdit>(d, "txtGraphTitle")->setText("T2");
        tab(d, 4)->click();
        EXPECT_EQ(child<QLineEdit>(d, "txtGraphTitle")->text(), "T1");
        EXPECT_EQ(d.GraphSettings().YScaleU(), 50.0);
        EXPECT_FALSE(d.GraphSettings().IsUseGraphCh(2));
        EXPECT_EQ(d.GraphSettings().XTimeUnit(), "d");
        // Changed after coming back to tab 4 and not followed by another tab change, so this value
        // reaches the file only if OK stores the open page as well.
        d.GraphSettings().setSizeW(640);
        child<QPushButton>(d, "cmdOK")->click();   // OK on a graph page writes it
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    auto g1 = savedGraph(*s, 1);
    EXPECT_EQ(g1->Title(), "T1");
    EXPECT_EQ(g1->YScaleU(), 50.0);
    EXPECT_EQ(g1->DisplaySizeW(), 640);
    EXPECT_EQ(g1->XTimeUnit(), "d");
    EXPECT_FALSE(g1->GraphUseChs().Item(2)->IsUse());
    EXPECT_TRUE(g1->GraphUseChs().Item(1)->IsUse());
    // Tab 5 was not open when OK was pressed; its title was taken over when the tab was left and
    // then saved together with the first graph.
    EXPECT_EQ(savedGraph(*s, 2)->Title(), "T2");

    // Cancel saves nothing.
    onDialog([&](frmSensorKS &d) {
        // The sensor's files still hold T1 from the first round, which is what must be found after
        // Cancel.
        tab(d, 4)->click();
        child<QLineEdit>(d, "txtGraphTitle")->setText("gone");
        child<QPushButton>(d, "cmdCancel")->click();
    });
    EXPECT_TRUE(gShowSensorProperty(&owner, s, "EDIT", ""));
    EXPECT_EQ(savedGraph(*s, 1)->Title(), "T1");
}

TEST_F(PagesTest, AutomaticColoursCycleThroughFourteenAndTheColourDialogPaintsTheSelection)
{
    // Thirty points go through the fourteen colours twice and start a third time, so the
    // wrap-round is covered.
    clsSensor *s = addTilt("J", 30);
    QString asked;
    onDialog([&](frmSensorKS &d) {
        tab(d, 4)->click();
        // Answering No must leave the first point on its default colour; the second click then
        // agrees and assigns them all.
        gAnswerNextPlainBox(QMessageBox::No, &asked);
        child<QPushButton>(d, "cmdEditLineColorAuto")->click();
        EXPECT_EQ(d.GraphSettings().LineColor(1), clsGraphUseCh::DefaultLineColor);
        gAnswerNextPlainBox(QMessageBox::Yes);
        child<QPushButton>(d, "cmdEditLineColorAuto")->click();
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewGraphUseCh")->topLevelItem(0)->text(1), "■");
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewGraphUseCh")->topLevelItem(0)->text(0), " 1.00m");
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    EXPECT_EQ(asked, "自動で各測定点のグラフ線色を設定します。\n実行してよろしいですか？");
    // The expected order in the stored number form of a colour; the closing 0 is black.
    const qint32 table[14] = {gColorToRef(QColor(0, 0, 128)),   gColorToRef(QColor(0, 0, 255)),
                              gColorToRef(QColor(0, 255, 255)), gColorToRef(QColor(0, 128, 128)),
                              gColorToRef(QColor(0, 128, 0)),   gColorToRef(QColor(0, 255, 0)),
                              gColorToRef(QColor(255, 255, 0)), gColorToRef(QColor(128, 128, 0)),
                              gColorToRef(QColor(128, 0, 0)),   gColorToRef(QColor(255, 0, 0)),
                              gColorToRef(QColor(255, 0, 255)), gColorToRef(QColor(128, 0, 128)),
                              gColorToRef(QColor(128, 128, 128)), 0};
    auto g = savedGraph(*s, 1);
    ASSERT_EQ(g->GraphUseChs().Count(), 30);
    // Point 14 gets the last entry, point 15 starts again with the first, and point 30 gets the
    // second, since 29 % 14 is 1.
    for (int i = 1; i <= 30; ++i)
        EXPECT_EQ(g->GraphUseChs().Item(i)->LineColor(), table[(i - 1) % 14]) << i;
}

TEST_F(PagesTest, BaseLinesAreAddedEditedDeletedAndSortedByTheAxisBoxes)
{
    clsSensor *s = addTilt("K", 2);
    {
        clsGraphChild g;
        s->LoadGraphDefault(g, 1);
        g.setGraphTemplate(1);
        g.setYScaleU(100);
        g.setYScaleD(-100);
        // Cleared first, so that the list holds exactly the three lines added here. They are
        // stored unsorted as 5, -3, 10, which means that a sorted list in the dialog is the
        // dialog's work.
        g.BaseLines().Clear();
        for (double v : {5.0, -3.0, 10.0}) {
            clsBaseLine *l = g.BaseLines().Add();
            l->setValue(v);
            l->setName(QString::number(v));
        }
        s->SaveGraphDefault(g, 1);
    }
    // Queues the answer for the next base line editor: an empty text cancels, any other is entered
    // as the value and, with "N" in front, as the name, so 7 is saved as "N7".
    const auto answerLine = [](const QString &value) {
        gOnNextModal("frmBaseLine", [value](QWidget *w) {
            if (value.isEmpty()) {
                child<QPushButton>(*w, "cmdCancel")->click();
                return;
            }
            child<QLineEdit>(*w, "txtName")->setText("N" + value);
            child<QLineEdit>(*w, "txtValue")->setText(value);
            child<QPushButton>(*w, "cmdOK")->click();
        });
    };
    // Column 1 of the list holds the value; reading it top to bottom gives the order in which the
    // lines are shown.
    const auto values = [](QTreeWidget *list) {
        QStringList out;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            out << list->topLevelItem(r)->text(1);
        return out;
    };
    onDialog([&](frmSensorKS &d) {
        auto *list = child<QTreeWidget>(d, "cLViewBaseLines");
        EXPECT_EQ(values(list), QStringList({"10", "5", "-3"}));   // 100 over -100: descending
        answerLine("");
        child<QPushButton>(d, "cmdBaseLineAdd")->click();
        // Looks at the graph the dialog works on as well as at the list, since a cancelled editor
        // must not leave a new line in either.
        EXPECT_EQ(d.Graph(1)->BaseLines().Count(), 3);
        EXPECT_EQ(list->topLevelItemCount(), 3);
        answerLine("7");
        child<QPushButton>(d, "cmdBaseLineAdd")->click();
        EXPECT_EQ(values(list), QStringList({"10", "7", "5", "-3"}));
        // Axis boxes 0 over 21 sort ascending, a text that is no number descending.
        d.GraphSettings().setYScaleU(0);
        d.GraphSettings().setYScaleD(21);
        selectRows(list, {1});
        answerLine("-20");
        child<QPushButton>(d, "cmdBaseLineEdit")->click();
        EXPECT_EQ(values(list), QStringList({"-20", "-3", "5", "7"}));
        child<QLineEdit>(d, "txtYScaleU")->setText("x");
        selectRows(list, {1});
        answerLine("");   // cancelled edit changes nothing
        child<QPushButton>(d, "cmdBaseLineEdit")->click();
        EXPECT_EQ(values(list), QStringList({"-20", "-3", "5", "7"}));
        // The line gets the value it already has, yet the order turns round, because an accepted
        // edit sorts again by the axis boxes as they stand, now with "x" in the upper one.
        answerLine("-20");
        child<QPushButton>(d, "cmdBaseLineEdit")->click();
        EXPECT_EQ(values(list), QStringList({"7", "5", "-3", "-20"}));
        selectRows(list, {2});
        child<QPushButton>(d, "cmdBaseLineDelete")->click();
        EXPECT_EQ(values(list), QStringList({"7", "-3", "-20"}));
        list->clearSelection();
        child<QPushButton>(d, "cmdBaseLineDelete")->click();   // no row: nothing
        EXPECT_EQ(list->topLevelItemCount(), 3);
        // The "x" would be refused by the page check on OK, so a valid maximum is put back; 100
        // over 21 is descending, which suits the order expected in the file.
        d.GraphSettings().setYScaleU(100);
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_GRAPH1"));
    auto g = savedGraph(*s, 1);
    ASSERT_EQ(g->BaseLines().Count(), 3);
    EXPECT_EQ(g->BaseLines().Item(1)->Name(), "N7");
    EXPECT_EQ(g->BaseLines().Item(3)->Value(), -20.0);
}

TEST_F(PagesTest, GraphModeSkipsTheSizeCheckAndKeepsDirectEditsAfterCancel)
{
    clsSensor *s = addTilt("L", 2);
    clsGraphChild g;
    s->LoadGraphDefault(g, 1);
    // The graph launcher edits this object directly, so its type and sensor have to be set before
    // the call.
    g.setGraphType(1);
    g.setSensor(s);
    g.setDisplaySizeW(5000);
    g.setGraphTemplate(1);
    g.setYScaleU(100);
    g.setYScaleD(-100);
    // Without an interval the extraction text starts as "すべて", which gives the later change
    // something to differ from.
    g.Extract().setIsUseInterval(false);
    const QString graphIni = dir.file(s->SensorID() + "/graph.ini");
    // Removed so that its absence at the end shows that neither OK nor Cancel wrote graph settings
    // to the sensor's folder in this mode.
    QFile::remove(graphIni);
    onDialog([&](frmSensorKS &d) {
        child<QLineEdit>(d, "txtGraphTitle")->setText("custom");
        child<QPushButton>(d, "cmdOK")->click();   // no box armed: a message would hang here
    });
    EXPECT_FALSE(gShowSensorGraphSetting(&owner, s, &g));
    EXPECT_EQ(g.Title(), "custom");
    EXPECT_EQ(g.DisplaySizeW(), 5000);

    QString before, shown;
    onDialog([&](frmSensorKS &d) {
        before = child<QLabel>(d, "txtExtract")->text();
        gOnNextModal("frmExtract", [](QWidget *w) {
            auto *e = static_cast<frmExtract *>(w);
            // What the extraction editor accepts goes straight into the caller's graph, so it
            // stays after the dialog itself is cancelled.
            e->setIntervalUnit(1);
            e->setInterval(30);
            e->cmdOK_Click();
        });
        child<QPushButton>(d, "cmdExtract")->click();
        shown = child<QLabel>(d, "txtExtract")->text();
        gOnNextModal("frmBaseLine", [](QWidget *w) {
            child<QLineEdit>(*w, "txtValue")->setText("3");
            child<QPushButton>(*w, "cmdOK")->click();
        });
        // Counted on the caller's graph and compared while the dialog is still open, which shows
        // that an added base line does not wait for OK.
        const int lines = g.BaseLines().Count();
        child<QPushButton>(d, "cmdBaseLineAdd")->click();
        EXPECT_EQ(g.BaseLines().Count(), lines + 1);
        // Text boxes behave differently from the two edits above: they are taken over on OK, so
        // Cancel drops this title and "custom" from the first round remains.
        child<QLineEdit>(d, "txtGraphTitle")->setText("dropped");
        child<QPushButton>(d, "cmdCancel")->click();
    });
    EXPECT_TRUE(gShowSensorGraphSetting(&owner, s, &g));
    EXPECT_EQ(before, "すべて");
    EXPECT_EQ(shown, g.Extract().GetSettingText());
    EXPECT_TRUE(g.Extract().IsUseInterval());
    EXPECT_EQ(g.Title(), "custom");
    EXPECT_FALSE(QFile::exists(graphIni));
}
