/*
 * Fills a multi-selection list in the constructor with the pairs of measuring point and data type
 * of all sensors, and answers questions about its rows. Each row keeps its sensor ID, point
 * number, data type and monitored flag as text in hidden columns, from which the getters read them
 * back, so no sensor pointer is held. The list is a snapshot: a pair that becomes monitored later
 * does not change its row.
 */
#include "alarm/widgets/frmAlarmValue_SelectSensor.h"

#include "alarm/clsAlarmValues.h"
#include "alarm/widgets/modAlarmDialogs.h"
#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The hidden columns start here, after the visible columns 0 to 3. The header labels are given by
// position, so they must keep the same order as these numbers.
constexpr int kColSensorID = 4;
constexpr int kColSensorNum = 5;
constexpr int kColDataType = 6;
constexpr int kColIsExists = 7;
constexpr int kColumns = 8;
} // namespace

QColor frmAlarmValue_SelectSensor::ExistsColor()
{
    return QColor(194, 194, 194);
}

frmAlarmValue_SelectSensor::frmAlarmValue_SelectSensor(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmAlarmValue_SelectSensor"));
    Label1 = gNewLabel(this, QStringLiteral("Label1"), QStringLiteral("警報監視対象に追加するデータを選択してください。"));
    cLView = new QTreeWidget(this);
    cLView->setObjectName(QStringLiteral("cLView"));
    cLView->setRootIsDecorated(false);
    cLView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cLView->setSelectionBehavior(QAbstractItemView::SelectRows);
    cLView->setUniformRowHeights(true);
    cLView->setAllColumnsShowFocus(true);
    Label2 = gNewLabel(this, QStringLiteral("Label2"), QStringLiteral("※　複数行を選択すると、まとめて追加できます。"));
    Label3 = gNewLabel(this, QStringLiteral("Label3"),
                       QStringLiteral("※　既に監視対象に登録されているデータは薄いグレーで表示されます。"));
    Label2->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Label3->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    cmdOK = myNewOKButton(QStringLiteral("追加(&O)"));
    cmdCancel = myNewCancelButton();

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(cLView, 1);
    left->addWidget(Label2);
    left->addWidget(Label3);
    layout->addLayout(left, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    gSetupDialogFrame(this, QStringLiteral("警報監視対象の追加"));
    // A fixed-size constraint would force the layout's own size hint on the dialog; the default
    // one leaves the size to the setFixedSize call below.
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    setFixedSize(gTwipsToPixels(9000, logicalDpiX()), gTwipsToPixels(6000, logicalDpiY()));

    myInitCandidateColumns();
    myRefreshCandidateList();
}

void frmAlarmValue_SelectSensor::myInitCandidateColumns()
{
    cLView->setColumnCount(kColumns);
    cLView->setHeaderLabels({QStringLiteral("フォルダ名"), QStringLiteral("センサ名"), QStringLiteral("データ種類"),
                             QStringLiteral("単位"), QStringLiteral("SensorID"), QStringLiteral("SensorNum"),
                             QStringLiteral("DataType"), QStringLiteral("IsExists")});
    const double dx = logicalDpiX();
    // Widths in twips of the visible columns only; the loop after them hides the rest.
    const int widths[4] = {2000, 2000, 2000, 1000};
    for (int c = 0; c < 4; ++c)
        cLView->setColumnWidth(c, gTwipsToPixels(widths[c], dx));
    for (int c = kColSensorID; c < kColumns; ++c)
        cLView->setColumnHidden(c, true);
}

void frmAlarmValue_SelectSensor::myRefreshCandidateList()
{
    cLView->clear();
    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    const QColor grey = ExistsColor();
    // The rows are gathered here and handed to the tree in one call, which spares the view an
    // update per row. The tree owns them from then on.
    QList<QTreeWidgetItem *> items;
    for (const clsSensor *sensor : gSensors) {
        const clsFolder *folder = gFolders.Item(sensor->FolderID());
        // A sensor whose folder is not found still gets its rows, with a blank folder name.
        const QString folderName = folder ? folder->Name() : QString();
        const QColor nameColor = gColorFromRef(sensor->NameColor());
        const qint32 points = sensor->Parts()->Count();
        // Both numbers count from 1. A sensor with 3 points and 2 data types gives 6 rows: points
        // 1, 2 and 3 of type 1, then the same points of type 2. A sensor without points gives
        // none.
        for (qint32 dataType = 1; dataType <= sensor->DataTypeCount(); ++dataType) {
            const QString typeText = sensor->SensorTypeName() + QLatin1Char(' ') + sensor->DataTypeName(dataType);
            const QString unit = sensor->Unit(dataType);
            for (qint32 num = 1; num <= points; ++num) {
                // An entry for exactly this point and data type means that the pair is monitored;
                // another data type of the same point does not count.
                const bool exists = sensor->AlarmValues()->ItemEx(num, dataType) != nullptr;
                auto *item = new QTreeWidgetItem;
                item->setText(0, folderName);
                item->setText(1, sensor->Name() + QLatin1Char(' ') + sensor->SensorPartName(num));
                item->setText(2, typeText);
                item->setText(3, unit);
                item->setText(kColSensorID, sensor->SensorID());
                item->setText(kColSensorNum, QString::number(num));
                item->setText(kColDataType, QString::number(dataType));
                // GetIsExists compares with "True" letter for letter, so the two spellings must
                // stay the same.
                item->setText(kColIsExists, exists ? QStringLiteral("True") : QStringLiteral("False"));
                item->setIcon(0, icon);
                item->setData(0, AlarmImageKeyRole, QStringLiteral("IMG_SQR_BLUE"));
                // Grey takes the place of the sensor's own name colour. The row stays selectable
                // all the same, so whoever reads the selection has to ask GetIsExists as well.
                for (int c = 0; c < kColumns; ++c)
                    item->setForeground(c, exists ? grey : nameColor);
                items.append(item);
            }
        }
    }
    cLView->addTopLevelItems(items);
}

QTreeWidgetItem *frmAlarmValue_SelectSensor::myRow(qint32 row) const
{
    // Row 1 is item 0. Row 0 becomes index -1, for which the tree returns nullptr, as it does for
    // a row past the end; the getters rest on that.
    return cLView->topLevelItem(row - 1);
}

qint32 frmAlarmValue_SelectSensor::RowCount() const
{
    return cLView->topLevelItemCount();
}

bool frmAlarmValue_SelectSensor::IsSelected(qint32 row) const
{
    const QTreeWidgetItem *item = myRow(row);
    return item && item->isSelected();
}

clsSensor *frmAlarmValue_SelectSensor::GetSensor(qint32 row) const
{
    const QTreeWidgetItem *item = myRow(row);
    // The ID is looked up anew at each call, so the answer follows gSensors and not the moment the
    // list was filled.
    return item ? gSensors.Item(item->text(kColSensorID)) : nullptr;
}

qint32 frmAlarmValue_SelectSensor::GetSensorNum(qint32 row) const
{
    const QTreeWidgetItem *item = myRow(row);
    // Point numbers start at 1, so 0 can only mean that there is no such row; the same holds for
    // GetDataType.
    return item ? item->text(kColSensorNum).toInt() : 0;
}

qint32 frmAlarmValue_SelectSensor::GetDataType(qint32 row) const
{
    const QTreeWidgetItem *item = myRow(row);
    return item ? item->text(kColDataType).toInt() : 0;
}

bool frmAlarmValue_SelectSensor::GetIsExists(qint32 row) const
{
    const QTreeWidgetItem *item = myRow(row);
    // A row that does not exist counts as not monitored.
    return item && item->text(kColIsExists) == QLatin1String("True");
}
