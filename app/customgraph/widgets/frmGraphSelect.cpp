/*
 * Builds a table of sensors and their graph types once, in the constructor, and afterwards answers
 * questions about its rows. Every row carries its own data: the sensor ID in the user role of
 * column 0 and the graph-type number as text in a hidden column. The getters read these back, so
 * no second list has to be kept in step with the tree.
 */
#include "customgraph/widgets/frmGraphSelect.h"

#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

constexpr int kColGraphType = 4;   // the hidden graph-type number

} // namespace

frmGraphSelect::frmGraphSelect(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmGraphSelect"));
    lblHint = gNewLabel(this, QStringLiteral("lblHint"),
                        QStringLiteral("[CTRL]キーを押しながら各センサをクリックすると複数選択が可能です。"));

    cLView = new QTreeWidget(this);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cLView->setHeaderLabels({QStringLiteral("フォルダ名"), QStringLiteral("センサ名"), QStringLiteral("センサタイプ"),
                             QStringLiteral("グラフタイプ"), QStringLiteral("グラフタイプ番号")});
    cLView->header()->setSectionsMovable(false);
    // One width per header, in twips (1440 to the inch): 1500 comes to 100 pixels at 96 dpi. The
    // last entry is 0 because that column is hidden.
    const std::array<int, 5> widths{1500, 1200, 1200, 2000, 0};
    for (int c = 0; c < int(widths.size()); ++c)
        cLView->setColumnWidth(c, gTwipsToPixels(widths[size_t(c)], logicalDpiX()));
    cLView->setColumnHidden(kColGraphType, true);
    cLView->setMinimumWidth(gTwipsToPixels(6400, logicalDpiX()));

    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    for (const clsSensor *s : gSensors) {
        // A sensor of no known folder shows an empty folder name.
        const clsFolder *folder = gFolders.Item(s->FolderID());
        const QString folderName = folder ? folder->Name() : QString();
        const QColor color = gColorFromRef(s->NameColor());
        // Graph types count from 1. A sensor with three types gives rows numbered 1, 2 and 3 that
        // share its ID; a sensor with none gives no row.
        for (qint32 n = 1; n <= s->GraphTypeCount(); ++n) {
            auto *item = new QTreeWidgetItem(cLView, {folderName, s->Name(), s->SensorTypeName(),
                                                      s->GraphTypeName(n), QString::number(n)});
            item->setIcon(0, icon);
            item->setData(0, Qt::UserRole, s->SensorID());
            for (int c = 0; c < kColGraphType; ++c)
                item->setForeground(c, color);
        }
    }
    // Without this test an empty list would call setSelected on a null item.
    if (cLView->topLevelItemCount() > 0) {
        cLView->setCurrentItem(cLView->topLevelItem(0));
        cLView->topLevelItem(0)->setSelected(true);
    }

    cmdOK = myNewOKButton(QStringLiteral("選択(&O)"));
    cmdCancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(cLView);
    layout->addLayout(gNewButtonRow({cmdOK, cmdCancel}));
    gSetupDialogFrame(this, QStringLiteral("グラフ選択"));
}

qint32 frmGraphSelect::RowCount() const
{
    return cLView->topLevelItemCount();
}

QString frmGraphSelect::GetSensorID(qint32 lngIndex) const
{
    // topLevelItem gives null for an index outside the tree, so row 0 (index -1) and row
    // RowCount() + 1 both end in the empty string.
    const QTreeWidgetItem *item = cLView->topLevelItem(lngIndex - 1);
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

qint32 frmGraphSelect::GetGraphType(qint32 lngIndex) const
{
    const QTreeWidgetItem *item = cLView->topLevelItem(lngIndex - 1);
    // Reverses the QString::number of the constructor. 0 cannot be mistaken for a real type, since
    // those start at 1.
    return item ? item->text(kColGraphType).toInt() : 0;
}

bool frmGraphSelect::IsSelected(qint32 lngIndex) const
{
    const QTreeWidgetItem *item = cLView->topLevelItem(lngIndex - 1);
    return item && item->isSelected();
}
