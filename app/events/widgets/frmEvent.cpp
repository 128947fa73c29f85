/*
 * Lists the events of gEvents in running order and lets the user add, edit, delete and reorder
 * them. A button handler takes the 1-based position of the selected row, changes gEvents directly
 * and then has the whole list rebuilt from it, so rows hold no state of their own. Handlers that
 * changed something set m_changed, and closing the window writes the list out only when that flag
 * is set. Focus goes back to the list after an add, edit, delete or move, whether or not anything
 * changed.
 */
#include "events/widgets/frmEvent.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "events/clsEvents.h"
#include "events/widgets/modEventDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmEvent::frmEvent(QWidget *parent) : clsModalDialog(parent, true), cImageList(gEventKindIcons())
{
    setObjectName(QStringLiteral("frmEvent"));
    auto *frame = new QGroupBox(QStringLiteral("警報イベント"), this);
    auto *frameLayout = new QVBoxLayout(frame);
    cLView = new QTreeWidget(frame);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setSelectionMode(QAbstractItemView::SingleSelection);
    cLView->setAllColumnsShowFocus(true);
    cLView->setMinimumWidth(gTwipsToPixels(4500) + 30);
    // A double click takes the same path as the edit button, so it too works on the selected row
    // and not on the item the signal names.
    connect(cLView, &QTreeWidget::itemDoubleClicked, this, [this] { cmdEdit_Click(); });
    frameLayout->addWidget(cLView);

    auto *buttons = new QVBoxLayout;
    // One entry per button, in the order they are stacked. The object name is also compared below
    // to decide where a gap goes, so renaming cmdUp or cmdClose here moves the spacing.
    struct Button
    {
        const char *name, *caption;
        void (frmEvent::*slot)();
    };
    const Button list[] = {
        {"cmdAdd", "追加(&A)...", &frmEvent::cmdAdd_Click},   {"cmdEdit", "編集(&E)...", &frmEvent::cmdEdit_Click},
        {"cmdDel", "削除(&D)", &frmEvent::cmdDel_Click},      {"cmdUp", "上へ↑", &frmEvent::cmdUp_Click},
        {"cmdDown", "下へ↓", &frmEvent::cmdDown_Click},       {"cmdClose", "閉じる(&X)", &frmEvent::cmdCancel_Click},
        {"cmdHelp", "ヘルプ(&H)", &frmEvent::cmdHelp_Click},
    };
    for (const Button &b : list) {
        QPushButton *button = gNewButton(this, QString::fromLatin1(b.name), QString::fromUtf8(b.caption));
        connect(button, &QPushButton::clicked, this, b.slot);
        if (QLatin1String(b.name) == QLatin1String("cmdUp") || QLatin1String(b.name) == QLatin1String("cmdClose"))
            buttons->addSpacing(10);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    gSetupDialogFrame(this, QStringLiteral("警報イベントの設定"));
    myRefreshEventList();
}

// Rebuilds all rows from gEvents and restores the selection by event name, not by position. A
// moved event therefore stays selected at its new place, while a deleted or renamed one is no
// longer found and the first row is taken. With equal names the first match wins.
void frmEvent::myRefreshEventList()
{
    cLView->hide();
    const QTreeWidgetItem *selected = cLView->currentItem();
    const bool hadSelection = selected && selected->isSelected();
    // The name has to be copied out before clear(), which deletes the item that selected points
    // to.
    const QString remembered = hadSelection ? selected->text(0) : QString();
    cLView->clear();
    cLView->setColumnCount(2);
    cLView->setHeaderLabels({QStringLiteral("イベント名"), QStringLiteral("実行順番")});
    cLView->setColumnWidth(0, gTwipsToPixels(3500));
    cLView->setColumnWidth(1, gTwipsToPixels(1000));
    cLView->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    for (qint32 i = 1; i <= gEvents.Count(); ++i) {
        const clsEvent *e = gEvents.Item(i);
        // The running number is padded to two digits, so the third event shows as 03.
        auto *row = new QTreeWidgetItem(cLView, {e->Name(), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'))});
        row->setTextAlignment(1, Qt::AlignCenter);
        // Event types count from 1 and the icons from 0: type 1 takes icon 0. A type beyond the
        // icon list leaves the row without an icon.
        if (e->EventType() >= 1 && e->EventType() <= cImageList.size())
            row->setIcon(0, cImageList.at(e->EventType() - 1));
    }
    qint32 position = 0;
    if (hadSelection)
        for (int i = 0; i < cLView->topLevelItemCount() && position == 0; ++i)
            if (cLView->topLevelItem(i)->text(0) == remembered)
                position = i + 1;
    if (position == 0 && cLView->topLevelItemCount() > 0)
        position = 1;
    mySelectRow(position);
    cLView->show();
}

// The current item alone is not enough, because Qt can keep a current item that is not selected;
// such a row gives 0, and the handlers then do nothing.
qint32 frmEvent::mySelectedPosition() const
{
    QTreeWidgetItem *item = cLView->currentItem();
    return item && item->isSelected() ? cLView->indexOfTopLevelItem(item) + 1 : 0;
}

// Position 0 asks for item -1, for which Qt returns null, so an empty list needs no separate
// check.
void frmEvent::mySelectRow(qint32 position)
{
    if (QTreeWidgetItem *row = cLView->topLevelItem(position - 1)) {
        cLView->setCurrentItem(row);
        row->setSelected(true);
    }
}

void frmEvent::cmdAdd_Click()
{
    if (gEvents.Count() >= kMaxEvents) {
        gPlainMsgBox(this, QStringLiteral("イベントの登録数は最大%1までとなっています。").arg(kMaxEvents),
                     QMessageBox::Information);
        cLView->setFocus();
        return;
    }
    // A false result is the one that counts as a new event. The rebuild first restores the old
    // selection, which is then cleared in favour of the last row, where an appended event stands.
    if (!gShowNewEvent(this, cImageList)) {
        myRefreshEventList();
        cLView->clearSelection();
        mySelectRow(cLView->topLevelItemCount());
        m_changed = true;
    }
    cLView->setFocus();
}

void frmEvent::cmdEdit_Click()
{
    const qint32 position = mySelectedPosition();
    // As with the add dialog, false means the edit was taken over. The position is tested first so
    // that gEvents.Item is not asked for entry 0.
    if (position > 0 && !gShowEventEdit(this, gEvents.Item(position), QStringLiteral("EDIT"))) {
        myRefreshEventList();
        m_changed = true;
    }
    cLView->setFocus();
}

void frmEvent::cmdDel_Click()
{
    const qint32 position = mySelectedPosition();
    if (position > 0
        && gPlainMsgBox(this, QStringLiteral("選択されたイベントを削除します。よろしいですか？"), QMessageBox::Question,
                        QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::No) {
        gEvents.Remove(position);
        myRefreshEventList();
        m_changed = true;
    }
    cLView->setFocus();
}

void frmEvent::cmdUp_Click()
{
    const qint32 position = mySelectedPosition();
    // The first event cannot go higher, so position 1 is left alone, as is 0 for no selection.
    if (position > 1) {
        gEvents.SortUp(position);
        myRefreshEventList();
        m_changed = true;
    }
    cLView->setFocus();
}

void frmEvent::cmdDown_Click()
{
    const qint32 position = mySelectedPosition();
    if (position > 0 && position < gEvents.Count()) {
        gEvents.SortDown(position);
        myRefreshEventList();
        m_changed = true;
    }
    cLView->setFocus();
}

void frmEvent::cmdHelp_Click()
{
    gShowHelpTopic(1120500);
}

void frmEvent::cmdCancel_Click()
{
    if (m_changed) {
        // The list stays in memory as edited; the user learns that its file
        // did not take it.
        clsSaveReport saved;
        saved.Check(gEvents.SaveEventList(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count()), clsEvents::FilePath());
        saved.Report(this);
        // Cleared even when the report showed a failure, so a second pass through here does not
        // save and report again.
        m_changed = false;
    }
    clsModalDialog::cmdCancel_Click();
}
