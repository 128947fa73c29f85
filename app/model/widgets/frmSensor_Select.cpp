/*
 * Lists the sensor types in a tree widget without branches and turns the selected row into a type
 * code. The constructor fills the list from kRows and SensorType looks the selected position up in
 * the same table, so list and table must keep the same order and the list must not be sorted.
 */
#include "model/widgets/frmSensor_Select.h"

#include "core/modMain.h"
#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// One list entry: the caption is UTF-8 text, decoded when the item is made, and sensorType is the
// code handed to the launcher.
struct TypeRow
{
    const char *caption;
    qint32 sensorType;
};

// The rows in the order the list shows them (not the order of the codes).
constexpr std::array<TypeRow, 12> kRows{{
    {"パイプ歪計", 1},
    {"孔内傾斜計", 2},
    {"孔内水位計", 3},
    {"水位計（河川等）", 9},
    {"伸縮計", 4},
    {"地盤傾斜計", 10},
    {"雨量計", 5},
    {"温度計", 6},
    {"孔内温度計", 7},
    {"せき流量計", 8},
    {"土壌水分計", 11},
    {"汎用センサ", 99},
}};

} // namespace

frmSensor_Select::frmSensor_Select(QWidget *parent) : clsModalDialog(parent)
{
    setObjectName(QStringLiteral("frmSensor_Select"));
    Label1 = gNewLabel(this, QStringLiteral("Label1"), QStringLiteral("新規に登録するセンサの種類を選択してください。"));

    cLView = new QTreeWidget(this);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setHeaderLabels({QStringLiteral("センサタイプ")});
    cLView->header()->setSectionsMovable(false);
    cLView->setColumnWidth(0, gTwipsToPixels(3500, logicalDpiX()));
    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    // Each item is appended to the tree, so its top-level index equals its index in kRows.
    for (const TypeRow &row : kRows) {
        auto *item = new QTreeWidgetItem(cLView, {QString::fromUtf8(row.caption)});
        item->setIcon(0, icon);
    }
    // Starting on the first row makes SensorType return 1 until the user selects another.
    cLView->setCurrentItem(cLView->topLevelItem(0));

    cmdNext = myNewOKButton(QStringLiteral("次へ(&N)"));
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdCancel = myNewCancelButton();
    cmdHelp = gNewButton(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ(&H)"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cLView);
    layout->addLayout(gNewButtonRow({cmdNext, cmdCancel, cmdHelp}));

    connect(cmdHelp, &QPushButton::clicked, this, &frmSensor_Select::cmdHelp_Click);
    gSetupDialogFrame(this, QStringLiteral("センサの新規登録"));
}

qint32 frmSensor_Select::SensorType() const
{
    const QList<QTreeWidgetItem *> selected = cLView->selectedItems();
    if (selected.isEmpty())
        return 0;
    // The position leads to the code: the fourth row has index 3 and gives 9, not 4. A position
    // outside the table gives 0, as no selection does.
    const int row = cLView->indexOfTopLevelItem(selected.first());
    return row >= 0 && row < int(kRows.size()) ? kRows[size_t(row)].sensorType : 0;
}

void frmSensor_Select::cmdHelp_Click()
{
    gShowHelpTopic(1040100);
}
