/*
 * Edits the notification-mail event: which group is told for which sensor and level, and the
 * subject and message it gets. Pages come in two shapes, told apart by GetPageType: a grid of
 * sensors against levels, or one group for the page. A chosen group goes straight into the working
 * copy of the event and the display is renewed from there, whereas subject and message stay in
 * their controls until mySavePage stores them. The grid is thus only a view, with hidden columns
 * carrying the ids by which the commands find the items again. One set of controls serves both
 * shapes and moves between the two page frames.
 */
#include "mail/widgets/frmEventMail.h"

#include "alarm/clsAlarmValues.h"
#include "core/modScreenUnits.h"
#include "core/modTextCheckTool.h"
#include "core/modVocabulary.h"
#include "core/widgets/clsListColumnFit.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "events/clsEventFrame.h"
#include "mail/clsEventMail.h"
#include "mail/modEventMail.h"
#include "mail/widgets/frmEventMailTest.h"
#include "mail/widgets/frmMailGroup.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace {

// The edit control breaks lines with "\n", while the event keeps kCrLf. A text must pass through
// here before it is stored or its length is checked; myToShown is the way back.
QString myToStored(const QString &typed)
{
    return QString(typed).replace(QLatin1Char('\n'), kCrLf);
}

QString myToShown(const QString &stored)
{
    return QString(stored).replace(kCrLf, QStringLiteral("\n"));
}

// The cast is unchecked. It rests on this editor being built on a clsEventMail, so that the items
// it handles are mail items. A null item stays null, and the callers test for that.
clsEventMailItem *myMailItem(clsEventItem *item)
{
    return static_cast<clsEventMailItem *>(item);
}

// Supplies the group for the test mail of a grid page, where each cell may have its own: the first
// item stands for the block. Items count from 1, and a block without items gives "".
QString myGroupIdOfFirst(const clsEventParam &block)
{
    const clsEventItem *item = block.Items().Item(1);
    return item ? static_cast<const clsEventMailItem *>(item)->GroupID() : QString();
}

} // namespace

// Hands the base class a new clsEventMail to edit, then makes the controls of the mail once, all
// under m_body, so that they can change frame as one piece.
frmEventMail::frmEventMail(QWidget *parent)
    : clsEventEditorFrame(parent, std::make_unique<clsEventMail>(), QStringLiteral("通報メールの送信イベント"))
{
    setObjectName(QStringLiteral("frmEventMail"));
    txtEventName->setText(QStringLiteral("通報メールの送信"));

    m_body = new QWidget(fraParam0);
    m_body->setObjectName(QStringLiteral("fraParamBody"));
    lblGroup = gNewLabel(m_body, QStringLiteral("lblGroup"), QStringLiteral("－－　通報先グループ設定　－－"));
    cmdSelect = gNewButton(m_body, QStringLiteral("cmdSelect"), QStringLiteral("選択(&E)..."));
    cmdDel = gNewButton(m_body, QStringLiteral("cmdDel"), QStringLiteral("クリア(&D)"));
    cFGrid = new QTableWidget(m_body);
    cFGrid->setObjectName(QStringLiteral("cFGrid"));
    cFGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    cFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cFGrid->verticalHeader()->hide();
    // Its rows are one line high: a long name is cut at its end (with the
    // whole name as tool tip), never wrapped out of sight.
    cFGrid->setWordWrap(false);
    // Room for the folder, the sensor and three group columns at the widths gridInit gives them:
    // 1500 + 2200 + 3 * 1600 = 8500 twips.
    cFGrid->setMinimumSize(gTwipsToPixels(1500 + 2200 + 1600 * 3), gTwipsToPixels(3000));
    txtGroupName = new QLineEdit(QStringLiteral("通報先グループ名"), m_body);
    txtGroupName->setObjectName(QStringLiteral("txtGroupName"));
    txtGroupName->setReadOnly(true);
    lblSubject = gNewLabel(m_body, QStringLiteral("lblSubject"),
                           QStringLiteral("－－　メール件名（各センサ共通）　－－　※ 半角100文字以内"));
    txtSubject = new QLineEdit(QStringLiteral("メール件名"), m_body);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    gSelectAllTextOnFocus(txtSubject);
    lblMsg = gNewLabel(m_body, QStringLiteral("lblMsg"),
                       QStringLiteral("－－　共通メッセージ（各センサ共通）　－－　※ 半角1000文字以内"));
    txtMsg = new QPlainTextEdit(QStringLiteral("共通通報メッセージを入力"), m_body);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    // eventFilter needs this to notice the focus entering and leaving the message.
    txtMsg->installEventFilter(this);
    cmdTest = gNewButton(m_body, QStringLiteral("cmdTest"), QStringLiteral("テストメール送信(&T)..."));
    Label1 = gNewLabel(m_body, QStringLiteral("Label1"),
                       QStringLiteral("実際の通報メールには、共通メッセージに警報情報が付加されます。サンプルはテストメールで確認することができます。"));
    Label1->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(lblGroup, 1);
    top->addWidget(cmdSelect);
    top->addWidget(cmdDel);
    auto *test = new QHBoxLayout;
    test->addWidget(cmdTest);
    test->addWidget(Label1, 1);
    auto *v = new QVBoxLayout(m_body);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(top);
    v->addWidget(cFGrid, 1);
    v->addWidget(txtGroupName);
    v->addWidget(lblSubject);
    v->addWidget(txtSubject);
    v->addWidget(lblMsg);
    v->addWidget(txtMsg, 1);
    v->addLayout(test);
    mySinglePage()->addWidget(m_body, 1);

    connect(cmdSelect, &QPushButton::clicked, this, &frmEventMail::cmdSelect_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmEventMail::cmdDel_Click);
    connect(cmdTest, &QPushButton::clicked, this, &frmEventMail::cmdTest_Click);

    // The grid holds the groups of modes 0 and 1, the group box those of
    // mode 2.
    const bool overall = myAlarmMode() == 2;
    cFGrid->setVisible(!overall);
    txtGroupName->setVisible(overall);
    myFinishLoad();
    m_groups.LoadMailGroups();
}

std::vector<clsEventEditorFrame::Page> frmEventMail::myPageTable(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) const
{
    // Mode 1 gets two grid pages of its own, 10 and 11. The steps between its levels are columns
    // of page 10, not separate pages; the other modes take the standard pages.
    if (lngAlarmMode == 1)
        return {{10, QStringLiteral("警報発生時　設定"), 1}, {11, QStringLiteral("異常値発生時　設定"), 2}};
    return StandardPages(lngAlarmMode, lngAlarmLevelCount);
}

QString frmEventMail::myCaption(const QString &strDialogMode) const
{
    if (strDialogMode == QLatin1String("ADD"))
        return QStringLiteral("通報メールの送信イベントの新規作成");
    if (strDialogMode == QLatin1String("EDIT"))
        return QStringLiteral("通報メールの送信イベントの編集");
    return QString();
}

qint32 frmEventMail::myHelpId(qint32 lngAlarmMode) const
{
    switch (lngAlarmMode) {
    case 0: return 1120612;
    case 1: return 1120622;
    case 2: return 1120632;
    default: return 0;
    }
}

qint32 frmEventMail::GetPageType(qint32 lngPageName) const
{
    // 0 means a grid page, 1 a page with a single group. Loading, saving, the choice of frame and
    // the commands all branch on this, so the number of a new grid page has to be added here.
    return lngPageName == 0 || lngPageName == 1 || lngPageName == 10 || lngPageName == 11 ? 0 : 1;
}

// ---- The grid -----------------------------------------------------------------

qint32 frmEventMail::gridGetCol_SensorID() const
{
    // The last column, whatever the number of levels; valid only after gridInit has set the column
    // count.
    return cFGrid->columnCount() - 1;
}

// Rebuilds the grid for one page. The columns are folder, sensor, one group name per level, then
// hidden ones: a group id per level and the sensor ID. With four alarm levels page 10 has
// m_levelCols 3 and m_viewCols 5, so columns 0 to 4 are seen, 5 to 8 are hidden, and there are 9
// in all.
void frmEventMail::gridInit(qint32 lngPageName)
{
    const qint32 n = myAlarmLevels();
    const bool steps = lngPageName == 0 || lngPageName == 10;
    // Alarm pages tell of a step from one level to the next, and n levels have n - 1 steps.
    // Abnormal values know no levels and need a single column.
    m_levelCols = steps ? n - 1 : 1;
    m_viewCols = m_levelCols + 2;
    cFGrid->clear();
    cFGrid->setRowCount(1);
    cFGrid->setColumnCount(m_viewCols + m_levelCols + 1);
    cFGrid->horizontalHeader()->setMinimumHeight(gTwipsToPixels(500));
    cFGrid->setColumnWidth(0, gTwipsToPixels(1500));
    cFGrid->setColumnWidth(1, gTwipsToPixels(2200));
    QStringList headers{QStringLiteral("フォルダ名"), QStringLiteral("センサ名")};
    for (qint32 L = 1; L <= m_levelCols; ++L) {
        cFGrid->setColumnWidth(L + 1, gTwipsToPixels(1600));
        if (lngPageName == 10)
            headers << QStringLiteral("LV%1→%2警報時\n通報先").arg(L).arg(L + 1);
        else
            headers << QStringLiteral("通報先");
    }
    for (qint32 c = m_viewCols; c < cFGrid->columnCount(); ++c) {
        headers << QString();
        cFGrid->setColumnHidden(c, true);
    }
    // A column may still be hidden from the page before. With four levels, page 11 hides columns 3
    // and 4, which page 10 uses for group names.
    for (qint32 c = 0; c < m_viewCols; ++c)
        cFGrid->setColumnHidden(c, false);
    cFGrid->setHorizontalHeaderLabels(headers);
    cFGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cFGrid->setRowHeight(0, gTwipsToPixels(400));
    // The grid keeps one row even without a sensor, so the row count cannot tell that it is empty;
    // this flag does. gridAddLine clears it.
    m_gridEmpty = true;
    for (qint32 i = 1; i <= gSensors.Count(); ++i) {
        const clsSensor *s = gSensors.Item(i);
        // Sensors without alarm values get no row, so no group can be chosen for them here.
        if (s && s->AlarmValues() && s->AlarmValues()->Count() > 0)
            gridAddLine(*s);
    }
    // Column 2 is the first group column, so a command works on a group cell from the start.
    cFGrid->setCurrentCell(0, 2);
}

// Appends the row of one sensor. The first call fills the blank row gridInit left; later ones
// insert a row at the end. The group cells stay unset until gridRefresh.
void frmEventMail::gridAddLine(const clsSensor &objSensor)
{
    int row = 0;
    if (!m_gridEmpty) {
        row = cFGrid->rowCount();
        cFGrid->insertRow(row);
    }
    cFGrid->setRowHeight(row, gTwipsToPixels(400));
    const clsFolder *folder = gFolders.Item(objSensor.FolderID());
    auto fixed = [](const QString &text) {
        auto *cell = new QTableWidgetItem(text);
        // Enabled but not selectable: the folder and sensor names are there to be read only.
        cell->setFlags(Qt::ItemIsEnabled);
        return cell;
    };
    cFGrid->setItem(row, 0, fixed(folder ? folder->Name() : QString()));
    cFGrid->setItem(row, 1, fixed(objSensor.NameWithType()));
    // The hidden ID is the link from a row back to its sensor; FGrid_SensorID reads it when items
    // are looked up, added or removed.
    cFGrid->setItem(row, gridGetCol_SensorID(), new QTableWidgetItem(objSensor.SensorID()));
    m_gridEmpty = false;
}

// Fills the group cells of all rows from the items of a block. It also puts the current cell back
// to the first group, so a caller that wants to keep the selection must save it before and restore
// it after.
void frmEventMail::gridRefresh(const clsEventParam &objParam)
{
    if (m_gridEmpty)
        return;
    // One pass over the items: the first item of each level and sensor
    // counts, as ItemEx finds it.
    QHash<QString, QString> groups;
    const clsEventItems &items = objParam.Items();
    for (qint32 i = 1; i <= items.Count(); ++i) {
        const auto *item = static_cast<const clsEventMailItem *>(items.Item(i));
        // The tab keeps level and sensor apart: without it level 1 with sensor "23" and level 12
        // with sensor "3" would both give "123".
        const QString key = QString::number(item->Level()) + QLatin1Char('\t') + item->SensorID();
        if (!groups.contains(key))
            groups.insert(key, item->GroupID());
    }
    cFGrid->setUpdatesEnabled(false);
    for (qint32 r = 1; r <= cFGrid->rowCount(); ++r) {
        const QString sensor = QLatin1Char('\t') + FGrid_SensorID(r);
        // A level and sensor without an item gives "", which also wipes the name of a group that
        // has since been removed.
        for (qint32 L = 1; L <= m_levelCols; ++L)
            setFGrid_GroupID(r, L, groups.value(QString::number(L) + sensor));
    }
    cFGrid->setUpdatesEnabled(true);
    cFGrid->setCurrentCell(0, 2);
}

// Rows count from 1 here and in the other FGrid methods, while the table counts from 0.
QString frmEventMail::FGrid_SensorID(qint32 row) const
{
    const QTableWidgetItem *cell = cFGrid->item(row - 1, gridGetCol_SensorID());
    return cell ? cell->text() : QString();
}

QString frmEventMail::FGrid_GroupID(qint32 row, qint32 level) const
{
    // A current cell in the folder or sensor column arrives as level -1 or 0 and gives "", so
    // callers need not check the column first.
    if (level < 1 || level > m_levelCols)
        return QString();
    const QTableWidgetItem *cell = cFGrid->item(row - 1, gridGetCol_GroupID(level));
    return cell ? cell->text() : QString();
}

void frmEventMail::setFGrid_GroupID(qint32 row, qint32 level, const QString &v)
{
    if (level < 1 || level > m_levelCols || row < 1 || row > cFGrid->rowCount())
        return;
    // The id goes into the hidden column and the name into the visible one, and both must be set
    // together. The table owns its cells and deletes the one replaced.
    cFGrid->setItem(row - 1, gridGetCol_GroupID(level), new QTableWidgetItem(v));
    auto *name = new QTableWidgetItem(myGroupNameOf(v));
    name->setTextAlignment(Qt::AlignCenter);
    cFGrid->setItem(row - 1, gridGetCol_GroupName(level), name);
}

QString frmEventMail::myGroupNameOf(const QString &id) const
{
    // An empty id, or one that m_groups does not find, shows as a blank name.
    const clsMailGroup *g = id.isEmpty() ? nullptr : m_groups.Item(id);
    return g ? g->GroupName() : QString();
}

// Calls f(row, level), both from 1, for each group cell in the rectangle around the selection, or
// for the current cell when nothing is selected. Table rows 0 to 2 with columns 1 to 3 give rows 1
// to 3 with levels 1 and 2, because the folder and sensor columns are passed over.
template <class F> void frmEventMail::myForSelectedCells(F &&f)
{
    int r1 = cFGrid->currentRow(), r2 = r1, c1 = cFGrid->currentColumn(), c2 = c1;
    const QList<QTableWidgetSelectionRange> ranges = cFGrid->selectedRanges();
    if (!ranges.isEmpty()) {
        // Start values beyond both ends, so that the first range sets all four edges.
        r1 = c1 = INT_MAX;
        r2 = c2 = -1;
        for (const QTableWidgetSelectionRange &r : ranges) {
            r1 = std::min(r1, r.topRow());
            r2 = std::max(r2, r.bottomRow());
            c1 = std::min(c1, r.leftColumn());
            c2 = std::max(c2, r.rightColumn());
        }
    }
    // The table gives -1 when it has no current cell; f is then not called.
    if (r1 < 0 || c1 < 0)
        return;
    for (int r = r1; r <= r2; ++r)
        for (int c = std::max(c1, 2); c <= std::min(c2, int(m_viewCols) - 1); ++c)
            f(r + 1, c - 1);
}

// Redraws the grid after a command has changed items of the block, so that the user can go on with
// the same cells. The rows stay the same, so the saved ranges still fit.
void frmEventMail::myShowGridKeepingSelection()
{
    clsEventParam *block = mySelectedParam();
    if (!block)
        return;
    const int row = cFGrid->currentRow();
    const int col = cFGrid->currentColumn();
    const QList<QTableWidgetSelectionRange> ranges = cFGrid->selectedRanges();
    gridRefresh(*block);
    clsListColumnFit::FitColumns(cFGrid);
    if (row >= 0 && col >= 0) {
        // NoUpdate moves the current cell without touching the selection; the saved ranges are
        // then selected again one by one.
        cFGrid->setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
        cFGrid->clearSelection();
        for (const QTableWidgetSelectionRange &r : ranges)
            cFGrid->setRangeSelected(r, true);
    }
}

// ---- Pages --------------------------------------------------------------------

clsEventMailItem *frmEventMail::myPageItem() const
{
    // Null when the page has no item, so each caller tests it.
    return myMailItem(mySingleItem());
}

void frmEventMail::myShowTexts(const clsEventMailItem &item)
{
    txtSubject->setText(item.Subject());
    txtMsg->setPlainText(myToShown(item.Msg()));
}

void frmEventMail::myStoreTexts(clsEventMailItem &item) const
{
    item.setSubject(txtSubject->text());
    item.setMsg(myToStored(txtMsg->toPlainText()));
}

// Shows the item of a page with a single group; setGroupID turns its id into the name seen.
void frmEventMail::myLoadSingle(const clsEventItem &item)
{
    const auto &mail = static_cast<const clsEventMailItem &>(item);
    setGroupID(mail.GroupID());
    myShowTexts(mail);
}

void frmEventMail::myStoreSingle(clsEventItem &item)
{
    // Only the texts are taken from the controls. The group is already in the item, since
    // cmdSelect_Click and cmdDel_Click write it there at once.
    myStoreTexts(static_cast<clsEventMailItem &>(item));
}

void frmEventMail::myLoadPage(qint32 lngPageName, qint32 lngNodeIndex)
{
    clsEventParam *block = GetPageParam(lngPageName);
    if (!block)
        return;
    // Pages with a single group go through the base class, which is given myLoadSingle and
    // myStoreSingle for the item.
    if (GetPageType(lngPageName) != 0) {
        clsEventEditorFrame::myLoadPage(lngPageName, lngNodeIndex);
        return;
    }
    // Taken before gridInit, which empties the grid and sets the flag anew.
    const bool had = !m_gridEmpty;
    const int row = cFGrid->currentRow(), col = cFGrid->currentColumn();
    const QList<QTableWidgetSelectionRange> ranges = cFGrid->selectedRanges();
    gridInit(lngPageName);
    gridRefresh(*block);
    // each page starts from the columns' own widths: they widen to its names
    clsListColumnFit::FitColumns(cFGrid);
    // The selection is carried over to the new page only where it fits. Going from five visible
    // columns to three, a current cell in column 4 is dropped and the first group cell stays
    // current.
    if (had && row >= 0 && col >= 0 && row < cFGrid->rowCount() && col < m_viewCols) {
        cFGrid->setCurrentCell(row, col, QItemSelectionModel::NoUpdate);
        cFGrid->clearSelection();
        for (const QTableWidgetSelectionRange &r : ranges)
            if (r.bottomRow() < cFGrid->rowCount() && r.rightColumn() < m_viewCols)
                cFGrid->setRangeSelected(r, true);
    }
    // All sensors of a grid page share one subject and one message, kept in the common item of the
    // block.
    myShowTexts(block->CommonAs<clsEventMailItem>());
}

void frmEventMail::mySavePage(qint32 lngPageName, qint32 lngNodeIndex)
{
    clsEventParam *block = GetPageParam(lngPageName);
    if (!block)
        return;
    if (GetPageType(lngPageName) != 0) {
        clsEventEditorFrame::mySavePage(lngPageName, lngNodeIndex);
        return;
    }
    // The groups of the grid are in the items already, so the texts are all that is left to store.
    myStoreTexts(block->CommonAs<clsEventMailItem>());
}

void frmEventMail::myRefreshPageControls()
{
    clsEventEditorFrame::myRefreshPageControls();
    // One set of page controls, shown in whichever page frame is up.
    QGroupBox *frame = GetPageType(mySelectedPageName()) == 0 ? fraParam1 : fraParam0;
    if (m_body->parentWidget() != frame) {
        m_body->setParent(frame);
        (frame == fraParam1 ? myListPage() : mySinglePage())->addWidget(m_body, 1);
    }
    // Qt hides a widget when its parent is changed, so it must be shown again after the move.
    m_body->show();
}

void frmEventMail::myRefreshPayload(bool enabled)
{
    // The grid is not in this list, so its own enabled state is left as it is.
    for (QWidget *w : std::initializer_list<QWidget *>{lblGroup, txtGroupName, lblSubject, txtSubject, lblMsg, txtMsg,
                                                        cmdSelect, cmdDel, cmdTest})
        w->setEnabled(enabled);
}

// Checks the page on show, whatever number is passed. It stops at the first text that is too long,
// tells the user and puts the focus there.
bool frmEventMail::myCheckPage(qint32)
{
    // A page whose switch is shown and turned off passes without a look at its texts.
    if (mySwitchShown() && !chkIsEnabled->isChecked())
        return true;
    QString msg = gCheckTextLength(txtSubject->text(), 100);
    if (!msg.isEmpty()) {
        gPlainMsgBox(this, msg, QMessageBox::Information);
        txtSubject->setFocus();
        return false;
    }
    // Measured in the stored form, so that a line break counts with the length it has in the
    // event.
    msg = gCheckTextLength(myToStored(txtMsg->toPlainText()), 1000);
    if (!msg.isEmpty()) {
        gPlainMsgBox(this, msg, QMessageBox::Information);
        txtMsg->setFocus();
        return false;
    }
    return true;
}

// ---- The group of a single page -----------------------------------------------

QString frmEventMail::GroupID() const
{
    // The box shows only the name, so the id travels with it as a property of the widget.
    return txtGroupName->property("GroupID").toString();
}

void frmEventMail::setGroupID(const QString &v)
{
    // Id and name are set together, so that GroupID and the text shown belong to the same group.
    txtGroupName->setProperty("GroupID", v);
    txtGroupName->setText(myGroupNameOf(v));
}

QString frmEventMail::GroupName() const
{
    return txtGroupName->text();
}

// ---- Commands -----------------------------------------------------------------

void frmEventMail::cmdSelect_Click()
{
    const bool grid = GetPageType(mySelectedPageName()) == 0;
    // The one row of an empty grid has no sensor behind it, so there is nothing to give a group
    // to.
    if (grid && m_gridEmpty) {
        cFGrid->setFocus();
        return;
    }
    // The picker opens on the group of the current cell, even when several cells are selected; the
    // choice then goes to all of them.
    const QString current =
        grid ? FGrid_GroupID(cFGrid->currentRow() + 1, cFGrid->currentColumn() - 1) : GroupID();
    bool cancelled = true;
    QString chosen;
    {
        frmMailGroup picker(this);
        picker.InitDialog(QStringLiteral("SEL"), current);
        picker.setWindowModality(Qt::ApplicationModal);
        picker.exec();
        cancelled = picker.IsCancel();
        chosen = picker.SelectedGroupID();
    }
    if (!cancelled) {
        // Read again before the choice is shown, because the names come from m_groups and the
        // picker may have left other groups in the file.
        m_groups.LoadMailGroups();
        clsEventParam *block = mySelectedParam();
        if (!grid) {
            if (clsEventMailItem *item = myPageItem())
                item->setGroupID(chosen);
        } else if (block) {
            myForSelectedCells([&](qint32 row, qint32 level) {
                const QString sensor = FGrid_SensorID(row);
                clsEventItem *item = block->Items().ItemEx(level, sensor);
                // A cell without a group need not have an item yet, so one is added for its level
                // and sensor.
                if (!item)
                    item = block->Items().Add(level, sensor, &gSensors);
                if (item)
                    myMailItem(item)->setGroupID(chosen);
            });
        }
        // Runs after the choice is stored and before the display is renewed. The display then
        // reads the ids back from the items instead of using chosen, and so shows what the working
        // copy holds after this step.
        WorkCopy()->SyncToMailGroups(m_groups);
        if (grid)
            myShowGridKeepingSelection();
        else if (clsEventMailItem *item = myPageItem())
            setGroupID(item->GroupID());
    }
    if (grid)
        cFGrid->setFocus();
    else
        txtGroupName->setFocus();
}

void frmEventMail::cmdDel_Click()
{
    const bool grid = GetPageType(mySelectedPageName()) == 0;
    if (grid && m_gridEmpty) {
        cFGrid->setFocus();
        return;
    }
    if (!grid) {
        if (clsEventMailItem *item = myPageItem()) {
            // The item of such a page stays, because it also holds the subject and message; only
            // its group is blanked. In the grid the item itself is removed.
            item->setGroupID(QString());
            setGroupID(QString());
        }
        txtGroupName->setFocus();
        return;
    }
    if (clsEventParam *block = mySelectedParam()) {
        myForSelectedCells([&](qint32 row, qint32 level) {
            // Each item is looked up afresh by level and sensor and removed by the index it has at
            // that moment, so removals made earlier in the loop do not matter.
            if (clsEventItem *item = block->Items().ItemEx(level, FGrid_SensorID(row)))
                block->Items().Remove(item->Index());
        });
        myShowGridKeepingSelection();
    }
    cFGrid->setFocus();
}

// Builds the test mail from the working copy, not from the controls, so the page must be saved
// first. The page number settles the texts, the group and the kind and level of the headline; the
// measured values are fixed samples.
frmEventMail::TestMail frmEventMail::myMakeTestMail() const
{
    TestMail mail;
    const qint32 page = mySelectedPageName();
    const qint32 mode = myAlarmMode();
    clsEventParam *block = GetPageParam(page);
    if (!block)
        return mail;
    // The common texts apply unless the page is 20, where each step has an item of its own.
    const clsEventMailItem *texts = &block->CommonAs<clsEventMailItem>();
    qint32 kind = 1, level = 1;
    bool badStatus = false;
    switch (page) {
    case 0: case 10:
        mail.groupId = myGroupIdOfFirst(*block);
        break;
    case 1: case 11:
        mail.groupId = myGroupIdOfFirst(*block);
        kind = 2;
        badStatus = true;
        break;
    case 20: {
        const qint32 i = PageShown();
        texts = static_cast<const clsEventMailItem *>(block->Items().Item(i));
        kind = 0;
        // Item i is the step up from level i, so the level reached is one higher: page 1 gives
        // level 2.
        level = i + 1;
        break;
    }
    case 21:
        level = 2;
        break;
    case 22:
        kind = 2;
        level = 2;
        badStatus = true;
        break;
    default:
        break;
    }
    if (page >= 21 || page == 20)
        mail.groupId = texts ? texts->GroupID() : QString();
    // On page 20 the item may be null; the mail then has an empty subject, group and message.
    const QString msg = texts ? texts->Msg() : QString();
    mail.subject = texts ? texts->Subject() : QString();
    QString sample = QStringLiteral("2013/01/01 12:00") + kCrLf + QStringLiteral("センサ：SAMPLE-1（伸縮計 時間変位値）") + kCrLf;
    // An abnormal value has no limit to compare with, so its sample has no line for the alarm
    // value.
    if (badStatus)
        sample += QStringLiteral("測定値：OVER_F") + kCrLf;
    else
        sample += QStringLiteral("測定値：5.8 (mm/h)") + kCrLf
            + (mode == 0 ? QStringLiteral("警報値：4.0 (mm/h)（上限）") : QStringLiteral("警報値：4.0 (mm/h)（レベル１上限）"));
    mail.body = QStringLiteral("！！－－これはテストメールです－－！！") + kCrLf + kCrLf + msg + kCrLf + kCrLf
        + gMakeMailHeadline(mode, kind, level) + sample;
    return mail;
}

void frmEventMail::cmdTest_Click()
{
    const qint32 page = mySelectedPageName();
    // The check and the save come before the mail is made: a text that is too long stops here, and
    // myMakeTestMail finds the texts just typed in the working copy.
    if (!myCheckPage(page))
        return;
    mySavePage(page, PageShown());
    const TestMail mail = myMakeTestMail();
    {
        frmEventMailTest dlg(this);
        dlg.InitDialog(mail.groupId, mail.subject, mail.body);
        dlg.setWindowModality(Qt::ApplicationModal);
        dlg.exec();
    }
    cTView->setFocus();
}

bool frmEventMail::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the message breaks the line instead of confirming.
    if (watched == txtMsg) {
        // The default button is given back when the focus leaves; otherwise Enter would no longer
        // confirm from the other fields.
        if (event->type() == QEvent::FocusIn)
            cmdOK->setDefault(false);
        else if (event->type() == QEvent::FocusOut)
            cmdOK->setDefault(true);
    }
    // The events are only watched, not consumed, so the base class gets each of them.
    return clsEventEditorFrame::eventFilter(watched, event);
}
