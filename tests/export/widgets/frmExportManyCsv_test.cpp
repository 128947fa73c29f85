/*
 * Drives the CSV export dialog from opening on a profile to the files it writes, with real folders
 * under the test directory. Profiles are saved with clsExport and named in last_profile.txt before
 * a dialog is built, since the dialog picks them up as it opens. Buttons then run modal boxes and
 * child dialogs, so answers and drivers are queued before the click, which returns once they are
 * done. The Apply button serves as the sign of unsaved edits, and results are checked in the
 * widgets, in the profile loaded back and in the exported files.
 */
#include "ExportTest.h"

#include "BoxChain.h"
#include "ModalDriver.h"
#include "WidgetLookup.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/widgets/modFrmShow.h"
#include "export/clsExport.h"
#include "export/widgets/clsExportProfiles.h"
#include "export/widgets/frmExportManyCsv.h"
#include "export/widgets/modExportDialogs.h"
#include "model/clsSensor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

const int Ok = QMessageBox::Ok;
const int Cancel = QMessageBox::Cancel;
const int Yes = QMessageBox::Yes;
const int No = QMessageBox::No;

class ExportDialog : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        out = dir.path() + "out/";
        QDir().mkpath(out);
        a = addSensor(99, "A");
        b = addSensor(99, "B");
        writeData(*a, {"2024/05/01 10:00,1.5", "2024/05/01 11:00,1.6"});
        writeData(*b, {"2024/05/01 10:00,2.5"});
    }
    void TearDown() override
    {
        // Queued answers, the help opener and the help folder are global; left set, they would
        // reach into the next test, and an opener may hold references to locals that are gone.
        gCancelModalDrivers();
        gSetHelpOpener({});
        gSetHelpDir(QString());
        ExportTest::TearDown();
    }
    // A profile of two output files, one sensor each, into out/.
    void writeProfile(const QString &name, const QString &folder)
    {
        clsExport e;
        e.setExportDir(folder);
        e.Items().AddSingle(a, 1, "csv")->setZelSensorNum(0);
        e.Items().AddSingle(b, 1, "csv");
        QDir().mkpath(gGetExportProfileDir(0));
        // A failed ASSERT leaves just this helper, not the calling test, which would go on without
        // the profile.
        ASSERT_TRUE(e.SaveParameter(gGetExportProfileDir(0) + name));
    }
    // The name is stored in code page 932 with a CRLF, so Japanese profile names can be written
    // too.
    void setLast(const QString &name) { dir.write("ExportProfileCSV/last_profile.txt", gToCp932(name) + "\r\n"); }
    // Three hundred rows of the first sensor and the last profile "P" on
    // them: a run long enough to be seen at work.
    void profileOfALongRun()
    {
        QStringList rows;
        // Rows one minute apart from midnight: i = 299 gives 04:59.
        for (int i = 0; i < 300; ++i)
            rows << gDateTimeToText(gMakeDateTime(2024, 5, 1)->addSecs(60 * i)) + ",1";
        writeData(*a, rows);
        writeProfile("P", out);
        setLast("P");
    }
    // Apply is enabled while there are edits not yet saved, so it stands for the dialog's changed
    // state.
    static bool changed(frmExportManyCsv &d) { return child<QPushButton>(d, "cmdApply")->isEnabled(); }
    static QStringList column(frmExportManyCsv &d, int c)
    {
        QStringList outList;
        auto *list = child<QTreeWidget>(d, "cLView");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            outList << list->topLevelItem(i)->text(c);
        return outList;
    }
    // Counts from 1 like GetItemObject, with 0 for no selection.
    static int selectedRow(frmExportManyCsv &d)
    {
        auto *list = child<QTreeWidget>(d, "cLView");
        return list->selectedItems().isEmpty() ? 0 : list->indexOfTopLevelItem(list->selectedItems().first()) + 1;
    }
    // Presses a button with the boxes that follow answered in turn.
    static QStringList press(QPushButton *button, std::vector<int> answers)
    {
        QStringList texts;
        // The answers go in before the click, which blocks while a box is open. The returned texts
        // tell which boxes came up; value(1) on them is empty when a second box did not appear.
        // Drivers still waiting are cancelled afterwards so that they cannot meet a later box.
        gAnswerBoxes(std::move(answers), &texts);
        button->click();
        gCancelModalDrivers();
        return texts;
    }
    static void typeFolder(frmExportManyCsv &d, const QString &text)
    {
        // Key presses go through the line edit as a user's would; setText would not send
        // textEdited.
        auto *box = child<QLineEdit>(d, "txtExportDir");
        box->clear();
        gKeyClicks(box, text);
    }

    clsSensor *a = nullptr;
    clsSensor *b = nullptr;
    QString out;
    const QString def = clsExportProfiles::DefaultProfileName();
};

} // namespace

TEST_F(ExportDialog, OpensOnTheLastProfileWithItsSettings)
{
    writeProfile("P", out);
    setLast("P");
    frmExportManyCsv d;
    EXPECT_EQ(d.windowTitle(), "CSVテキストファイル形式でエクスポート");
    EXPECT_EQ(child<QComboBox>(d, "cmbProfile")->currentText(), "P");
    EXPECT_EQ(child<QLineEdit>(d, "txtExportDir")->text(), out);
    EXPECT_FALSE(changed(d));
    // A ticked range box means that side has no limit, so with both ticked no range is in use and
    // the start date field is disabled.
    EXPECT_TRUE(d.IsUseRangeStart());
    EXPECT_TRUE(d.IsUseRangeEnd());
    EXPECT_FALSE(d.IsUseRange());
    EXPECT_FALSE(child<QDateEdit>(d, "cRangeStartDate")->isEnabled());
    EXPECT_EQ(child<QTimeEdit>(d, "cRangeEndTime")->time(), QTime(23, 59));
    EXPECT_EQ(child<QTimeEdit>(d, "cRangeStartTime")->displayFormat(), " HH 時 mm 分");
    EXPECT_EQ(child<QComboBox>(d, "cmbDateTimeDelimiter")->currentText(), "スペース");
    EXPECT_TRUE(child<QRadioButton>(d, "optSensorOption_0")->isChecked());
    // The dialog has not been shown, so isVisible would be false for its widgets; isVisibleTo
    // tells what showing it would reveal.
    EXPECT_FALSE(child<QFrame>(d, "picProgMsg")->isVisibleTo(&d));
    EXPECT_TRUE(child<QWidget>(d, "fraPage_0")->isVisibleTo(&d));
    EXPECT_FALSE(child<QWidget>(d, "fraPage_1")->isVisibleTo(&d));
    auto *list = child<QTreeWidget>(d, "cLView");
    EXPECT_EQ(list->headerItem()->text(0), "出力ファイル名");
    EXPECT_TRUE(list->isColumnHidden(4));
    EXPECT_EQ(column(d, 0).size(), 2);
    EXPECT_EQ(column(d, 1), QStringList({"A", "B"}));
    EXPECT_EQ(column(d, 4), QStringList({"1", "2"}));
    EXPECT_EQ(selectedRow(d), 1);
    EXPECT_EQ(d.GetItemObject(2)->FileName(), column(d, 0)[1]);

    child<QRadioButton>(d, "optTab_1")->click();
    EXPECT_TRUE(child<QWidget>(d, "fraPage_1")->isVisibleTo(&d));
    // Clicking the ticked box clears it: the start date becomes a limit, its field opens and the
    // profile counts as changed.
    child<QCheckBox>(d, "chkIsUseRangeStart")->click();
    EXPECT_TRUE(child<QDateEdit>(d, "cRangeStartDate")->isEnabled());
    EXPECT_TRUE(changed(d));
}

// An export records the profile shown as the last one, saves it, writes
// the files and ends the dialog.
TEST_F(ExportDialog, AnExportSavesTheProfileAndWritesTheFiles)
{
    frmExportManyCsv d;
    EXPECT_EQ(child<QComboBox>(d, "cmbProfile")->currentText(), def);
    EXPECT_EQ(child<QLineEdit>(d, "txtExportDir")->text(), clsExport::DefaultExportDir());
    typeFolder(d, out);
    EXPECT_TRUE(changed(d));
    // The picker is modal and opens inside the click on the add button, so its driver must be
    // waiting.
    gOnNextModal("frmExportManyCsv_SelectSensor", [](QWidget *w) {
        auto *list = w->findChild<QTreeWidget *>("cLView");
        list->selectAll();
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    child<QPushButton>(d, "cmdAddMany")->click();
    gCancelModalDrivers();
    EXPECT_EQ(column(d, 1), QStringList({"A", "B"}));
    EXPECT_EQ(selectedRow(d), 2);
    // A comma between date and time splits them into two fields, which is why the header lines
    // below start with two commas: the name, sensor type, data type and unit stand over the third
    // field.
    d.setDateTimeDelimiter(",");

    const QStringList texts = press(child<QPushButton>(d, "cmdOK"), {Ok, Ok});
    EXPECT_EQ(texts, QStringList({"エクスポートを実行します。\n\n注意：出力先フォルダに同名ファイルがあった場合は上書きされます！\n\n実行してよろしいですか？",
                                  "エクスポートを完了しました。"}));
    EXPECT_FALSE(d.IsCancel());
    EXPECT_FALSE(changed(d));
    const QString fileA = column(d, 0)[0];
    EXPECT_EQ(dir.read("out/" + fileA), crlf({",,A", ",," + a->SensorTypeName(), ",," + a->DataTypeName(1), ",," + a->Unit(1),
                                              "2024/05/01,10:00,1.5", "2024/05/01,11:00,1.6"}));
    EXPECT_EQ(dir.readCp932("ExportProfileCSV/last_profile.txt"), def + "\r\n");
    // Nothing pressed Apply, so the stored profile can have come from the export alone.
    clsExport saved;
    ASSERT_TRUE(saved.LoadParameter(clsExportProfiles::GetFullPathFileName(def, 0)));
    EXPECT_EQ(saved.ExportDir(), out);
    EXPECT_EQ(saved.Items().Count(), 2);
    EXPECT_EQ(saved.DateTimeDelimiter(), ",");
    EXPECT_FALSE(saved.Extract().IsUseRange());
    // With both sides open the end is stored as the RangeEndNone value, not as a limit.
    EXPECT_EQ(saved.Extract().RangeEnd(), frmExportManyCsv::RangeEndNone());
}

TEST_F(ExportDialog, TheChecksBeforeAnExport)
{
    frmExportManyCsv d;
    QPushButton *ok = child<QPushButton>(d, "cmdOK");
    // The first box asks for the run; the refusal is the second.
    EXPECT_EQ(press(ok, {Ok, Ok}).value(1), "エクスポート対象が設定されていません。");
    EXPECT_FALSE(QFile::exists(dir.file("ExportProfileCSV/last_profile.txt")));

    writeProfile("P", out);
    // A new dialog, so that its combo can list the profile written after the first one opened.
    frmExportManyCsv p;
    child<QComboBox>(p, "cmbProfile")->setCurrentText("P");
    ok = child<QPushButton>(p, "cmdOK");
    // A blank folder, also the lone separator an empty text becomes.
    for (const QString &blank : {QString("　"), QString("/")}) {
        typeFolder(p, blank);
        EXPECT_EQ(press(ok, {Ok, Ok}).value(1), "出力先フォルダが入力されていません。");
    }
    // A missing folder is offered for creation: Cancel leaves it, OK makes
    // it and the export goes on.
    typeFolder(p, out + "new");
    QStringList texts = press(ok, {Ok, Cancel});
    EXPECT_EQ(texts.value(1), out + "new\n\nこのフォルダは存在しません。新規にフォルダを作成してもよろしいですか？");
    EXPECT_FALSE(QFileInfo::exists(out + "new"));
    // Three boxes now: the run, the new folder, the finish.
    texts = press(ok, {Ok, Ok, Ok});
    EXPECT_EQ(texts.value(2), "エクスポートを完了しました。");
    EXPECT_TRUE(QFile::exists(out + "new/" + column(p, 0)[0]));

    // Names that differ in case only, not neighbours: the lower is refused.
    frmExportManyCsv q;
    child<QComboBox>(q, "cmbProfile")->setCurrentText("P");
    const QString first = column(q, 0)[0];
    gOnNextModal("frmExportManyCsv_SelectSensor", [](QWidget *w) {
        auto *list = w->findChild<QTreeWidget *>("cLView");
        list->clearSelection();
        list->topLevelItem(0)->setSelected(true);
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    child<QPushButton>(q, "cmdAddMany")->click();
    gCancelModalDrivers();
    // The list is A, B, A, so items 1 and 3 clash across an unlike neighbour. The first name is
    // repeated in capitals and brings its extension along, so none is passed.
    q.GetItemObject(3)->SetFileName(first.toUpper(), "");
    EXPECT_EQ(press(child<QPushButton>(q, "cmdOK"), {Ok, Ok}).value(1), "ファイル名が重複しています。\n別の名前に変更してください。");
    q.setIsUseSensorOption(false);   // rebuilds the list; the names stay
    q.setIsUseSensorOption(true);
    // The check runs again on the rebuilt list and selects the row to be renamed, the later of the
    // two.
    press(child<QPushButton>(q, "cmdOK"), {Ok, Ok});
    EXPECT_EQ(selectedRow(q), 3);
}

// Switching with unsaved edits asks first: No switches, Yes with a blank
// folder keeps the profile shown with its edits.
TEST_F(ExportDialog, SwitchingProfilesAsksAboutUnsavedEdits)
{
    writeProfile("P", out);
    setLast("P");
    frmExportManyCsv d;
    auto *combo = child<QComboBox>(d, "cmbProfile");
    typeFolder(d, " ");
    QStringList texts;
    // The combo, not a button, sets off these boxes, so press cannot be used. Yes starts a save,
    // the blank folder refuses it, and the switch is undone.
    gAnswerBoxes({Yes, Ok}, &texts);
    combo->setCurrentText(def);
    gCancelModalDrivers();
    EXPECT_EQ(texts, QStringList({"設定名称「P」の内容は変更されている可能性があります。\n設定内容を保存しますか？",
                                  "出力先フォルダが入力されていません。"}));
    EXPECT_EQ(combo->currentText(), "P");
    EXPECT_TRUE(changed(d));
    EXPECT_EQ(child<QLineEdit>(d, "txtExportDir")->text(), " ");

    gAnswerBoxes({No}, &texts);
    combo->setCurrentText(def);
    gCancelModalDrivers();
    EXPECT_EQ(combo->currentText(), def);
    EXPECT_EQ(child<QLineEdit>(d, "txtExportDir")->text(), clsExport::DefaultExportDir());
    EXPECT_FALSE(changed(d));
    // The file still has the old folder, so neither the refused save nor the No wrote to it.
    clsExport stored;
    ASSERT_TRUE(stored.LoadParameter(gGetExportProfileDir(0) + "P"));
    EXPECT_EQ(stored.ExportDir(), out);
}

TEST_F(ExportDialog, NewRenameAndDeleteProfiles)
{
    writeProfile("P", out);
    setLast("P");
    frmExportManyCsv d;
    auto *combo = child<QComboBox>(d, "cmbProfile");
    // New: the model's defaults, not the settings shown before.
    gOnNextModal("frmExportProfileName", [](QWidget *w) {
        w->findChild<QLineEdit *>("txtName")->setText("N");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    child<QPushButton>(d, "cmdProfileNew")->click();
    gCancelModalDrivers();
    EXPECT_EQ(combo->currentText(), "N");
    EXPECT_EQ(column(d, 0), QStringList());
    EXPECT_EQ(child<QLineEdit>(d, "txtExportDir")->text(), clsExport::DefaultExportDir());

    // Rename of a profile: the entry and the file; later switches do not
    // ask about the old name.
    combo->setCurrentText("P");
    gOnNextModal("frmExportProfileName", [](QWidget *w) {
        w->findChild<QLineEdit *>("txtName")->setText("P2");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    child<QPushButton>(d, "cmdProfileEdit")->click();
    gCancelModalDrivers();
    EXPECT_EQ(combo->currentText(), "P2");
    EXPECT_TRUE(QFile::exists(gGetExportProfileDir(0) + "P2"));
    EXPECT_FALSE(QFile::exists(gGetExportProfileDir(0) + "P"));
    EXPECT_EQ(column(d, 1), QStringList({"A", "B"}));

    // Delete: asks, then loads the default profile without a question.
    typeFolder(d, "/x/");
    QStringList texts = press(child<QPushButton>(d, "cmdProfileDel"), {Yes});
    EXPECT_EQ(texts, QStringList{"設定名称「P2」を削除します。\n削除してよろしいですか？"});
    EXPECT_EQ(combo->currentText(), def);
    EXPECT_FALSE(QFile::exists(gGetExportProfileDir(0) + "P2"));
    EXPECT_EQ(combo->findText("P2"), -1);

    // The default profile cannot be renamed or deleted; rename offers to
    // save it under a new name.
    EXPECT_EQ(press(child<QPushButton>(d, "cmdProfileDel"), {Ok}), QStringList{"＜デフォルト設定＞は削除できません。"});
    // The edited folder is what the new profile S must carry over.
    typeFolder(d, out);
    gAnswerBoxes({Yes}, &texts);
    // texts still holds the delete question; clearing it before the click leaves just the new one
    // to compare.
    texts.clear();
    gOnNextModal("frmExportProfileName", [](QWidget *w) {
        w->findChild<QLineEdit *>("txtName")->setText("S");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    child<QPushButton>(d, "cmdProfileEdit")->click();
    gCancelModalDrivers();
    EXPECT_EQ(texts, QStringList{"＜デフォルト設定＞の名称は変更できません。別の名前で保存しますか？"});
    EXPECT_EQ(combo->currentText(), "S");
    EXPECT_EQ(child<QLineEdit>(d, "txtExportDir")->text(), out);
    EXPECT_TRUE(QFile::exists(gGetExportProfileDir(0) + "S"));
    EXPECT_NE(combo->findText(def), -1);
}

// The stop button and the close box during a run stop it at the next
// hundredth row; a close also cancels the dialog.
TEST_F(ExportDialog, StopAndCloseDuringARun)
{
    profileOfALongRun();
    for (bool close : {false, true}) {
        frmExportManyCsv d;
        d.show();
        // A zero-interval timer fires whenever the event loop gets a turn, so it acts from within
        // the run, at the points where the export handles events; press itself does not return
        // until the run is over.
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (child<QFrame>(d, "picProgMsg")->isVisible()) {
                // Stopped first, so that the cancel is sent once.
                poll.stop();
                if (close)
                    d.close();
                else
                    child<QPushButton>(d, "cmdExportCancel")->click();
            }
        });
        poll.start();
        const QStringList texts = press(child<QPushButton>(d, "cmdOK"), {Ok, Ok});
        EXPECT_EQ(texts.value(1), "処理の途中でキャンセルされました。") << close;
        // The stop button leaves the dialog open and ready for another run; closing ends it as
        // cancelled.
        EXPECT_EQ(d.IsCancel(), close);
        EXPECT_EQ(d.isVisible(), !close);
        EXPECT_FALSE(child<QFrame>(d, "picProgMsg")->isVisible());
        EXPECT_TRUE(child<QPushButton>(d, "cmdOK")->isEnabled());
        // No half-written file of the first item is left behind.
        EXPECT_FALSE(QFile::exists(out + column(d, 0)[0]));
    }
}

TEST_F(ExportDialog, TheProgressPanelStandsInFrontAndTheDialogKeepsItsSize)
{
    profileOfALongRun();
    frmExportManyCsv d;
    d.show();
    // Pending events are handled before measuring, so that size and place are those after the
    // first layout.
    gProcessEvents(30);
    const QSize size = d.size();
    auto *page = child<QWidget>(d, "fraPage_0");
    const QRect pagePlace = page->geometry();
    auto *panel = child<QFrame>(d, "picProgMsg");
    // The checks below run inside the timer while the panel is visible; this count proves at the
    // end that they ran at all.
    int seen = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!panel->isVisible())
            return;
        ++seen;
        // A long message wraps inside the panel.
        if (seen == 1)
            child<QLabel>(d, "lblProgMsg")->setText(QString(120, QChar(0x3042)));
        // 120 wide characters would stretch a label that did not wrap, and with it the panel or
        // the dialog, so the geometry is compared after the text is set and on later turns too.
        EXPECT_EQ(d.size(), size);
        EXPECT_EQ(page->geometry(), pagePlace);
        EXPECT_TRUE(d.rect().contains(panel->geometry())) << panel->x() << "," << panel->y();
        EXPECT_TRUE(panel->geometry().intersects(pagePlace));
        // In front: after every sibling it covers in the stacking order.
        const QObjectList order = d.children();
        for (QObject *o : order) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w != panel && w->isVisible() && w->geometry().intersects(panel->geometry())) {
                EXPECT_LT(order.indexOf(w), order.indexOf(panel)) << w->objectName().toStdString();
            }
        }
    });
    poll.start();
    const QStringList texts = press(child<QPushButton>(d, "cmdOK"), {Ok, Ok});
    poll.stop();
    EXPECT_EQ(texts.value(1), "エクスポートを完了しました。");
    EXPECT_GT(seen, 0);
    EXPECT_EQ(d.size(), size);
    EXPECT_EQ(page->geometry(), pagePlace);
}

TEST_F(ExportDialog, ProgressTextsHelpAndTheLauncher)
{
    writeProfile("P", out);
    setLast("P");
    frmExportManyCsv d;
    clsExportItem *item = d.GetItemObject(1);
    clsExportChild *c = item->Childs().Item(1);
    auto *label = child<QLabel>(d, "lblProgMsg");
    // The progress callbacks are called directly, so the texts can be checked without an export.
    d.FileReadStart(*item, *c);
    EXPECT_EQ(label->text(), "ファイル「" + item->FileName() + "」へセンサ「A」を出力する準備をしています．．．");
    // The row count is padded to five digits, 1234 giving 01234, while 123456 below keeps its six.
    d.ExportStart(*item, *c, 1234);
    EXPECT_EQ(label->text(), "ファイル「" + item->FileName() + "」へセンサ「A」を出力しています．．．( 0 / 01234 )");
    // ExportStatus can ask for a stop through this argument; no stop was pressed, so it stays 0.
    qint16 cancel = 0;
    d.ExportStatus(*item, *c, 123456, 100, cancel);
    EXPECT_TRUE(label->text().endsWith("( 00100 / 123456 )"));
    EXPECT_EQ(cancel, 0);

    QDir().mkpath(dir.path() + "help");
    dir.write("help/1070100.html", "x");
    gSetHelpDir(dir.path() + "help/");
    QUrl opened;
    // Catches the address in place of a browser; the page written above is a dummy.
    gSetHelpOpener([&](const QUrl &u) { opened = u; });
    child<QPushButton>(d, "cmdHelp")->click();
    EXPECT_TRUE(opened.toString().endsWith("1070100.html"));

    // The launcher opens the dialog once bound; its close box cancels.
    gBindExportDialogs();
    ASSERT_TRUE(gIsExportManyCsvBound());
    gOnNextModal("frmExportManyCsv", [](QWidget *w) { w->close(); });
    EXPECT_TRUE(gShowExportManyCsv());
    // The factory is global, so the binding is taken back for later tests.
    gSetExportManyCsvFactory({});
}

// A range loads ticked boxes for the sentinels, and saves what it shows.
TEST_F(ExportDialog, TheDateRangeRules)
{
    clsExport e;
    e.setExportDir(out);
    e.Extract().setIsUseRange(true);
    // The zero date marks an open start; the end is a real limit.
    e.Extract().setRangeStart(gZeroDate());
    e.Extract().setRangeEnd(*gMakeDateTime(2024, 5, 2, 13, 45));
    QDir().mkpath(gGetExportProfileDir(0));
    ASSERT_TRUE(e.SaveParameter(gGetExportProfileDir(0) + "R"));
    setLast("R");
    frmExportManyCsv d;
    EXPECT_TRUE(d.IsUseRangeStart());
    EXPECT_FALSE(d.IsUseRangeEnd());
    EXPECT_EQ(d.RangeEnd(), *gMakeDateTime(2024, 5, 2, 13, 45));
    EXPECT_EQ(d.RangeStart(), gZeroDate());
    // One limited side is enough for the range to be in use.
    EXPECT_TRUE(d.IsUseRange());
    // A real date unticks the start box by itself and counts as an edit.
    d.setRangeStart(*gMakeDateTime(2024, 5, 1, 8, 30));
    EXPECT_FALSE(d.IsUseRangeStart());
    EXPECT_TRUE(changed(d));
    // No answers are queued: Apply saves without asking.
    press(child<QPushButton>(d, "cmdApply"), {});
    EXPECT_FALSE(changed(d));
    clsExport back;
    ASSERT_TRUE(back.LoadParameter(gGetExportProfileDir(0) + "R"));
    EXPECT_TRUE(back.Extract().IsUseRange());
    EXPECT_EQ(back.Extract().RangeStart(), *gMakeDateTime(2024, 5, 1, 8, 30));
    EXPECT_EQ(back.Extract().RangeEnd(), *gMakeDateTime(2024, 5, 2, 13, 45));
}
