// The small dialogs that the sensor types share: the type picker, the
// extraction interval, the multi-point bulk edit and the start-value
// picker, driven through their controls.

#include "model/widgets/frmExtract.h"
#include "model/widgets/frmSensor_Edit.h"
#include "model/widgets/frmSensor_EditStartValue.h"
#include "model/widgets/frmSensor_Select.h"

#include "DataDirTest.h"
#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "clsSensorTest.h"
#include "core/modDateText.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsSensorParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class SensorDialogsTest : public DataDirTest
{
protected:
    void TearDown() override
    {
        // Drivers and help settings are global. The opener that helpOf installs captures a local
        // by reference, so it must be gone before another test can click Help.
        gCancelModalDrivers();
        gSetHelpOpener({});
        gSetHelpDir(QString());
        DataDirTest::TearDown();
    }
    // Help opens; gives the page's file name.
    QString helpOf(QWidget &w)
    {
        // Both expected pages exist in the folder, so the name returned shows which one the dialog
        // chose, not which one happened to be there.
        dir.write("help/index.html", "index");
        gSetHelpDir(dir.file("help/"));
        QString opened;
        gSetHelpOpener([&opened](const QUrl &url) { opened = url.fileName(); });
        dir.write("help/1040100.html", "x");
        dir.write("help/1140200.html", "x");
        // click() runs its handlers before it returns, so opened is filled by the next line.
        child<QPushButton>(w, "cmdHelp")->click();
        return opened;
    }
};

// ---- Sensor type picker -------------------------------------------------------------

TEST_F(SensorDialogsTest, TypePickerEnterTakesThePreselectedFirstRow)
{
    frmSensor_Select dlg;
    EXPECT_EQ(dlg.windowTitle(), "センサの新規登録");
    auto *list = child<QTreeWidget>(dlg, "cLView");
    ASSERT_EQ(list->topLevelItemCount(), 12);
    EXPECT_EQ(list->headerItem()->text(0), "センサタイプ");
    EXPECT_EQ(list->topLevelItem(3)->text(0), "水位計（河川等）");
    EXPECT_FALSE(list->topLevelItem(11)->icon(0).isNull());
    // Queued before exec(), which does not return until the dialog closes. No row is selected
    // here: Return accepts the first one, type 1.
    gOnNextModal("frmSensor_Select", [](QWidget *w) { gKeyClick(w, Qt::Key_Return); });
    dlg.exec();
    EXPECT_FALSE(dlg.IsCancel());
    EXPECT_EQ(dlg.SensorType(), 1);
    EXPECT_EQ(helpOf(dlg), "1040100.html");
}

TEST_F(SensorDialogsTest, TypePickerRowsMapToTheirTypeCodes)
{
    frmSensor_Select dlg;
    auto *list = child<QTreeWidget>(dlg, "cLView");
    // The codes do not follow the rows: row 3 is type 9, row 5 is type 10 and row 11 is type 99.
    // Adding a type in the middle therefore needs its code at the same place in the picker.
    const qint32 codes[] = {1, 2, 3, 9, 4, 10, 5, 6, 7, 8, 11, 99};
    for (int row = 0; row < 12; ++row) {
        list->setCurrentItem(list->topLevelItem(row));
        EXPECT_EQ(dlg.SensorType(), codes[row]) << row;
    }
    // With no row selected the result is 0, which is none of the type codes.
    list->clearSelection();
    EXPECT_EQ(dlg.SensorType(), 0);

    gOnNextModal("frmSensor_Select", [](QWidget *w) { w->close(); });
    dlg.exec();
    EXPECT_TRUE(dlg.IsCancel());
}

// ---- Extraction dialog ---------------------------------------------------------------

TEST_F(SensorDialogsTest, ExtractWithoutIntervalDisablesEverything)
{
    frmExtract dlg;
    EXPECT_EQ(dlg.windowTitle(), "出力条件設定");
    EXPECT_EQ(child<QTimeEdit>(dlg, "cBaseTime")->text(), "00時 00分");
    EXPECT_EQ(child<QDateTimeEdit>(dlg, "cBaseDateTime")->text(), "2000年 01月 01日 00時");
    // Unit 0 means no interval; 1, 2 and 3 stand for minutes, hours and days.
    dlg.setIntervalUnit(0);
    EXPECT_TRUE(child<QRadioButton>(dlg, "optInterval_0")->isChecked());
    for (const char *name : {"cmbIntervalMinute", "cmbIntervalHour", "cmbIntervalDay", "lblBaseTime", "cBaseTime",
                             "lblBaseDateTime", "cBaseDateTime", "chkIsDateOnly"})
        EXPECT_FALSE(child<QWidget>(dlg, name)->isEnabled()) << name;
    gOnNextModal("frmExtract", [](QWidget *w) { gKeyClick(w, Qt::Key_Return); });
    dlg.exec();
    EXPECT_FALSE(dlg.IsCancel());
    EXPECT_FALSE(dlg.IsUseInterval());
    // Unit 0 reports an interval of 0 whatever item the disabled boxes still hold.
    EXPECT_EQ(dlg.Interval(), 0);
    EXPECT_EQ(dlg.IntervalUnit(), 0);
    EXPECT_EQ(helpOf(dlg), "1140200.html");
}

TEST_F(SensorDialogsTest, ExtractSwitchingOptionsEnablesTheirControls)
{
    frmExtract dlg;
    dlg.setInterval(30);
    dlg.setIntervalUnit(1);
    auto *minutes = child<QComboBox>(dlg, "cmbIntervalMinute");
    EXPECT_EQ(minutes->currentText(), "30分ごと");
    EXPECT_TRUE(minutes->isEnabled());
    // Minute intervals take no base time; that control comes with the hour option.
    EXPECT_FALSE(child<QWidget>(dlg, "cBaseTime")->isEnabled());

    child<QRadioButton>(dlg, "optInterval_2")->click();
    EXPECT_FALSE(minutes->isEnabled());
    for (const char *name : {"cmbIntervalHour", "lblBaseTime", "cBaseTime"})
        EXPECT_TRUE(child<QWidget>(dlg, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QWidget>(dlg, "chkIsDateOnly")->isEnabled());
    EXPECT_EQ(dlg.IntervalUnit(), 2);
    EXPECT_TRUE(dlg.IsUseInterval());
    // 1440 minutes are 24 hours. The 30 set for the minutes does not carry over when the option
    // changes, since each unit has a box of its own.
    EXPECT_EQ(dlg.Interval(), 1440);   // the hour box's default item

    // An interval that no box offers takes the box's fallback item.
    dlg.setInterval(90);
    // The fallback is the box's first item, read from the box itself so that the test holds no
    // second copy of the list.
    EXPECT_EQ(dlg.Interval(), child<QComboBox>(dlg, "cmbIntervalHour")->itemData(0).toInt());

    gOnNextModal("frmExtract", [](QWidget *w) { w->close(); });
    dlg.exec();
    EXPECT_TRUE(dlg.IsCancel());
}

TEST_F(SensorDialogsTest, ExtractBaseTimesDropTheirFinerParts)
{
    frmExtract dlg;
    // Unit 3 must come first: it enables the check box, and click() on a disabled button does
    // nothing.
    dlg.setIntervalUnit(3);
    dlg.setBaseDateTime(*gMakeDateTime(2024, 4, 1, 9, 30));
    EXPECT_EQ(child<QDateTimeEdit>(dlg, "cBaseDateTime")->text(), "2024年 04月 01日 09時");
    // The box goes down to hours, so 09:30 comes back as 09:00.
    EXPECT_EQ(dlg.BaseDateTime(), *gMakeDateTime(2024, 4, 1, 9, 0));
    dlg.setBaseTime(*gMakeDateTime(2024, 5, 6, 13, 45, 50));
    // Just hour and minute survive: 2024-05-06 13:45:50 becomes 13:45 on the fixed date
    // 1900-01-01.
    EXPECT_EQ(dlg.BaseTime(), *gMakeDateTime(1900, 1, 1, 13, 45));
    EXPECT_FALSE(dlg.BaseDateTimeIsDateOnly());
    child<QCheckBox>(dlg, "chkIsDateOnly")->click();
    EXPECT_TRUE(dlg.BaseDateTimeIsDateOnly());
    EXPECT_EQ(dlg.IntervalUnit(), 3);
    // 7 days of 24 hours of 60 minutes make 10080.
    EXPECT_EQ(dlg.Interval(), 10080);   // the day box's default item (7 days)
}

// ---- Bulk edit ------------------------------------------------------------------------

class BulkEditTest : public SensorDialogsTest
{
protected:
    // Presses OK; gives the message shown ("" when the dialog was accepted)
    // and the name of the box that has the focus.
    QString ok(frmSensor_Edit &dlg, QString *focus = nullptr)
    {
        // The dialog is shown without exec(), so the caller can press OK again and again on one
        // instance and read its state after a refusal.
        dlg.show();
        // Preset to true so that acceptance has to clear it; a result left from an earlier
        // accepted call would otherwise pass for a new one.
        dlg.setIsCancel(true);
        QString text;
        gAnswerNextPlainBox(QMessageBox::Ok, &text);
        child<QPushButton>(dlg, "cmdOK")->click();
        gProcessEvents(30);
        // An accepted dialog shows no box, so its driver is still waiting and would answer the
        // next box that comes up.
        gCancelModalDrivers();
        if (focus)
            *focus = dlg.focusWidget() ? dlg.focusWidget()->objectName() : QString();
        // Ties the two results together: a message means refused, no message means accepted.
        EXPECT_EQ(dlg.IsCancel(), !text.isEmpty()) << text.toStdString();
        return text;
    }
    void type(frmSensor_Edit &dlg, const char *box, const QString &text)
    {
        // setText sends no key events and so gets past the key filters; text such as "x" can reach
        // the checks behind OK.
        child<QLineEdit>(dlg, box)->setText(text);
    }
};

TEST_F(BulkEditTest, ModesShowTheirFrameAndCaptions)
{
    frmSensor_Edit dlg;
    const struct { const char *mode; const char *caption; const char *frame; const char *label; bool unit; } cases[] = {
        {"DEPTH", "深度設定", "fraDepth", "", false},
        {"LINK", "接続情報設定", "fraLink", "", false},
        {"COEFFICIENT", "校正係数の設定", "fraAny", "校正係数：", false},
        {"ZERO", "ゼロバランス値の設定", "fraAny", "ゼロバランス：", false},
        {"SPAN", "スパンの編集", "fraAny", "スパン：", true},
    };
    // isVisible() is false for children of a hidden window, so the frames can be told apart just
    // while the dialog is shown.
    dlg.show();
    for (const auto &c : cases) {
        dlg.SetEditMode(c.mode);
        EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8(c.caption));
        // The three value modes share fraAny and differ in its label and unit; showing one frame
        // has to hide the other two.
        for (const char *frame : {"fraDepth", "fraLink", "fraAny"})
            EXPECT_EQ(child<QGroupBox>(dlg, frame)->isVisible(), QByteArray(frame) == c.frame) << c.mode << frame;
        if (QByteArray(c.frame) == "fraAny") {
            EXPECT_EQ(child<QLabel>(dlg, "lblAny")->text(), QString::fromUtf8(c.label));
            EXPECT_EQ(child<QLabel>(dlg, "lblAnyUnit")->isVisible(), c.unit) << c.mode;
        }
    }
    EXPECT_EQ(child<QLabel>(dlg, "lblAnyUnit")->text(), "(m)");
}

TEST_F(BulkEditTest, KeyFiltersOfTheModes)
{
    frmSensor_Edit dlg;
    dlg.SetEditMode("ZERO");
    auto *any = child<QLineEdit>(dlg, "txtAny");
    gKeyClicks(any, "-1.5e+2");
    // ZERO takes whole numbers: the point and the "e" are dropped while signs and digits pass,
    // which turns "-1.5e+2" into "-15+2". The filter looks at single keys; whether the text is a
    // number is left to OK.
    EXPECT_EQ(any->text(), "-15+2");
    dlg.SetEditMode("COEFFICIENT");
    // The box is shared by the modes and keeps its text, so the next keys would be added to the
    // old ones.
    any->clear();
    gKeyClicks(any, "-1.5e+2");
    EXPECT_EQ(any->text(), "-1.5+2");
    auto *start = child<QLineEdit>(dlg, "txtStart");
    start->clear();
    gKeyClicks(start, "-2.5a");
    // Depths take digits and a point but no minus sign.
    EXPECT_EQ(start->text(), "2.5");
    auto *serial = child<QLineEdit>(dlg, "txtLinkSerialNum");
    gKeyClicks(serial, "AB-1");
    EXPECT_EQ(serial->text(), "AB-1");
}

TEST_F(BulkEditTest, DepthSeriesAndItsChecksInOrder)
{
    frmSensor_Edit dlg;
    dlg.SetEditMode("DEPTH");
    // The preset values pass as they are: depths 1 to 10 in steps of 1, ten points.
    EXPECT_EQ(ok(dlg), "");
    ASSERT_EQ(dlg.SensorCount(), 10);
    for (qint32 n = 1; n <= 10; ++n)
        EXPECT_DOUBLE_EQ(dlg.SensorDepth(n), n);

    // The count is the rounded (end - start) / pitch plus 1, with halves going to the even number:
    // 98.5 gives 98 + 1 = 99, 99.5 gives 100 + 1 = 101, and 1.2 / 0.8 = 1.5 gives 2 + 1 = 3. A
    // count of 0 means it is not compared. Start 1000 with end 4 breaks two rules and lands on
    // txtStart, so the range of the start is checked before the order of the two depths.
    const struct { const char *start, *end, *pitch; qint32 count; const char *focus; } cases[] = {
        {"3", "3", "1", 1, ""},
        {"0", "99", "1", 100, ""},
        {"0", "100", "1", 101, "txtStart"},
        {"0", "99.5", "1", 101, "txtStart"},
        {"0", "98.5", "1", 99, ""},
        {"0", "1.2", "0.8", 3, ""},
        {"0", "0.749", "0.5", 3, ""},   // 0.75 / 0.5 = 1.5 rounds to 2
        {"5", "4", "1", 0, "txtEnd"},
        {"1000", "4", "1", 0, "txtStart"},
        {"0", "4", "0.05", 0, "txtPitch"},
        {"0", "x", "1", 0, "txtEnd"},
    };
    for (const auto &c : cases) {
        type(dlg, "txtStart", c.start);
        type(dlg, "txtEnd", c.end);
        type(dlg, "txtPitch", c.pitch);
        QString focus;
        const QString message = ok(dlg, &focus);
        EXPECT_EQ(message.isEmpty(), *c.focus == 0) << c.start << " " << c.end << " " << message.toStdString();
        if (*c.focus) {
            EXPECT_EQ(focus, c.focus) << c.start << " " << c.end;
        }
        // SensorCount() works from the boxes and can be read after a refusal too, which is how 101
        // is seen here.
        if (c.count) {
            EXPECT_EQ(dlg.SensorCount(), c.count) << c.start << " " << c.end;
        }
        if (c.count == 101) {
            EXPECT_EQ(message, "この設定では測定点数が多すぎます。\n測定点数が100点以下になるように設定してください。");
        }
        if (QByteArray(c.focus) == "txtEnd" && QByteArray(c.end) == "4") {
            EXPECT_EQ(message, "開始位置よりも終了位置の深度が浅くなっています。\n"
                               "終了位置は必ず開始位置よりも深い深度に設定してください。");
        }
    }
    type(dlg, "txtStart", "0");
    type(dlg, "txtEnd", "1.2");
    type(dlg, "txtPitch", "0.8");
    // Point 3 lies at 0 + 2 * 0.8 = 1.6, beyond the typed end of 1.2: the series follows start and
    // pitch, and the end just determines the count.
    EXPECT_DOUBLE_EQ(dlg.SensorDepth(3), 1.6);
    type(dlg, "txtStart", "1.2345");
    // Depths are kept to two decimals, so 1.2345 reads as 1.23.
    EXPECT_DOUBLE_EQ(dlg.DepthStart(), 1.23);
}

TEST_F(BulkEditTest, LinkAndValueModes)
{
    frmSensor_Edit dlg;
    dlg.SetEditMode("LINK");
    dlg.setLinkIsAB("B");
    dlg.setLinkIsAB("C");   // not a block: the selection stays
    EXPECT_EQ(dlg.LinkIsAB(), "B");
    child<QRadioButton>(dlg, "optInputMode_1")->click();
    EXPECT_EQ(dlg.InputMode(), 1);
    // 0 and 100 lie just outside the channel range and 99 is its upper edge. The accepted value
    // comes last because the serial checks below need a valid channel to get through OK.
    for (const auto &[text, accepted] : {std::pair{"0", false}, std::pair{"100", false}, std::pair{"99", true}}) {
        type(dlg, "txtLinkStartCh", text);
        EXPECT_EQ(ok(dlg).isEmpty(), accepted) << text;
    }
    EXPECT_EQ(dlg.LinkStartCh(), 99);
    // A serial of seven characters is refused, not cut to its last six.
    type(dlg, "txtLinkSerialNum", "1234567");
    QString focus;
    EXPECT_EQ(ok(dlg, &focus), "製造番号は6文字以内で入力してください。\n内容を確認してください。");
    EXPECT_EQ(focus, "txtLinkSerialNum");
    type(dlg, "txtLinkSerialNum", "123456");
    EXPECT_TRUE(ok(dlg).isEmpty());

    // Values on and just past the limits: a coefficient may be -10 to 10 with both ends included,
    // a span may not be negative, and a zero offset ends at 32000.
    const struct { const char *mode; const char *text; bool accepted; } cases[] = {
        {"COEFFICIENT", "-10", true}, {"COEFFICIENT", "10", true}, {"COEFFICIENT", "10.01", false},
        {"SPAN", "-0.1", false}, {"SPAN", "10", true}, {"ZERO", "32000", true}, {"ZERO", "32001", false},
    };
    for (const auto &c : cases) {
        // Selects which limits OK applies to the shared txtAny, so it has to precede the text.
        dlg.SetEditMode(c.mode);
        type(dlg, "txtAny", c.text);
        QString focus;
        EXPECT_EQ(ok(dlg, &focus).isEmpty(), c.accepted) << c.mode << " " << c.text;
        if (!c.accepted) {
            EXPECT_EQ(focus, "txtAny");
        }
    }
    // The table ended in ZERO mode, but the setters and getters below work on txtAny whatever the
    // mode is.
    dlg.setZeroOffset(-12);
    EXPECT_EQ(child<QLineEdit>(dlg, "txtAny")->text(), "-12");
    type(dlg, "txtAny", "2.5");
    // The key filter would have dropped the point, but setText does not pass through it, so the
    // getter itself has to yield a whole number.
    EXPECT_EQ(dlg.ZeroOffset(), 2);
    dlg.setCoefficient(0.1 + 0.2);
    // In binary the sum is 0.30000000000000004; the box must show the short form instead of that
    // tail.
    EXPECT_EQ(child<QLineEdit>(dlg, "txtAny")->text(), "0.3");
    // Span() reads the box that setCoefficient() filled.
    EXPECT_DOUBLE_EQ(dlg.Span(), 0.3);

    gOnNextModal("frmSensor_Edit", [](QWidget *w) { w->close(); });
    // The calls of ok() left the dialog visible; hiding it lets exec() show it afresh as a modal
    // dialog.
    dlg.hide();
    dlg.exec();
    EXPECT_TRUE(dlg.IsCancel());
}

// ---- Start-value picker ------------------------------------------------------------------

TEST_F(SensorDialogsTest, StartValuePickerListsTheStoredRowsForItsCaller)
{
    clsSensorTest::Layout layout;
    layout.points = 3;
    clsSensorTest sensor(layout);
    sensor.setSensorID("AY0001");
    // Creates the AY0001 folder, which has to exist before the data file is written into it.
    ASSERT_TRUE(sensor.CreateDataDir());
    // The second row holds one number, one empty field and one error text, the cases that the
    // conversion below must tell apart.
    dir.write("AY0001/j_data.csv", "2024/01/01 00:00,1,2,3\r\n2024/01/01 01:00,1.5,,#ERR\r\n");

    // What the property dialogs do around the picker.
    clsCsvLines store;
    store.setFileName(sensor.FileNameData());
    ASSERT_TRUE(store.LoadFromFile());
    for (const bool pickSecond : {false, true}) {
        frmSensor_EditStartValue dlg;
        EXPECT_EQ(dlg.windowTitle(), "初期値を既存データから取り込む");
        // A twip is 1/1440 inch, so 2000 of them are about 133 pixels at 96 dpi; the dialog's own
        // dpi is used to match any screen.
        EXPECT_EQ(dlg.cFGrid->columnWidth(0), gTwipsToPixels(2000, dlg.logicalDpiX()));
        QStringList times;
        // Rows of the store count from 1, those of the picker from 0, hence the + 1 here and again
        // after SelectedRow().
        for (qint32 k = 0; k < store.Count(); ++k)
            times << clsCsvLine(store.RowText(k + 1)).DateTimeByText();
        dlg.setDateTimes(times);
        gOnNextModal("frmSensor_EditStartValue", [pickSecond](QWidget *w) {
            auto *grid = w->findChild<QTableView *>("cFGrid");
            // The first row is current from the start, so OK without a choice takes it; the first
            // pass relies on that.
            EXPECT_EQ(grid->currentIndex().row(), 0);
            EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "2024/01/01 01:00");
            if (pickSecond)
                grid->setCurrentIndex(grid->model()->index(1, 0));
            w->findChild<QPushButton *>("cmdOK")->click();
        });
        dlg.exec();
        ASSERT_FALSE(dlg.IsCancel());
        const clsCsvLine chosen(store.RowText(dlg.SelectedRow() + 1));
        // The picker returns just a row number; the caller looks up the row in its store and gives
        // each part the field at that part's own index.
        for (clsSensorPart *p : *sensor.Parts()) {
            clsDataJitu jitu;
            // Text that does not parse gives 0, so an old start value does not stay behind. The
            // second row thus yields 1.5, 0, 0.
            p->setStartJitu(jitu.AnalyzeText(chosen.ItemView(p->Index())) ? jitu.Value() : 0);
        }
        const double want[2][3] = {{1, 2, 3}, {1.5, 0, 0}};
        // pickSecond serves as the row of want: false is 0, true is 1.
        for (qint32 i = 1; i <= 3; ++i)
            EXPECT_EQ(sensor.Parts()->Item(i)->StartJitu(), want[pickSecond][i - 1]) << i;
    }

    frmSensor_EditStartValue closed;
    gOnNextModal("frmSensor_EditStartValue", [](QWidget *w) { w->close(); });
    closed.exec();
    EXPECT_TRUE(closed.IsCancel());
}

} // namespace
