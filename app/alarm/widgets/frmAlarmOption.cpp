/*
 * Lets the user choose one of three alarm modes and edit the alert levels in m_levels, a copy
 * taken from gAlarm when the dialog opens. The tree mirrors that copy by position: tree row n-1
 * shows level n, and one fixed row for the abnormal-value state stands last. Adding and deleting
 * change m_levels first and then rebuild the tree, while a rename travels the other way, from the
 * edited cell through myItemChanged into m_levels. cmdOK_Click resets the alarm states when the
 * mode differs, then writes mode and levels to gAlarm, syncs and saves, in that order.
 */
#include "alarm/widgets/frmAlarmOption.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmEventList.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "alarm/widgets/modAlarmDialogs.h"
#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/widgets/clsSaveReport.h"
#include "core/widgets/modFrmShow.h"
#include "core/widgets/modMainForm.h"
#include "core/widgets/modPlainMsgBox.h"
#include "model/clsSensors.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Each row carries one of these tags under Qt::UserRole. The handlers tell a level from the fixed
// last row by the tag, not by the caption, so a level that is given the same name as the last row
// is still treated as a level.
const QString kTagLevel = QStringLiteral("ALARM_LEVEL");
const QString kTagBad = QStringLiteral("BAD_STATUS");
} // namespace

frmAlarmOption::frmAlarmOption(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmAlarmOption"));

    fraAlarmMode = new QGroupBox(QStringLiteral("警報管理モード選択"), this);
    fraAlarmMode->setObjectName(QStringLiteral("fraAlarmMode"));
    static const char *const captions[3] = {"通常警報管理（デフォルト）", "個別警報管理（段階LV付）",
                                            "全体警報管理（段階LV付）"};
    static const char *const descriptions[3] = {"．．．センサ毎の警報有無だけのシンプルな警報管理です。",
                                                "．．．センサ個別の警戒レベルを使った警報管理です。",
                                                "．．．全体警戒レベルを使った旧バージョン互換の警報管理です。"};
    auto *modeGrid = new QGridLayout(fraAlarmMode);
    for (int i = 0; i < 3; ++i) {
        optAlarmMode[i] = new QRadioButton(QString::fromUtf8(captions[i]), fraAlarmMode);
        optAlarmMode[i]->setObjectName(QStringLiteral("optAlarmMode%1").arg(i));
        QFont f = optAlarmMode[i]->font();
        f.setBold(true);
        optAlarmMode[i]->setFont(f);
        lblAlarmMode[i] = gNewLabel(fraAlarmMode, QStringLiteral("lblAlarmMode%1").arg(i), QString::fromUtf8(descriptions[i]));
        // Switching modes fires toggled twice, once for the button that goes off and once for the
        // one that goes on. Only the latter is handled, so the layout runs once per change.
        connect(optAlarmMode[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optAlarmMode_Click(i);
        });
    }
    Label1 = gNewLabel(fraAlarmMode, QStringLiteral("Label1"), QStringLiteral("－－－　その他特殊な警報管理モード　－－－"));
    modeGrid->addWidget(optAlarmMode[0], 0, 0);
    modeGrid->addWidget(lblAlarmMode[0], 0, 1);
    modeGrid->addWidget(Label1, 1, 0, 1, 2);
    modeGrid->addWidget(optAlarmMode[1], 2, 0);
    modeGrid->addWidget(lblAlarmMode[1], 2, 1);
    modeGrid->addWidget(optAlarmMode[2], 3, 0);
    modeGrid->addWidget(lblAlarmMode[2], 3, 1);

    fraAlarmLevel = new QGroupBox(QStringLiteral("警戒レベル"), this);
    fraAlarmLevel->setObjectName(QStringLiteral("fraAlarmLevel"));
    cTView = new QTreeWidget(fraAlarmLevel);
    cTView->setObjectName(QStringLiteral("cTView"));
    cTView->setHeaderHidden(true);
    cTView->setRootIsDecorated(false);
    // These triggers work only on rows that carry Qt::ItemIsEditable, which myRefreshLevelTree
    // grants to the level rows and takes from the last one.
    cTView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The handler uses cmdEdit, which is created a few lines below. That holds because the tree
    // stays empty, and so has no current item to change, until myRefreshLevelTree fills it at the
    // end of the constructor.
    connect(cTView, &QTreeWidget::currentItemChanged, this, [this] { mySetButtonEnabled(); });
    connect(cTView, &QTreeWidget::itemChanged, this, &frmAlarmOption::myItemChanged);
    cmdAdd = gNewButton(fraAlarmLevel, QStringLiteral("cmdAdd"), QStringLiteral("追加(&A)"));
    cmdEdit = gNewButton(fraAlarmLevel, QStringLiteral("cmdEdit"), QStringLiteral("名前変更(&E)"));
    cmdDel = gNewButton(fraAlarmLevel, QStringLiteral("cmdDel"), QStringLiteral("削除(&D)"));
    connect(cmdAdd, &QPushButton::clicked, this, &frmAlarmOption::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmAlarmOption::cmdEdit_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmAlarmOption::cmdDel_Click);
    auto *levelLayout = new QHBoxLayout(fraAlarmLevel);
    levelLayout->addWidget(cTView, 1);
    auto *levelButtons = new QVBoxLayout;
    levelButtons->addWidget(cmdAdd);
    levelButtons->addWidget(cmdEdit);
    levelButtons->addWidget(cmdDel);
    levelButtons->addStretch();
    levelLayout->addLayout(levelButtons);

    cmdOK = myNewOKButton();
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    connect(cmdHelp, &QPushButton::clicked, this, &frmAlarmOption::cmdHelp_Click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraAlarmMode);
    layout->addWidget(fraAlarmLevel, 1);
    layout->addStretch();
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel, cmdHelp}));
    gSetupDialogFrame(this, QStringLiteral("警報動作の基本設定"));
    // The height follows the mode; the width is the layout's.
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    // 7200 twips are 5 inches, or 480 pixels at 96 dpi; a wider layout, for example with a larger
    // font, wins over this minimum.
    setFixedWidth(qMax(sizeHint().width(), gTwipsToPixels(7200, logicalDpiX())));

    // The copy must be filled before the tree is built from it. The mode comes last because it
    // hides or shows the level frame and fixes the height, which needs all controls in place.
    m_levels.CopyToMe(gAlarm.AlarmLevels());
    myRefreshLevelTree();
    mySetButtonEnabled();
    setAlarmMode(gAlarm.AlarmMode());
}

// Mode 2 is the fallback, so it is also the answer while no button is checked.
qint32 frmAlarmOption::AlarmMode() const
{
    if (optAlarmMode[0]->isChecked())
        return 0;
    if (optAlarmMode[1]->isChecked())
        return 1;
    return 2;
}

void frmAlarmOption::setAlarmMode(qint32 v)
{
    // Values other than 0 and 1 count as mode 2, the same fallback as in AlarmMode(); a stored 7
    // would select the third button.
    const qint32 k = (v == 0 || v == 1) ? v : 2;
    // setChecked on a button that is already checked emits no toggled signal, so the layout has to
    // be run directly here; otherwise colours and height would stay as they were.
    if (optAlarmMode[k]->isChecked())
        optAlarmMode_Click(k);
    else
        optAlarmMode[k]->setChecked(true);   // runs the click through toggled
}

// Brings the window in line with the chosen mode: the level frame is hidden in mode 0, the chosen
// option and its description turn red, and the height is fixed to match. It stores nothing, since
// AlarmMode() reads the buttons themselves.
void frmAlarmOption::optAlarmMode_Click(qint32 index)
{
    fraAlarmLevel->setVisible(index != 0);
    const QColor red(255, 0, 0);
    // Taken from the application palette because a control's own palette may still hold the red of
    // an earlier choice.
    const QColor normal = QApplication::palette().color(QPalette::ButtonText);
    for (int i = 0; i < 3; ++i) {
        const QColor c = i == index ? red : normal;
        for (QWidget *w : {static_cast<QWidget *>(optAlarmMode[i]), static_cast<QWidget *>(lblAlarmMode[i])}) {
            QPalette p = w->palette();
            // Both text roles are set so that the colour shows on the label as well as on the
            // radio button, whichever of the two the style draws with.
            p.setColor(QPalette::WindowText, c);
            p.setColor(QPalette::ButtonText, c);
            w->setPalette(p);
        }
    }
    // At 96 dpi this gives 243 pixels for 3645 twips and 474 for 7110.
    setFixedHeight(gTwipsToPixels(index != 0 ? TallHeight : ShortHeight, logicalDpiY()));
}

// Rebuilds the tree from m_levels and tries to keep the current row. Setting icon, data or flags
// on a row that already belongs to the tree emits itemChanged, so m_refreshing stays true
// throughout to keep myItemChanged from taking these for renames.
void frmAlarmOption::myRefreshLevelTree()
{
    m_refreshing = true;
    cTView->setVisible(false);
    // The row is remembered by its text, since clear() deletes the items. With equal names the
    // first match becomes current, which need not be the row that was current before.
    const QString remembered = cTView->currentItem() ? cTView->currentItem()->text(0) : QString();
    cTView->clear();
    for (const clsAlarmLevel *level : m_levels) {
        auto *item = new QTreeWidgetItem(cTView, {level->Name()});
        item->setIcon(0, gMainImage(QStringLiteral("IMG_ALARM")));
        item->setData(0, Qt::UserRole, kTagLevel);
        item->setData(0, AlarmImageKeyRole, QStringLiteral("IMG_ALARM"));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // This row must stay behind the levels: myItemChanged and cmdAdd_Click convert between tree
    // row and level number by one, and a row in front would shift them.
    auto *bad = new QTreeWidgetItem(cTView, {QStringLiteral("異常値発生状態")});
    bad->setIcon(0, gMainImage(QStringLiteral("IMG_BADSTATUS")));
    bad->setData(0, Qt::UserRole, kTagBad);
    bad->setData(0, AlarmImageKeyRole, QStringLiteral("IMG_BADSTATUS"));
    bad->setFlags(bad->flags() & ~Qt::ItemIsEditable);
    const auto found = cTView->findItems(remembered, Qt::MatchExactly);
    QTreeWidgetItem *select = found.isEmpty() ? nullptr : found.first();
    // Reached when the remembered name is gone, for instance after the last level was deleted
    // while it was current. The first row is then taken; there is one even without levels, because
    // of the fixed row.
    if (!select && cTView->topLevelItemCount() > 0)
        select = cTView->topLevelItem(0);
    cTView->setCurrentItem(select);
    cTView->setVisible(true);
    m_refreshing = false;
}

// Only renaming depends on the current row. Adding and deleting ignore it, so their buttons stay
// enabled and check the level count when clicked.
void frmAlarmOption::mySetButtonEnabled()
{
    const QTreeWidgetItem *item = cTView->currentItem();
    cmdEdit->setEnabled(!(item && item->data(0, Qt::UserRole).toString() == kTagBad));
}

void frmAlarmOption::cmdAdd_Click()
{
    if (m_levels.Count() >= clsAlarmLevels::MaxCount) {
        gPlainMsgBox(this,
                     QStringLiteral("警戒レベルの登録数は最大") + QString::number(clsAlarmLevels::MaxCount)
                         + QStringLiteral("個までとなっています。"),
                     QMessageBox::Information);
        return;
    }
    const clsAlarmLevel *level = m_levels.Add();
    myRefreshLevelTree();
    // Index() counts from 1 and tree rows from 0, so the level with Index() 4 is row 3. This
    // replaces the selection that the rebuild has just restored.
    cTView->setCurrentItem(cTView->topLevelItem(level->Index() - 1));
    mySetButtonEnabled();
    cTView->setFocus();
}

// Only opens the editor in the cell; the new name reaches m_levels later through myItemChanged.
// The tag is checked here too, so the fixed row is refused even if the button was enabled.
void frmAlarmOption::cmdEdit_Click()
{
    QTreeWidgetItem *item = cTView->currentItem();
    if (!item || item->data(0, Qt::UserRole).toString() == kTagBad)
        return;
    cTView->setFocus();
    cTView->editItem(item, 0);
}

// Takes a finished in-place edit over into m_levels. Changes made by the code itself, changes in
// other columns and the fixed row are filtered out first.
void frmAlarmOption::myItemChanged(QTreeWidgetItem *item, int column)
{
    if (m_refreshing || column != 0 || item->data(0, Qt::UserRole).toString() != kTagLevel)
        return;
    // Tree rows count from 0 and levels from 1: row 2 is level 3.
    clsAlarmLevel *level = m_levels.Item(cTView->indexOfTopLevelItem(item) + 1);
    if (!level)
        return;
    // An empty name is refused by putting the level's current name back into the cell. setText
    // emits itemChanged again, so the flag is raised around it to stop this method from calling
    // itself. The cell is already restored when the message appears.
    if (item->text(0).isEmpty()) {
        m_refreshing = true;
        item->setText(0, level->Name());
        m_refreshing = false;
        gPlainMsgBox(this, QStringLiteral("警戒レベル名が入力されていません。"), QMessageBox::Information);
        return;
    }
    level->setName(item->text(0));
}

// Deletes the last level whichever row is current, as the question tells the user. At MinCount
// levels or fewer it stops before asking.
void frmAlarmOption::cmdDel_Click()
{
    if (m_levels.Count() <= clsAlarmLevels::MinCount) {
        gPlainMsgBox(this,
                     QStringLiteral("警戒レベルの登録数は") + QString::number(clsAlarmLevels::MinCount)
                         + QStringLiteral("個以下に設定できません。"),
                     QMessageBox::Information);
        return;
    }
    const auto answer = gPlainMsgBox(this,
                                     QStringLiteral("警戒レベルは末尾から削除されます。\r\n"
                                                    "末尾の警戒レベルを削除してよろしいですか？"),
                                     QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::No)
        return;
    m_levels.Remove();
    myRefreshLevelTree();
    mySetButtonEnabled();
    cTView->setFocus();
}

// Puts the alarm states and events back to the start for the newly chosen mode. cmdOK_Click calls
// it while gAlarm still holds the old mode and levels, so it works with AlarmMode() and m_levels
// of the dialog.
void frmAlarmOption::myResetAlarmStates()
{
    // Mode 0 tells only alarm from no alarm, which two levels cover; a list of five loses three.
    // The working copy is trimmed, so this has to happen before cmdOK_Click copies it to gAlarm.
    if (AlarmMode() == 0)
        while (m_levels.Count() > 2)
            m_levels.Remove();
    gAlarm.AlarmStatus().Init();
    for (const clsSensor *sensor : gSensors)
        for (clsAlarmValue *value : *sensor->AlarmValues()) {
            // Level 1 is the lowest level, the one without an alarm.
            value->setLevel(1);
            value->setIsBadStatus(false);
        }
    if (clsAlarmEventList *events = gGetAlarmEventList())
        events->Init(AlarmMode(), m_levels.Count());
}

void frmAlarmOption::cmdOK_Click()
{
    // The comparison is with the mode already in effect. When OK is pressed again after a failed
    // save, gAlarm has the new mode by then, so the user is not asked again and the states are not
    // reset a second time.
    if (AlarmMode() != gAlarm.AlarmMode()) {
        const QString question = QStringLiteral(
            "警報管理モードが変更されています。\r\n\r\n"
            "警報管理モードが変更されると、各種警報状態は初期状態に戻ります。\r\n"
            "また、警報イベントの内容は破棄されて初期状態に戻ります。\r\n\r\n"
            "この操作を行うと元に戻すことはできません！　変更を適用してよろしいですか？");
        // A nonzero answer returns to the dialog before anything has been applied.
        if (gShowMsgBox(this, question, 4, 2))
            return;
        myResetAlarmStates();
    }
    gAlarm.setAlarmMode(AlarmMode());
    gAlarm.AlarmLevels().CopyToMe(m_levels);
    // Takes no arguments, so it has to follow the two assignments to gAlarm, and it has to come
    // before saving so that the files receive the values fitted to the new level count.
    gSyncAlarmLevels();
    clsSaveReport saved;
    // Each save runs whatever became of the one before; saved gathers the results with their paths
    // for a single report at the end.
    saved.Check(gAlarm.SaveParameter(), clsAlarm::FilePath());
    for (clsSensor *sensor : gSensors)
        saved.Check(sensor->SaveSensorParameter(), sensor->DataDir() + QStringLiteral("sensor.ini"));
    if (clsAlarmEventList *events = gGetAlarmEventList())
        saved.Check(events->SaveEventList(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count()), events->ListFileName());
    // The settings are in effect; the dialog stays open while a file did
    // not take them, so that OK can try again.
    if (!saved.Report(this))
        return;
    clsModalDialog::cmdOK_Click();
}

void frmAlarmOption::cmdHelp_Click()
{
    gShowHelpTopic(1120200);
}
