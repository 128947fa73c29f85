/*
 * Drives the grid's edit mode through the real menu actions, keys and message boxes: entering and
 * leaving, the cell editor, clipboard, blanking, row removal, recalculation and saving. SetUp
 * shows the tilt meter's 100 rows and keeps the data file's text in `original`, against which
 * tests tell a save from a discard. Questions are modal, so a test arranges the answer with
 * gAnswerNextPlainBox() first and only then triggers the action. Leaving the mode asks a plain
 * Yes/No question while nothing has changed and a three-way one after an edit, so the right answer
 * depends on what the test did before.
 */
#include "PaneFixture.h"

#include "graph/clsGraphFrame.h"
#include "mainwindow/widgets/clsGridEditMode.h"
#include "model/widgets/clsDataGrid.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

class GridEditTest : public PaneFixture
{
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        grid = &form->FgMain();
        view = child<QTableView>("cFGrid");
        selectSensor(ksId);
        // Stops here if the sensor's rows did not load; the tests address rows up to 100 directly.
        ASSERT_EQ(grid->DataRows(), 100);
        form->myChangWindowEnabled();
        original = readFile();
    }

    void selectSensor(const QString &id)
    {
        auto *tree = child<QTreeWidget>("cTView");
        // Goes to the top item first, so that choosing the sensor is a real change of page even
        // when it was the current one.
        tree->setCurrentItem(tree->topLevelItem(0));
        emit tree->itemClicked(tree->topLevelItem(0), 0);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == id) {
                tree->setCurrentItem(*it);
                emit tree->itemClicked(*it, 0);
            }
        gProcessEvents(50);
    }

    // Reads the tilt meter's file, also while another sensor is shown; an unreadable file gives an
    // empty string.
    QString readFile() const
    {
        QFile f(sensor->FileNameData());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    QAction *action(const char *name) const { return child<QAction>(name); }

    // The same action enters and leaves edit mode; leaving opens a question and blocks until it is
    // answered.
    void toggle() { action("mnuEditModeChange")->trigger(); }

    // Gives two opposite corners, both included: select(1, 1, 2, 2) covers four cells. Data rows
    // and value columns count from 1.
    void select(int row, int col, int rowSel, int colSel)
    {
        grid->setRow(row);
        grid->setCol(col);
        grid->setRowSel(rowSel);
        grid->setColSel(colSel);
    }

    // Leaves edit mode through the Yes/No question.
    void leaveUnchanged()
    {
        // Valid only while nothing was edited. After a change the question is the three-way one,
        // where Yes saves.
        gAnswerNextPlainBox(QMessageBox::Yes);
        toggle();
        ASSERT_FALSE(form->myIsEditMode());
    }

    clsDataGrid *grid = nullptr;
    QTableView *view = nullptr;
    QString original;
};

// The question asked once something was changed: Yes saves, No discards, Cancel goes back.
const QString kThree = QStringLiteral("編集内容を保存して編集モードを終了しますか？\n\n"
                                      "「はい」をクリックすると編集内容の保存と編集モードの終了を行います。\n\n"
                                      "「いいえ」をクリックすると編集内容を保存せずに編集モードを終了します。\n\n"
                                      "「キャンセル」をクリックすると編集モードに戻ります。");

TEST_F(GridEditTest, MarksAndLockWhileOnAndTheQuestionDependsOnChanges)
{
    ASSERT_TRUE(action("BTN_EDITMODE")->isEnabled());
    action("BTN_EDITMODE")->trigger();
    ASSERT_TRUE(form->myIsEditMode());
    EXPECT_EQ(action("mnuEditModeChange")->text(), QStringLiteral("編集モードの終了(&E)"));
    EXPECT_EQ(action("BTN_EDITMODE")->toolTip(), QStringLiteral("編集モードの終了"));
    EXPECT_EQ(action("BTN_EDITMODE")->property("kvImage").toString(), QStringLiteral("IMG_EDIT2"));
    // The text colour marks the mode on the grid itself; it is checked again after leaving, when
    // it must differ.
    EXPECT_EQ(view->palette().color(QPalette::Text), QColor(0, 0, 127));
    EXPECT_FALSE(child<QMenu>("mnuFile")->menuAction()->isEnabled());
    EXPECT_TRUE(child<QMenu>("mnuEdit")->menuAction()->isEnabled());
    EXPECT_FALSE(child<QWidget>("cTView")->isEnabled());
    EXPECT_TRUE(view->isEnabled());

    // Copying changes nothing: the plain question; Yes ends without a
    // save and hands the grid's last row to the sensor. Entering a cell
    // shows the grid's status.
    select(1, 1, 2, 2);
    EXPECT_EQ(child<QLabel>("KEY_MSG")->text(), grid->GetStatus());
    action("mnuEditCopy")->trigger();
    // Cells are joined by tabs and each row ends with CR LF, the last one too.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              grid->TextMatrix(1, 1) + "\t" + grid->TextMatrix(1, 2) + "\r\n" + grid->TextMatrix(2, 1) + "\t"
                  + grid->TextMatrix(2, 2));
    // Emptied on purpose: the comparison after leaving can then hold only if leaving has set the
    // line again.
    sensor->SetLastLine(QString());
    QString text;
    gAnswerNextPlainBox(QMessageBox::Yes, &text);
    toggle();
    EXPECT_EQ(text, QStringLiteral("編集モードを終了します。\nよろしいですか？"));
    EXPECT_FALSE(form->myIsEditMode());
    EXPECT_EQ(action("mnuEditModeChange")->text(), QStringLiteral("編集モードの開始(&E)"));
    EXPECT_EQ(action("BTN_EDITMODE")->property("kvImage").toString(), QStringLiteral("IMG_EDIT1"));
    EXPECT_NE(view->palette().color(QPalette::Text), QColor(0, 0, 127));
    EXPECT_TRUE(child<QWidget>("cTView")->isEnabled());
    EXPECT_TRUE(child<QMenu>("mnuFile")->menuAction()->isEnabled());
    EXPECT_EQ(sensor->GetLastLine(), grid->CsvLine(100));
    EXPECT_EQ(readFile(), original);

    // No to the plain question stays in edit mode.
    toggle();
    gAnswerNextPlainBox(QMessageBox::No);
    toggle();
    EXPECT_TRUE(form->myIsEditMode());

    // The Edit menu: everything in edit mode, Paste only with a text.
    QGuiApplication::clipboard()->clear();
    // Calls the handler that updates the menu's items directly, without opening the menu.
    form->mnuEdit_Click();
    EXPECT_FALSE(action("mnuEditPaste")->isEnabled());
    EXPECT_TRUE(action("mnuEditReCalc")->isEnabled());
    leaveUnchanged();
    // The clipboard now has a text, so Paste being off can come only from the mode.
    QGuiApplication::clipboard()->setText(QStringLiteral("1"));
    form->mnuEdit_Click();
    EXPECT_FALSE(action("mnuEditPaste")->isEnabled());
    EXPECT_TRUE(action("mnuEditModeChange")->isEnabled());
}

// Follows one cell, row 3 column 2, through the editor: what may be typed, what is stored on
// commit and what is dropped.
TEST_F(GridEditTest, CellEditorTakesNumbersCommitsOnEnterAndDropsOtherwise)
{
    toggle();
    // Key events and focus changes need an active window, so the test waits for it before the
    // first key.
    form->activateWindow();
    gWaitActive(form.get());
    select(3, 2, 3, 2);
    view->setFocus();
    const QString before = grid->TextMatrix(3, 2);
    auto *edit = child<QLineEdit>("txtEdit");

    // Typing on the grid moves to no other row and opens no editor: only
    // Enter does.
    gKeyClicks(view, QStringLiteral("25a"));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_EQ(grid->TextMatrix(3, 2), before);

    gKeyClick(view, Qt::Key_Return);
    ASSERT_FALSE(edit->isHidden());
    EXPECT_EQ(edit->text(), before);
    // The old text is selected on opening, so the first accepted character replaces it.
    EXPECT_EQ(edit->selectedText(), before);
    // Letters are refused and must leave both the text and its selection alone, which the minus
    // sign typed next depends on.
    gKeyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), before);
    gKeyClicks(edit, QStringLiteral("-"));
    EXPECT_EQ(edit->text(), QStringLiteral("-"));
    gKeyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(edit->isHidden());
    // The editor accepts a lone minus sign while typing, but it is no number when committed, so
    // the cell becomes an error cell and counts as a change.
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("#ERR"));
    EXPECT_TRUE(form->GridEditMode().IsEditChanged());

    struct Case { const char *typed; int endKey; QString cell; };
    // The cases share one cell and build on each other: the third leaves "#ERR", and the last two
    // expect to find it unchanged because Escape and a lost focus store nothing.
    const Case cases[] = {
        {"12.5", Qt::Key_Return, sensor->FormatValue(QStringLiteral("12.5"))},
        {"123456", Qt::Key_Return, QStringLiteral("OVER_F")},
        {"1.2.3", Qt::Key_Return, QStringLiteral("#ERR")},
        {"7", Qt::Key_Escape, QStringLiteral("#ERR")},
        {"8", 0, QStringLiteral("#ERR")},   // the editor loses the focus
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Key_Enter is the keypad's key; the main Return key opened the editor above.
        gKeyClick(view, Qt::Key_Enter);
        ASSERT_FALSE(edit->isHidden());
        // One Backspace clears the field, since the whole old text is selected.
        gKeyClick(edit, Qt::Key_Backspace);
        gKeyClicks(edit, QString::fromLatin1(c.typed));
        // "1.2.3" passes here too: characters are filtered while typing, the number as a whole is
        // judged on commit.
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
        if (c.endKey)
            gKeyClick(edit, c.endKey);
        else
            edit->clearFocus();
        gProcessEvents(20);
        EXPECT_TRUE(edit->isHidden());
        EXPECT_EQ(grid->TextMatrix(3, 2), c.cell);
    }

    // Delete asks once and empties the whole selection; No keeps it.
    select(1, 1, 2, 3);
    QString text;
    gAnswerNextPlainBox(QMessageBox::No, &text);
    gKeyClick(view, Qt::Key_Delete);
    EXPECT_EQ(text, QStringLiteral("選択セルを空白データにしてよろしいですか？"));
    EXPECT_FALSE(grid->TextMatrix(1, 1).isEmpty());
    gAnswerNextPlainBox(QMessageBox::Yes);
    gKeyClick(view, Qt::Key_Delete);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            EXPECT_TRUE(grid->TextMatrix(r, c).isEmpty()) << r << c;
    EXPECT_FALSE(grid->TextMatrix(3, 1).isEmpty());
}

TEST_F(GridEditTest, OutsideEditModeKeysAndShortcutsChangeNothing)
{
    select(3, 2, 3, 2);
    const QString before = grid->TextMatrix(3, 2);
    gKeyClick(view, Qt::Key_Return);
    gKeyClick(view, Qt::Key_Delete);
    EXPECT_TRUE(child<QLineEdit>("txtEdit")->isHidden());
    // A text on the clipboard rules out an empty clipboard as the reason for Paste being disabled.
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    for (const char *name : {"mnuEditCut", "mnuEditPaste", "mnuEditDelLine"}) {
        EXPECT_FALSE(action(name)->isEnabled()) << name;
        // Qt ignores trigger() on a disabled action, so the cells and the row count must stay as
        // they were.
        action(name)->trigger();
    }
    EXPECT_EQ(grid->TextMatrix(3, 2), before);
    EXPECT_EQ(grid->DataRows(), 100);

    // A right click on the grid opens the Edit menu.
    view->setFocus();
    // visualRect gives viewport coordinates, and mouse events of a scrolling view arrive at its
    // viewport, so the release is sent there.
    const QPoint at = view->visualRect(grid->Model().index(2, 1)).center();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    auto *menu = child<QMenu>("mnuEdit");
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(action("mnuEditModeChange")->isEnabled());
    // Closes the popup, which would otherwise stay open beyond the test.
    menu->hide();
}

// Takes the three answers in turn: Cancel keeps the mode and the edit, No puts the old cells back,
// Yes writes the file.
TEST_F(GridEditTest, LeavingWithChangesCancelsDiscardsOrSaves)
{
    toggle();
    select(2, 1, 2, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("9.5"));
    action("mnuEditPaste")->trigger();
    // The cell holds the sensor's formatted text, not the clipboard's, so the expected value goes
    // through the same formatting.
    const QString pasted = sensor->FormatValue(QStringLiteral("9.5"));
    ASSERT_EQ(grid->TextMatrix(2, 1), pasted);

    QString text;
    gAnswerNextPlainBox(QMessageBox::Cancel, &text);
    toggle();
    EXPECT_EQ(text, kThree);
    EXPECT_TRUE(form->myIsEditMode());
    EXPECT_TRUE(form->GridEditMode().IsEditChanged());
    EXPECT_EQ(grid->TextMatrix(2, 1), pasted);

    gAnswerNextPlainBox(QMessageBox::No);
    toggle();
    EXPECT_FALSE(form->myIsEditMode());
    // The discarded value must disappear from the grid as well, not just be kept out of the file.
    EXPECT_NE(grid->TextMatrix(2, 1), pasted);
    EXPECT_EQ(readFile(), original);

    // Yes saves the file, and the sensor's last line follows the grid.
    toggle();
    // The clipboard still holds "9.5". Editing the last row lets one save show both the file and
    // the sensor's last line.
    select(100, 1, 100, 1);
    action("mnuEditPaste")->trigger();
    gAnswerNextPlainBox(QMessageBox::Yes);
    toggle();
    EXPECT_FALSE(form->myIsEditMode());
    EXPECT_FALSE(form->myIsActiveMode());
    // The file ends with CR LF; without SkipEmptyParts the split would give an empty 101st piece.
    const QStringList lines = readFile().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 100);
    // Field 0 is the date and time, so grid column 1 is field 1 of the line.
    EXPECT_EQ(lines.last().section(QLatin1Char(','), 1, 1).toDouble(), 9.5);
    EXPECT_EQ(lines.first(), original.split(QStringLiteral("\r\n")).first());
    EXPECT_EQ(sensor->GetLastLine(), grid->CsvLine(100));
    EXPECT_EQ(form->GraphFrame().GraphChilds().Count(), 1);
}

// When the write fails nothing may be lost: the mode, the changed mark and the pasted cell stay,
// and the sensor keeps its former last line.
TEST_F(GridEditTest, FailedSaveReportsAndReturnsToEditMode)
{
    toggle();
    select(100, 1, 100, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("4"));
    action("mnuEditPaste")->trigger();
    // Taken after the paste: the edit alone is not handed to the sensor, and a failed save must
    // not do it either.
    const QString lastBefore = sensor->GetLastLine();
    // The data file's place is taken by a folder: the save cannot replace it.
    ASSERT_TRUE(QFile::remove(sensor->FileNameData()));
    ASSERT_TRUE(QDir().mkdir(sensor->FileNameData()));
    QString error;
    // Two boxes come one after the other. The answer to the error box is arranged while the
    // question is open, just before Yes is clicked; arranged earlier, it would have met the
    // question instead.
    gOnNextModal(QStringLiteral("kvPlainMsgBox"), [&](QWidget *w) {
        gAnswerNextPlainBox(QMessageBox::Ok, &error);
        qobject_cast<QMessageBox *>(w)->button(QMessageBox::Yes)->click();
    });
    toggle();
    EXPECT_EQ(error, QStringLiteral("編集内容を保存できませんでした。\n編集モードに戻ります。"));
    EXPECT_TRUE(form->myIsEditMode());
    EXPECT_TRUE(form->GridEditMode().IsEditChanged());
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_EQ(sensor->GetLastLine(), lastBefore);
    EXPECT_EQ(grid->TextMatrix(100, 1), sensor->FormatValue(QStringLiteral("4")));
}

// The steps run on one grid without leaving edit mode, so each row count builds on the one before:
// 100, then 99, then 0.
TEST_F(GridEditTest, RowRemovalErrorCellsPasteAndRecalculation)
{
    toggle();
    // Paste of three lines at the second-to-last row fills two rows.
    QGuiApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n5\t6"));
    select(99, 1, 99, 1);
    action("mnuEditPaste")->trigger();
    EXPECT_EQ(grid->TextMatrix(99, 2), sensor->FormatValue(QStringLiteral("2")));
    EXPECT_EQ(grid->TextMatrix(100, 1), sensor->FormatValue(QStringLiteral("3")));
    // The third pasted line would belong to row 101; it is dropped and the grid does not grow.
    EXPECT_EQ(grid->DataRows(), 100);

    // Error cells to blank.
    grid->setTextMatrix(5, 1, QStringLiteral("#ERR"));
    grid->setTextMatrix(5, 2, QStringLiteral("OVER_F"));
    // Column 3 is in the selection but was given no error text.
    select(5, 1, 5, 3);
    QString text;
    gAnswerNextPlainBox(QMessageBox::Yes, &text);
    action("mnuEditErrCellToNull")->trigger();
    EXPECT_EQ(text, QStringLiteral("選択セルのなかで、「OVER_F」及び「#ERR」のエラーセルを空白セルに置き換えます。\n"
                                   "実行してよろしいですか？"));
    EXPECT_TRUE(grid->TextMatrix(5, 1).isEmpty());
    EXPECT_TRUE(grid->TextMatrix(5, 2).isEmpty());

    // Recalculation: the question names the derived data types; BaseTime
    // comes back.
    const QDateTime base = sensor->BaseTime();
    // One column is selected, yet the command works on the rows, 1 to 7 here.
    select(1, 1, 7, 1);
    gAnswerNextPlainBox(QMessageBox::Yes, &text);
    action("mnuEditReCalc")->trigger();
    QString names;
    // Starts at 2 because the first data type is not among those recalculated; each name is put in
    // its own pair of brackets.
    for (int t = 2; t <= sensor->DataTypeCount(); ++t)
        names += QStringLiteral("「") + sensor->DataTypeName(t) + QStringLiteral("」");
    EXPECT_EQ(text, QStringLiteral("選択された行の") + names + QStringLiteral("を再計算します。\n"
                                                                       "データ数によっては時間がかかる場合があります。\n"
                                                                       "実行してよろしいですか？"));
    EXPECT_EQ(sensor->BaseTime(), base);
    EXPECT_FALSE(form->myIsActiveMode());
    EXPECT_FALSE(view->isHidden());

    // Delete empty rows removes only the blank ones.
    for (int c = 1; c <= grid->DataCols(); ++c)
        grid->setTextMatrix(10, c, QString());
    // Three rows are selected and just the middle one is blank, so the count falls by one.
    select(9, 1, 11, 1);
    gAnswerNextPlainBox(QMessageBox::Yes, &text);
    action("mnuEditDelEmptyLine")->trigger();
    EXPECT_EQ(text, QStringLiteral("選択された行のうち、空白のみの行を削除します。\n実行してよろしいですか？"));
    EXPECT_EQ(grid->DataRows(), 99);

    // No changes nothing; Yes with every row selected empties the grid and
    // edit mode stays, its button usable.
    select(1, 1, 99, 1);
    gAnswerNextPlainBox(QMessageBox::No, &text);
    action("mnuEditDelLine")->trigger();
    EXPECT_EQ(text, QStringLiteral("選択された行を削除します。\n実行してよろしいですか？"));
    EXPECT_EQ(grid->DataRows(), 99);
    EXPECT_FALSE(form->myIsActiveMode());
    gAnswerNextPlainBox(QMessageBox::Yes);
    action("mnuEditDelLine")->trigger();
    EXPECT_EQ(grid->DataRows(), 0);
    EXPECT_TRUE(form->myIsEditMode());
    EXPECT_TRUE(action("BTN_EDITMODE")->isEnabled());
    form->mnuEdit_Click();
    EXPECT_TRUE(action("mnuEditModeChange")->isEnabled());
}

TEST_F(GridEditTest, RecalculationOfAnUnsupportedTypeOnlySaysSo)
{
    // `sensor` and `original` still belong to the tilt meter after this, so the thermometer is
    // fetched by its ID below.
    selectSensor(tpId);
    ASSERT_EQ(grid->DataRows(), 5);
    form->myChangWindowEnabled();
    toggle();
    const QString before = grid->CsvLine(3);
    select(1, 1, 5, 1);
    QString text;
    // Answered with Ok: the box is a notice and offers no choice to go on.
    gAnswerNextPlainBox(QMessageBox::Ok, &text);
    action("mnuEditReCalc")->trigger();
    EXPECT_EQ(text, QStringLiteral("「") + gSensors.Item(tpId)->SensorTypeName()
                        + QStringLiteral("」センサは再計算に対応していません。"));
    EXPECT_FALSE(form->GridEditMode().IsEditChanged());
    EXPECT_EQ(grid->CsvLine(3), before);
    // Possible because the refused command left no change; after an edit this Yes would have
    // saved.
    leaveUnchanged();
}

} // namespace
