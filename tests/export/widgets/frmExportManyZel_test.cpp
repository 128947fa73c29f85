/*
 * Drives three ZEL export windows through their child widgets, found by object name: the sensor
 * picker, the editor that opens it to fill one export item, and the dialog that exports. Sensors
 * are added before a window is built, and the picked rows then carry a ZEL code from picker to
 * item, to saved profile, to written file. A modal window or message box blocks the click that
 * opens it, so its handler or answers are registered before that click and cancelled after it, or
 * at the latest in TearDown.
 */
#include "ExportTest.h"

#include "BoxChain.h"
#include "ModalDriver.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/widgets/modFrmShow.h"
#include "export/clsExport.h"
#include "export/clsExportChild.h"
#include "export/clsExportItem.h"
#include "export/clsExportType.h"
#include "export/clsExport_Zel.h"
#include "export/widgets/clsExportProfiles.h"
#include "export/widgets/frmExportManyZel.h"
#include "export/widgets/frmExportManyZel_EditItem.h"
#include "export/widgets/frmExportManyZel_SelectSensor.h"
#include "export/widgets/modExportDialogs.h"
#include "model/clsSensor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>

#include <set>

namespace {

const int Ok = QMessageBox::Ok;

// Gives the texts of column c, counted from 0, in row order. The window must hold a tree named
// cLView, as the lookup is used unchecked.
QStringList columnOf(QWidget &w, int c)
{
    QStringList out;
    auto *list = w.findChild<QTreeWidget *>("cLView");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(c);
    return out;
}

// Selects in a picker the rows of data type 1 of the sensors named, or all
// data types when dataType is 0.
void pickRows(QWidget *picker, const std::set<QString> &names, int dataType = 1)
{
    auto *list = picker->findChild<QTreeWidget *>("cLView");
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        if (names.count(row->text(1)) && (dataType == 0 || row->text(4).toInt() == dataType))
            row->setSelected(true);
    }
}

void chooseZel(QWidget *picker, const QString &entry)
{
    auto *combo = picker->findChild<QComboBox *>("cmbZelSensorNum");
    // An entry that is absent gives index -1, which empties the combo. Setting the index works on
    // a disabled combo too, so tests can choose an entry for sensors that ignore it.
    combo->setCurrentIndex(combo->findText(entry));
}

class ZelWindows : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        out = dir.path() + "out/";
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        // The opener set in the last test refers to a local QUrl that is gone by now, so it must
        // be dropped before anything can call it again.
        gSetHelpOpener({});
        gSetHelpDir(QString());
        ExportTest::TearDown();
    }
    static bool zelEnabled(QWidget &picker)
    {
        return picker.findChild<QComboBox *>("cmbZelSensorNum")->isEnabled()
            && picker.findChild<QGroupBox *>("fraZelSensorNum")->isEnabled();
    }
    QString out;
};

} // namespace

TEST_F(ZelWindows, ThePickerGivesEachSensorTypeItsCode)
{
    // Type 99 is the generic sensor. Its 83 goes with 荷重計 chosen below, as the dialog test gets 80
    // for such a sensor from 土圧計; the other types have a fixed code.
    const struct
    {
        qint32 type;
        qint32 code;
    } types[] = {{1, 10}, {2, 35}, {3, 40}, {4, 25}, {5, 66}, {6, 70}, {7, 70}, {8, 90}, {9, 90}, {10, 37}, {11, 90}, {99, 83}};
    for (const auto &t : types)
        addSensor(t.type, "S" + QString::number(t.type));
    frmExportManyZel_SelectSensor picker;
    auto *combo = picker.findChild<QComboBox *>("cmbZelSensorNum");
    ASSERT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->currentText(), "変位計");
    EXPECT_EQ(picker.ZelSensorNum(), 90);
    EXPECT_EQ(picker.findChild<QLabel *>("lblZelSensorNumMemo")->text(),
              "汎用センサの場合のみ、エクスポート後のMaroviセンサタイプを選択できます。");
    picker.InitDialog(nullptr, nullptr);
    chooseZel(&picker, "荷重計");
    // Every row of a sensor gets its type's code, whatever the combo shows.
    for (qint32 r = 1; r <= picker.RowCount(); ++r) {
        // Rows count from 1 in the picker and from 0 in the tree. The name carries the type, so
        // S10 gives 10, and the row order need not be known.
        const QString name = picker.findChild<QTreeWidget *>("cLView")->topLevelItem(r - 1)->text(1);
        const qint32 type = name.mid(1).toInt();
        for (const auto &t : types) {
            if (t.type == type) {
                EXPECT_EQ(picker.GetZelSensorNum(r), t.code) << name.toStdString();
            }
        }
    }
    // A code the combo does not offer selects its first entry.
    picker.setZelSensorNum(10);
    EXPECT_EQ(combo->currentText(), "地盤傾斜計");
    // 10 is a code the picker gives to type 1 rows but not one the combo offers, so the first
    // entry's 37 is read back, not 10.
    EXPECT_EQ(picker.ZelSensorNum(), 37);
    picker.setZelSensorNum(81);
    EXPECT_EQ(combo->currentText(), "クラック計");
}

TEST_F(ZelWindows, TheZelControlsFollowTheGenericSensorsSelected)
{
    addSensor(5, "Rain");
    addSensor(99, "Gen");
    addSensor(2, "Tilt");
    frmExportManyZel_SelectSensor picker;
    picker.InitDialog(nullptr, nullptr);
    // The first row, the rain gauge's, is selected.
    EXPECT_FALSE(zelEnabled(picker));
    pickRows(&picker, {"Rain", "Gen"});
    EXPECT_TRUE(zelEnabled(picker));
    pickRows(&picker, {"Tilt"});
    EXPECT_FALSE(zelEnabled(picker));
}

TEST_F(ZelWindows, EditModeShowsAGenericSensorsStoredCode)
{
    clsSensor *g = addSensor(99, "Gen");
    clsSensor *t = addSensor(6, "Temp");
    clsExportItem item;
    clsExportType *gt = item.Childs().AddEx(g, 1);
    clsExportType *tt = item.Childs().AddEx(t, 1);
    tt->setZelSensorNum(70);
    // 82 is offered and shown as it is; 10 is not, so the first entry appears.
    const struct
    {
        qint32 stored;
        const char *shown;
    } cases[] = {{82, "鉄筋計"}, {10, "地盤傾斜計"}};
    for (const auto &c : cases) {
        gt->setZelSensorNum(c.stored);
        frmExportManyZel_SelectSensor picker;
        picker.InitDialog(item.Childs().Item(1), gt);
        EXPECT_TRUE(zelEnabled(picker));
        EXPECT_EQ(picker.findChild<QComboBox *>("cmbZelSensorNum")->currentText(), QString::fromUtf8(c.shown));
    }
    frmExportManyZel_SelectSensor picker;
    picker.InitDialog(item.Childs().Item(2), tt);
    EXPECT_FALSE(zelEnabled(picker));
}

TEST_F(ZelWindows, TheEditorStoresCodesAndNamesZelFiles)
{
    clsSensor *ks = addSensor(2, "Tilt");
    addSensor(99, "Gen");
    addSensor(5, "Rain");
    ks->setIsUseStartValue(true);
    frmExportManyZel_EditItem dlg;
    dlg.InitDialog(nullptr);
    // Opens the picker from the editor, selects rows by sensor name and data type, and confirms.
    // An empty zel leaves the combo alone.
    auto add = [&](std::set<QString> names, int dataType, const QString &zel) {
        gOnNextModal("frmExportManyZel_SelectSensor", [=](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>("cLView");
            list->clearSelection();
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                QTreeWidgetItem *row = list->topLevelItem(i);
                const int t = row->text(4).toInt();
                // 13 is this helper's own mark for data types 1 and 3 together, so Tilt gives two
                // rows.
                if (names.count(row->text(1)) && (t == dataType || (dataType == 13 && (t == 1 || t == 3))))
                    row->setSelected(true);
            }
            if (!zel.isEmpty())
                chooseZel(w, zel);
            w->findChild<QPushButton *>("cmdOK")->click();
        });
        // Returns once the handler has clicked OK in the picker; the cancel that follows removes a
        // handler that never ran.
        dlg.findChild<QPushButton *>("cmdAdd")->click();
        gCancelModalDrivers();
    };
    add({"Tilt"}, 13, "荷重計");
    EXPECT_EQ(columnOf(dlg, 2), QStringList({"地中傾斜計", "地中傾斜計"}));
    // The editor lists the data type name without the display options, so the expected one is read
    // between backup and restore, and the sensor has its options back before the comparison.
    ks->SensorOptionBackup();
    const QString plain = ks->DataTypeName(1);
    ks->SensorOptionRestore();
    EXPECT_EQ(columnOf(dlg, 1)[0], ks->SensorTypeName() + " " + plain);
    EXPECT_EQ(dlg.findChild<QLineEdit *>("txtFileName")->text(),
              dlg.GetItem()->Childs().Item(1)->CreateDefaultFileName() + ".zel");
    add({"Gen", "Rain"}, 1, "荷重計");
    // mid(2) skips the two Tilt rows. Of the new ones, Gen takes the chosen entry and Rain does
    // not.
    EXPECT_EQ(columnOf(dlg, 2).mid(2), QStringList({"荷重計", "雨量計"}));

    // Editing: a generic sensor's code changes, another sensor's stays.
    auto edit = [&](int row, const QString &zel) {
        auto *list = dlg.findChild<QTreeWidget *>("cLView");
        list->clearSelection();
        list->topLevelItem(row - 1)->setSelected(true);
        gOnNextModal("frmExportManyZel_SelectSensor", [=](QWidget *w) {
            // Enabled by force, so that for the rain gauge it is the sensor's type and not a
            // disabled combo that keeps the code.
            w->findChild<QComboBox *>("cmbZelSensorNum")->setEnabled(true);
            chooseZel(w, zel);
            w->findChild<QRadioButton *>("optInterval_1")->click();
            w->findChild<QPushButton *>("cmdOK")->click();
        });
        dlg.findChild<QPushButton *>("cmdEdit")->click();
        gCancelModalDrivers();
    };
    edit(3, "鉄筋計");
    edit(4, "鉄筋計");
    EXPECT_EQ(columnOf(dlg, 2).mid(2), QStringList({"鉄筋計", "雨量計"}));
    // Row 4 kept its code but took the other interval, so its column 3 no longer matches row 1,
    // which was not edited.
    EXPECT_NE(columnOf(dlg, 3)[3], columnOf(dlg, 3)[0]);

    auto *name = dlg.findChild<QLineEdit *>("txtFileName");
    name->setText("tilt");
    dlg.cmdOK_Click();
    EXPECT_FALSE(dlg.IsCancel());
    EXPECT_EQ(dlg.GetItem()->FileName(), "tilt.zel");

    frmExportManyZel_EditItem empty;
    empty.InitDialog(nullptr);
    empty.findChild<QLineEdit *>("txtFileName")->setText("x");
    QStringList texts;
    gAnswerBoxes({Ok}, &texts);
    empty.cmdOK_Click();
    EXPECT_EQ(texts, QStringList({"出力データが一つも登録されていません。"}));
}

TEST_F(ZelWindows, TheDialogExportsWhatTheEngineWritesAndKeepsTheCsvSettings)
{
    clsSensor *g = addSensor(99, "Gen");
    clsSensor *t = addSensor(4, "Ext");
    t->setIsUseStartValue(true);
    writeData(*g, {"2024/05/01 10:00,1.5", "2024/05/01 11:00,1.6"});
    writeData(*t, {rowOf(*t, "2024/05/01 10:00", {{1, "20.5"}})});
    // A profile whose header setting is off and uses a comma.
    clsExport stored;
    stored.setExportDir(out);
    stored.setIsUseHeader(false);
    stored.setDateTimeDelimiter(",");
    QDir().mkpath(gGetExportProfileDir(1));
    ASSERT_TRUE(stored.SaveParameter(clsExportProfiles::GetFullPathFileName("P", 1)));
    // Both files must be there before the dialog is built, since its constructor already selects
    // the profile named here.
    dir.write("ExportProfileZEL/last_profile.txt", "P\r\n");

    frmExportManyZel d;
    EXPECT_EQ(d.windowTitle(), "ZELファイル形式でエクスポート");
    // The header setting has no visible control here, so its stored value must pass through the
    // dialog untouched. isHidden is used because isVisible is false for any child of a dialog not
    // yet shown.
    for (const char *hidden : {"chkIsUseHeader", "fraOption", "fraOption2"})
        EXPECT_TRUE(d.findChild<QWidget *>(hidden)->isHidden()) << hidden;
    EXPECT_EQ(d.findChild<QComboBox *>("cmbProfile")->currentText(), "P");
    EXPECT_EQ(d.findChild<QTreeWidget *>("cLView")->headerItem()->text(3), "ZELセンサタイプ");

    gOnNextModal("frmExportManyZel_SelectSensor", [](QWidget *w) {
        pickRows(w, {"Gen", "Ext"});
        chooseZel(w, "土圧計");
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    d.findChild<QPushButton *>("cmdAddMany")->click();
    gCancelModalDrivers();
    EXPECT_EQ(columnOf(d, 3), QStringList({"土圧計", "伸縮計"}));
    // Names without the display options.
    t->SensorOptionBackup();
    const QString plain = t->DataTypeName(1);
    t->SensorOptionRestore();
    EXPECT_EQ(columnOf(d, 2)[1], t->SensorTypeName() + " " + plain);
    EXPECT_TRUE(columnOf(d, 0)[0].endsWith(".zel"));

    QStringList texts;
    gAnswerBoxes({Ok, Ok}, &texts);
    d.findChild<QPushButton *>("cmdOK")->click();
    gCancelModalDrivers();
    // The second box reports completion; value(1) gives an empty string instead of failing hard if
    // it never came.
    ASSERT_EQ(texts.value(1), "エクスポートを完了しました。");
    EXPECT_EQ(dir.readCp932("ExportProfileZEL/last_profile.txt"), "P\r\n");

    // The saved profile keeps the CSV settings; the engine run on it gives
    // the same bytes.
    clsExport_Zel engine;
    ASSERT_TRUE(engine.Export().LoadParameter(clsExportProfiles::GetFullPathFileName("P", 1)));
    EXPECT_FALSE(engine.Export().IsUseHeader());
    EXPECT_EQ(engine.Export().DateTimeDelimiter(), ",");
    // 80 is the code behind 土圧計, so the choice in the picker reached the saved profile.
    EXPECT_EQ(engine.Export().Items().Item(1)->Childs().Item(1)->Types().Item(1)->ZelSensorNum(), 80);
    QDir().mkpath(dir.path() + "again/");
    engine.Export().setExportDir(dir.path() + "again/");
    ASSERT_EQ(engine.ExportExec(), 0);
    for (const QString &f : columnOf(d, 0)) {
        // Checked as well because two empty reads would compare equal below and prove nothing.
        EXPECT_FALSE(dir.read("out/" + f).isEmpty());
        EXPECT_EQ(dir.read("out/" + f), dir.read("again/" + f)) << f.toStdString();
    }

    QDir().mkpath(dir.path() + "help");
    dir.write("help/1070200.html", "x");
    gSetHelpDir(dir.path() + "help/");
    QUrl opened;
    gSetHelpOpener([&](const QUrl &u) { opened = u; });
    d.findChild<QPushButton *>("cmdHelp")->click();
    EXPECT_TRUE(opened.toString().endsWith("1070200.html"));

    gBindExportDialogs();
    ASSERT_TRUE(gIsExportManyZelBound());
    // The window is closed without exporting, and the call still has to give true.
    gOnNextModal("frmExportManyZel", [](QWidget *w) { w->close(); });
    EXPECT_TRUE(gShowExportManyZel());
    gSetExportManyZelFactory({});
}
