/*
 * Tests the alarm value window together with its two sub-dialogs, the sensor picker for adding and
 * the limit editor, and its delete and reset buttons. Most tests build levels with setUpLevels,
 * open the window through inWindow and act on its list; a handler for a sub-dialog or message box
 * is queued before the click that opens it. Results are then checked in three places: the list
 * cells, the sensor objects in memory and the saved ini files. The limit editor is also tested
 * alone, by calling InitDialog with a window that is not shown.
 */
#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "alarm/widgets/frmAlarmValue.h"
#include "alarm/widgets/frmAlarmValue_Edit.h"
#include "alarm/widgets/frmAlarmValue_SelectSensor.h"
#include "alarm/widgets/modAlarmDialogs.h"
#include "core/modDateText.h"
#include "core/modScreenUnits.h"
#include "core/widgets/modFrmShow.h"
#include "model/clsSensors.h"

#include "AlarmWindowTest.h"
#include "ModalDriver.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Adds helpers that read and work the window's list. Row numbers count from 1 here, as in the
// window's own accessors, while QTreeWidget counts from 0, hence the r - 1 and r + 1 conversions.
class AlarmValueTest : public AlarmWindowTest
{
protected:
    void SetUp() override
    {
        AlarmWindowTest::SetUp();
        gBindAlarmDialogs();
    }
    void TearDown() override
    {
        gSetAlarmOptionFactory({});
        gSetAlarmValueFactory({});
        gSetAlarmResetFactory({});
        AlarmWindowTest::TearDown();
    }

    static QTreeWidget *list(QWidget *w) { return child<QTreeWidget>(w, "cLView"); }
    static QStringList headers(QWidget *w)
    {
        // A hidden column gets a trailing *, so one list comparison checks order, text and
        // visibility.
        QStringList out;
        for (int c = 0; c < list(w)->columnCount(); ++c)
            out << list(w)->headerItem()->text(c) + (list(w)->isColumnHidden(c) ? "*" : "");
        return out;
    }
    static QStringList row(QWidget *w, int r)
    {
        QStringList out;
        QTreeWidgetItem *item = list(w)->topLevelItem(r - 1);
        for (int c = 0; c < list(w)->columnCount(); ++c)
            out << item->text(c);
        return out;
    }
    static QString state(QWidget *w, int r)
    {
        // Joins text, weight and icon key into one string. A blank state cell holds one space,
        // which is why the expected string for it has two spaces before plain.
        QTreeWidgetItem *item = list(w)->topLevelItem(r - 1);
        return item->text(3) + (item->font(3).bold() ? " bold " : " plain ")
               + item->data(0, AlarmImageKeyRole).toString();
    }
    // Selects exactly these rows; the first one gets the focus.
    static void selectRows(QWidget *w, std::initializer_list<int> rows)
    {
        QTreeWidget *t = list(w);
        // The current item is set before the other rows are selected, because setCurrentItem can
        // itself change the selection and could drop rows picked earlier.
        t->clearSelection();
        bool first = true;
        for (int r : rows) {
            QTreeWidgetItem *item = t->topLevelItem(r - 1);
            if (first)
                t->setCurrentItem(item);
            item->setSelected(true);
            first = false;
        }
    }
    static QList<int> selectedRows(QWidget *w)
    {
        QList<int> out;
        for (int r = 0; r < list(w)->topLevelItemCount(); ++r)
            if (list(w)->topLevelItem(r)->isSelected())
                out << r + 1;
        return out;
    }
    static void click(QWidget *w, const char *name) { child<QPushButton>(w, name)->click(); }
    // Opens the window through its launcher and runs the action in it, then
    // closes it.
    static void inWindow(const std::function<void(QWidget *)> &action)
    {
        // Without this flag a window that failed to open would skip the checks inside the action
        // and the test could still pass.
        bool opened = false;
        gOnNextModal("frmAlarmValue", [&](QWidget *w) {
            opened = true;
            action(w);
            click(w, "cmdClose");
        });
        gShowAlarmValue();
        EXPECT_TRUE(opened);
    }
};

} // namespace

TEST_F(AlarmValueTest, ColumnsFollowTheModeAndTheLevelCount)
{
    // n levels give n - 1 pairs of limit columns, so 4 levels give three pairs. Mode 0 shows its
    // single pair without a number, while mode 2 numbers even a single pair.
    struct Case
    {
        qint32 mode, levels;
        QStringList limits;
        const char *levelReset;
    } cases[] = {
        {0, 2, {"上限", "下限"}, "警報状態のリセット(&L)"},
        {1, 4, {"上限1", "下限1", "上限2", "下限2", "上限3", "下限3"}, "警戒レベルの引き下げ(&L)"},
        {2, 2, {"上限1", "下限1"}, "警戒レベルの引き下げ(&L)"},
    };
    for (const Case &c : cases) {
        setUpLevels(c.mode, c.levels);
        inWindow([&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), "警報値の管理");
            EXPECT_EQ(headers(w), QStringList({"フォルダ名", "センサ名", "データ種類", "警報状態", "単位"}) + c.limits
                                      + QStringList({"SensorID*", "SensorNum*", "DataType*"}));
            EXPECT_EQ(child<QPushButton>(w, "cmdLevelReset")->text(), QString::fromUtf8(c.levelReset));
            EXPECT_TRUE(child<QCheckBox>(w, "chkIsSpeedReset")->isChecked());
        });
    }
}

TEST_F(AlarmValueTest, RowsShowEachMonitoredValueWithItsLimitsAndState)
{
    setUpLevels(1, 3);
    // ItemEx takes the point first and the data type second, the same order as Add.
    clsAlarmValue *k1 = ks->AlarmValues()->ItemEx(1, 1);
    k1->setUpper(1, 12.3);
    k1->setLower(2, -5);
    wl->AlarmValues()->Item(1)->setUpper(1, 98.5);   // elevation: depth 1.5 stored
    bare->AlarmValues()->Clear();                     // no monitored value, no row
    // Four rows remain: two of ks, one of wl and this one. DIR9999 was not added to gFolders, so
    // the row still appears but with an empty folder name.
    const clsSensor *solo = gSensors.Add(2, QStringLiteral("DIR9999"), QString());   // folder not listed
    solo->AlarmValues()->Add(1, 2);
    inWindow([&](QWidget *w) {
        auto *dlg = static_cast<frmAlarmValue *>(w);
        ASSERT_EQ(dlg->RowCount(), 4);
        // Columns 5 to 8 hold the upper and lower limit of step 1, then those of step 2. An unset
        // limit shows as one space, while GetLower returns 999999 for it.
        EXPECT_EQ(row(w, 1), QStringList({"現場A", "孔1 " + ks->SensorPartName(1), ks->SensorTypeName() + " " + ks->DataTypeName(1),
                                          "ﾚﾍﾞﾙ1", ks->Unit(1), "12.30", " ", " ", "-5.00", ks->SensorID(), "1", "1"}));
        EXPECT_EQ(row(w, 2).mid(5, 4), QStringList({" ", " ", " ", " "}));
        EXPECT_EQ(row(w, 2).at(1), "孔1 " + ks->SensorPartName(2));
        EXPECT_EQ(row(w, 3).mid(0, 2), QStringList({"現場A", "水位1 "}));
        EXPECT_EQ(row(w, 3).at(5), wl->FormatValue("98.5"));
        EXPECT_EQ(row(w, 4).at(0), "");
        EXPECT_EQ(row(w, 4).at(9), solo->SensorID());
        // The red name colour of the sensor reaches the data type cell but not the state cell,
        // which has its own colouring.
        EXPECT_EQ(list(w)->topLevelItem(0)->foreground(2).color(), QColor(255, 0, 0));
        EXPECT_NE(list(w)->topLevelItem(0)->foreground(3).color(), QColor(255, 0, 0));
        EXPECT_EQ(selectedRows(w), QList<int>({1}));
        EXPECT_EQ(dlg->GetSensor(3), wl);
        EXPECT_EQ(dlg->GetSensorNum(2), 2);
        EXPECT_EQ(dlg->GetDataType(4), 2);
        EXPECT_DOUBLE_EQ(dlg->GetUpper(1, 1), 12.3);
        EXPECT_DOUBLE_EQ(dlg->GetLower(1, 1), 999999);
        EXPECT_DOUBLE_EQ(dlg->GetLower(1, 2), -5);
    });
    // A window without any monitored value stays without selection.
    for (clsSensor *s : gSensors)
        s->AlarmValues()->Clear();
    inWindow([&](QWidget *w) {
        EXPECT_EQ(list(w)->topLevelItemCount(), 0);
        // Rows count from 1, so 0 means that no row has the focus.
        EXPECT_EQ(static_cast<frmAlarmValue *>(w)->FocusedRow(), 0);
        click(w, "cmdEdit");   // nothing to edit: no dialog
        click(w, "cmdDel");
    });
}

TEST_F(AlarmValueTest, StateCellFollowsLevelFlagAndMode)
{
    // The abnormal flag wins over the level, whatever the level is. Without it mode 0 shows a word
    // at level 2 and a blank at level 1, while modes 1 and 2 show the level number. Level 1 is
    // plain with the blue square; the higher levels tried here are bold with the alarm icon.
    struct Case
    {
        qint32 mode, level;
        bool bad;
        const char *shown;
    } cases[] = {
        {0, 2, true, "異常値 bold IMG_BADSTATUS"}, {0, 2, false, "警報 bold IMG_ALARM"},
        {0, 1, false, "  plain IMG_SQR_BLUE"},     {1, 3, false, "ﾚﾍﾞﾙ3 bold IMG_ALARM"},
        {2, 1, false, "ﾚﾍﾞﾙ1 plain IMG_SQR_BLUE"}, {2, 1, true, "異常値 bold IMG_BADSTATUS"},
    };
    for (const Case &c : cases) {
        setUpLevels(c.mode, 3);
        inWindow([&](QWidget *w) {
            static_cast<frmAlarmValue *>(w)->SetCurLevel(2, c.level, c.bad);
            EXPECT_EQ(state(w, 2), QString::fromUtf8(c.shown)) << c.mode << " " << c.level << " " << c.bad;
        });
    }
}

TEST_F(AlarmValueTest, AddTakesOnlyNewPairsOfTheSelection)
{
    setUpLevels(1, 4);
    // setUpLevels has just saved everything, so this is the state on disk that a cancelled add
    // must leave byte for byte.
    const auto before = snapshot();
    // Cancelled: nothing changes.
    inWindow([&](QWidget *w) {
        gOnNextModal("frmAlarmValue_SelectSensor", [&](QWidget *d) {
            child<QTreeWidget>(d, "cLView")->selectAll();
            child<QPushButton>(d, "cmdCancel")->click();
        });
        click(w, "cmdAdd");
        EXPECT_EQ(list(w)->topLevelItemCount(), 4);
    });
    EXPECT_EQ(snapshot(), before);

    inWindow([&](QWidget *w) {
        gOnNextModal("frmAlarmValue_SelectSensor", [&](QWidget *d) {
            auto *dlg = static_cast<frmAlarmValue_SelectSensor *>(d);
            EXPECT_EQ(d->windowTitle(), "警報監視対象の追加");
            auto *t = child<QTreeWidget>(d, "cLView");
            // 3 data types x 3 points, data type outer, then 3 x 1 of each other sensor.
            ASSERT_EQ(dlg->RowCount(), 9 + wl->DataTypeCount() + 3);
            QStringList order;
            // Row r of the tilt meter is data type (r - 1) / 3 + 1 and point (r - 1) % 3 + 1, so
            // row 8 is 3-2.
            for (int r = 1; r <= 9; ++r)
                order << QStringLiteral("%1-%2").arg(dlg->GetDataType(r)).arg(dlg->GetSensorNum(r));
            EXPECT_EQ(order, QStringList({"1-1", "1-2", "1-3", "2-1", "2-2", "2-3", "3-1", "3-2", "3-3"}));
            EXPECT_EQ(t->topLevelItem(4)->text(2), ks->SensorTypeName() + " " + ks->DataTypeName(2));
            EXPECT_EQ(t->topLevelItem(4)->text(3), ks->Unit(2));
            // A pair that is already monitored stays in the list, greyed and with True in column
            // 7. Row 3, point 3 of data type 1, is new and keeps the sensor's red.
            EXPECT_TRUE(dlg->GetIsExists(1));
            EXPECT_EQ(t->topLevelItem(0)->text(7), "True");
            EXPECT_EQ(t->topLevelItem(0)->foreground(3).color(), QColor(194, 194, 194));
            EXPECT_FALSE(dlg->GetIsExists(3));
            EXPECT_EQ(t->topLevelItem(2)->foreground(3).color(), QColor(255, 0, 0));
            EXPECT_EQ(t->topLevelItem(2)->data(0, AlarmImageKeyRole).toString(), "IMG_SQR_BLUE");
            // Monitored (1-1) and new pairs (1-3, 3-2) of the tilt meter.
            for (int r : {1, 3, 8})
                t->topLevelItem(r - 1)->setSelected(true);
            // Row 1 is selected as well but is monitored already, so OK adds two pairs and the
            // window's list grows from 4 rows to 6, not 7.
            child<QPushButton>(d, "cmdOK")->click();
        });
        click(w, "cmdAdd");
        EXPECT_EQ(list(w)->topLevelItemCount(), 6);
        EXPECT_EQ(selectedRows(w), QList<int>({1}));
    });
    EXPECT_EQ(ks->AlarmValues()->Count(), 4);
    ASSERT_TRUE(ks->AlarmValues()->ItemEx(2, 3));
    // Four levels mean three steps. A new value starts with its limits unset, which the file holds
    // as 999999.
    EXPECT_EQ(ks->AlarmValues()->ItemEx(2, 3)->StepCount(), 3);
    EXPECT_EQ(sensorKey(ks, "AlarmValuesSetting", "AlarmValueCount"), "4");
    EXPECT_EQ(sensorKey(ks, "AlarmValue4", "ParamCount"), "3");
    EXPECT_EQ(sensorKey(ks, "AlarmValue4", "Upper3"), "999999");
    // The one file that is meant to change is taken out of both maps. The rest must match byte for
    // byte, so a change to another sensor's file or to the event file fails here.
    auto after = snapshot();
    after.remove(ks->SensorID() + "/sensor.ini");
    auto unchanged = before;
    unchanged.remove(ks->SensorID() + "/sensor.ini");
    EXPECT_EQ(after, unchanged);   // only the tilt meter was saved
}

TEST_F(AlarmValueTest, EditGivesEverySelectedRowTheShownLimits)
{
    setUpLevels(1, 3);
    clsAlarmValue *k1 = ks->AlarmValues()->ItemEx(1, 1);
    k1->setUpper(1, 12.3);
    k1->setLower(1, 1.234);   // shown as 1.23
    k1->setUpper(2, 40);
    // Brings the files in line with the limits set above, so that a later difference from the
    // snapshot can only come from the dialog.
    saveAll();
    const auto before = snapshot();
    // Cancelled: nothing changes.
    inWindow([&](QWidget *w) {
        selectRows(w, {1, 3});
        gOnNextModal("frmAlarmValue_Edit", [&](QWidget *d) {
            // A box is changed before the cancel, so a dialog that applied its boxes anyway would
            // be caught.
            child<QLineEdit>(d, "txtUpper0")->setText("1");
            child<QPushButton>(d, "cmdCancel")->click();
        });
        click(w, "cmdEdit");
    });
    EXPECT_EQ(snapshot(), before);

    inWindow([&](QWidget *w) {
        // Row 1 gets the focus and its limits fill the boxes. OK then writes the boxes to rows 1,
        // 3 and 4, including boxes nobody touched, which is how 1.234 in row 1 turns into the 1.23
        // that the box showed.
        selectRows(w, {1, 3, 4});
        gOnNextModal("frmAlarmValue_Edit", [&](QWidget *d) {
            EXPECT_EQ(d->windowTitle(), "警報値の編集");
            EXPECT_EQ(child<QLineEdit>(d, "txtUpper0")->text(), "12.3");
            EXPECT_EQ(child<QLineEdit>(d, "txtLower0")->text(), "1.23");
            EXPECT_EQ(child<QLineEdit>(d, "txtUpper1")->text(), "40");
            EXPECT_EQ(child<QLineEdit>(d, "txtLower1")->text(), "");
            // An emptied box removes the limit: 40 becomes 999999 and the cell goes back to one
            // space.
            child<QLineEdit>(d, "txtUpper1")->clear();
            child<QLineEdit>(d, "txtLower1")->setText("-20.5");
            child<QPushButton>(d, "cmdOK")->click();
        });
        click(w, "cmdEdit");
        // The water level takes the same typed numbers as elevations and shows them in its own
        // number format, so the expected text comes from wl and not from the tilt meter.
        EXPECT_EQ(row(w, 3).mid(5, 4), QStringList({wl->FormatValue("12.3"), wl->FormatValue("1.23"), " ",
                                                    wl->FormatValue("-20.5")}));
        EXPECT_EQ(row(w, 1).mid(5, 4), QStringList({"12.30", "1.23", " ", "-20.50"}));
        EXPECT_EQ(row(w, 2).mid(5, 4), QStringList({" ", " ", " ", " "}));   // not selected
    });
    EXPECT_DOUBLE_EQ(k1->Lower(1), 1.23);   // the shown value is stored
    EXPECT_DOUBLE_EQ(k1->Upper(2), 999999);
    EXPECT_EQ(sensorKey(ks, "AlarmValue1", "Lower1"), "1.23");
    EXPECT_EQ(sensorKey(ks, "AlarmValue1", "Upper2"), "999999");
    EXPECT_EQ(sensorKey(ks, "AlarmValue1", "Lower2"), "-20.5");
    EXPECT_EQ(sensorKey(ks, "AlarmValue2", "Lower2"), "999999");
    // The water level stores depths below its 100 m: 12.3 -> 87.7.
    EXPECT_DOUBLE_EQ(wl->AlarmValues()->Item(1)->Upper(1), 12.3);
    EXPECT_EQ(sensorKey(wl, "AlarmValue1", "Upper1"), "87.7");
    EXPECT_EQ(sensorKey(bare, "AlarmValue1", "Lower2"), "-20.5");
}

TEST_F(AlarmValueTest, LimitDialogFramesFollowTheLevelCount)
{
    // One step needs 1575 twips and each further step adds 1080, the distance between frames
    // checked below. Ten levels make nine steps: 1575 + 8 * 1080 = 10215.
    struct Case
    {
        qint32 mode, levels;
        const char *firstCaption;
        int height;
    } cases[] = {{0, 2, "警報値", 1575}, {1, 2, "ﾚﾍﾞﾙ1", 1575}, {2, 10, "ﾚﾍﾞﾙ1", 10215}};
    for (const Case &c : cases) {
        setUpLevels(c.mode, c.levels);
        frmAlarmValue window;
        frmAlarmValue_Edit dlg;
        // InitDialog builds the layout without running the dialog, so its geometry can be read
        // with no modal handler.
        dlg.InitDialog(window);
        const int steps = c.levels - 1;
        EXPECT_EQ(dlg.height(), gTwipsToPixels(c.height, 96));
        EXPECT_EQ(child<QGroupBox>(&dlg, "fraLevel0")->title(), QString::fromUtf8(c.firstCaption));
        EXPECT_EQ(dlg.findChildren<QGroupBox *>().size(), steps);
        if (steps > 1) {
            auto *last = child<QGroupBox>(&dlg, QStringLiteral("fraLevel%1").arg(steps - 1).toLatin1());
            EXPECT_EQ(last->title(), QStringLiteral("ﾚﾍﾞﾙ%1").arg(steps));
            EXPECT_EQ(last->y() - child<QGroupBox>(&dlg, "fraLevel0")->y(), gTwipsToPixels(1080 * (steps - 1), 96));
            // Tab order: upper and lower of each step, then OK and Cancel.
            QWidget *w = child<QWidget>(&dlg, "txtUpper0");
            QStringList order;
            // Nine steps have 18 boxes, and the two buttons make 20 stops. The focus chain also
            // holds widgets that do not take Tab, such as the frames, and the inner loop skips
            // them.
            for (int i = 0; i < 2 * steps + 2; ++i) {
                order << w->objectName();
                w = w->nextInFocusChain();
                while (!(w->focusPolicy() & Qt::TabFocus))
                    w = w->nextInFocusChain();
            }
            EXPECT_EQ(order.mid(0, 4), QStringList({"txtUpper0", "txtLower0", "txtUpper1", "txtLower1"}));
            EXPECT_EQ(order.mid(2 * steps), QStringList({"cmdOK", "cmdCancel"}));
        }
    }
}

TEST_F(AlarmValueTest, LimitBoxesAcceptNumbersInRangeOnly)
{
    setUpLevels(1, 3);
    // Characters with no place in a plain decimal are dropped while typing, so 1e5+ leaves 15.
    // Text such as - or 1.2.3 does get into the box and is refused on OK. Both ends of the range
    // are accepted, and an empty box means an unset limit. The upper field is not read for refused
    // input.
    struct Case
    {
        const char *typed;      // typed into txtUpper1
        const char *shown;      // what the box holds then
        const char *message;    // "" accepted
        double upper;           // Upper(2) after OK
    } cases[] = {
        {"12.5", "12.5", "", 12.5},
        {"1e5+", "15", "", 15},
        {"-", "-", "数値でない文字が入力されている項目があります。\n内容を確認してください。", 0},
        {"1.2.3", "1.2.3", "数値でない文字が入力されている項目があります。\n内容を確認してください。", 0},
        {"100000", "100000", "入力された数値が入力範囲を超えています。\n-99999～99999の範囲で入力してください。", 0},
        {"99999", "99999", "", 99999},
        {"-99999", "-99999", "", -99999},
        {"", "", "", 999999},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        frmAlarmValue window;
        frmAlarmValue_Edit dlg;
        dlg.InitDialog(window);
        dlg.show();
        // The simulated keys and the focus check need an active window, so the test waits for it
        // before typing.
        ASSERT_TRUE(gWaitActive(&dlg));
        child<QLineEdit>(&dlg, "txtLower0")->setText("100");
        // Box names count the steps from 0 and the accessors from 1, so txtUpper1 is read back as
        // Upper(2).
        auto *box = child<QLineEdit>(&dlg, "txtUpper1");
        box->setFocus();
        box->clear();
        gKeyClicks(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        QString message;
        // The answer is queued before OK, since the message box comes up inside cmdOK_Click. It is
        // queued only where a message is expected.
        if (*c.message)
            gAnswerNextPlainBox(QMessageBox::Ok, &message);
        dlg.cmdOK_Click();
        gProcessEvents();
        EXPECT_EQ(message, QString::fromUtf8(c.message));
        EXPECT_EQ(dlg.isVisible(), *c.message != 0);
        // A refusal keeps the dialog open, puts the focus in the offending box and leaves IsCancel
        // true.
        if (*c.message) {
            EXPECT_EQ(dlg.focusWidget(), box);
            EXPECT_TRUE(dlg.IsCancel());
        } else {
            EXPECT_FALSE(dlg.IsCancel());
            EXPECT_DOUBLE_EQ(dlg.Upper(2), c.upper);
            // The neighbouring boxes confirm the mapping: txtLower0 gives back its 100, and
            // txtUpper0, left empty, gives the unset value.
            EXPECT_DOUBLE_EQ(dlg.Lower(1), 100);
            EXPECT_DOUBLE_EQ(dlg.Upper(1), 999999);
        }
        // Drops a queued answer that was not used, so it cannot reply to a box in the next case.
        gCancelModalDrivers();
    }
}

TEST_F(AlarmValueTest, DeleteKeepsThePositionAndDropsEventItemsOfUnwatchedSensors)
{
    setUpLevels(1, 3);
    // The single item belongs to ks, so deleting both monitored pairs of ks below has something to
    // remove from the event.
    ASSERT_EQ(eventKey("Kobetu-Items", "Count"), "1");
    const auto before = snapshot();
    inWindow([&](QWidget *w) {
        QString question;
        selectRows(w, {2});
        // No must leave both the list and the files as they were.
        gAnswerNextPlainBox(QMessageBox::No, &question);
        click(w, "cmdDel");
        EXPECT_EQ(question, "選択された監視対象を削除します。\n削除してよろしいですか？");
        EXPECT_EQ(list(w)->topLevelItemCount(), 4);
    });
    EXPECT_EQ(snapshot(), before);

    inWindow([&](QWidget *w) {
        // Row 2 gets the focus and row 1 is selected with it; these are the two pairs of ks. Once
        // they are gone the water level moves up to row 1 and the selection lands there.
        selectRows(w, {2, 1});
        gAnswerNextPlainBox(QMessageBox::Yes);
        click(w, "cmdDel");
        EXPECT_EQ(list(w)->topLevelItemCount(), 2);
        EXPECT_EQ(selectedRows(w), QList<int>({1}));
        EXPECT_EQ(row(w, 1).at(1), "水位1 ");
        // Row 2 of 2 is deleted this time, so no row is left at that position and the selection
        // falls back to row 1.
        selectRows(w, {2});
        gAnswerNextPlainBox(QMessageBox::Yes);
        click(w, "cmdDel");
        EXPECT_EQ(selectedRows(w), QList<int>({1}));   // the list became shorter
    });
    EXPECT_EQ(ks->AlarmValues()->Count(), 0);
    EXPECT_EQ(sensorKey(ks, "AlarmValuesSetting", "AlarmValueCount"), "0");
    EXPECT_EQ(sensorKey(bare, "AlarmValuesSetting", "AlarmValueCount"), "0");
    // ks has lost its last monitored pair, so its item is gone from the event file too.
    EXPECT_EQ(eventKey("Kobetu-Items", "Count"), "0");
}

TEST_F(AlarmValueTest, LevelAndAbnormalResetsRewriteRowsAndRestartSpeeds)
{
    setUpLevels(1, 4);
    clsAlarmValue *k2 = ks->AlarmValues()->ItemEx(2, 1);
    k2->setLevel(3);
    // The flag hides level 3 in the state cell, which lets the test tell the level reset from the
    // abnormal reset.
    k2->setIsBadStatus(true);
    bare->AlarmValues()->Item(1)->setLevel(1);
    const QDateTime old = *gMakeDateTime(2020, 1, 1, 0, 0, 0);
    for (clsSensor *s : {ks, wl, bare})
        s->setBaseTime(old);
    saveAll();
    // wl is not among the selected rows, so its file must still hold this text after the resets.
    const QString oldText = sensorKey(wl, "SensorSetting", "BaseTime");
    inWindow([&](QWidget *w) {
        QString question;
        selectRows(w, {2, 4});
        gAnswerNextPlainBox(QMessageBox::Yes, &question);
        // A level drops by one but not below 1: row 2 goes from 3 to 2, still hidden behind the
        // abnormal state, and row 4 stays at 1.
        click(w, "cmdLevelReset");
        EXPECT_EQ(question, "選択された監視対象の警戒レベルを引き下げます。\n実行してよろしいですか？");
        EXPECT_EQ(state(w, 2), "異常値 bold IMG_BADSTATUS");
        EXPECT_EQ(state(w, 4), "ﾚﾍﾞﾙ1 plain IMG_SQR_BLUE");
        gAnswerNextPlainBox(QMessageBox::Yes, &question);
        // Clearing the flag on the same selection uncovers the level 2 that the first reset left.
        click(w, "cmdBadStatusReset");
        EXPECT_EQ(question, "選択された監視対象の異常値状態をリセットします。\n実行してよろしいですか？");
        EXPECT_EQ(state(w, 2), "ﾚﾍﾞﾙ2 bold IMG_ALARM");
    });
    EXPECT_EQ(k2->Level(), 2);
    EXPECT_FALSE(k2->IsBadStatus());
    EXPECT_EQ(sensorKey(ks, "AlarmValue2", "Level"), "2");
    EXPECT_EQ(sensorKey(ks, "AlarmValue2", "IsBadStatus"), "0");
    // With the speed box ticked, the base time moves to that of the sensor's newest data row,
    // 2024/04/01 12:00.
    EXPECT_EQ(ks->BaseTime(), *gMakeDateTime(2024, 4, 1, 12, 0, 0));
    EXPECT_TRUE(gIsZeroDate(bare->BaseTime()));   // a sensor without rows
    EXPECT_EQ(sensorKey(ks, "SensorSetting", "BaseTime"), gDateTimeToText(ks->BaseTime()));
    EXPECT_EQ(sensorKey(bare, "SensorSetting", "BaseTime"), gDateTimeToText(gZeroDate()));
    EXPECT_EQ(wl->BaseTime(), old);   // not selected
    EXPECT_EQ(sensorKey(wl, "SensorSetting", "BaseTime"), oldText);

    // Without the tick the movement speeds stay; mode 0 asks its own way.
    setUpLevels(0, 2);
    // Level 2 is the alarm state in mode 0; the reset takes it back to 1, which the cell shows as
    // a blank.
    ks->AlarmValues()->ItemEx(1, 1)->setLevel(2);
    ks->setBaseTime(old);
    saveAll();
    inWindow([&](QWidget *w) {
        child<QCheckBox>(w, "chkIsSpeedReset")->setChecked(false);
        selectRows(w, {1});
        QString question;
        gAnswerNextPlainBox(QMessageBox::Yes, &question);
        click(w, "cmdLevelReset");
        EXPECT_EQ(question, "選択された監視対象の警報状態をリセットします。。\n実行してよろしいですか？");
        EXPECT_EQ(state(w, 1), "  plain IMG_SQR_BLUE");
    });
    EXPECT_EQ(ks->AlarmValues()->ItemEx(1, 1)->Level(), 1);
    EXPECT_EQ(ks->BaseTime(), old);
    EXPECT_EQ(sensorKey(ks, "AlarmValue1", "Level"), "1");
}
