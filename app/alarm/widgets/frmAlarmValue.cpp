/*
 * Lists the monitored values of all sensors, one per row, and adds, edits, deletes or resets them.
 * Each row carries its key (sensor ID, sensor number, data type) as text in hidden columns, and
 * the handlers look the sensor and value up from it each time instead of keeping pointers. Row
 * numbers count from 1, with 0 for no row, while columns count from 0. A handler changes the
 * model, brings the cells or the whole list up to date and saves the sensors concerned at once, so
 * closing the window has nothing left to store.
 */
#include "alarm/widgets/frmAlarmValue.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmEventList.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "alarm/modMoveSpeedReset.h"
#include "alarm/widgets/frmAlarmValue_Edit.h"
#include "alarm/widgets/frmAlarmValue_SelectSensor.h"
#include "alarm/widgets/modAlarmDialogs.h"
#include "core/modNumberText.h"
#include "core/modScreenUnits.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modFrmShowModal.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Columns 0 to 2 hold folder, sensor and data type. The limits begin behind the unit, and the
// hidden key columns close the row.
constexpr int kColState = 3;
constexpr int kColUnit = 4;
// The 0-based columns of a step's limits.
int upperColumn(qint32 step) { return 2 * step + 3; }
// Each step has a pair of columns, upper limit first: step 1 uses 5 and 6, step 2 uses 7 and 8.
// The header order in myInitValueColumns must match these formulas.
int lowerColumn(qint32 step) { return 2 * step + 4; }
} // namespace

frmAlarmValue::frmAlarmValue(QWidget *parent) : clsModalDialog(parent, false)
{
    setObjectName(QStringLiteral("frmAlarmValue"));
    Label1 = gNewLabel(this, QStringLiteral("Label1"), QStringLiteral("警報監視対象一覧"));
    Label2 = gNewLabel(this, QStringLiteral("Label2"), QStringLiteral("複数行を一括で編集することも可能です。"));
    Label2->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    cLView = new QTreeWidget(this);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    // Several rows can be selected, apart from the one current row. The handlers check
    // FocusedRow() to see whether there is anything to work on, but then act on mySelectedRows().
    cLView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cLView->setSelectionBehavior(QAbstractItemView::SelectRows);
    cLView->setUniformRowHeights(true);
    cLView->setAllColumnsShowFocus(true);

    Frame1 = new QGroupBox(QStringLiteral("警報監視対象の編集"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cmdAdd = gNewButton(Frame1, QStringLiteral("cmdAdd"), QStringLiteral("追加(&A)"));
    cmdEdit = gNewButton(Frame1, QStringLiteral("cmdEdit"), QStringLiteral("編集(&E)"));
    cmdDel = gNewButton(Frame1, QStringLiteral("cmdDel"), QStringLiteral("削除(&D)"));
    auto *f1 = new QHBoxLayout(Frame1);
    f1->addWidget(cmdAdd);
    f1->addWidget(cmdEdit);
    f1->addWidget(cmdDel);
    Frame2 = new QGroupBox(QStringLiteral("個々の監視対象に対する各種リセット操作"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    cmdLevelReset = gNewButton(Frame2, QStringLiteral("cmdLevelReset"), QStringLiteral("警戒レベルの引き下げ(&L)"));
    cmdBadStatusReset = gNewButton(Frame2, QStringLiteral("cmdBadStatusReset"), QStringLiteral("異常値状態のリセット(&B)"));
    chkIsSpeedReset = new QCheckBox(QStringLiteral("移動速度を同時にリセットする"), Frame2);
    chkIsSpeedReset->setObjectName(QStringLiteral("chkIsSpeedReset"));
    chkIsSpeedReset->setChecked(true);
    auto *f2 = new QHBoxLayout(Frame2);
    f2->addWidget(cmdLevelReset);
    f2->addWidget(cmdBadStatusReset);
    f2->addWidget(chkIsSpeedReset);
    cmdClose = gNewButton(this, QStringLiteral("cmdClose"), QStringLiteral("閉じる(&X)"));
    cmdClose->setDefault(true);
    cmdClose->setAutoDefault(true);

    connect(cmdAdd, &QPushButton::clicked, this, &frmAlarmValue::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmAlarmValue::cmdEdit_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmAlarmValue::cmdDel_Click);
    connect(cmdLevelReset, &QPushButton::clicked, this, &frmAlarmValue::cmdLevelReset_Click);
    connect(cmdBadStatusReset, &QPushButton::clicked, this, &frmAlarmValue::cmdBadStatusReset_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAlarmValue::cmdClose_Click);

    auto *layout = new QVBoxLayout(this);
    auto *labels = new QHBoxLayout;
    labels->addWidget(Label1);
    labels->addStretch();
    labels->addWidget(Label2);
    layout->addLayout(labels);
    layout->addWidget(cLView, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Frame1);
    bottom->addWidget(Frame2);
    bottom->addStretch();
    bottom->addWidget(cmdClose, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    gSetupDialogFrame(this, QStringLiteral("警報値の管理"));
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    const double dx = logicalDpiX();
    setFixedSize(gTwipsToPixels(13500, dx), gTwipsToPixels(7200, logicalDpiY()));

    // The order matters: the headers and the state texts depend on m_mode, and filling the rows
    // needs the m_steps and m_columns that myInitValueColumns works out.
    m_mode = gAlarm.AlarmMode();
    myInitValueColumns();
    myRefreshValueList(false);
    cmdLevelReset->setText(m_mode == 0 ? QStringLiteral("警報状態のリセット(&L)") : QStringLiteral("警戒レベルの引き下げ(&L)"));
}

// Lays out the columns for the current number of levels. It runs once, from the constructor, so
// the layout stays the same while the window is open.
void frmAlarmValue::myInitValueColumns()
{
    cLView->clear();
    // Level 1 is the state without an alarm and needs no limits, so four levels give three steps.
    // At least one pair of limit columns is kept even when the list has a single level.
    m_steps = qMax(1, gAlarm.AlarmLevels().Count() - 1);
    QStringList headers{QStringLiteral("フォルダ名"), QStringLiteral("センサ名"), QStringLiteral("データ種類"),
                        QStringLiteral("警報状態"), QStringLiteral("単位")};
    for (qint32 i = 1; i <= m_steps; ++i) {
        const QString suffix = m_mode == 0 ? QString() : QString::number(i);
        headers << QStringLiteral("上限") + suffix << QStringLiteral("下限") + suffix;
    }
    headers << QStringLiteral("SensorID") << QStringLiteral("SensorNum") << QStringLiteral("DataType");
    // Five fixed columns, two per step and three for the key: three steps make 14.
    m_columns = qint32(headers.size());
    cLView->setColumnCount(m_columns);
    cLView->setHeaderLabels(headers);
    const double dx = logicalDpiX();
    const int widths[5] = {1800, 1800, 2000, 900, 900};
    for (int c = 0; c < 5; ++c)
        cLView->setColumnWidth(c, gTwipsToPixels(widths[c], dx));
    for (qint32 i = 1; i <= m_steps; ++i) {
        for (int c : {upperColumn(i), lowerColumn(i)}) {
            cLView->setColumnWidth(c, gTwipsToPixels(1000, dx));
            cLView->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    // The key columns are hidden from the user but must stay filled, since GetSensor, GetSensorNum
    // and GetDataType read their text.
    for (int c = myKeyColumn(); c < m_columns; ++c)
        cLView->setColumnHidden(c, true);
}

// Rebuilds all rows from gSensors. With blnKeepPosition the current row returns to the old row
// number, not to the old value; otherwise it goes to the first row.
void frmAlarmValue::myRefreshValueList(bool blnKeepPosition)
{
    // Has to be read before clear(), which discards the selection along with the rows. Of several
    // selected rows the topmost counts, and without a selection row 1 does.
    const QList<qint32> selected = mySelectedRows();
    const qint32 remembered = selected.isEmpty() ? 1 : selected.first();
    cLView->clear();
    // The rows are built outside the tree and added in one call. Their states wait in a second
    // list in the same order, because SetCurLevel finds a row by its number and so needs it in the
    // tree.
    QList<QTreeWidgetItem *> items;
    QList<std::pair<qint32, bool>> states;
    for (const clsSensor *sensor : gSensors) {
        const clsFolder *folder = gFolders.Item(sensor->FolderID());
        // A sensor whose folder is not found still gets its rows, with an empty folder name.
        const QString folderName = folder ? folder->Name() : QString();
        const QColor nameColor = gColorFromRef(sensor->NameColor());
        for (const clsAlarmValue *value : *sensor->AlarmValues()) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, folderName);
            item->setText(1, sensor->Name() + QLatin1Char(' ') + sensor->SensorPartName(value->SensorNum()));
            item->setText(2, sensor->SensorTypeName() + QLatin1Char(' ') + sensor->DataTypeName(value->DataType()));
            item->setText(kColUnit, sensor->Unit(value->DataType()));
            item->setText(myKeyColumn(), sensor->SensorID());
            item->setText(myKeyColumn() + 1, QString::number(value->SensorNum()));
            item->setText(myKeyColumn() + 2, QString::number(value->DataType()));
            for (qint32 i = 1; i <= m_steps; ++i) {
                for (const auto &[column, limit] :
                     {std::pair{upperColumn(i), value->Upper(i)}, std::pair{lowerColumn(i), value->Lower(i)}}) {
                    // NoLimit is a marker and not a number to show, so it becomes a blank, which
                    // myLimitCell turns back into NoLimit.
                    item->setText(column, limit == clsAlarmValue::NoLimit
                                              ? QStringLiteral(" ")
                                              : sensor->FormatValue(gDoubleToText(limit)));
                    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
                }
            }
            // Cells still empty from column 1 on get a blank, the same sign for "nothing" that
            // SetCurLevel and mySetLimitCell write.
            for (int c = 1; c < m_columns; ++c)
                if (item->text(c).isEmpty())
                    item->setText(c, QStringLiteral(" "));
            for (int c = 0; c < 3; ++c)
                item->setForeground(c, nameColor);
            items.append(item);
            states.append({value->Level(), value->IsBadStatus()});
        }
    }
    cLView->addTopLevelItems(items);
    // The state and the image once the rows stand in the list.
    for (qint32 row = 1; row <= qint32(states.size()); ++row)
        SetCurLevel(row, states[row - 1].first, states[row - 1].second);
    // Without rows there is no current item; FocusedRow() then returns 0 and the edit, delete and
    // reset handlers return at once.
    if (items.isEmpty())
        return;
    // If rows 4 and 5 of six are deleted, row 4 becomes current again and now shows the former row
    // 6. If the last of six is deleted, qMin brings the remembered 6 down to 5.
    const qint32 row = blnKeepPosition ? qMin(remembered, RowCount()) : 1;
    QTreeWidgetItem *item = myRow(row);
    cLView->setCurrentItem(item);
    // Going to the end first makes the second call scroll upwards, so in a long list the current
    // row comes to stand at the top of the view instead of at its lower edge.
    cLView->scrollToItem(items.last());
    cLView->scrollToItem(item);
}

qint32 frmAlarmValue::RowCount() const
{
    return cLView->topLevelItemCount();
}

// Returns 0 when no row is current, which the handlers use as their signal to do nothing.
qint32 frmAlarmValue::FocusedRow() const
{
    QTreeWidgetItem *item = cLView->currentItem();
    return item ? cLView->indexOfTopLevelItem(item) + 1 : 0;
}

// Row numbers outside the list, 0 included, give null because topLevelItem does; callers that
// accept any row number test for it.
QTreeWidgetItem *frmAlarmValue::myRow(qint32 row) const
{
    return cLView->topLevelItem(row - 1);
}

// The rows come in ascending order whatever the order of clicking. Rows of one sensor therefore
// stay next to each other, which mySaveSensors relies on to save it once.
QList<qint32> frmAlarmValue::mySelectedRows() const
{
    QList<qint32> rows;
    for (qint32 row = 1; row <= RowCount(); ++row)
        if (myRow(row)->isSelected())
            rows.append(row);
    return rows;
}

// Finds the sensor by the ID in the row's hidden column. The result can be null, so the handlers
// check it before use.
clsSensor *frmAlarmValue::GetSensor(qint32 row) const
{
    const QTreeWidgetItem *item = myRow(row);
    return item ? gSensors.Item(item->text(myKeyColumn())) : nullptr;
}

qint32 frmAlarmValue::GetSensorNum(qint32 row) const
{
    const QTreeWidgetItem *item = myRow(row);
    return item ? item->text(myKeyColumn() + 1).toInt() : 0;
}

qint32 frmAlarmValue::GetDataType(qint32 row) const
{
    const QTreeWidgetItem *item = myRow(row);
    return item ? item->text(myKeyColumn() + 2).toInt() : 0;
}

// Shows a state in the row's text, font and image without changing the clsAlarmValue behind it.
// Callers pass the values the model holds after their change.
void frmAlarmValue::SetCurLevel(qint32 row, qint32 lngLevel, bool blnIsBadStatus)
{
    QTreeWidgetItem *item = myRow(row);
    if (!item)
        return;
    QString text;
    bool bold = false;
    QString image = QStringLiteral("IMG_SQR_BLUE");
    // An abnormal value hides the level: a row at level 3 with this state shows only the
    // abnormal-value text until the state is cleared.
    if (blnIsBadStatus) {
        text = QStringLiteral("異常値");
        bold = true;
        image = QStringLiteral("IMG_BADSTATUS");
    } else if (m_mode == 0) {
        // Mode 0 knows only alarm or none, so level 2 or higher reads as an alarm and level 1 as a
        // blank. The other modes show the number, and bold again starts at level 2.
        bold = lngLevel > 1;
        text = bold ? QStringLiteral("警報") : QStringLiteral(" ");
        if (bold)
            image = QStringLiteral("IMG_ALARM");
    } else {
        text = QStringLiteral("ﾚﾍﾞﾙ") + QString::number(lngLevel);
        bold = lngLevel > 1;
        if (bold)
            image = QStringLiteral("IMG_ALARM");
    }
    item->setText(kColState, text);
    QFont f = item->font(kColState);
    f.setBold(bold);
    item->setFont(kColState, f);
    item->setIcon(0, gMainImage(image));
    item->setData(0, AlarmImageKeyRole, image);
}

// Reads a limit back from the cell's text, so the result is the number as formatted for display
// and not necessarily the stored one. A missing row, a blank cell and text that is no number all
// give NoLimit.
double frmAlarmValue::myLimitCell(qint32 row, qint32 column) const
{
    const QTreeWidgetItem *item = myRow(row);
    if (!item)
        return clsAlarmValue::NoLimit;
    const QString text = item->text(column).trimmed();
    if (text.isEmpty())
        return clsAlarmValue::NoLimit;
    return gTextToDouble(text).value_or(clsAlarmValue::NoLimit);
}

// Writes the cell only; storing the limit in the clsAlarmValue is up to the caller. If the row's
// sensor is not found, the plain number is shown without the sensor's formatting.
void frmAlarmValue::mySetLimitCell(qint32 row, qint32 column, double value)
{
    QTreeWidgetItem *item = myRow(row);
    if (!item)
        return;
    const clsSensor *sensor = GetSensor(row);
    if (value == clsAlarmValue::NoLimit)
        item->setText(column, QStringLiteral(" "));
    else
        item->setText(column, sensor ? sensor->FormatValue(gDoubleToText(value)) : gDoubleToText(value));
}

double frmAlarmValue::GetUpper(qint32 row, qint32 step) const
{
    return myLimitCell(row, upperColumn(step));
}

double frmAlarmValue::GetLower(qint32 row, qint32 step) const
{
    return myLimitCell(row, lowerColumn(step));
}

void frmAlarmValue::SetUpper(qint32 row, qint32 step, double value)
{
    mySetLimitCell(row, upperColumn(step), value);
}

void frmAlarmValue::SetLower(qint32 row, qint32 step, double value)
{
    mySetLimitCell(row, lowerColumn(step), value);
}

bool frmAlarmValue::IsSpeedReset() const
{
    return chkIsSpeedReset->isChecked();
}

void frmAlarmValue::setIsSpeedReset(bool v)
{
    chkIsSpeedReset->setChecked(v);
}

// Saves each sensor in the list and reports the outcome once. The callers add a sensor for each
// row they handled, so repeats are skipped, but only when adjacent: A, A, B saves two files. The
// entries must not be null.
void frmAlarmValue::mySaveSensors(const QList<clsSensor *> &sensors)
{
    clsSaveReport saved;
    const clsSensor *previous = nullptr;
    for (clsSensor *sensor : sensors) {
        if (previous && previous->SensorID() == sensor->SensorID())
            continue;
        saved.Check(sensor->SaveSensorParameter(), sensor->DataDir() + QStringLiteral("sensor.ini"));
        previous = sensor;
    }
    saved.Report(this);
}

bool frmAlarmValue::myAsk(const QString &question)
{
    // Any answer other than No counts as agreement.
    return gPlainMsgBox(this, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
           != QMessageBox::No;
}

// The dialogs opened from here belong to the main window if there is one, otherwise to this
// window.
QWidget *frmAlarmValue::myOwner()
{
    return gMainForm() ? gMainForm() : this;
}

void frmAlarmValue::cmdAdd_Click()
{
    QList<clsSensor *> changed;
    // The second function reads the dialog's choices while the dialog still exists. It returns
    // true for a cancel, which ends the method before the list is rebuilt or anything is saved.
    const bool cancelled = gShowModal<frmAlarmValue_SelectSensor>(
        myOwner(), [](frmAlarmValue_SelectSensor &) {},
        [&](frmAlarmValue_SelectSensor &dlg) {
            if (dlg.IsCancel())
                return true;
            const qint32 levels = gAlarm.AlarmLevels().Count();
            for (qint32 row = 1; row <= dlg.RowCount(); ++row) {
                // Values that are monitored already are passed over, so their limits and state
                // stay untouched.
                if (!dlg.IsSelected(row) || dlg.GetIsExists(row))
                    continue;
                clsSensor *sensor = dlg.GetSensor(row);
                if (!sensor)
                    continue;
                // Add can return null; then there is nothing to fit to the level count, yet the
                // sensor is still put on the list to be saved.
                if (clsAlarmValue *value = sensor->AlarmValues()->Add(dlg.GetSensorNum(row), dlg.GetDataType(row)))
                    value->SyncToAlarmLevels(levels);
                changed.append(sensor);
            }
            return false;
        },
        true);
    if (cancelled)
        return;
    // The new rows can fall anywhere among the existing ones, so the whole list is rebuilt and
    // starts again at the first row.
    myRefreshValueList(false);
    mySaveSensors(changed);
    cLView->setFocus();
}

// Asks for one set of limits and gives it to every selected row, replacing the limits they had.
void frmAlarmValue::cmdEdit_Click()
{
    if (FocusedRow() == 0)
        return;
    QList<double> uppers, lowers;
    const bool cancelled = gShowModal<frmAlarmValue_Edit>(
        myOwner(), [this](frmAlarmValue_Edit &dlg) { dlg.InitDialog(*this); },
        [&](frmAlarmValue_Edit &dlg) {
            if (dlg.IsCancel())
                return true;
            // The limits are copied out here for use after the dialog has ended. Steps count from
            // 1 and the lists from 0, so step 1 is found at index 0.
            for (qint32 i = 1; i <= m_steps; ++i) {
                uppers.append(dlg.Upper(i));
                lowers.append(dlg.Lower(i));
            }
            return false;
        },
        true);
    if (cancelled)
        return;
    QList<clsSensor *> changed;
    for (qint32 row : mySelectedRows()) {
        clsSensor *sensor = GetSensor(row);
        clsAlarmValue *value = sensor ? sensor->AlarmValues()->ItemEx(GetSensorNum(row), GetDataType(row)) : nullptr;
        // Rows whose sensor or value can no longer be found are left as they are and cause no
        // save.
        if (!value)
            continue;
        // Model and cell receive the same limit together, so no rebuild is needed and the
        // selection survives.
        for (qint32 i = 1; i <= m_steps; ++i) {
            value->setUpper(i, uppers[i - 1]);
            value->setLower(i, lowers[i - 1]);
            SetUpper(row, i, uppers[i - 1]);
            SetLower(row, i, lowers[i - 1]);
        }
        changed.append(sensor);
    }
    mySaveSensors(changed);
    cLView->setFocus();
}

void frmAlarmValue::cmdDel_Click()
{
    if (FocusedRow() == 0)
        return;
    if (!myAsk(QStringLiteral("選択された監視対象を削除します。\r\n削除してよろしいですか？")))
        return;
    QList<clsSensor *> changed;
    // Removing values does not touch the tree, so the row numbers gathered beforehand stay right
    // for the whole loop. The rebuild has to wait until after it.
    for (qint32 row : mySelectedRows()) {
        clsSensor *sensor = GetSensor(row);
        if (!sensor)
            continue;
        sensor->AlarmValues()->RemoveEx(GetSensorNum(row), GetDataType(row));
        changed.append(sensor);
    }
    myRefreshValueList(true);
    mySaveSensors(changed);
    // Events are matched to the sensors only after the values are gone. The event list is a file
    // of its own, so it has its own save and its own report, and it may not exist.
    if (clsAlarmEventList *events = gGetAlarmEventList()) {
        events->SyncToSensors(gSensors);
        clsSaveReport saved;
        saved.Check(events->SaveEventList(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count()), events->ListFileName());
        saved.Report(this);
    }
    cLView->setFocus();
}

// Lowers each selected value by one level and leaves its abnormal-value state alone. In mode 0 the
// same step from level 2 to level 1 clears the alarm.
void frmAlarmValue::cmdLevelReset_Click()
{
    if (FocusedRow() == 0)
        return;
    const QString question = m_mode == 0
                                 ? QStringLiteral("選択された監視対象の警報状態をリセットします。。\r\n実行してよろしいですか？")
                                 : QStringLiteral("選択された監視対象の警戒レベルを引き下げます。\r\n実行してよろしいですか？");
    if (!myAsk(question))
        return;
    QList<clsSensor *> changed;
    for (qint32 row : mySelectedRows()) {
        clsSensor *sensor = GetSensor(row);
        clsAlarmValue *value = sensor ? sensor->AlarmValues()->ItemEx(GetSensorNum(row), GetDataType(row)) : nullptr;
        if (!value)
            continue;
        // Level 3 becomes 2, and level 1 stays, since there is none below it. A row that was at
        // level 1 still has its speed restarted if that is ticked, and its sensor is still saved.
        if (value->Level() > 1)
            value->setLevel(value->Level() - 1);
        SetCurLevel(row, value->Level(), value->IsBadStatus());
        if (IsSpeedReset())
            gRestartMoveSpeed(*sensor);
        // Added once per row, so a sensor with several selected rows appears repeatedly;
        // mySaveSensors takes care of that.
        changed.append(sensor);
    }
    mySaveSensors(changed);
    cLView->setFocus();
}

// Clears the abnormal-value state of the selected rows and keeps their level, which the state
// column then shows again.
void frmAlarmValue::cmdBadStatusReset_Click()
{
    if (FocusedRow() == 0)
        return;
    if (!myAsk(QStringLiteral("選択された監視対象の異常値状態をリセットします。\r\n実行してよろしいですか？")))
        return;
    QList<clsSensor *> changed;
    for (qint32 row : mySelectedRows()) {
        clsSensor *sensor = GetSensor(row);
        clsAlarmValue *value = sensor ? sensor->AlarmValues()->ItemEx(GetSensorNum(row), GetDataType(row)) : nullptr;
        if (!value)
            continue;
        value->setIsBadStatus(false);
        SetCurLevel(row, value->Level(), false);
        if (IsSpeedReset())
            gRestartMoveSpeed(*sensor);
        changed.append(sensor);
    }
    mySaveSensors(changed);
    cLView->setFocus();
}

// Ends the window through the base class's OK handling. cmdCancel_Click comes here as well, so
// both ways of closing give the same result.
void frmAlarmValue::cmdClose_Click()
{
    clsModalDialog::cmdOK_Click();
}

void frmAlarmValue::cmdCancel_Click()
{
    // The close box and Esc close the window like Close: every change is
    // stored already.
    cmdClose_Click();
}
