/*
 * Shows the event kinds in a one-column list and reports the chosen one as a number. InitDialog
 * fills the list and preselects a row; EventType and setEventType convert between row position and
 * kind. This works because the rows stand in kind order from 1 and the device kinds, which may be
 * left out, come last.
 */
#include "events/widgets/frmEvent_Select.h"

#include "core/modScreenUnits.h"
#include "events/widgets/modEventDialogs.h"
#include "core/widgets/modMainForm.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kKindRole = Qt::UserRole;
}

frmEvent_Select::frmEvent_Select(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmEvent_Select"));
    auto *frame = new QGroupBox(QStringLiteral("イベントの種類を選択"), this);
    auto *frameLayout = new QVBoxLayout(frame);
    cLView = new QTreeWidget(frame);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setColumnCount(1);
    cLView->setHeaderLabels({QStringLiteral("イベント")});
    cLView->setColumnWidth(0, gTwipsToPixels(4000));
    cLView->setMinimumWidth(gTwipsToPixels(4000) + 20);
    // A double-click goes through cmdOK_Click, so the selection check applies to it as well.
    connect(cLView, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    frameLayout->addWidget(cLView);

    cmdNext = myNewOKButton(QStringLiteral("次へ(&N)"));
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdCancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(gNewButtonRow({cmdNext, cmdCancel}));
    gSetupDialogFrame(this, QStringLiteral("イベントの選択"));
}

void frmEvent_Select::InitDialog(const QList<QIcon> &objImageList)
{
    struct Row
    {
        qint32 kind;
        const char *text;
        bool device;
    };
    static const Row rows[] = {
        {1, "外部プログラムの実行", false},
        {2, "通報メールの送信", false},
        {3, "接点出力の作動（パトライト社 PHC-100A）", true},
        {4, "警告灯の作動（パトライト社 PHE-3FBE1）", true},
    };
    cLView->clear();
    for (const Row &r : rows) {
        // With the device kinds hidden, the first two rows still stand for kinds 1 and 2. Skipping
        // a kind ahead of a shown one would shift the result of EventType.
        if (r.device && gAreDeviceEventsHidden())
            continue;
        auto *item = new QTreeWidgetItem(cLView, QStringList{QString::fromUtf8(r.text)});
        item->setData(0, kKindRole, r.kind);
        // A shorter image list leaves the later rows without an icon.
        if (r.kind - 1 < objImageList.size())
            item->setIcon(0, objImageList.at(r.kind - 1));
    }
    setEventType(2);
}

qint32 frmEvent_Select::EventType() const
{
    QTreeWidgetItem *item = cLView->currentItem();
    // The current item of a tree can be unselected, so both conditions are checked.
    return item && item->isSelected() ? cLView->indexOfTopLevelItem(item) + 1 : 0;
}

void frmEvent_Select::setEventType(qint32 v)
{
    // topLevelItem gives null outside the list, so 3 with the device kinds hidden keeps the
    // present selection.
    if (QTreeWidgetItem *item = cLView->topLevelItem(v - 1)) {
        cLView->setCurrentItem(item);
        item->setSelected(true);
    }
}

void frmEvent_Select::cmdOK_Click()
{
    if (EventType() == 0)
        return;
    clsModalDialog::cmdOK_Click();
}
