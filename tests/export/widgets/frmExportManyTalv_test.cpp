/*
 * Tests the TALVEN export dialog, its file editor and the launcher on sensors of several types.
 * The editor builds or changes a clsExportItem: the chosen kind decides which sensors are listed,
 * whether a second list for the Y direction is in use, and which other choices apply. OK runs its
 * checks in a fixed order and writes to the item once they have passed. The main dialog lists a
 * stored profile with a row per sensor, so a two-way file fills two rows that belong to one item.
 * Its files are compared with those of clsExport_Talv run on the same profile.
 */
#include "ExportTest.h"

#include "BoxChain.h"
#include "ModalDriver.h"
#include "core/modDateText.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/widgets/modFrmShow.h"
#include "export/clsExport.h"
#include "export/clsExportChild.h"
#include "export/clsExportItem.h"
#include "export/clsExportType.h"
#include "export/clsExport_Talv.h"
#include "export/widgets/clsExportProfiles.h"
#include "export/widgets/frmExportManyTalv.h"
#include "export/widgets/frmExportManyTalv_EditItem.h"
#include "export/widgets/modExportDialogs.h"
#include "model/clsExtractData.h"
#include "model/clsSensor.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>

namespace {

const int Ok = QMessageBox::Ok;

// Works on whichever window holds a tree of that object name; the name must exist there, since the
// result is used as found.
QStringList columnOf(QWidget &w, const char *list, int c)
{
    QStringList out;
    auto *l = w.findChild<QTreeWidget *>(list);
    for (int i = 0; i < l->topLevelItemCount(); ++i)
        out << l->topLevelItem(i)->text(c);
    return out;
}

// Rows count from 1; 0 just clears the selection.
void selectRow(QWidget &w, const char *list, int row)
{
    auto *l = w.findChild<QTreeWidget *>(list);
    l->clearSelection();
    if (row > 0)
        l->topLevelItem(row - 1)->setSelected(true);
}

class TalvWindows : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        out = dir.path() + "out/";
        QDir().mkpath(out);
        // PA and PB share a sensor type and are registered with another sensor between them, so a
        // list of that type has PB in its second row though it is the third sensor.
        pa = addSensor(1, "PA");
        rain = addSensor(5, "Rain");
        pb = addSensor(1, "PB");
        tilt = addSensor(2, "Tilt");
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        gSetHelpOpener({});
        gSetHelpDir(QString());
        ExportTest::TearDown();
    }
    static void chooseKind(frmExportManyTalv_EditItem &d, int kind)
    {
        auto *combo = d.findChild<QComboBox *>("cmbTalvenSensorType");
        // Chosen by the kind stored as item data, since the entry order need not match the
        // numbers.
        combo->setCurrentIndex(combo->findData(kind));
    }
    // OK with the boxes answered; their texts.
    static QStringList pressOK(frmExportManyTalv_EditItem &d)
    {
        QStringList texts;
        gAnswerBoxes({Ok}, &texts);
        d.findChild<QPushButton *>("cmdOK")->click();
        gCancelModalDrivers();
        return texts;
    }
    clsSensor *pa = nullptr;
    clsSensor *rain = nullptr;
    clsSensor *pb = nullptr;
    clsSensor *tilt = nullptr;
    QString out;
};

} // namespace

TEST_F(TalvWindows, TheKindChoosesTheListsAndTheirSensors)
{
    frmExportManyTalv_EditItem d;
    d.InitDialog(nullptr, true);
    EXPECT_EQ(d.windowTitle(), "出力ファイルの新規追加");
    EXPECT_EQ(d.findChild<QPushButton *>("cmdOK")->text(), "追加(&O)");
    auto *combo = d.findChild<QComboBox *>("cmbTalvenSensorType");
    ASSERT_EQ(combo->count(), 11);
    const struct
    {
        int kind;
        QStringList sensors;
        bool nr, twoWay, rainKind;
    } kinds[] = {{0, {"PA", "PB"}, true, false, false}, {3, {"Tilt"}, true, true, false},
                 {8, {"Rain"}, false, false, true},     {4, {}, false, false, false},
                 {1, {"PA", "PB"}, true, true, false}};
    // PA and PB have sensor type 1 and serve kinds 0 and 1, Tilt has type 2 for kind 3, Rain type
    // 5 for kind 8; kind 4 finds no sensor here. The two-way kind 1 comes last, and the member
    // checks after the loop build on it.
    for (const auto &k : kinds) {
        chooseKind(d, k.kind);
        SCOPED_TRACE(k.kind);
        EXPECT_EQ(columnOf(d, "cLViewX", 1), k.sensors);
        // In a one-way kind the Y list is emptied as well as hidden.
        EXPECT_EQ(columnOf(d, "cLViewY", 1), k.twoWay ? k.sensors : QStringList());
        EXPECT_EQ(d.findChild<QTreeWidget *>("cLViewY")->isHidden(), !k.twoWay);
        EXPECT_EQ(d.findChild<QRadioButton *>("optDstN")->isHidden(), !k.nr);
        EXPECT_EQ(d.findChild<QRadioButton *>("optTab_1")->isEnabled(), !k.rainKind);
        EXPECT_EQ(d.findChild<QLabel *>("lblSensorListX")->text(), k.twoWay ? "X方向のセンサ選択" : "センサ選択");
        EXPECT_TRUE(d.findChild<QTreeWidget *>("cLViewX")->selectedItems().isEmpty());
    }
    // The members' odd values.
    d.setTalvenDateTimeFormat(5);
    EXPECT_TRUE(d.findChild<QRadioButton *>("optDateTimeFormat_2")->isChecked());
    EXPECT_EQ(d.TalvenDateTimeFormat(), 2);
    // 5 ended at format 2; -1 leaves that in place and does not fall to 0.
    d.setTalvenDateTimeFormat(-1);
    EXPECT_EQ(d.TalvenDateTimeFormat(), 2);
    // A lower-case n does not count as N and selects R.
    d.setTalvenNR("n");
    EXPECT_TRUE(d.findChild<QRadioButton *>("optDstR")->isChecked());
    EXPECT_EQ(d.TalvenNR(), "R");
    // A kind that is not taken leaves the current one, 1 from the last turn of the loop.
    d.setTalvenSensorType(11);
    EXPECT_EQ(d.TalvenSensorType(), 1);
}

TEST_F(TalvWindows, NewFilesOfEachKindAfterTheChecks)
{
    // Rain kinds: fixed filter and date format, whatever page 1 shows.
    const struct
    {
        int kind, dataType, interval, format;
    } rains[] = {{8, 2, 60, 1}, {9, 3, 1440, 2}};
    // Kind 8 must give data type 2, 60 minutes and format 1; kind 9 data type 3, 1440 minutes and
    // format 2.
    for (const auto &r : rains) {
        frmExportManyTalv_EditItem d;
        d.InitDialog(nullptr, true);
        chooseKind(d, r.kind);
        // These settings differ from the expected ones, so the checks below fail if the dialog's
        // own values were written.
        d.setIntervalUnit(1);
        d.setTalvenDateTimeFormat(0);
        selectRow(d, "cLViewX", 1);
        d.findChild<QLineEdit *>("txtFileName")->setText("rain");
        EXPECT_TRUE(pressOK(d).isEmpty());
        // TakeItem hands the new item over as a unique_ptr; t below points into it and is valid
        // while item lives.
        std::unique_ptr<clsExportItem> item = d.TakeItem();
        ASSERT_EQ(item->Childs().Count(), 1);
        const clsExportType *t = item->Childs().Item(1)->Types().Item(1);
        EXPECT_EQ(t->DataType(), r.dataType);
        EXPECT_TRUE(t->Extract().IsUseInterval());
        EXPECT_EQ(t->Extract().Interval(), r.interval);
        EXPECT_EQ(t->Extract().BaseTime(), *gMakeDateTime(1900, 1, 1));
        EXPECT_EQ(t->Extract().BaseDateTime(), *gMakeDateTime(2000, 1, 1));
        EXPECT_EQ(item->Talven().DateTimeFormat(), r.format);
        EXPECT_EQ(item->FileName(), "rain.tri");
    }

    // A two-way pipe file: the refusals come in order and write nothing.
    frmExportManyTalv_EditItem d;
    d.InitDialog(nullptr, true);
    // The refusals are met one by one: no X sensor, no Y sensor, the same sensor twice, no name.
    // Both missing-sensor cases use one text.
    chooseKind(d, 1);
    EXPECT_EQ(pressOK(d), QStringList({"センサが選択されていません。"}));
    selectRow(d, "cLViewX", 1);
    EXPECT_EQ(pressOK(d), QStringList({"センサが選択されていません。"}));
    selectRow(d, "cLViewY", 1);
    EXPECT_EQ(pressOK(d), QStringList({"X方向とY方向で同じセンサが選択されています。"}));
    selectRow(d, "cLViewY", 2);
    // The other page is brought up first, so the refusal of the empty name has to bring page 0
    // back.
    d.findChild<QRadioButton *>("optTab_1")->click();
    EXPECT_EQ(pressOK(d), QStringList({"ファイル名が入力されていません！"}));
    EXPECT_FALSE(d.findChild<QWidget *>("fraPage_0")->isHidden());
    // Four refusals later the new item has no sensors and the dialog still counts as cancelled.
    EXPECT_EQ(d.GetItem()->Childs().Count(), 0);
    EXPECT_TRUE(d.IsCancel());
    // The extension is recognised in capitals and becomes tds; it is not added a second time.
    d.findChild<QLineEdit *>("txtFileName")->setText("pipe.TDS");
    d.setIntervalUnit(2);
    d.setInterval(360);
    d.setBaseTime(*gMakeDateTime(1900, 1, 1, 8, 30));
    d.setTalvenDateTimeFormat(1);
    EXPECT_TRUE(pressOK(d).isEmpty());
    EXPECT_FALSE(d.IsCancel());
    const clsExportItem *item = d.GetItem();
    ASSERT_EQ(item->Childs().Count(), 2);
    EXPECT_EQ(item->Childs().Item(1)->Sensor(), pa);
    EXPECT_EQ(item->Childs().Item(2)->Sensor(), pb);
    // The one filter shown is written to both directions.
    for (qint32 c = 1; c <= 2; ++c) {
        const clsExtractData &x = item->Childs().Item(c)->Types().Item(1)->Extract();
        EXPECT_EQ(x.Interval(), 360);
        EXPECT_EQ(x.BaseTime(), *gMakeDateTime(1900, 1, 1, 8, 30));
    }
    EXPECT_EQ(item->FileName(), "pipe.tds");
    EXPECT_EQ(item->Talven().SensorType(), 1);
    EXPECT_EQ(item->Talven().DateTimeFormat(), 1);
}

TEST_F(TalvWindows, EditingChangesTheItemOnlyOnAGoodOK)
{
    clsExportItem item;
    item.Talven().setSensorType(1);
    item.Talven().setNR("R");
    item.Childs().AddEx(pa, 1);
    item.Childs().AddEx(pb, 1);
    item.SetFileName("p", "tds");
    frmExportManyTalv_EditItem d;
    // The dialog works on the caller's item by pointer, so item has to outlive it.
    d.InitDialog(&item, false);
    EXPECT_EQ(d.windowTitle(), "出力ファイルの編集");
    EXPECT_EQ(d.findChild<QLabel *>("lblMemo")->text(), "編集時はTALVENファイル形式と選択センサは変更できません。");
    EXPECT_EQ(d.TalvenSensorType(), 1);
    EXPECT_EQ(d.TalvenNR(), "R");
    for (const char *list : {"cLViewX", "cLViewY"})
        EXPECT_FALSE(d.findChild<QTreeWidget *>(list)->isEnabled()) << list;
    EXPECT_EQ(d.findChild<QTreeWidget *>("cLViewX")->selectedItems().value(0)->text(1), "PA");
    EXPECT_EQ(d.findChild<QTreeWidget *>("cLViewY")->selectedItems().value(0)->text(1), "PB");

    d.findChild<QLineEdit *>("txtFileName")->setText(" ");
    // The new filter is valid, but it must not reach the item while the name is refused.
    d.setIntervalUnit(1);
    d.setInterval(10);
    EXPECT_EQ(pressOK(d), QStringList({"ファイル名が入力されていません！"}));
    EXPECT_EQ(item.FileName(), "p.tds");
    EXPECT_FALSE(item.Childs().Item(1)->Types().Item(1)->Extract().IsUseInterval());

    // A name that the extension makes hold ".." is refused as the engine would.
    d.findChild<QLineEdit *>("txtFileName")->setText("q.");
    EXPECT_EQ(pressOK(d), QStringList({"ファイル名にピリオドを２つ続けた「..」は使えません。"}));
    EXPECT_EQ(item.FileName(), "p.tds");

    d.findChild<QLineEdit *>("txtFileName")->setText("q");
    EXPECT_TRUE(pressOK(d).isEmpty());
    EXPECT_EQ(item.FileName(), "q.tds");
    EXPECT_EQ(item.Childs().Count(), 2);
    // The 10 minutes set before the two refusals were kept in the dialog and now reach both
    // sensors.
    for (qint32 c = 1; c <= 2; ++c)
        EXPECT_EQ(item.Childs().Item(c)->Types().Item(1)->Extract().Interval(), 10);

    // A two-way file that lost its Y sensor: the X filter and the name.
    clsExportItem lost;
    lost.Talven().setSensorType(1);
    lost.Childs().AddEx(pa, 1);
    lost.SetFileName("l", "tds");
    frmExportManyTalv_EditItem e;
    e.InitDialog(&lost, true);
    e.setIntervalUnit(1);
    e.setInterval(30);
    // Editing does not ask for the missing Y sensor, and the item keeps its single child.
    EXPECT_TRUE(pressOK(e).isEmpty());
    EXPECT_EQ(lost.Childs().Count(), 1);
    EXPECT_EQ(lost.Childs().Item(1)->Types().Item(1)->Extract().Interval(), 30);
}

TEST_F(TalvWindows, TheDialogListsFilesByRowsAndExportsThem)
{
    writeData(*rain, {rowOf(*rain, "2024/05/01 10:00", {{1, "1.5"}})});
    for (clsSensor *p : {pa, pb}) {
        setPoints(*p, 1);
        writeData(*p, {rowOf(*p, "2024/05/01 10:00", {{1, "2.5"}})});
    }
    clsExport stored;
    stored.setExportDir(out);
    // The header switch is hidden in this dialog, so its value has to pass through load and save
    // untouched; both settings are read back after the export.
    stored.setIsUseHeader(false);
    stored.setIsUse24(true);
    auto two = std::make_unique<clsExportItem>();
    two->Talven().setSensorType(1);
    two->Childs().AddEx(pa, 1);
    two->Childs().AddEx(pb, 1);
    two->SetFileName("two", "tds");
    // The list takes ownership, so two is null from here on; further down rt is used before its
    // item moves.
    stored.Items().AddObject(std::move(two));
    auto r = std::make_unique<clsExportItem>();
    r->Talven().setSensorType(8);
    clsExportType *rt = r->Childs().AddEx(rain, 2);
    rt->Extract().setIsUseInterval(true);
    rt->Extract().setInterval(60);
    r->SetFileName("rain", "tri");
    stored.Items().AddObject(std::move(r));
    QDir().mkpath(gGetExportProfileDir(2));
    ASSERT_TRUE(stored.SaveParameter(clsExportProfiles::GetFullPathFileName("P", 2)));
    dir.write("ExportProfileTALV/last_profile.txt", "P\r\n");

    frmExportManyTalv d;
    EXPECT_EQ(d.windowTitle(), "TALVENファイル形式でエクスポート");
    for (const char *hidden : {"cmdAddMany", "chkIsUseHeader", "fraOption"})
        EXPECT_TRUE(d.findChild<QWidget *>(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(d.findChild<QWidget *>("fraOption2")->isHidden());
    EXPECT_EQ(columnOf(d, "cLView", 0), QStringList({"two.tds", "", "rain.tri"}));
    EXPECT_EQ(columnOf(d, "cLView", 1)[0], "パイプ式歪計 2方向");
    EXPECT_EQ(columnOf(d, "cLView", 2), QStringList({"X方向：PA", "Y方向：PB", "Rain"}));
    EXPECT_EQ(columnOf(d, "cLView", 4), QStringList({"N値", "", ""}));
    EXPECT_FALSE(columnOf(d, "cLView", 3)[2].isEmpty());
    // Rows and items do not match one to one: rows 1 and 2 give the same item, and rain.tri is the
    // second item but row 3.
    EXPECT_EQ(d.GetItemObject(2), d.GetItemObject(1));

    // The second row's edit opens the two-way file; the new name is shown.
    selectRow(d, "cLView", 2);
    gOnNextModal("frmExportManyTalv_EditItem", [](QWidget *w) {
        // The field shows the full name; a name typed without the extension gets tds added on OK.
        EXPECT_EQ(w->findChild<QLineEdit *>("txtFileName")->text(), "two.tds");
        w->findChild<QLineEdit *>("txtFileName")->setText("both");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    d.findChild<QPushButton *>("cmdEdit")->click();
    gCancelModalDrivers();
    EXPECT_EQ(columnOf(d, "cLView", 0)[0], "both.tds");
    EXPECT_TRUE(d.findChild<QPushButton *>("cmdApply")->isEnabled());
    // Down on the second row moves the whole file.
    selectRow(d, "cLView", 2);
    d.findChild<QPushButton *>("cmdSortDown")->click();
    EXPECT_EQ(columnOf(d, "cLView", 0), QStringList({"rain.tri", "both.tds", ""}));

    QStringList texts;
    gAnswerBoxes({Ok, Ok}, &texts);
    d.findChild<QPushButton *>("cmdOK")->click();
    gCancelModalDrivers();
    ASSERT_EQ(texts.value(1), "エクスポートを完了しました。");

    // The profile keeps its CSV settings; the engine on it writes the same.
    clsExport_Talv engine;
    // The test stored this profile with the name two.tds; that both.tds comes out below shows that
    // the export saved the edits.
    ASSERT_TRUE(engine.Export().LoadParameter(clsExportProfiles::GetFullPathFileName("P", 2)));
    EXPECT_FALSE(engine.Export().IsUseHeader());
    EXPECT_TRUE(engine.Export().IsUse24());
    QDir().mkpath(dir.path() + "again/");
    engine.Export().setExportDir(dir.path() + "again/");
    ASSERT_EQ(engine.ExportExec(), 0);
    for (const QString f : {"rain.tri", "both.tds"}) {
        // Two empty reads would compare equal, so the content is checked first.
        EXPECT_FALSE(dir.read("out/" + f).isEmpty()) << f.toStdString();
        EXPECT_EQ(dir.read("out/" + f), dir.read("again/" + f)) << f.toStdString();
    }

    QDir().mkpath(dir.path() + "help");
    dir.write("help/1070300.html", "x");
    gSetHelpDir(dir.path() + "help/");
    QUrl opened;
    gSetHelpOpener([&](const QUrl &u) { opened = u; });
    d.findChild<QPushButton *>("cmdHelp")->click();
    EXPECT_TRUE(opened.toString().endsWith("1070300.html"));
}

TEST_F(TalvWindows, AMissingProfileOpensQuietlyAndTheLauncherBinds)
{
    // The recorded profile has no file; no answer is queued, so the dialog must open on the
    // default one without a box.
    dir.write("ExportProfileTALV/last_profile.txt", "Gone\r\n");
    {
        frmExportManyTalv d;
        EXPECT_EQ(d.findChild<QComboBox *>("cmbProfile")->currentText(), clsExportProfiles::DefaultProfileName());
        EXPECT_EQ(d.findChild<QTreeWidget *>("cLView")->topLevelItemCount(), 0);
        // Adding a file, then deleting it from its row.
        gOnNextModal("frmExportManyTalv_EditItem", [](QWidget *w) {
            auto *combo = w->findChild<QComboBox *>("cmbTalvenSensorType");
            combo->setCurrentIndex(combo->findData(3));
            w->findChild<QTreeWidget *>("cLViewX")->topLevelItem(0)->setSelected(true);
            w->findChild<QLineEdit *>("txtFileName")->setText("t");
            w->findChild<QPushButton *>("cmdOK")->click();
            // Kind 3 needs an X and a Y sensor and the second is left out, so OK is refused and
            // the editor stays open. Cancel then closes it, which lets the click on the add button
            // return.
            w->findChild<QPushButton *>("cmdCancel")->click();
        });
        QStringList texts;
        // Two drivers wait at once: one for the editor, one for the box its OK raises.
        gAnswerBoxes({Ok}, &texts);
        d.findChild<QPushButton *>("cmdAdd")->click();
        gCancelModalDrivers();
        // One tilt meter only: a two-way file of it cannot be made.
        EXPECT_EQ(texts, QStringList({"センサが選択されていません。"}));
        EXPECT_EQ(d.findChild<QTreeWidget *>("cLView")->topLevelItemCount(), 0);
    }
    gBindExportDialogs();
    ASSERT_TRUE(gIsExportManyTalvBound());
    // The launcher returns after the close queued here; its result tells that a dialog was opened,
    // not that files were written.
    gOnNextModal("frmExportManyTalv", [](QWidget *w) { w->close(); });
    EXPECT_TRUE(gShowExportManyTalv());
    // Taken back, as the factory would stay bound for the tests that follow.
    gSetExportManyTalvFactory({});
}
