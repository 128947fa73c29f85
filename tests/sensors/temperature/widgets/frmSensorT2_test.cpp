// The borehole thermometer's property dialog through the launchers on a
// temporary data folder: the depth table typed in place and fixed once,
// the depth axis fitted to the points, the calibration list edited in bulk
// in the calibration mode, and the graph page's depth display types with
// their checks.

#include "sensors/temperature/widgets/frmSensorT2.h"
#include "sensors/temperature/widgets/modTemperatureDialogs.h"

#include "DepthPointEditors.h"
#include "SinglePointDialogTest.h"
#include "import/clsLinkTms.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "sensors/temperature/clsSensor_Temp2.h"
#include "sensors/temperature/modTemperatureTypes.h"

#include <QCheckBox>
#include <QLabel>
#include <QTableWidget>

namespace {

// Opens the dialog through the same launchers as the program and drives it from a callback. The
// helpers hide the table's zero-based rows, so tests pass point numbers from 1.
class T2DialogTest : public SinglePointDialogTest
{
protected:
    T2DialogTest() : SinglePointDialogTest(gRegisterTemperatureTypes, gRegisterTemperatureDialogs) {}
    // The callback has to be set up before the launcher is called, because the launcher runs the
    // dialog and returns after it closes.
    static void onT2(std::function<void(frmSensorT2 &)> f) { onDialog<frmSensorT2>("frmSensorT2", f); }
    // A saved borehole thermometer with points at these depths.
    clsSensor_Temp2 *addT2(std::initializer_list<double> depths)
    {
        // The pointer returned by this helper is not owned by the test; the sensor belongs to the
        // list it was added to.
        auto *s = static_cast<clsSensor_Temp2 *>(addSensor(clsSensor_Temp2::kSensorType, "T"));
        s->SetSensorCount(qint32(depths.size()));
        int i = 0;
        for (double d : depths)
            s->Parts()->Item(++i)->setDepth(d);
        // Saved at once, so that the file already holds these depths before a dialog opens.
        s->SaveSensorParameter();
        return s;
    }
    // Types `text` into the depth cell of the row through the in-place editor.
    static void typeDepth(frmSensorT2 &d, int row, const QString &text)
    {
        auto *grid = child<QTableWidget>(d, "cFGrid");
        // Enter is a key event for the grid, so focus and current cell have to be set before it.
        // The first Enter opens txtEdit and the second, sent to the editor, commits the text.
        grid->setFocus();
        grid->setCurrentCell(row - 1, 1);
        gKeyClick(grid, Qt::Key_Return);
        auto *edit = box(d, "txtEdit");
        edit->setText(text);
        gKeyClick(edit, Qt::Key_Return);
    }
    static QString cell(frmSensorT2 &d, int row) { return child<QTableWidget>(d, "cFGrid")->item(row - 1, 1)->text(); }
};

} // namespace

TEST_F(T2DialogTest, NewSensorTypesItsDepthsFixesThemOnceAndFitsTheDepthAxis)
{
    pickType("孔内温度計");
    onT2([](frmSensorT2 &d) {
        EXPECT_EQ(d.windowTitle(), "孔内温度計センサの新規作成");
        EXPECT_FALSE(tab(d, 3)->isEnabled());
        // From 0 to 10 in steps of 2 makes the six depths 0, 2, 4, 6, 8 and 10. The answer is
        // prepared before the click that asks for it.
        answerDepthSeries("0", "10", "2");
        child<QPushButton>(d, "cmdSensorDepthSet")->click();
        ASSERT_EQ(d.SensorCount(), 6);
        EXPECT_EQ(cell(d, 6), "10.00 m");

        QString range;
        // The handler also records the message, so an empty text would mean that 1000 was accepted
        // without a word.
        gAnswerNextPlainBox(QMessageBox::Ok, &range);
        typeDepth(d, 1, "1000");
        EXPECT_FALSE(range.isEmpty());
        EXPECT_TRUE(box(d, "txtEdit")->isVisible());   // the editor stays open
        // Escape drops the rejected text, and the cell keeps its former depth.
        gKeyClick(box(d, "txtEdit"), Qt::Key_Escape);
        EXPECT_TRUE(box(d, "txtEdit")->isHidden());
        EXPECT_EQ(cell(d, 1), "0.00 m");
        // Out of order stays where it was typed; two decimals are kept.
        typeDepth(d, 1, "12.345");
        EXPECT_EQ(cell(d, 1), "12.35 m");

        QString asked;
        // Leaving the first page asks whether to fix the depths. No keeps the page; Yes on the
        // next try fixes them and opens the chosen page.
        gAnswerNextPlainBox(QMessageBox::No, &asked);
        tab(d, 1)->click();
        EXPECT_TRUE(pageShown(d, 0));
        EXPECT_TRUE(asked.contains("深度設定を確定してよろしいですか？"));
        gAnswerNextPlainBox(QMessageBox::Yes);
        tab(d, 2)->click();
        EXPECT_TRUE(pageShown(d, 2));
        EXPECT_FALSE(child<QPushButton>(d, "cmdSensorDepthSet")->isEnabled());
        // The calibration and link lists have been filled with the fixed depths, here with the
        // unit but without the space the table shows.
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewParam")->topLevelItemCount(), 6);
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewLink")->topLevelItem(0)->text(1), "12.35m");
        // Fixed: Enter on a depth cell opens nothing.
        tab(d, 0)->click();
        auto *grid = child<QTableWidget>(d, "cFGrid");
        grid->setFocus();
        grid->setCurrentCell(2, 1);
        gKeyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(box(d, "txtEdit")->isHidden());
        ok(d);
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    // The comparison uses a sensor read back from the files, not the object the dialog worked on.
    auto r = reloadAs<clsSensor_Temp2>(*gSensors.Item(1));
    ASSERT_EQ(r->Parts()->Count(), 6);
    EXPECT_EQ(r->Parts()->Item(1)->Depth(), 12.35);
    EXPECT_EQ(r->Parts()->Item(6)->Depth(), 10.0);
    // The axis spans the shallowest (2 m) to the deepest point (12.35 m).
    auto g = savedGraph(*gSensors.Item(1), 1);
    EXPECT_EQ(g->GraphTemplate(), 3);
    // One metre is left at each end: 2 - 1 = 1 and 12.35 + 1 = 13.35. The span of 12.35 m gives 12
    // divisions.
    EXPECT_EQ(g->YScaleU(), 1.0);
    EXPECT_DOUBLE_EQ(g->YScaleD(), 13.35);
    EXPECT_EQ(g->HouganDivY(), 12);
}

TEST_F(T2DialogTest, OkAtOnceFixesTheOnePointSilently)
{
    pickType("孔内温度計");
    onT2([](frmSensorT2 &d) { ok(d); });   // a question box would stay unanswered
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    auto r = reloadAs<clsSensor_Temp2>(*gSensors.Item(1));
    ASSERT_EQ(r->Parts()->Count(), 1);
    // The untouched point is stored with its defaults, and no link entry is created.
    EXPECT_EQ(r->Parts()->Item(1)->Depth(), 1.0);
    EXPECT_EQ(r->Parts()->Item(1)->Coefficient(), 1.0);
    EXPECT_EQ(r->Parts()->Item(1)->Zero(), 0);
    EXPECT_EQ(r->LinkTms()->Count(), 0);
}

TEST_F(T2DialogTest, CalibrationModeEditsTheSelectedRowsInBulkAndAlwaysCloses)
{
    clsSensor_Temp2 *s = addT2({1, 2, 3});
    // Point 3 gets a coefficient of its own, so the value the editor proposes tells which row it
    // came from.
    s->Parts()->Item(3)->setCoefficient(0.3);
    s->SaveSensorParameter();
    QString shownCoef, shownZero, shownNone;
    onT2([&](frmSensorT2 &d) {
        EXPECT_EQ(d.windowTitle(), "孔内温度計センサの校正値設定");
        EXPECT_TRUE(pageShown(d, 2));
        auto *list = child<QTreeWidget>(d, "cLViewParam");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->headerItem()->text(3), "ゼロバランス");
        // Row 3 is named first on purpose: the proposal must follow the order of the list, not the
        // order of selection.
        selectRows(list, {3, 1});
        answerBulkEditor("2.5", &shownCoef);
        child<QPushButton>(d, "cmdEditCoefficient")->click();
        answerBulkEditor("-7", &shownZero);
        child<QPushButton>(d, "cmdEditZeroOffset")->click();
        // With nothing selected the editor still opens and proposes 0. The 9 entered there must
        // not change any point.
        list->clearSelection();
        answerBulkEditor("9", &shownNone);
        child<QPushButton>(d, "cmdEditCoefficient")->click();
        ok(d);
    });
    gShowSensorCalibration(&owner, s, nullptr);
    EXPECT_EQ(shownCoef, "1");    // the first selected row, point 1
    EXPECT_EQ(shownNone, "0");
    auto r = reloadAs<clsSensor_Temp2>(*s);
    EXPECT_EQ(r->Parts()->Item(1)->Coefficient(), 2.5);
    // Point 2 was not selected, so neither bulk edit reaches it, and the later 9 is not found on
    // it either.
    EXPECT_EQ(r->Parts()->Item(2)->Coefficient(), 1.0);
    EXPECT_EQ(r->Parts()->Item(3)->Coefficient(), 2.5);
    EXPECT_EQ(r->Parts()->Item(1)->Zero(), -7);
    EXPECT_EQ(r->Parts()->Item(2)->Zero(), 0);
}

TEST_F(T2DialogTest, DisplayTypeSetsItsScaleAndTheChecksFollowIt)
{
    clsSensor_Temp2 *s = addT2({5, 20});
    onT2([](frmSensorT2 &d) {
        tab(d, 3)->click();
        auto *type = child<QComboBox>(d, "cmbGraphTemplate");
        // Index 0 is the display with temperature on the Y axis, index 1 the one with depth. Each
        // change rewrites the labels, units and scale fields.
        type->setCurrentIndex(0);
        EXPECT_EQ(child<QLabel>(d, "lblYScaleU")->text(), "Y軸最大値");
        EXPECT_EQ(child<QLabel>(d, "lblYScaleU_Unit")->text(), "℃");
        EXPECT_EQ(child<QLabel>(d, "lblValuePerHougan_Unit")->text(), "℃");
        EXPECT_EQ(box(d, "txtYScaleU")->text(), "100");
        EXPECT_EQ(box(d, "txtYScaleD")->text(), "-20");
        // This dialog has no check boxes for the cumulative and start value switches at all.
        EXPECT_EQ(d.findChild<QCheckBox *>("chkGraphIsUseRuiseki"), nullptr);
        EXPECT_EQ(d.findChild<QCheckBox *>("chkGraphIsUseStartValue"), nullptr);
        type->setCurrentIndex(1);
        EXPECT_EQ(child<QLabel>(d, "lblYScaleD")->text(), "終了深度");
        EXPECT_EQ(child<QLabel>(d, "lblYScaleD_Unit")->text(), "M");
        // Choosing the depth display starts the axis at 0 even though the shallowest point is at 5
        // m. The end is the deepest point plus one metre, 20 + 1 = 21.
        EXPECT_EQ(box(d, "txtYScaleU")->text(), "0");
        EXPECT_EQ(box(d, "txtYScaleD")->text(), "21");

        // Each case names the field to change, the text put there and the field that must have the
        // focus after the refusal.
        const struct
        {
            const char *field;
            QString text;
            const char *focus;
        } cases[] = {
            {"txtValuePerHougan", "0", "txtValuePerHougan"},
            {"txtValuePerHougan", "32001", "txtValuePerHougan"},
            {"txtYScaleD", "0", "txtYScaleD"},       // end depth equal to the start
            {"txtYScaleDiv2", "3", "txtYScaleDiv1"}, // intervals before the axis
        };
        // A valid value first, so that each case is refused for its own entry.
        box(d, "txtValuePerHougan")->setText("5");
        for (const auto &c : cases) {
            const QString kept = box(d, c.field)->text();
            box(d, c.field)->setText(c.text);
            // Here the end depth is wrong as well. The focus on txtYScaleDiv1 shows that the
            // intervals are checked before the axis.
            if (QString(c.field) == "txtYScaleDiv2")
                box(d, "txtYScaleD")->setText("0");
            EXPECT_FALSE(refusedOk(d).isEmpty()) << c.field << " " << c.text.toStdString();
            EXPECT_EQ(d.focusWidget()->objectName(), c.focus) << c.field;
            // Both fields are put back, since the interval case changed two, and the next case has
            // to start from valid input.
            box(d, c.field)->setText(kept);
            box(d, "txtYScaleD")->setText("21");
        }
        ok(d);
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_GRAPH1"));
    auto g = savedGraph(*s, 1);
    // The second entry of the list is stored as template 3, not as its index.
    EXPECT_EQ(g->GraphTemplate(), 3);
    EXPECT_EQ(g->YScaleD(), 21.0);
    EXPECT_EQ(g->ValuePerHougan(), 5.0);
}

TEST_F(T2DialogTest, GraphModeOfASensorWithoutPointsTakesDepthZero)
{
    clsSensor_Temp2 *s = addT2({});
    // The test owns this graph and passes a plain pointer to the launcher, so it has to outlive
    // the dialog.
    auto g = std::make_unique<clsGraphChild>();
    s->LoadGraphDefault(*g, 1);
    g->setGraphType(1);
    g->setSensor(s);
    // The checks are inside the callback; without this flag the test would pass even if no dialog
    // opened.
    bool shown = false;
    onT2([&shown](frmSensorT2 &d) {
        shown = true;
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewGraphUseCh")->topLevelItemCount(), 0);
        // Going to the other display and back makes the dialog work out the depth scale again.
        // With no point the deepest depth counts as 0, and the margin gives 1.
        child<QComboBox>(d, "cmbGraphTemplate")->setCurrentIndex(0);
        child<QComboBox>(d, "cmbGraphTemplate")->setCurrentIndex(1);
        EXPECT_EQ(box(d, "txtYScaleD")->text(), "1");
        cancel(d);
    });
    gShowSensorGraphSetting(&owner, s, g.get());
    EXPECT_TRUE(shown);
}
