/*
 * Runs the edit mode of the data grid: entering and leaving it, a one-line editor laid over the
 * current cell, and the clipboard, row and recalculation commands. Edits change the grid alone and
 * set mblnEditChanged; the sensor's data file is written only when the user leaves the mode and
 * answers Yes. Event filters on the editor, the grid and its viewport turn keys and mouse releases
 * into these calls. The sensor is looked up from the selected tree node each time, so that
 * selection must stay on the edited sensor until the save is over.
 */
#include "mainwindow/widgets/clsGridEditMode.h"

#include "core/modDateText.h"
#include "core/modFrmMain.h"
#include "core/modVocabulary.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "graph/clsGraphFrame.h"
#include "mainwindow/widgets/frmMain.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "model/widgets/clsDataGrid.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>

namespace {

// Anything but Yes counts as a refusal.
bool myAsk(QWidget *owner, const QString &text)
{
    return gPlainMsgBox(owner, text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The hourglass while an operation runs, put back on every way out.
auto myHourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QApplication::restoreOverrideCursor(); });
}

} // namespace

clsGridEditMode::clsGridEditMode(frmMain &owner, clsDataGrid &grid, QTableView *view)
    : QObject(&owner), m_owner(owner), m_grid(grid), cFGrid(view)
{
    // Qt's own cell editors are switched off, so typed text reaches a cell only through txtEdit
    // and the sensor's FormatValue.
    cFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A child of the viewport, so the rectangle from visualRect can be used as its geometry
    // without conversion.
    txtEdit = new QLineEdit(cFGrid->viewport());
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFrame(false);
    txtEdit->hide();
    txtEdit->installEventFilter(this);
    // Keys arrive at the view but mouse events at its viewport, so both need the filter.
    cFGrid->installEventFilter(this);
    cFGrid->viewport()->installEventFilter(this);
    // A view has no selection model until it is given a model; in that case the status text does
    // not follow the current cell.
    if (cFGrid->selectionModel())
        connect(cFGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, &clsGridEditMode::cFGrid_EnterCell);

    // An action that the window does not have is skipped silently, so the names must match the
    // object names exactly.
    auto bind = [&](const char *name, void (clsGridEditMode::*slot)()) {
        if (QAction *a = m_owner.findChild<QAction *>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this, slot);
    };
    bind("mnuEditModeChange", &clsGridEditMode::mnuEditModeChange_Click);
    bind("BTN_EDITMODE", &clsGridEditMode::mnuEditModeChange_Click);
    bind("mnuEditCut", &clsGridEditMode::mnuEditCut_Click);
    bind("mnuEditCopy", &clsGridEditMode::mnuEditCopy_Click);
    bind("mnuEditPaste", &clsGridEditMode::mnuEditPaste_Click);
    bind("mnuEditDelLine", &clsGridEditMode::mnuEditDelLine_Click);
    bind("mnuEditDelEmptyLine", &clsGridEditMode::mnuEditDelEmptyLine_Click);
    bind("mnuEditErrCellToNull", &clsGridEditMode::mnuEditErrCellToNull_Click);
    bind("mnuEditReCalc", &clsGridEditMode::mnuEditReCalc_Click);
    myMarks(false);
}

clsGridEditMode::~clsGridEditMode() = default;

// Active mode wins: while an operation runs, the edit commands refuse even though edit mode is
// still set.
bool clsGridEditMode::myIsEditing() const { return m_owner.myIsEditMode() && !m_owner.myIsActiveMode(); }

// May be null, so callers test the result before using it.
clsSensor *clsGridEditMode::mySensor() const { return gSensors.Item(m_owner.SelectedTreeItemKey()); }

// ---- Entering and leaving ------------------------------------------------------------

void clsGridEditMode::myMarks(bool bIsEdit)
{
    if (QAction *a = m_owner.findChild<QAction *>(QStringLiteral("mnuEditModeChange")))
        a->setText(bIsEdit ? QStringLiteral("編集モードの終了(&E)") : QStringLiteral("編集モードの開始(&E)"));
    if (QAction *b = m_owner.findChild<QAction *>(QStringLiteral("BTN_EDITMODE"))) {
        b->setToolTip(bIsEdit ? QStringLiteral("編集モードの終了") : QStringLiteral("編集モードの開始"));
        const QString key = bIsEdit ? QStringLiteral("IMG_EDIT2") : QStringLiteral("IMG_EDIT1");
        b->setProperty("kvImage", key);
        const QIcon icon = gMainImage(key);
        if (!icon.isNull())
            b->setIcon(icon);
    }
    QPalette p = cFGrid->palette();
    // The normal colour is read from the application's palette, not remembered, so calling this
    // twice with the same value does no harm.
    p.setColor(QPalette::Text, bIsEdit ? QColor(0, 0, 127) : QApplication::palette(cFGrid).color(QPalette::Text));
    cFGrid->setPalette(p);
}

// Clears the changed flag, so a caller that returns to unsaved edits has to set it again
// afterwards.
void clsGridEditMode::myEditModeStart()
{
    mblnEditChanged = false;
    myMarks(true);
    m_owner.mySetEditMode(true);
}

void clsGridEditMode::myEditModeEnd()
{
    myMarks(false);
    if (QWidget *tree = m_owner.findChild<QWidget *>(QStringLiteral("cTView")))
        tree->setEnabled(true);
    m_owner.mySetEditMode(false);
}

bool clsGridEditMode::myEditSetLastLine()
{
    clsSensor *s = mySensor();
    if (!s)
        return false;
    const qint32 rows = m_grid.DataRows();
    // Rows count from 1, so the row count is also the last row's number: 120 rows give
    // CsvLine(120). An empty grid hands over an empty string.
    s->SetLastLine(rows > 0 ? m_grid.CsvLine(rows) : QString());
    return true;
}

// Returns false when there is no sensor or the file could not be saved; the guard then ends the
// progress display and active mode.
bool clsGridEditMode::myEditDataSave()
{
    clsSensor *s = mySensor();
    if (!s)
        return false;
    auto cursor = myHourglass();
    gSetActiveModeAll(true);
    auto busy = qScopeGuard([this] {
        m_owner.myProgStop();
        gSetActiveModeAll(false);
    });
    m_owner.myProgSetMsgA(QStringLiteral("データを保存しています・・・"));
    m_owner.myProgSetMsgB(s->NameWithType());
    m_owner.myProgStart();
    if (!m_grid.SaveToSensorDataFile(*s))
        return false;
    // Rebuilt only after the file was written, so a failed save leaves the page's graphs as they
    // were.
    clsGraphFrame &page = m_owner.GraphFrame();
    page.GraphChilds().Clear();
    page.GraphChilds().Add(s, 1, true);
    // The guard's work is done by hand here, so that active mode is over before the graph window
    // refreshes; without the dismissal it would run a second time on return.
    busy.dismiss();
    m_owner.myProgStop();
    gSetActiveModeAll(false);
    if (gIsGraphMainLoaded()) {
        // The graph window is found by object name and called by method name, so renaming either
        // one breaks the refresh without a compile error.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmGraphMain"))
                QMetaObject::invokeMethod(w, "myRefreshView");
        // Brings the main window back to the front after the refresh.
        m_owner.raise();
        m_owner.activateWindow();
    }
    return true;
}

// Switches the mode on or off. With unsaved edits, Yes saves, No discards and Cancel changes
// nothing; without edits a plain confirmation is enough.
void clsGridEditMode::mnuEditModeChange_Click()
{
    if (m_owner.myIsActiveMode())
        return;
    if (!m_owner.myIsEditMode()) {
        myEditModeStart();
        return;
    }
    if (mblnEditChanged) {
        const QString text = QStringLiteral("編集内容を保存して編集モードを終了しますか？") + kCrLf + kCrLf
                             + QStringLiteral("「はい」をクリックすると編集内容の保存と編集モードの終了を行います。") + kCrLf + kCrLf
                             + QStringLiteral("「いいえ」をクリックすると編集内容を保存せずに編集モードを終了します。") + kCrLf + kCrLf
                             + QStringLiteral("「キャンセル」をクリックすると編集モードに戻ります。");
        const auto answer = gPlainMsgBox(&m_owner, text, QMessageBox::Question,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) {
            // Edit mode ends before the save is tried, which is why a failed save has to start it
            // again.
            myEditModeEnd();
            if (myEditDataSave()) {
                myEditSetLastLine();
            } else {
                // The edits are still in the grid: back to edit mode, to
                // save again or discard them.
                gPlainMsgBox(&m_owner,
                             QStringLiteral("編集内容を保存できませんでした。") + kCrLf
                                 + QStringLiteral("編集モードに戻ります。"),
                             QMessageBox::Critical);
                // The order matters: myEditModeStart clears the flag, and without setting it again
                // the next exit would not offer to save.
                myEditModeStart();
                mblnEditChanged = true;
            }
        } else if (answer == QMessageBox::No) {
            myEditModeEnd();
            // Discarding means replacing the grid's contents, through the m_refresh callback if
            // one is set, otherwise straight from the data file.
            if (clsSensor *s = mySensor()) {
                if (m_refresh)
                    m_refresh(*s);
                else
                    m_grid.LoadFromSensorDataFile(*s);
            }
        }
        return;
    }
    if (gPlainMsgBox(&m_owner, QStringLiteral("編集モードを終了します。") + kCrLf + QStringLiteral("よろしいですか？"),
                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::No) {
        myEditModeEnd();
        // The file is not written here, but the sensor still gets the grid's last row.
        myEditSetLastLine();
    }
}

// ---- The cell editor -----------------------------------------------------------------

void clsGridEditMode::myCellEditStart()
{
    const qint32 row = m_grid.Row(), col = m_grid.Col();
    if (row < 1 || col < 1 || row > m_grid.DataRows())
        return;
    // The grid counts rows and columns from 1, the model from 0: cell (3, 2) is model index (2,
    // 1).
    const QRect r = cFGrid->visualRect(m_grid.Model().index(row - 1, col - 1));
    txtEdit->setGeometry(r);
    txtEdit->setText(m_grid.TextMatrix(row, col));
    txtEdit->show();
    txtEdit->setFocus();
    gSelectAllText(txtEdit);
}

// Writes the editor's text to the current cell in the sensor's format. The edit counts as a change
// even if the text is the same as before.
void clsGridEditMode::myCellEditCommit()
{
    clsSensor *s = mySensor();
    const qint32 row = m_grid.Row(), col = m_grid.Col();
    if (!s || row < 1 || col < 1)
        return;
    m_grid.setTextMatrix(row, col, s->FormatValue(txtEdit->text()));
    mblnEditChanged = true;
}

// Closes the editor without storing its text; only Enter commits first, so Escape or a loss of
// focus drops what was typed.
void clsGridEditMode::myCellEditEnd()
{
    // Moving the focus or hiding the editor raises FocusOut, which calls this method again through
    // the event filter; the flag stops that inner call.
    if (mblnEnding)
        return;
    mblnEnding = true;
    // The focus goes back first: a focused editor that hides would hand it
    // to the grid as a move to the next cell.
    if (txtEdit->hasFocus())
        cFGrid->setFocus();
    txtEdit->hide();
    mblnEnding = false;
}

void clsGridEditMode::myCellClear()
{
    if (!myAsk(&m_owner, QStringLiteral("選択セルを空白データにしてよろしいですか？")))
        return;
    // Both ends of the selection are included, so a single selected cell is cleared as well.
    for (qint32 r = m_grid.RowSelStart(); r <= m_grid.RowSelEnd(); ++r)
        for (qint32 c = m_grid.ColSelStart(); c <= m_grid.ColSelEnd(); ++c)
            m_grid.setTextMatrix(r, c, QString());
    mblnEditChanged = true;
}

// ---- Clipboard and block operations ----------------------------------------------------

void clsGridEditMode::mnuEditCut_Click()
{
    if (!myIsEditing())
        return;
    auto cursor = myHourglass();
    m_grid.CutSelectedCell();
    mblnEditChanged = true;
}

// Leaves mblnEditChanged alone, since copying alters no cell.
void clsGridEditMode::mnuEditCopy_Click()
{
    if (!myIsEditing())
        return;
    auto cursor = myHourglass();
    m_grid.CopySelectedCell();
}

void clsGridEditMode::mnuEditPaste_Click()
{
    if (!myIsEditing())
        return;
    clsSensor *s = mySensor();
    if (!s)
        return;
    auto cursor = myHourglass();
    m_grid.PasteFromClipBoard(*s);
    mblnEditChanged = true;
}

// Shared by both delete commands. Guards run in reverse order: the grid's view comes back first,
// then active mode ends, then the cursor is restored.
void clsGridEditMode::myRemoveRows(bool bEmptyOnly)
{
    if (!myIsEditing())
        return;
    auto cursor = myHourglass();
    gSetActiveModeAll(true);
    auto busy = qScopeGuard([] { gSetActiveModeAll(false); });
    const QString line = bEmptyOnly ? QStringLiteral("選択された行のうち、空白のみの行を削除します。")
                                    : QStringLiteral("選択された行を削除します。");
    // A refusal returns before the view is switched off and before the edits are marked as
    // changed.
    if (!myAsk(&m_owner, line + kCrLf + QStringLiteral("実行してよろしいですか？")))
        return;
    m_grid.setView(false);
    auto view = qScopeGuard([this] {
        m_owner.myProgStop();
        m_grid.setView(true);
    });
    m_owner.myProgSetMsgA(bEmptyOnly ? QStringLiteral("空白行を削除しています・・・")
                                     : QStringLiteral("選択行を削除しています・・・"));
    m_owner.myProgStart();
    if (bEmptyOnly)
        m_grid.RemoveSelectedEmptyRow();
    else
        m_grid.RemoveSelectedRow();
    mblnEditChanged = true;
}

void clsGridEditMode::mnuEditDelLine_Click() { myRemoveRows(false); }
void clsGridEditMode::mnuEditDelEmptyLine_Click() { myRemoveRows(true); }

void clsGridEditMode::mnuEditErrCellToNull_Click()
{
    if (!myIsEditing())
        return;
    if (!myAsk(&m_owner, QStringLiteral("選択セルのなかで、「OVER_F」及び「#ERR」のエラーセルを空白セルに置き換えます。")
                             + kCrLf + QStringLiteral("実行してよろしいですか？")))
        return;
    m_grid.EditErrCellToNull();
    mblnEditChanged = true;
}

// Recalculates the selected rows in the grid, for sensor types that allow it. Like other edits,
// the result reaches the file only through a later save.
void clsGridEditMode::mnuEditReCalc_Click()
{
    if (!myIsEditing())
        return;
    clsSensor *s = mySensor();
    if (!s)
        return;
    const SensorTypeInfo *type = gSensorTypeInfo(s->SensorType());
    if (!type || !type->IsReCalc) {
        gPlainMsgBox(&m_owner, QStringLiteral("「") + s->SensorTypeName() + QStringLiteral("」センサは再計算に対応していません。"));
        return;
    }
    auto cursor = myHourglass();
    gSetActiveModeAll(true);
    auto busy = qScopeGuard([] { gSetActiveModeAll(false); });
    QString names;
    // Lists the data types from the second on: with three types, the question names types 2 and 3.
    for (qint32 t = 2; t <= s->DataTypeCount(); ++t)
        names += QStringLiteral("「") + s->DataTypeName(t) + QStringLiteral("」");
    if (!myAsk(&m_owner, QStringLiteral("選択された行の") + names + QStringLiteral("を再計算します。") + kCrLf
                             + QStringLiteral("データ数によっては時間がかかる場合があります。") + kCrLf
                             + QStringLiteral("実行してよろしいですか？")))
        return;
    // The selection must lie wholly within the data rows; otherwise nothing is recalculated.
    const qint32 first = m_grid.RowSelStart(), last = m_grid.RowSelEnd();
    if (first < 1 || last > m_grid.DataRows())
        return;
    m_grid.setView(false);
    const qint32 count = last - first + 1;
    m_owner.myProgSetMsgA(QStringLiteral("再計算しています・・・"));
    m_owner.myProgStart();
    m_owner.myProgBarStart(count);
    // The sensor's base time is changed only for this run. The guard puts it back on every way
    // out, an exception included.
    const QDateTime kept = s->BaseTime();
    auto restore = qScopeGuard([&] {
        s->setBaseTime(kept);
        m_owner.myProgStop();
        m_grid.setView(true);
    });
    // If the first selected row's date text cannot be read, the sensor's own base time stays in
    // use.
    if (const auto base = gTextToDateTime(m_grid.DateTimeText(first)))
        s->setBaseTime(*base);
    qint32 j = 1;
    for (qint32 row = first; row <= last; ++row, ++j) {
        s->GridReCalcLine(m_grid.Model(), row);
        // Tests the grid's row number, not the running count j. For rows 5 to 24 (count 20) the
        // display changes at rows 10 and 20, showing "6 / 20" and "16 / 20".
        if (row % 10 == 0) {
            m_owner.myProgSetMsgB(QString::number(j) + QStringLiteral(" / ") + QString::number(count));
            m_owner.myProgBarSetPos(j);
            m_owner.myYield();
        }
    }
    mblnEditChanged = true;
}

// ---- Grid events ---------------------------------------------------------------------------

void clsGridEditMode::cFGrid_EnterCell() { m_owner.mySetStatusBarText(m_grid.GetStatus()); }

// Returning true swallows an event; false passes it on to the widget.
bool clsGridEditMode::eventFilter(QObject *watched, QEvent *event)
{
    // A widget that is being destroyed sends this last, when its children
    // are gone already: the grid's viewport must not be asked for then.
    if (event->type() == QEvent::Destroy)
        return false;
    if (watched == txtEdit) {
        if (event->type() == QEvent::FocusIn) {
            gSelectAllText(txtEdit);
        } else if (event->type() == QEvent::FocusOut) {
            myCellEditEnd();
        } else if (event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                myCellEditCommit();
                myCellEditEnd();
                return true;
            }
            if (ke->key() == Qt::Key_Escape) {
                myCellEditEnd();
                return true;
            }
            // Lets through one digit, point or minus sign per key press, plus Backspace. Keys
            // without text, such as the arrows, match nothing and are swallowed. The text as a
            // whole is not checked here, so "1-2" can be typed.
            static const QRegularExpression allowed(QStringLiteral("^[0123456789.-]$"));
            if (ke->key() == Qt::Key_Backspace || allowed.match(ke->text()).hasMatch())
                return false;
            return true;
        }
        return false;
    }
    if (watched == cFGrid) {
        // Enter and Delete have these meanings only in edit mode; otherwise the table view handles
        // them itself.
        if (event->type() == QEvent::KeyPress && m_owner.myIsEditMode()) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
                myCellEditStart();
                return true;
            }
            if (ke->key() == Qt::Key_Delete) {
                myCellClear();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn && !m_owner.myIsActiveMode()) {
            // What is enabled depends on the focused control, so it is worked out again when the
            // grid gets the focus.
            m_owner.myChangWindowEnabled();
        }
        return false;
    }
    if (watched == cFGrid->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(event);
            if (cFGrid->isEnabled())
                m_owner.myChangWindowEnabled();
            if (me->button() == Qt::RightButton)
                mblnPopupMenu = true;
            // The Edit menu pops up only if the grid itself has the focus, so not while the cell
            // editor has it.
            if (mblnPopupMenu && QApplication::focusWidget() == cFGrid) {
                if (auto *menu = m_owner.findChild<QMenu *>(QStringLiteral("mnuEdit")))
                    menu->popup(me->globalPosition().toPoint());
            }
            // Cleared on each release, so a right click that showed no menu cannot make a later
            // left click open one.
            mblnPopupMenu = false;
        }
    }
    return false;
}
