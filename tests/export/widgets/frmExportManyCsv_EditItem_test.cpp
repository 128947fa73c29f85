/*
 * Drives the output file editor through its widgets and slots, and checks its list, its messages
 * and the item it hands back. The editor opens a second modal dialog to pick sensors, and message
 * boxes to warn or ask. Each of these blocks the click that opens it, so a test must arm its
 * answer first and then trigger the dialog. Drivers left unused are cancelled afterwards, so that
 * they cannot answer a later dialog.
 */
#include "ExportTest.h"

#include "BoxChain.h"
#include "ModalDriver.h"
#include "export/clsExportItem.h"
#include "export/widgets/frmExportManyCsv_EditItem.h"
#include "model/clsSensor.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

class OutputFileEditor : public ExportTest
{
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        // The order matters: A's three data types become picker rows 1 to 3 and B's single one row
        // 4, the numbers the tests pass to addRows.
        a = addSensor(4, "A");
        b = addSensor(6, "B");
    }
    void TearDown() override
    {
        // Drivers go first, so none is still waiting when the next test starts.
        gCancelModalDrivers();
        ExportTest::TearDown();
    }
    // Adds through the picker the rows at these positions (register order:
    // A's three data types, then B's one), with "分単位で抽出" when asked.
    void addRows(frmExportManyCsv_EditItem &dlg, std::vector<int> rows, bool minutes = false)
    {
        gOnNextModal("frmExportManyCsv_SelectSensor", [rows, minutes](QWidget *w) {
            auto *list = w->findChild<QTreeWidget *>("cLView");
            // Drops whatever the picker has selected on opening, so only the asked rows are added.
            list->clearSelection();
            for (int r : rows)
                list->topLevelItem(r - 1)->setSelected(true);
            if (minutes)
                w->findChild<QRadioButton *>("optInterval_1")->click();
            w->findChild<QPushButton *>("cmdOK")->click();
        });
        dlg.findChild<QPushButton *>("cmdAdd")->click();
        // If the picker never opened, its driver would still be waiting.
        gCancelModalDrivers();
    }
    QStringList column(frmExportManyCsv_EditItem &dlg, int c) const
    {
        QStringList out;
        auto *list = dlg.findChild<QTreeWidget *>("cLView");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
    int selectedRow(frmExportManyCsv_EditItem &dlg) const
    {
        auto *list = dlg.findChild<QTreeWidget *>("cLView");
        // Rows count from 1, so 0 means that nothing is selected.
        return list->selectedItems().isEmpty() ? 0 : list->indexOfTopLevelItem(list->selectedItems().first()) + 1;
    }
    void select(frmExportManyCsv_EditItem &dlg, int row) const
    {
        auto *list = dlg.findChild<QTreeWidget *>("cLView");
        list->clearSelection();
        list->topLevelItem(row - 1)->setSelected(true);
    }

    clsSensor *a = nullptr;
    clsSensor *b = nullptr;
};

} // namespace

TEST_F(OutputFileEditor, AddingDataNamesANewFileAndSelectsTheLastSensor)
{
    frmExportManyCsv_EditItem dlg;
    dlg.InitDialog(nullptr, true);
    EXPECT_EQ(dlg.windowTitle(), "出力ファイルの新規追加");
    addRows(dlg, {1, 3});
    addRows(dlg, {4});
    // A sensor's name stands only on its first row, so A's second data type shows an empty cell.
    EXPECT_EQ(column(dlg, 0), QStringList({"A", "", "B"}));
    EXPECT_EQ(column(dlg, 1), QStringList({a->SensorTypeName() + " " + a->DataTypeName(1),
                                           a->SensorTypeName() + " " + a->DataTypeName(3),
                                           b->SensorTypeName() + " " + b->DataTypeName(1)}));
    EXPECT_EQ(column(dlg, 2), QStringList({"すべて", "すべて", "すべて"}));
    // Column 3 numbers the sensors and column 4 the data types within each. A's third data type is
    // numbered 2 because it is the second one added.
    EXPECT_EQ(column(dlg, 3), QStringList({"1", "1", "2"}));
    EXPECT_EQ(column(dlg, 4), QStringList({"1", "2", "1"}));
    EXPECT_EQ(selectedRow(dlg), 3);
    // The name comes from the first sensor added; adding B afterwards does not change it.
    EXPECT_EQ(dlg.findChild<QLineEdit *>("txtFileName")->text(), "A（" + a->SensorTypeName() + "）.csv");

    // A data type already there adds no row; it takes the new filter.
    addRows(dlg, {3}, true);
    // Picker row 3 is A's third data type, which stands in the second row here.
    EXPECT_EQ(column(dlg, 2), QStringList({"すべて", "60分", "すべて"}));

    // Moving B up selects its row at the top; moving the first up does
    // nothing.
    select(dlg, 3);
    dlg.cmdSortUp_Click();
    // A sensor moves with all its rows, so one step takes B past both rows of A.
    EXPECT_EQ(column(dlg, 0), QStringList({"B", "A", ""}));
    EXPECT_EQ(selectedRow(dlg), 1);
    dlg.cmdSortUp_Click();
    EXPECT_EQ(column(dlg, 0), QStringList({"B", "A", ""}));
    dlg.cmdSortDown_Click();
    EXPECT_EQ(column(dlg, 0), QStringList({"A", "", "B"}));
    EXPECT_EQ(selectedRow(dlg), 3);

    // Removing B's only data type removes B.
    QStringList texts;
    gAnswerBoxes({QMessageBox::Yes}, &texts);
    dlg.cmdDel_Click();
    EXPECT_EQ(texts, QStringList{"選択された出力対象データを削除します。\n削除してよろしいですか？"});
    EXPECT_EQ(column(dlg, 0), QStringList({"A", ""}));
    // Childs counts sensors, not rows: A still has two data types but is one child.
    EXPECT_EQ(dlg.GetItem()->Childs().Count(), 1);
}

TEST_F(OutputFileEditor, OkChecksTheNameAndTheContent)
{
    frmExportManyCsv_EditItem dlg;
    dlg.InitDialog(nullptr, true);
    auto *name = dlg.findChild<QLineEdit *>("txtFileName");
    // No data is registered during these cases, yet the name's message comes first; only "data", a
    // valid name, gets as far as the content check. Full-width blanks count as no name. A single
    // final period is refused because the added extension would make "..csv".
    const struct
    {
        const char *name;
        const char *message;
    } cases[] = {
        {"　　", "ファイル名が入力されていません！"},
        {"a/b", "ファイル名に使えない文字が混じっています。\n次の文字はファイル名に使えません。\n\n\\/:,;*?<>|"},
        // What the engine refuses is refused here, with the rule: no path,
        // no "..", also one that the extension makes.
        {"/tmp/x", "ファイル名に使えない文字が混じっています。\n次の文字はファイル名に使えません。\n\n\\/:,;*?<>|"},
        {"測点..1", "ファイル名にピリオドを２つ続けた「..」は使えません。"},
        {"測点.", "ファイル名にピリオドを２つ続けた「..」は使えません。"},
        {"data", "出力データが一つも登録されていません。"},
    };
    for (const auto &c : cases) {
        name->setText(c.name);
        QStringList texts;
        gAnswerBoxes({QMessageBox::Ok}, &texts);
        dlg.cmdOK_Click();
        gCancelModalDrivers();
        // The whole list is compared, so a second message would fail the case too.
        EXPECT_EQ(texts, QStringList{c.message}) << c.name;
        // IsCancel stays true until an OK passes every check.
        EXPECT_TRUE(dlg.IsCancel());
    }
    // A NUL pasted into the name.
    name->setText(QStringLiteral("da") + QChar(u'\0') + QStringLiteral("ta"));
    QStringList texts;
    gAnswerBoxes({QMessageBox::Ok}, &texts);
    dlg.cmdOK_Click();
    gCancelModalDrivers();
    EXPECT_EQ(texts, QStringList{"ファイル名に使えない文字（NUL文字）が混じっています。"});
    EXPECT_TRUE(dlg.IsCancel());
    addRows(dlg, {4});
    name->setText("data.CSV");
    dlg.cmdOK_Click();
    EXPECT_FALSE(dlg.IsCancel());
    // The extension is brought to lower case, not added a second time.
    EXPECT_EQ(dlg.GetItem()->FileName(), "data.csv");
}

// The editor works on a copy: Cancel leaves the caller's item as it was.
TEST_F(OutputFileEditor, EditingWorksOnACopy)
{
    clsExportItem item;
    item.SetFileName("x.csv", "");
    item.Childs().AddEx(a, 1);
    frmExportManyCsv_EditItem dlg;
    dlg.InitDialog(&item, false);
    EXPECT_EQ(dlg.windowTitle(), "出力ファイルの編集");
    EXPECT_EQ(dlg.findChild<QLineEdit *>("txtFileName")->text(), "x.csv");
    addRows(dlg, {4});
    // GetItem gives the editor's copy, which has B as well, while the caller's item still holds
    // one sensor.
    EXPECT_EQ(dlg.GetItem()->Childs().Count(), 2);
    dlg.cmdCancel_Click();
    EXPECT_TRUE(dlg.IsCancel());
    EXPECT_EQ(item.Childs().Count(), 1);

    // The picker's filter edit of a row.
    select(dlg, 1);
    // Editing a row opens the same picker as adding does, so the same modal name is awaited.
    gOnNextModal("frmExportManyCsv_SelectSensor", [](QWidget *w) {
        w->findChild<QRadioButton *>("optInterval_3")->click();
        w->findChild<QPushButton *>("cmdOK")->click();
    });
    dlg.findChild<QPushButton *>("cmdEdit")->click();
    gCancelModalDrivers();
    EXPECT_EQ(column(dlg, 2).first(), "7日 00:00");
    // The new filter reached only the copy; the caller's data type still has no interval.
    EXPECT_FALSE(item.Childs().Item(1)->Types().Item(1)->Extract().IsUseInterval());
}
