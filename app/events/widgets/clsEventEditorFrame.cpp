/*
 * Drives the dialog in which one event is edited: a tree chooses a page, and the page's controls
 * show and change a private working copy of the event. InitDialog fills the copy and opens node 1;
 * after that SwitchPage checks and stores the old page before it loads the new one. Single pages
 * are stored when they are left or on OK, while list pages change the copy at once through
 * myApplyToSelectedRows. m_pageShown counts from 1, with 0 for none, and tells these steps which
 * page the controls hold. The copy goes back into the event at the end of cmdOK_Click, after its
 * checks.
 */
#include "events/widgets/clsEventEditorFrame.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "core/widgets/modTextCheckToolWidgets.h"
#include "events/clsEventFrame.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <typeinfo>

namespace {

// The page name is kept on the node apart from its position, because several nodes can share one
// name (10 or 20).
constexpr int kPageNameRole = Qt::UserRole;
// The sensor list's pattern tags (the relay cells) and the like.
} // namespace

// The level pages must come first, because GetPageLevel takes the node index of pages 10 and 20 as
// their level. Mode 1 with 3 levels gives 10 (1→2), 10 (2→3) and 11, so nodes 1 and 2 stand for
// levels 1 and 2. With a level count of 1 the loop adds nothing and only the fixed pages remain.
std::vector<clsEventEditorFrame::Page> clsEventEditorFrame::StandardPages(qint32 lngAlarmMode,
                                                                        qint32 lngAlarmLevelCount)
{
    std::vector<Page> pages;
    switch (lngAlarmMode) {
    case 0:
        pages.push_back({0, QStringLiteral("警報発生時　設定"), 1});
        pages.push_back({1, QStringLiteral("異常値発生時　設定"), 2});
        break;
    case 1:
        for (qint32 i = 1; i < lngAlarmLevelCount; ++i)
            pages.push_back({10, QStringLiteral("警戒レベル %1→%2 変動時　設定").arg(i).arg(i + 1), 1});
        pages.push_back({11, QStringLiteral("異常値発生時　設定"), 2});
        break;
    case 2:
        for (qint32 i = 1; i < lngAlarmLevelCount; ++i)
            pages.push_back({20, QStringLiteral("全体警戒レベル %1→%2 変動時　設定").arg(i).arg(i + 1), 1});
        pages.push_back({21, QStringLiteral("個別警報発生時　設定"), 1});
        pages.push_back({22, QStringLiteral("異常値発生時　設定"), 2});
        break;
    default:
        break;
    }
    return pages;
}

clsEventEditorFrame::clsEventEditorFrame(QWidget *parent, std::unique_ptr<clsEventFrame> workCopy,
                                         const QString &designedCaption)
    : clsEventEditor(parent), m_work(std::move(workCopy)), m_designedCaption(designedCaption)
{
    // Mode and level count are read once, here. The page tree and the help topic follow these
    // values even if gAlarm changes while the dialog exists.
    m_alarmMode = gAlarm.AlarmMode();
    m_alarmLevels = gAlarm.AlarmLevels().Count();

    fraBase = new QGroupBox(QStringLiteral("基本設定"), this);
    fraBase->setObjectName(QStringLiteral("fraBase"));
    m_baseGrid = new QGridLayout(fraBase);
    m_baseGrid->addWidget(gNewLabel(fraBase, QStringLiteral("lblEventName"), QStringLiteral("イベント名：")), 0, 0);
    txtEventName = new QLineEdit(fraBase);
    txtEventName->setObjectName(QStringLiteral("txtEventName"));
    gSelectAllTextOnFocus(txtEventName);
    m_baseGrid->addWidget(txtEventName, 0, 1, 1, 3);

    cTView = new QTreeWidget(this);
    cTView->setObjectName(QStringLiteral("cTView"));
    cTView->setHeaderHidden(true);
    cTView->setRootIsDecorated(false);
    cTView->setColumnCount(1);
    cTView->setFixedWidth(gTwipsToPixels(3400));
    connect(cTView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { myOnNodeChanged(current); });

    fraParam0 = new QGroupBox(this);
    fraParam0->setObjectName(QStringLiteral("fraParam_0"));
    m_singleLayout = new QVBoxLayout(fraParam0);
    chkIsEnabled = new QCheckBox(QStringLiteral("個別警報発生時にイベントを実行する"), fraParam0);
    chkIsEnabled->setObjectName(QStringLiteral("chkIsEnabled"));
    // clicked is emitted for the user's action but not for setChecked, so loading a page into the
    // switch does not start a refresh half way through; SwitchPage refreshes once the page is
    // complete.
    connect(chkIsEnabled, &QCheckBox::clicked, this, [this] { myRefreshPageControls(); });
    // The switch keeps its line on the pages without it, so that the window
    // keeps its size whichever page shows.
    QSizePolicy switchPolicy = chkIsEnabled->sizePolicy();
    switchPolicy.setRetainSizeWhenHidden(true);
    chkIsEnabled->setSizePolicy(switchPolicy);
    m_singleLayout->addWidget(chkIsEnabled);

    fraParam1 = new QGroupBox(this);
    fraParam1->setObjectName(QStringLiteral("fraParam_1"));
    m_listLayout = new QVBoxLayout(fraParam1);
    fraParam1->hide();

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    connect(cmdHelp, &QPushButton::clicked, this, &clsEventEditorFrame::cmdHelp_Click);

    auto *pages = new QHBoxLayout;
    pages->addWidget(cTView);
    pages->addWidget(fraParam0, 1);
    pages->addWidget(fraParam1, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(fraBase);
    left->addLayout(pages, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(cmdOK);
    right->addWidget(cmdCancel);
    right->addSpacing(12);
    right->addWidget(cmdHelp);
    right->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    gSetupDialogFrame(this, designedCaption);
}

// Defined here, where clsEventFrame is a complete type, because the unique_ptr member must be able
// to delete it; the header only declares the class.
clsEventEditorFrame::~clsEventEditorFrame() = default;

// Columns run folder, sensor, payload, SensorID. With three payload columns the payload takes
// columns 2 to 4 and the SensorID column 5. The rows themselves are added later by
// myInitSensorRows.
QTreeWidget *clsEventEditorFrame::myAddSensorList(qint32 folderTwips, qint32 sensorTwips,
                                                  const std::vector<Column> &payload)
{
    cLView = new QTreeWidget(fraParam1);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cLView->setAllColumnsShowFocus(true);
    cLView->setUniformRowHeights(true);   // no text layout per row on a refill
    QStringList headers{QStringLiteral("フォルダ名"), QStringLiteral("センサ名")};
    for (const Column &c : payload)
        headers << c.header;
    headers << QStringLiteral("SensorID");
    cLView->setColumnCount(int(headers.size()));
    cLView->setHeaderLabels(headers);
    cLView->setColumnWidth(0, gTwipsToPixels(folderTwips));
    cLView->setColumnWidth(1, gTwipsToPixels(sensorTwips));
    for (size_t i = 0; i < payload.size(); ++i) {
        const int col = myPayloadColumn(qint32(i));
        cLView->setColumnWidth(col, gTwipsToPixels(payload[i].twips));
        if (payload[i].centred)
            cLView->headerItem()->setTextAlignment(col, Qt::AlignCenter);
    }
    // Must be set before the next line, since mySensorIdColumn is computed from it; with the
    // initial 0 the first payload column would be hidden instead of the SensorID.
    m_payloadColumns = qint32(payload.size());
    cLView->setColumnHidden(mySensorIdColumn(), true);
    cLView->setMinimumWidth(gTwipsToPixels(folderTwips + sensorTwips) + 40);
    m_listLayout->addWidget(cLView, 1);
    return cLView;
}

qint32 clsEventEditorFrame::mySensorIdColumn() const
{
    return 2 + m_payloadColumns;
}

// Has to be called from the derived constructor: myPageTable is virtual, and during this class's
// own constructor the call would reach the standard table in place of the kind's override.
void clsEventEditorFrame::myFinishLoad()
{
    myInitPageTree();
    myInitSensorRows();
}

std::vector<clsEventEditorFrame::Page> clsEventEditorFrame::myPageTable(qint32 lngAlarmMode,
                                                                      qint32 lngAlarmLevelCount) const
{
    return StandardPages(lngAlarmMode, lngAlarmLevelCount);
}

void clsEventEditorFrame::myInitPageTree()
{
    cTView->hide();
    // Clearing the tree and choosing its first node would otherwise emit currentItemChanged while
    // no page is ready to be shown.
    const QSignalBlocker block(cTView);
    cTView->clear();
    for (const Page &p : myPageTable(m_alarmMode, m_alarmLevels)) {
        auto *node = new QTreeWidgetItem(cTView, QStringList{p.text});
        node->setData(0, kPageNameRole, p.name);
        node->setIcon(0, gMainImage(p.image == 2 ? QStringLiteral("IMG_BADSTATUS") : QStringLiteral("IMG_ALARM")));
    }
    if (cTView->topLevelItemCount() > 0)
        cTView->setCurrentItem(cTView->topLevelItem(0));
    cTView->show();
}

void clsEventEditorFrame::myInitSensorRows()
{
    // A kind that never called myAddSensorList has no list to fill.
    if (!cLView)
        return;
    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    for (qint32 i = 1; i <= gSensors.Count(); ++i) {
        const clsSensor *s = gSensors.Item(i);
        // Skipped sensors make row numbers differ from register numbers, so a row must be matched
        // to its sensor by the hidden SensorID and never by its position.
        if (!s || !s->AlarmValues() || s->AlarmValues()->Count() <= 0)
            continue;
        auto *row = new QTreeWidgetItem(cLView);
        const clsFolder *folder = gFolders.Item(s->FolderID());
        row->setText(0, folder ? folder->Name() : QString());
        row->setIcon(0, icon);
        row->setText(1, s->NameWithType());
        const QColor color = gColorFromRef(s->NameColor());
        row->setForeground(0, color);
        row->setForeground(1, color);
        row->setText(mySensorIdColumn(), s->SensorID());
        // Cells take over the alignment of their header, so a centred column is set up in one
        // place, myAddSensorList.
        for (qint32 c = 0; c < m_payloadColumns; ++c)
            row->setTextAlignment(myPayloadColumn(c), Qt::Alignment(cLView->headerItem()->textAlignment(myPayloadColumn(c))));
    }
}

void clsEventEditorFrame::InitDialog(clsEvent *objEvent, const QString &strDialogMode)
{
    auto *event = dynamic_cast<clsEventFrame *>(objEvent);
    // The cast alone would accept any class derived from clsEventFrame. Comparing the exact types
    // ensures that the working copy and the event are of the same class before one is copied to
    // the other.
    if (!event || typeid(*event) != typeid(*m_work)) {
        m_event = nullptr;
        setIsCancel(true);
        return;
    }
    // Only the pointer is kept, so the event must stay alive until the dialog has been answered.
    m_event = event;
    m_work->CopyToMe(*event);
    const QString caption = myCaption(strDialogMode);
    setWindowTitle(caption.isEmpty() ? m_designedCaption : caption);
    txtEventName->setText(event->Name());
    myLoadBase(*event);
    // With 0 here, SwitchPage(1) neither returns early as if node 1 were already shown nor stores
    // the controls' leftovers from an earlier event into the fresh copy.
    m_pageShown = 0;
    SwitchPage(1);
}

qint32 clsEventEditorFrame::GetPageType(qint32 lngPageName) const
{
    return lngPageName == 20 || lngPageName == 21 || lngPageName == 22 ? 1 : 0;
}

// The index counts from 1. In mode 2 the third node of name 20 gives level 3, while pages 21 and
// 22 give 1 wherever they stand.
qint32 clsEventEditorFrame::GetPageLevel(qint32 lngPageName, qint32 lngPageIndex) const
{
    switch (lngPageName) {
    case 0: case 1: case 11: case 21: case 22: return 1;
    case 10: case 20: return lngPageIndex;
    default: return 0;
    }
}

// The pointer leads into the working copy, so changes made through it reach the edited event only
// with OK.
clsEventParam *clsEventEditorFrame::GetPageParam(qint32 lngPageName) const
{
    switch (lngPageName) {
    case 0: case 10: case 21: return &m_work->KobetuParam();
    case 1: case 11: case 22: return &m_work->BadStatusParam();
    case 20: return &m_work->ZentaiParam();
    default: return nullptr;
    }
}

bool clsEventEditorFrame::IsEnabled() const
{
    return chkIsEnabled->isChecked();
}

// Changes the tick alone; the payload's enabled state follows only when myRefreshPageControls
// runs.
void clsEventEditorFrame::setIsEnabled(bool v)
{
    chkIsEnabled->setChecked(v);
}

// An index outside the tree gives -1, which matches no standard page: GetPageParam then returns
// nullptr and GetPageType 0.
qint32 clsEventEditorFrame::PageName(qint32 nodeIndex) const
{
    const QTreeWidgetItem *node = cTView->topLevelItem(nodeIndex - 1);
    return node ? node->data(0, kPageNameRole).toInt() : -1;
}

qint32 clsEventEditorFrame::PageCount() const
{
    return cTView->topLevelItemCount();
}

// The order matters: the check comes before the store, so that refused input never reaches the
// copy, and the store before the load, which overwrites the same controls.
bool clsEventEditorFrame::SwitchPage(qint32 nodeIndex)
{
    if (nodeIndex == m_pageShown)
        return true;
    if (nodeIndex < 1 || nodeIndex > PageCount())
        return false;
    // Both setCurrentItem calls below would otherwise come back in through myOnNodeChanged while
    // the switch is still under way.
    const QSignalBlocker block(cTView);
    if (m_pageShown >= 1) {
        if (!myCheckPage(PageName(m_pageShown))) {
            // When the user clicked a node, the tree has already moved to it, so the selection is
            // put back on the page whose input was refused.
            cTView->setCurrentItem(cTView->topLevelItem(m_pageShown - 1));
            return false;
        }
        mySavePage(PageName(m_pageShown), m_pageShown);
    }
    cTView->setCurrentItem(cTView->topLevelItem(nodeIndex - 1));
    myLoadPage(PageName(nodeIndex), nodeIndex);
    // Set before the refresh, which takes the page name and caption from m_pageShown.
    m_pageShown = nodeIndex;
    myRefreshPageControls();
    return true;
}

void clsEventEditorFrame::myOnNodeChanged(QTreeWidgetItem *current)
{
    // Until InitDialog has accepted an event there is nothing to load, so node changes are
    // ignored.
    if (!current || !m_event)
        return;
    SwitchPage(cTView->indexOfTopLevelItem(current) + 1);
}

// Follows the tree's current node, not m_pageShown; the two can differ during a switch. Without a
// current node the index is -1 + 1 = 0, and PageName(0) gives -1.
qint32 clsEventEditorFrame::mySelectedPageName() const
{
    return PageName(cTView->indexOfTopLevelItem(cTView->currentItem()) + 1);
}

qint32 clsEventEditorFrame::mySelectedLevel() const
{
    const qint32 index = cTView->indexOfTopLevelItem(cTView->currentItem()) + 1;
    return GetPageLevel(PageName(index), index);
}

clsEventParam *clsEventEditorFrame::mySelectedParam() const
{
    return GetPageParam(mySelectedPageName());
}

// Goes by the page shown, unlike the mySelected... helpers, so it matches what the controls hold.
clsEventItem *clsEventEditorFrame::mySingleItem() const
{
    if (m_pageShown < 1)
        return nullptr;
    const qint32 name = PageName(m_pageShown);
    clsEventParam *block = GetPageParam(name);
    if (!block || GetPageType(name) != 1)
        return nullptr;
    if (name == 20)
        return block->Items().Item(GetPageLevel(name, m_pageShown));
    return &block->Common();
}

void clsEventEditorFrame::myLoadPage(qint32 lngPageName, qint32 lngNodeIndex)
{
    clsEventParam *block = GetPageParam(lngPageName);
    if (!block)
        return;
    const qint32 level = GetPageLevel(lngPageName, lngNodeIndex);
    if (GetPageType(lngPageName) == 0) {
        myShowListPage(*block, level);
        return;
    }
    // Page 20 has no switch of its own, so neither loading nor storing it touches the block's
    // enabled state.
    if (lngPageName != 20)
        setIsEnabled(block->IsEnabled());
    const clsEventItem *item = lngPageName == 20 ? block->Items().Item(level) : &block->Common();
    if (item) {
        myLoadSingle(*item);
    } else {
        // A missing level item is shown as a new, empty one, so that the controls do not keep the
        // values of the page shown before. The item serves only for display and is gone at the end
        // of this block.
        const std::unique_ptr<clsEventItem> empty = block->Items().MakeItem();
        myLoadSingle(*empty);
    }
}

void clsEventEditorFrame::mySavePage(qint32 lngPageName, qint32 lngNodeIndex)
{
    // List pages have nothing left to store, since their edits went straight into the working
    // copy.
    if (GetPageType(lngPageName) == 0)
        return;
    clsEventParam *block = GetPageParam(lngPageName);
    if (!block)
        return;
    if (lngPageName != 20)
        block->setIsEnabled(IsEnabled());
    clsEventItem *item =
        lngPageName == 20 ? block->Items().Item(GetPageLevel(lngPageName, lngNodeIndex)) : &block->Common();
    if (item)
        myStoreSingle(*item);
}

// Chooses the frame from the page type, then settles the switch and the payload together. Page 20
// hides the switch and so always enables the payload; pages 21 and 22 enable it only while the
// switch is ticked. With no page shown, the name -1 leads to the list frame with an empty title.
void clsEventEditorFrame::myRefreshPageControls()
{
    const qint32 name = m_pageShown >= 1 ? PageName(m_pageShown) : -1;
    const QString caption = m_pageShown >= 1 ? cTView->topLevelItem(m_pageShown - 1)->text(0) : QString();
    if (GetPageType(name) == 0) {
        fraParam0->hide();
        fraParam1->setTitle(caption);
        fraParam1->show();
        m_switchShown = false;
    } else {
        fraParam1->hide();
        fraParam0->setTitle(caption);
        fraParam0->show();
        m_switchShown = name != 20;
        if (name == 21)
            chkIsEnabled->setText(QStringLiteral("個別警報発生時にイベントを実行する"));
        else if (name == 22)
            chkIsEnabled->setText(QStringLiteral("異常値発生時にイベントを実行する"));
    }
    chkIsEnabled->setVisible(m_switchShown);
    myRefreshPayload(!m_switchShown || chkIsEnabled->isChecked());
}

bool clsEventEditorFrame::myCheckPage(qint32 lngPageName)
{
    if (GetPageType(lngPageName) == 0)
        return true;
    // m_switchShown describes the page on screen, so this check is valid only for the page shown.
    // A switched-off page may be left with incomplete input, and mySavePage still stores what it
    // holds.
    if (m_switchShown && !chkIsEnabled->isChecked())
        return true;
    return myCheckSingle();
}

bool clsEventEditorFrame::myCheckSingle()
{
    return true;
}

void clsEventEditorFrame::myLoadBase(const clsEventFrame &)
{
}

void clsEventEditorFrame::myStoreBase(clsEventFrame &)
{
}

qint32 clsEventEditorFrame::LView_Count() const
{
    return cLView ? cLView->topLevelItemCount() : 0;
}

// The index counts from 1; an index outside the list, or an editor without a list, gives an empty
// string.
QString clsEventEditorFrame::LView_SensorID(qint32 lngListIndex) const
{
    const QTreeWidgetItem *row = cLView ? cLView->topLevelItem(lngListIndex - 1) : nullptr;
    return row ? row->text(mySensorIdColumn()) : QString();
}

void clsEventEditorFrame::myShowListPage(const clsEventParam &block, qint32 level)
{
    if (!cLView)
        return;
    // The first item of each sensor at the level (as ItemEx finds it), in
    // one pass over the list rather than one walk per row.
    QHash<QString, const clsEventItem *> items;
    // value() returns the entry already present, or this item if there is none, so the first item
    // of a sensor wins. If A and then B belong to one sensor at this level, the second pass puts A
    // back in.
    for (const clsEventItem *item : block.Items())
        if (item->Level() == level)
            items.insert(item->SensorID(), items.value(item->SensorID(), item));
    for (int i = 0; i < cLView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = cLView->topLevelItem(i);
        // A sensor without an item at this level yields nullptr, which tells the kind to show the
        // row as unset.
        myShowListRow(row, items.value(row->text(mySensorIdColumn())));
    }
    mySelectFirstRowOnly();
}

void clsEventEditorFrame::mySelectFirstRowOnly()
{
    if (!cLView)
        return;
    // Cleared first because the list allows extended selection, and rows chosen earlier could
    // otherwise stay selected beside row 1.
    cLView->clearSelection();
    if (QTreeWidgetItem *first = cLView->topLevelItem(0)) {
        cLView->setCurrentItem(first);
        first->setSelected(true);
    }
}

QTreeWidgetItem *clsEventEditorFrame::myCurrentRow() const
{
    if (!cLView || cLView->topLevelItemCount() == 0)
        return nullptr;
    if (QTreeWidgetItem *current = cLView->currentItem())
        return current;
    for (int i = 0; i < cLView->topLevelItemCount(); ++i)
        if (cLView->topLevelItem(i)->isSelected())
            return cLView->topLevelItem(i);
    return cLView->topLevelItem(0);
}

// The row is filled in before the question, so after False it can still be non-null and must not
// be used. Index 1 needs a sensor list, and any other index a singlePageFocus that is not null.
bool clsEventEditorFrame::myAskDeviceTest(qint32 index, QWidget *singlePageFocus, QTreeWidgetItem *&row)
{
    row = index == 1 ? myCurrentRow() : nullptr;
    if (index == 1 && !row) {
        cLView->setFocus();
        return false;
    }
    if (gPlainMsgBox(this, QStringLiteral("この内容で動作テストを実行します。\r\nよろしいですか？"),
                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        return true;
    if (index == 1)
        cLView->setFocus();
    else
        singlePageFocus->setFocus();
    return false;
}

// Block and level come from the tree's node: in mode 1, node 2 changes the items of level 2 in the
// "Kobetu" block. The set function runs once for each selected row that has or gets an item.
void clsEventEditorFrame::myApplyToSelectedRows(bool remove, const std::function<void(clsEventItem &)> &set)
{
    clsEventParam *block = mySelectedParam();
    if (!block || !cLView)
        return;
    const qint32 level = mySelectedLevel();
    clsEventItems &items = block->Items();
    for (int i = 0; i < cLView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = cLView->topLevelItem(i);
        if (!row->isSelected())
            continue;
        const QString id = row->text(mySensorIdColumn());
        // Looked up afresh for each row, so that a removal or an addition for an earlier row
        // cannot leave an outdated pointer or index in use.
        clsEventItem *item = items.ItemEx(level, id);
        if (remove) {
            if (item)
                items.Remove(item->Index());
            continue;
        }
        if (!item)
            item = items.Add(level, id, &gSensors);
        if (item)
            set(*item);
    }
    // Must follow the loop, because showing the page again selects row 1 alone and would destroy
    // the selection the loop reads.
    myShowListPage(*block, level);
}

bool clsEventEditorFrame::myCheckEventName()
{
    // The text is not trimmed, so only a zero-length name is refused.
    if (!txtEventName->text().isEmpty())
        return true;
    gPlainMsgBox(this, QStringLiteral("イベント名が入力されていません。"), QMessageBox::Information);
    txtEventName->setFocus();
    return false;
}

// Both checks run before anything is stored, so a refusal leaves the dialog open and the event
// unchanged. The name, the base settings and the shown page are then gathered in the copy; pages
// left earlier were stored by SwitchPage.
void clsEventEditorFrame::cmdOK_Click()
{
    // InitDialog refused the event or has not run, so there is no target to write to and OK acts
    // as Cancel.
    if (!m_event) {
        cmdCancel_Click();
        return;
    }
    if (!myCheckEventName())
        return;
    if (m_pageShown >= 1 && !myCheckPage(PageName(m_pageShown)))
        return;
    m_work->setName(txtEventName->text());
    myStoreBase(*m_work);
    if (m_pageShown >= 1)
        mySavePage(PageName(m_pageShown), m_pageShown);
    // Has to come after mySavePage, or the input of the page on screen would be missing from the
    // event, and before the base class ends the dialog as accepted.
    m_event->CopyToMe(*m_work);
    clsModalDialog::cmdOK_Click();
}

void clsEventEditorFrame::cmdHelp_Click()
{
    const qint32 id = myHelpId(m_alarmMode);
    if (id != 0)
        gShowHelpTopic(id);
}
