// The borehole tilt meter's property dialog opened through the launchers on
// a temporary data folder and driven through its controls: a new sensor
// with its depth confirmation, editing with the start pages, the start time
// and the graph-title rename, the link page's bulk edit and rebuild, the
// calibration and graph modes, the fields and their key filters, and the
// warning of a save that did not reach the disk.

#include "sensors/tilt_pipestrain/widgets/frmSensorKS.h"
#include "sensors/tilt_pipestrain/widgets/modTiltPipeStrainDialogs.h"

#include "DepthPointEditors.h"
#include "FullTmpfs.h"
#include "ModalDriver.h"
#include "TiltDialogTest.h"
#include "TestDataDir.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "core/widgets/modMyAppCombos.h"
#include "graph/clsGraphChild.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkChs.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/widgets/clsDataGrid.h"
#include "model/widgets/frmSensor_Edit.h"
#include "model/widgets/modFrmShowSensor.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Tells by the group box's own hidden flag, which isVisible() would mix with the state of its
// parents. There are fewer page boxes than tab buttons: the tabs 4 to 7 share the box fraPage_4,
// so a caller must not pass a tab number above 4.
bool pageShown(QWidget &w, int i)
{
    return !child<QGroupBox>(w, QStringLiteral("fraPage_") + QString::number(i))->isHidden();
}

// Each launcher blocks until its dialog closes, so a test first arms what should happen inside
// with pickTilt or onDialog, then calls the launcher, then checks the register and the files. The
// body given to onDialog has to close the dialog itself, or the launcher would not return. The
// launchers give false when OK saved or accepted the settings and true when the user backed out.
class KSDialogTest : public TiltDialogTest
{
protected:
    // A saved tilt meter of the register with points at 1 m, 2 m, ...
    clsSensor *addTilt(const QString &name, int points)
    {
        // The cast is unchecked: it relies on type number 2 being registered as clsSensor_Keisya.
        // The points are numbered from 1, unlike the rows of the grids and lists in the dialog.
        auto *s = static_cast<clsSensor_Keisya *>(gSensors.Add(2, "DIR0001", QString()));
        s->setName(name);
        s->SetSensorCount(points);
        for (int i = 1; i <= points; ++i)
            s->Parts()->Item(i)->setDepth(i);
        // Tests that compare files or call reload need the sensor on disk. Setters called after
        // this point change just the object in memory until the test or the dialog saves again.
        s->SaveSensorParameter();
        return s;
    }
    // The sensor as its settings file now holds it.
    std::unique_ptr<clsSensor_Keisya> reload(const clsSensor &s) { return reloadAs<clsSensor_Keisya>(s); }
    // Goes through a fresh object read from the settings, so a title that was changed in memory
    // but not written would show up as the old one. The graph types count from 1.
    QString savedGraphTitle(const clsSensor &s, int type)
    {
        auto r = reload(s);
        clsGraphChild g;
        r->LoadGraphDefault(g, type);
        return g.Title();
    }
    // Arms the body for the next modal window named frmSensorKS and returns at once. Bodies may
    // capture a test's locals by reference, because the launcher runs them while the test function
    // is still waiting in it.
    static void onDialog(std::function<void(frmSensorKS &)> f)
    {
        gOnNextModal("frmSensorKS", [f](QWidget *w) { f(*static_cast<frmSensorKS *>(w)); });
    }
    // Answers the type selection that comes before the property dialog of a new sensor. The row is
    // found by its text, so the order in which the types are registered does not matter. It is
    // armed under another window name than onDialog and does not get in its way.
    static void pickTilt()
    {
        gOnNextModal("frmSensor_Select", [](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>("cLView");
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                if (list->topLevelItem(r)->text(0) == QStringLiteral("孔内傾斜計"))
                    list->setCurrentItem(list->topLevelItem(r));
            static_cast<clsModalDialog *>(w)->cmdOK_Click();
        });
    }

    clsFolder folder;
};

} // namespace

// ---- New sensor -------------------------------------------------------------------

TEST_F(KSDialogTest, NewSensorAsksTheDepthConfirmationOnceThenSavesEverything)
{
    folder.setFolderID("DIR0001");
    pickTilt();
    QString refused, asked;
    onDialog([&](frmSensorKS &d) {
        EXPECT_EQ(d.windowTitle(), "孔内傾斜計センサの新規作成");
        EXPECT_TRUE(pageShown(d, 0));
        // A new sensor can reach the base, link, calibration and speed pages, but not the four
        // graph pages, tabs 4 to 7. In edit mode tab 7 is enabled.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(tab(d, i)->isEnabled(), i < 4) << i;
        EXPECT_FALSE(child<QLineEdit>(d, "txtBaseTime")->isEnabled());
        child<QLineEdit>(d, "txtName")->setText("A");
        // The answer must be armed before the click, since the button opens a window of its own.
        // Start 1, end 5 and step 1 give five points, so grid row 4 is the fifth point at 5.00 m.
        answerDepthSeries("1", "5", "1");
        child<QPushButton>(d, "cmdSensorDepthSet")->click();
        ASSERT_EQ(d.SensorCount(), 5);
        EXPECT_EQ(child<QTableWidget>(d, "cFGrid")->item(4, 1)->text(), "5.00 m");
        d.setStartValue(3, 2.5);

        // The click has already checked tab 1 by the time the question is answered. After No the
        // dialog therefore has to check tab 0 again as well as keep page 0, and the depths must
        // stay open for change.
        gAnswerNextPlainBox(QMessageBox::No, &refused);
        tab(d, 1)->click();
        EXPECT_TRUE(pageShown(d, 0));
        EXPECT_TRUE(tab(d, 0)->isChecked());
        EXPECT_FALSE(tab(d, 1)->isChecked());
        EXPECT_TRUE(child<QPushButton>(d, "cmdSensorDepthSet")->isEnabled());

        // After Yes the depths are frozen and the link list gets one row per point. Its depth text
        // has no blank before the unit, "5.00m", where the grid of the base page has "5.00 m".
        gAnswerNextPlainBox(QMessageBox::Yes, &asked);
        tab(d, 1)->click();
        EXPECT_TRUE(pageShown(d, 1));
        EXPECT_FALSE(child<QPushButton>(d, "cmdSensorDepthSet")->isEnabled());
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewLink")->topLevelItemCount(), 5);
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewLink")->topLevelItem(4)->text(1), "5.00m");
        // Back and away again asks nothing more.
        tab(d, 0)->click();
        tab(d, 2)->click();
        EXPECT_TRUE(pageShown(d, 2));
        // The depth profile draws over depth: one metre beyond both ends.
        clsGraphChild *profile = d.Graph(4);
        ASSERT_NE(profile->GraphTemplate(), 1);
        // Points at 1 to 5 m give the range 1 - 1 = 0 to 5 + 1 = 6, and six divisions make one
        // line per metre. The values exist only once the depths are confirmed, so this check has
        // to follow the Yes.
        EXPECT_EQ(profile->YScaleU(), 0.0);
        EXPECT_EQ(profile->YScaleD(), 6.0);
        EXPECT_EQ(profile->HouganDivY(), 6);
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    EXPECT_EQ(refused, asked);
    EXPECT_EQ(asked, "基本情報以外の設定を行うには、深度設定を確定する必要があります。\n"
                     "深度設定は一度確定してしまうと以降変更はできません。\n深度設定を確定してよろしいですか？");
    ASSERT_EQ(gSensors.Count(), 1);
    const clsSensor &s = *gSensors.Item(1);
    auto saved = reload(s);
    EXPECT_EQ(saved->Name(), "A");
    ASSERT_EQ(saved->Parts()->Count(), 5);
    EXPECT_EQ(saved->Parts()->Item(5)->Depth(), 5.0);
    // The start value was typed before the refusal and the confirmation, so this also shows that
    // neither of them clears the cells already filled in.
    EXPECT_EQ(saved->Parts()->Item(3)->StartJitu(), 2.5);
    EXPECT_TRUE(dir.readCp932("sensor_list.ini").contains(s.SensorID()));
    EXPECT_EQ(savedGraphTitle(s, 1), "A　孔内傾斜計　経時変化グラフ");
    EXPECT_EQ(savedGraphTitle(s, 4), "A　孔内傾斜計　柱状図");
    const QString added = "センサ『（孔内傾斜計）A』が追加されました。";
    EXPECT_TRUE(gLogNormal.Line(gLogNormal.Count()).contains(added));
    EXPECT_TRUE(dir.readCp932("log_normal.txt").contains(added));
    EXPECT_TRUE(dir.readCp932("log_debug.txt").contains(added));
}

TEST_F(KSDialogTest, NewSensorOkOnTheBasePageAppliesTheDepthsWithoutAsking)
{
    folder.setFolderID("DIR0001");
    pickTilt();
    onDialog([](frmSensorKS &d) {
        // Start 0.5, end 1.5 and step 0.5 give (1.5 - 0.5) / 0.5 + 1 = 3 points: 0.5, 1.0 and 1.5
        // m. The depth mode is one choice in the dialog but is stored in each part, hence the loop
        // over the parts below.
        answerDepthSeries("0.5", "1.5", "0.5");
        child<QPushButton>(d, "cmdSensorDepthSet")->click();
        child<QComboBox>(d, "cmbDepthMode")->setCurrentIndex(2);
        child<QPushButton>(d, "cmdOK")->click();   // no box armed: a question would hang here
    });
    EXPECT_FALSE(gShowNewSensor(&owner, folder));
    ASSERT_EQ(gSensors.Count(), 1);
    auto saved = reload(*gSensors.Item(1));
    ASSERT_EQ(saved->Parts()->Count(), 3);
    EXPECT_EQ(saved->Parts()->Item(2)->Depth(), 1.0);
    for (const clsSensorPart *p : *saved->Parts())
        EXPECT_EQ(p->DepthMode(), 2);
}

TEST_F(KSDialogTest, CancelledOrClosedNewSensorLeavesNoSensorAndNoFolder)
{
    folder.setFolderID("DIR0001");
    // Both ways out must count as a cancel. The second round starts from the state the first one
    // left, so a leftover sensor or folder would be noticed there too.
    for (bool closeBox : {false, true}) {
        pickTilt();
        onDialog([closeBox](frmSensorKS &d) {
            child<QLineEdit>(d, "txtName")->setText("X");
            // close() returns bool and click() returns void; the cast gives both branches of the
            // conditional the same type, without which it would not compile.
            closeBox ? (void)d.close() : child<QPushButton>(d, "cmdCancel")->click();
        });
        EXPECT_TRUE(gShowNewSensor(&owner, folder));
        EXPECT_EQ(gSensors.Count(), 0);
        EXPECT_TRUE(QDir(dir.path()).entryList({"KS*"}, QDir::Dirs).isEmpty());
    }
}

// ---- Edit ------------------------------------------------------------------------

TEST_F(KSDialogTest, EditOpensOnTheStartPageKeyAndNamesTheSpeedTabs)
{
    clsSensor *s = addTilt("B", 2);
    // The graph keys are offset by three: PAGE_GRAPH3 opens page 6, and tab 6 carries the name of
    // graph type 3. An unknown key and an empty one both fall back to the base page.
    struct Case
    {
        const char *key;
        int page;
    } cases[] = {{"PAGE_LINK", 1}, {"PAGE_SPEED", 3}, {"PAGE_GRAPH3", 6}, {"PAGE_GRAPH4", 7}, {"PAGE_X", 0}, {"", 0}};
    for (const Case &c : cases) {
        onDialog([&](frmSensorKS &d) {
            EXPECT_EQ(d.windowTitle(), "孔内傾斜計センサのプロパティ");
            EXPECT_EQ(d.CurrentPage(), c.page) << c.key;
            EXPECT_TRUE(tab(d, c.page)->isChecked()) << c.key;
            // Pages 0 to 3 have a group box each and the graph pages share box 4, so page 6 is
            // looked up as min(6, 4) = 4.
            EXPECT_EQ(pageShown(d, std::min(c.page, 4)), true) << c.key;
            EXPECT_EQ(tab(d, 5)->text(), s->GraphTypeName(2));
            EXPECT_EQ(tab(d, 6)->text(), s->GraphTypeName(3));
            EXPECT_TRUE(tab(d, 7)->isEnabled());
            EXPECT_FALSE(child<QPushButton>(d, "cmdSensorDepthSet")->isEnabled());
            child<QPushButton>(d, "cmdCancel")->click();
        });
        EXPECT_TRUE(gShowSensorProperty(&owner, s, "EDIT", c.key));
    }
}

TEST_F(KSDialogTest, ThePointGridShowsFiveDepthsWhole)
{
    // Opened on the base page and on a graph page (the base page shown
    // after it), in a dialog that keeps one size across its pages.
    clsSensor *s = addTilt("Five", 5);
    for (const char *start : {"PAGE_BASE", "PAGE_GRAPH1"}) {
        SCOPED_TRACE(start);
        onDialog([&](frmSensorKS &d) {
            tab(d, 0)->click();
            // The layout has to settle after the page change, or the row positions measured below
            // could be those of an earlier size.
            gProcessEvents(30);
            auto *grid = child<QTableWidget>(d, "cFGrid");
            ASSERT_EQ(grid->rowCount(), 5);
            // The lower edge of the last row, in viewport coordinates: its top plus its height.
            // Comparing the edge rather than the top with the viewport height makes a row that is
            // partly cut off fail as well.
            const int bottom = grid->rowViewportPosition(4) + grid->rowHeight(4);
            EXPECT_GE(grid->rowViewportPosition(0), 0);
            EXPECT_LE(bottom, grid->viewport()->height())
                << "rows end at " << bottom << ", the grid shows " << grid->viewport()->height();
            child<QPushButton>(d, "cmdCancel")->click();
        });
        EXPECT_TRUE(gShowSensorProperty(&owner, s, "EDIT", start));
    }
}

TEST_F(KSDialogTest, EditRenamesTheGraphTitlesAndKeepsTheSensorOnCancel)
{
    clsSensor *s = addTilt("Old", 3);
    clsGraphChild g;
    // The settings are loaded before the title is changed, so the save writes a full set with a
    // title that begins with the sensor's old name. That prefix is what the rename further down
    // has to replace, leaving the rest of the title as it was.
    s->LoadGraphDefault(g, 1);
    g.setTitle("Old　孔内傾斜計　経時変化グラフ");
    s->SaveGraphDefault(g, 1);

    onDialog([](frmSensorKS &d) {
        child<QLineEdit>(d, "txtName")->setText("Gone");
        d.close();
    });
    EXPECT_TRUE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_BASE"));
    EXPECT_EQ(s->Name(), "Old");

    onDialog([](frmSensorKS &d) {
        child<QLineEdit>(d, "txtName")->setText("New");
        child<QLineEdit>(d, "txtMemo")->setText("memo");
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_BASE"));
    EXPECT_EQ(s->Name(), "New");
    EXPECT_EQ(reload(*s)->Memo(), "memo");
    EXPECT_EQ(savedGraphTitle(*s, 1), "New　孔内傾斜計　経時変化グラフ");
    EXPECT_EQ(gLogNormal.Count(), 0);   // an edit adds no line
}

TEST_F(KSDialogTest, NameColourComesFromTheColourDialogAndCancelKeepsIt)
{
    clsSensor *s = addTilt("M", 1);
    s->setNameColor(0x00FF00);
    onDialog([](frmSensorKS &d) {
        // The colour dialog is a second modal window inside the first, so its answer is armed just
        // before each click. The first round rejects it and expects the old colour, the second
        // accepts a new one.
        gOnNextModal("dlgColor", [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
        child<QPushButton>(d, "picColor")->click();
        EXPECT_EQ(d.NameColor(), 0x00FF00);
        gOnNextModal("dlgColor", [](QWidget *w) {
            auto *c = static_cast<QColorDialog *>(w);
            // Red, green and blue differ here so that a swapped order would show. The stored
            // number has red in the lowest byte: 0x12 + 0x34 * 0x100 + 0x56 * 0x10000 = 0x563412.
            c->setCurrentColor(QColor(0x12, 0x34, 0x56));
            c->accept();
        });
        child<QPushButton>(d, "picColor")->click();
        EXPECT_EQ(d.NameColor(), 0x563412);
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
    EXPECT_EQ(reload(*s)->NameColor(), 0x563412);
}

TEST_F(KSDialogTest, StartTimeShowsResetsChecksAndStores)
{
    clsSensor *s = addTilt("C", 2);
    s->setBaseTime(*gMakeDateTime(2009, 1, 1, 0, 0));
    s->SaveSensorParameter();
    QString message;
    onDialog([&](frmSensorKS &d) {
        auto *box = child<QLineEdit>(d, "txtBaseTime");
        EXPECT_EQ(box->text(), "2009/01/01 00:00");
        // A sensor without data: the reset empties the box.
        child<QPushButton>(d, "cmdBaseTimeReset")->click();
        EXPECT_EQ(box->text(), "");
        // Letters cannot be typed; a malformed date refuses leaving and OK.
        box->setFocus();
        // The key filter judges single characters, not the date: the x is dropped while the
        // digits, slashes and the blank stay. Month 13 gets through the typing and is caught only
        // when the page is left or OK is pressed.
        gKeyClicks(box, "2009/13/45 x");
        EXPECT_EQ(box->text(), "2009/13/45 ");
        gAnswerNextPlainBox(QMessageBox::Ok, &message);
        tab(d, 0)->click();
        EXPECT_TRUE(pageShown(d, 3));
        EXPECT_TRUE(tab(d, 3)->isChecked());
        // OK makes its own check and shows its own box, so a second answer is needed. The dialog
        // must still be open afterwards.
        gAnswerNextPlainBox(QMessageBox::Ok);
        child<QPushButton>(d, "cmdOK")->click();
        EXPECT_TRUE(d.isVisible());
        // setText sends no key events and so passes by the key filter. Month, day and hour may
        // have one digit: this text is read as 2010/02/03 04:05.
        box->setText("2010/2/3 4:05");
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_SPEED"));
    EXPECT_EQ(message, "日付・時刻の形式でない文字が入力されている項目があります。\n内容を確認してください。");
    EXPECT_EQ(reload(*s)->BaseTime(), *gMakeDateTime(2010, 2, 3, 4, 5));

    // An empty box is a valid entry, not a malformed date. It is stored as the zero date, which
    // stands for no start time.
    onDialog([](frmSensorKS &d) {
        child<QLineEdit>(d, "txtBaseTime")->clear();
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_SPEED"));
    EXPECT_TRUE(gIsZeroDate(reload(*s)->BaseTime()));
}

TEST_F(KSDialogTest, OptionBoxesWarnOncePerBoxOnlyWithMonitoringOn)
{
    clsSensor *s = addTilt("D", 1);
    s->setIsUseRuiseki(true);
    s->setIsUseStartValue(true);
    gAlarm.setIsUseAlarm(true);
    int warnings = 0;
    // Clicks a box and counts the warning if one comes. When none comes, the armed driver would
    // stay behind and catch the next message box, so it is cancelled after the click. That lets
    // the same helper be used for clicks with and without a warning.
    const auto clickCounting = [&](QCheckBox *box) {
        gOnNextModal("frmMsgBox", [&](QWidget *w) {
            ++warnings;
            EXPECT_TRUE(w->findChild<QLabel *>("lblMsg")->text().startsWith(
                gAlarmBaseSettingWarningText().left(10)));
            static_cast<clsModalDialog *>(w)->cmdOK_Click();
        });
        box->click();
        gCancelModalDrivers();
    };
    onDialog([&](frmSensorKS &d) {
        EXPECT_EQ(warnings, 0);   // loading the ticked boxes warns not
        auto *ruiseki = child<QCheckBox>(d, "chkIsUseRuiseki");
        auto *start = child<QCheckBox>(d, "chkIsUseStartValue");
        EXPECT_TRUE(d.IsUseRuiseki());
        // The first click warns and the second, which ticks the box again, does not. The other box
        // still has its own warning left, which brings the count to 2.
        clickCounting(ruiseki);
        clickCounting(ruiseki);
        EXPECT_EQ(warnings, 1);
        clickCounting(start);
        EXPECT_EQ(warnings, 2);
        child<QPushButton>(d, "cmdCancel")->click();
    });
    gShowSensorProperty(&owner, s, "EDIT", "");

    // The same box warned in the dialog before, so a count of 1 at the end shows two things: the
    // once-only rule starts afresh with each opened dialog, and a click while monitoring is off
    // does not use the warning up.
    gAlarm.setIsUseAlarm(false);
    warnings = 0;
    onDialog([&](frmSensorKS &d) {
        clickCounting(child<QCheckBox>(d, "chkIsUseRuiseki"));
        gAlarm.setIsUseAlarm(true);   // the chance was not used up
        clickCounting(child<QCheckBox>(d, "chkIsUseRuiseki"));
        child<QPushButton>(d, "cmdCancel")->click();
    });
    gShowSensorProperty(&owner, s, "EDIT", "");
    EXPECT_EQ(warnings, 1);
}

// ---- Link page -------------------------------------------------------------------

TEST_F(KSDialogTest, LinkEditorFillsTheSelectedRows)
{
    // The flag in the input makes the channels go up by two: from 10 they run 10, 12, 14, 16
    // instead of 10, 11, 12, 13. Serials are padded to six digits, and an empty serial empties the
    // block too while the channels are still numbered. From 98, four rows get 98, 99 and then 1, 1
    // with a warning; 99 on a single row is still in range and gives none.
    struct Case
    {
        LinkInput in;
        int rows;
        QStringList serials, blocks, channels;
        bool warned;
    } cases[] = {
        {{"12345", "B", "10", false}, 4, {"012345"}, {"B"}, {"10", "11", "12", "13"}, false},
        {{"12345", "B", "10", true}, 4, {"012345"}, {"B"}, {"10", "12", "14", "16"}, false},
        {{"234567", "A", "98", false}, 4, {"234567"}, {"A"}, {"98", "99", "1", "1"}, true},
        {{"7", "A", "99", false}, 1, {"000007"}, {"A"}, {"99"}, false},
        {{"", "A", "5", false}, 2, {""}, {""}, {"5", "6"}, false},
    };
    // Six points leave room for four selected rows from row 2 on. Each case ends with Cancel, so
    // the sensor stays without links and no case sees the entries of the one before.
    clsSensor *s = addTilt("E", 6);
    for (const Case &c : cases) {
        QString warning;
        onDialog([&](frmSensorKS &d) {
            auto *list = child<QTreeWidget>(d, "cLViewLink");
            list->clearSelection();
            for (int r = 2; r < 2 + c.rows; ++r)
                list->topLevelItem(r)->setSelected(true);
            answerLinkEditor(c.in);
            if (c.warned)
                gAnswerNextPlainBox(QMessageBox::Ok, &warning);
            child<QPushButton>(d, "cmdLinkInfoEdit")->click();
            // List rows count from 0 and the link page counts points from 1, so list row 2 + i is
            // point 3 + i.
            for (int i = 0; i < c.rows; ++i) {
                EXPECT_EQ(d.LinkPage().LinkSerialNum(3 + i), c.serials[0]) << c.in.startCh.toStdString();
                EXPECT_EQ(d.LinkPage().LinkIsAB(3 + i), c.blocks[0]);
                EXPECT_EQ(list->topLevelItem(2 + i)->text(4), c.channels[i]);
            }
            EXPECT_EQ(d.LinkPage().LinkSerialNum(1), "");   // rows not selected stay
            child<QPushButton>(d, "cmdCancel")->click();
        });
        gShowSensorProperty(&owner, s, "EDIT", "PAGE_LINK");
        if (c.warned) {
            EXPECT_EQ(warning, "接続チャンネルの自動入力途中で、\nチャンネル番号が設定可能な最大チャンネル番号を超えました。");
        }
    }
}

TEST_F(KSDialogTest, LinkEditorWithoutSelectionShowsEmptyDefaultsAndChangesNothing)
{
    clsSensor *s = addTilt("F", 2);
    LinkInput shown;
    onDialog([&](frmSensorKS &d) {
        child<QTreeWidget>(d, "cLViewLink")->clearSelection();
        // Passes back in shown what the editor held on opening, before the answer was typed in.
        // With no row selected there is no link to take values from, so serial and block are empty
        // and the start channel is 1.
        answerLinkEditor({"555", "A", "3", false}, &shown);
        child<QPushButton>(d, "cmdLinkInfoEdit")->click();
        EXPECT_EQ(d.LinkPage().LinkSerialNum(1), "");
        EXPECT_EQ(d.LinkPage().LinkSerialNum(2), "");
        child<QPushButton>(d, "cmdCancel")->click();
    });
    gShowSensorProperty(&owner, s, "EDIT", "PAGE_LINK");
    EXPECT_EQ(shown.serial, "");
    EXPECT_EQ(shown.block, "");
    EXPECT_EQ(shown.startCh, "1");
}

TEST_F(KSDialogTest, MovedPointsKeepTheOldLinkWhileUsedAndGetANewOne)
{
    clsSensor *s = addTilt("G", 4);
    const QDateTime imported = *gMakeDateTime(2024, 5, 6, 7, 8);
    clsLinkTm *old = s->LinkTms()->Add();
    old->setLinkSerialNum("111");
    old->setLinkIsAB("A");
    old->setLinkFileName("old.csv");
    old->setLastImportDateTime(imported);
    // Channel i belongs to point i at first. The import time is set to a recognisable value
    // because it has to survive the rebuild of the links for the logger that stays in use.
    for (int i = 1; i <= 4; ++i)
        old->LinkChs().Add(i)->setLinkChNum(i);
    s->SaveSensorParameter();

    onDialog([](frmSensorKS &d) {
        EXPECT_EQ(d.LinkPage().LinkSerialNum(4), "000111");
        EXPECT_EQ(d.LinkPage().LinkChNum(4), 4);
        auto *list = child<QTreeWidget>(d, "cLViewLink");
        list->clearSelection();
        // Rows 2 and 3 are points 3 and 4. With start channel 1 they become channels 1 and 2 of
        // the new logger, which is why point 4 is expected on channel 2 below.
        list->topLevelItem(2)->setSelected(true);
        list->topLevelItem(3)->setSelected(true);
        answerLinkEditor({"222", "B", "1", false});
        child<QPushButton>(d, "cmdLinkInfoEdit")->click();
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_LINK"));
    auto saved = reload(*s);
    ASSERT_EQ(saved->LinkTms()->Count(), 2);
    const clsLinkTm *a = saved->LinkTms()->Item(1);
    const clsLinkTm *b = saved->LinkTms()->Item(2);
    EXPECT_EQ(a->LinkSerialNum(), "000111");
    // The links are regrouped by logger on OK. The old one keeps its import time along with points
    // 1 and 2; the new one has imported nothing yet and starts with the zero date.
    EXPECT_EQ(a->LastImportDateTime(), imported);
    EXPECT_EQ(a->LinkChs().Count(), 2);
    EXPECT_EQ(b->LinkSerialNum(), "000222");
    EXPECT_EQ(b->LinkIsAB(), "B");
    EXPECT_TRUE(gIsZeroDate(b->LastImportDateTime()));
    ASSERT_NE(b->LinkChs().ItemFromSensNum(4), nullptr);
    EXPECT_EQ(b->LinkChs().ItemFromSensNum(4)->LinkChNum(), 2);

    // Every point moved away: the old logger's link goes.
    onDialog([](frmSensorKS &d) {
        auto *list = child<QTreeWidget>(d, "cLViewLink");
        list->selectAll();
        answerLinkEditor({"222", "B", "1", false});
        child<QPushButton>(d, "cmdLinkInfoEdit")->click();
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", "PAGE_LINK"));
    saved = reload(*s);
    ASSERT_EQ(saved->LinkTms()->Count(), 1);
    EXPECT_EQ(saved->LinkTms()->Item(1)->LinkSerialNum(), "000222");
    EXPECT_EQ(saved->LinkTms()->Item(1)->LinkChs().Count(), 4);
}

// ---- Calibration and graph modes ----------------------------------------------------

TEST_F(KSDialogTest, CalibrationShowsItsPageAloneAndSavesOnlyTheSettings)
{
    clsSensor *s = addTilt("H", 3);
    // Both files are removed first, so whether they exist afterwards tells exactly what OK wrote:
    // the sensor settings but no graph settings.
    QFile::remove(dir.file(s->SensorID() + "/graph.ini"));
    QFile::remove(dir.file(s->SensorID() + "/sensor.ini"));
    clsDataGrid grid;
    onDialog([](frmSensorKS &d) {
        EXPECT_EQ(d.windowTitle(), "孔内傾斜計センサの校正値設定");
        EXPECT_TRUE(pageShown(d, 2));
        EXPECT_FALSE(pageShown(d, 0));
        EXPECT_EQ(d.SensorCount(), 3);
        EXPECT_EQ(d.SensorDepth(3), 3.0);
        EXPECT_FALSE(child<QGroupBox>(d, "fraTab")->isEnabled());
        // The whole tab frame and its buttons are disabled, which ties the user to the calibration
        // page. The depths are loaded all the same, although their page is not shown.
        for (int i = 0; i < 8; ++i)
            EXPECT_FALSE(tab(d, i)->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "cmdEditStartValueFromPreview")->isEnabled());
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorCalibration(&owner, s, &grid));
    EXPECT_TRUE(QFile::exists(dir.file(s->SensorID() + "/sensor.ini")));
    EXPECT_FALSE(QFile::exists(dir.file(s->SensorID() + "/graph.ini")));
    EXPECT_EQ(gLogNormal.Count(), 0);
}

TEST_F(KSDialogTest, GraphModeShowsTheOneGraphPageAndSavesNothing)
{
    clsSensor *s = addTilt("I", 2);
    QFile::remove(dir.file(s->SensorID() + "/graph.ini"));
    clsGraphChild g;
    s->LoadGraphDefault(g, 3);
    // The graph is a local of the test and has to know its type and sensor before it is handed to
    // the launcher. Type 3 leads to page 6.
    g.setGraphType(3);
    g.setSensor(s);
    onDialog([&](frmSensorKS &d) {
        EXPECT_EQ(d.windowTitle(), s->NameWithType() + " " + s->GraphTypeName(3));
        EXPECT_EQ(d.CurrentPage(), 6);
        // The dialog works on the caller's own graph, not on a copy, and holds none for the other
        // types. That is why OK can accept the settings without writing graph.ini: the result is
        // already in g.
        EXPECT_EQ(d.Graph(3), &g);
        EXPECT_EQ(d.Graph(1), nullptr);
        EXPECT_TRUE(pageShown(d, 4));
        EXPECT_TRUE(child<QGroupBox>(d, "fraTab")->isHidden());
        for (const char *name : {"cmbXTimeScale", "cmbXTimeUnit", "txtSizeW", "txtSizeH", "lblDisplaySize"})
            EXPECT_TRUE(child<QWidget>(d, name)->isHidden()) << name;
        EXPECT_FALSE(child<QWidget>(d, "cmbGraphTemplate")->isHidden());
        child<QPushButton>(d, "cmdOK")->click();
    });
    EXPECT_FALSE(gShowSensorGraphSetting(&owner, s, &g));
    EXPECT_FALSE(QFile::exists(dir.file(s->SensorID() + "/graph.ini")));
}

// ---- Help ------------------------------------------------------------------------

TEST_F(KSDialogTest, HelpNumbersFollowThePageAndShareOneForTheGraphs)
{
    frmSensorKS d;
    // Indexed by tab. Tabs 0 to 3 have a number each, and the four graph tabs 4 to 7 repeat the
    // last one.
    const qint32 want[] = {1050201, 1050202, 1050203, 1050204, 1050205, 1050205, 1050205, 1050205};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(d.HelpContextId(i), want[i]) << i;
}

// ---- Fields and filters -------------------------------------------------------------

TEST_F(KSDialogTest, FieldsWriteAndReadTheirTextForms)
{
    clsSensor *s = addTilt("J", 1);
    s->setFigureNum(3);
    onDialog([](frmSensorKS &d) {
        auto *grid = child<QTableWidget>(d, "cFGrid");
        d.setSensorCount(5);
        for (int i = 1; i <= 5; ++i) {
            d.setSensorDepth(i, i);
            d.setStartValue(i, 1.5);
        }
        EXPECT_EQ(grid->item(0, 1)->text(), "1.00 m");
        EXPECT_EQ(grid->item(0, 2)->text(), "1.500");   // the sensor's three decimals
        d.setSensorCount(3);
        EXPECT_EQ(d.SensorCount(), 3);
        EXPECT_EQ(d.SensorDepth(3), 3.0);
        // Growing again from 3 to 5 brings back empty rows, not the former values. An empty start
        // value reads as 0, but an empty depth throws, as does a row past the end. The number
        // column is filled in for the new rows.
        d.setSensorCount(5);
        EXPECT_EQ(grid->item(4, 0)->text(), "5");
        EXPECT_EQ(d.StartValue(5), 0.0);   // an empty cell
        EXPECT_THROW(d.SensorDepth(5), KvError);
        EXPECT_THROW(d.SensorDepth(6), KvError);
        // A depth is read back from its cell text, so the form matters: without the blank before
        // the unit it is refused.
        grid->item(0, 1)->setText("1.00m");
        EXPECT_THROW(d.SensorDepth(1), KvError);
        d.setSensorCount(0);
        EXPECT_EQ(d.SensorCount(), 0);
        EXPECT_EQ(grid->rowCount(), 0);

        // The sensor was opened with one point, and changing the grid's count did not add link
        // rows, so point 2 throws below. Values are normalised on the way in: "123" becomes
        // "000123" and b becomes B. Channel 0 means none and is shown as an empty cell.
        d.LinkPage().setLinkSerialNum(1, "123");
        EXPECT_EQ(d.LinkPage().LinkSerialNum(1), "000123");
        d.LinkPage().setLinkIsAB(1, "b");
        EXPECT_EQ(d.LinkPage().LinkIsAB(1), "B");
        d.LinkPage().setLinkChNum(1, 0);
        EXPECT_EQ(child<QTreeWidget>(d, "cLViewLink")->topLevelItem(0)->text(4), "");
        EXPECT_EQ(d.LinkPage().LinkChNum(1), 0);
        EXPECT_THROW(d.LinkPage().LinkSerialNum(2), KvError);

        d.MoveSpeedPage().setBaseTime(gZeroDate());
        EXPECT_EQ(child<QLineEdit>(d, "txtBaseTime")->text(), "");
        EXPECT_TRUE(gIsZeroDate(d.MoveSpeedPage().BaseTime()));
        child<QLineEdit>(d, "txtBaseTime")->setText("20 09");
        EXPECT_THROW(d.MoveSpeedPage().BaseTime(), KvError);

        // A refused value must leave the old one standing: three decimals are still set after the
        // throw.
        EXPECT_THROW(d.setFigureNum(4), KvError);
        EXPECT_EQ(d.FigureNum(), 3);
        EXPECT_THROW(d.setDepthMode(-1), KvError);
        // The third state is forced on a box that normally has two, to show that anything but
        // unchecked reads as true.
        child<QCheckBox>(d, "chkIsUseRuiseki")->setTristate(true);
        child<QCheckBox>(d, "chkIsUseRuiseki")->setCheckState(Qt::PartiallyChecked);
        EXPECT_TRUE(d.IsUseRuiseki());
        d.setNameColor(0x0000FF);
        EXPECT_EQ(d.NameColor(), 0x0000FF);
        child<QPushButton>(d, "cmdCancel")->click();
    });
    gShowSensorProperty(&owner, s, "EDIT", "");
}

TEST_F(KSDialogTest, TypedCharactersAreFilteredByTheBoxesClass)
{
    frmSensorKS d;
    // The boxes differ in what they let through: the size and division counts take digits, the
    // scale division also a point, the scale limit also a minus sign, the start time the
    // characters of a date, and the name takes them all.
    struct Case
    {
        const char *box;
        QString typed;
        QString kept;
    } cases[] = {
        {"txtSizeW", "1a-.2", "12"},
        {"txtHouganDivY", "3.", "3"},
        {"txtYScaleDiv1", "1-.5", "1.5"},
        {"txtYScaleU", "-1.5x", "-1.5"},
        {"txtBaseTime", "2009/01/01 00:00ab", "2009/01/01 00:00"},
        {"txtName", "a-1", "a-1"},
    };
    for (const Case &c : cases) {
        auto *box = child<QLineEdit>(d, c.box);
        box->clear();
        gKeyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.kept) << c.box;
        // Backspace arrives as a key press like the letters do, so the filter has to let it pass.
        // It takes away the last kept character.
        gKeyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text(), c.kept.left(c.kept.size() - 1)) << c.box;
    }
}

// ---- A save that did not reach the disk ----------------------------------------------

// A settings file that cannot be written is told with its name and logged;
// the dialog stays open with the edits, and once the file can be written OK
// saves and closes. Cases: a file standing where the sensor's folder was,
// and a full disk under the sensor's folder.
TEST_F(KSDialogTest, FailedSaveIsToldAndKeepsTheDialogOpen)
{
    clsSensor *s = addTilt("K", 1);
    const QString folderPath = dir.file(s->SensorID());
    struct Case {
        const char *what;
        bool fullDisk;
        const char *name;
    };
    // Both rounds use the same sensor and folder, so the first must leave the folder restored for
    // the second. The names differ so that the second cannot pass on what the first one saved.
    for (const Case &k : {Case{"a file in the way", false, "L"}, Case{"a full disk", true, "M"}}) {
        SCOPED_TRACE(k.what);
        std::unique_ptr<FullTmpfs> disk;
        if (k.fullDisk) {
            disk = std::make_unique<FullTmpfs>(folderPath);
            if (!disk->mounted())
                continue;   // no right to mount here
        }
        // Called while the dialog is open, between the edit and OK. For the first case the real
        // folder is moved aside and an empty file takes its path, so that no file below that path
        // can be opened. ASSERT_TRUE is allowed here because the lambda returns void.
        const auto block = [&] {
            if (k.fullDisk) {
                disk->Fill();
                return;
            }
            QDir().rename(folderPath, folderPath + "-aside");
            QFile blocker(folderPath);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        };
        const auto unblock = [&] {
            if (k.fullDisk) {
                disk->Free();
                return;
            }
            // The blocking file has to go first, or the folder could not be renamed back to its
            // path.
            QFile::remove(folderPath);
            QDir().rename(folderPath + "-aside", folderPath);
        };
        gLogNormal.Clear();
        clsIniFile::ClearCache();
        QString warning;
        bool openAfterFailure = false, nameKept = false, closedAfterFix = false;
        onDialog([&](frmSensorKS &d) {
            child<QLineEdit>(d, "txtName")->setText(k.name);
            block();
            // Emptied once more after the block, so that OK meets the blocked path and not
            // contents kept from the loading of the dialog.
            clsIniFile::ClearCache();
            gAnswerNextPlainBox(QMessageBox::Ok, &warning);
            child<QPushButton>(d, "cmdOK")->click();
            // The state is noted in flags at the moment it holds, since the dialog is gone by the
            // time the launcher returns and the checks are made.
            openAfterFailure = d.isVisible();
            nameKept = child<QLineEdit>(d, "txtName")->text() == k.name;
            unblock();
            child<QPushButton>(d, "cmdOK")->click();
            closedAfterFix = !d.isVisible();
            // If the second save fails too, the dialog is cancelled so that the test ends with
            // failed checks and does not hang.
            if (d.isVisible())
                child<QPushButton>(d, "cmdCancel")->click();
        });
        EXPECT_FALSE(gShowSensorProperty(&owner, s, "EDIT", ""));
        EXPECT_TRUE(warning.startsWith("一部の設定を保存できませんでした。\n「" + folderPath + "/sensor.ini」\n"))
            << warning.toStdString();
        EXPECT_TRUE(openAfterFailure);
        EXPECT_TRUE(nameKept);
        EXPECT_TRUE(closedAfterFix);
        EXPECT_EQ(s->Name(), k.name);
        // The log was cleared at the start of the round and a successful edit adds no line, so an
        // entry with this name comes from the failed save.
        bool logged = false;
        for (int i = 1; i <= gLogNormal.Count(); ++i)
            logged = logged || gLogNormal.Line(i).contains(QStringLiteral("（孔内傾斜計）") + k.name);
        EXPECT_TRUE(logged);
        EXPECT_TRUE(dir.readCp932(s->SensorID() + "/sensor.ini").contains(QStringLiteral("=") + k.name + "\r\n"));
    }
}
