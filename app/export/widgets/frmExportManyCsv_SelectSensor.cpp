/*
 * Offers every sensor and data type of gSensors as rows, with one interval filter for whatever is
 * chosen. InitDialog must run before the dialog is shown: it rebuilds the list, then leaves it
 * open for adding or selects and locks the edited entry. Callers walk the rows from 1 to RowCount
 * and read each by number; the answers come from the row's own cells, so they remain available
 * after closing as long as the object lives. Derived pickers add controls with myInsertWidget and
 * fill them in myAfterInit.
 */
#include "export/widgets/frmExportManyCsv_SelectSensor.h"

#include "core/modScreenUnits.h"
#include "core/widgets/modMainForm.h"
#include "export/clsExportChild.h"
#include "export/clsExportType.h"
#include "export/widgets/modExportListView.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/widgets/clsIntervalBox.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

frmExportManyCsv_SelectSensor::frmExportManyCsv_SelectSensor(QWidget *parent) : clsModalDialog(parent, true)
{
    setObjectName(QStringLiteral("frmExportManyCsv_SelectSensor"));
    // The last column, at width 0, carries the data type number that GetDataType reads back as
    // cell 4.
    cLView = gNewExportListView(this, true,
                                {{"フォルダ名", 1800}, {"センサ名", 1500}, {"センサタイプ", 1500}, {"データタイプ", 1800},
                                 {"データタイプ番号", 0}});
    cLView->setMinimumSize(gTwipsToPixels(6900, logicalDpiX()), gTwipsToPixels(3000, logicalDpiY()));
    lblMemo = gNewLabel(this, QStringLiteral("lblMemo"), QString());
    fraInterval = new clsIntervalBox(clsIntervalBox::Pickers::DateAndHour, this);
    // Add mode does not touch the filter in InitDialog, so this is the unit it starts with.
    fraInterval->setIntervalUnit(0);
    cmdOK = myNewOKButton(QStringLiteral("追加(&O)"));
    QPushButton *cancel = myNewCancelButton();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cLView, 1);
    layout->addWidget(lblMemo);
    layout->addWidget(fraInterval);
    layout->addLayout(gNewButtonRow({cmdOK, cancel}));
    gSetupDialogFrame(this, QStringLiteral("出力データの選択"));
    setSizeGripEnabled(true);
}

void frmExportManyCsv_SelectSensor::mySetSensorList()
{
    cLView->clear();
    const QIcon icon = gMainImage(QStringLiteral("IMG_SQR_BLUE"));
    QList<QTreeWidgetItem *> rows;
    for (clsSensor *s : gSensors) {
        if (!m_isUseSensorOption)
            s->SensorOptionBackup();
        // Puts the sensor's options back at the end of each pass, also on an exception, since the
        // register's own object is in use here and not a copy.
        const auto restore = qScopeGuard([&] {
            if (!m_isUseSensorOption)
                s->SensorOptionRestore();
        });
        const clsFolder *folder = gFolders.Item(s->FolderID());
        // A sensor whose folder is not found is still listed, with an empty folder name.
        const QString folderName = folder ? folder->Name() : QString();
        const QBrush colour(gColorFromRef(s->NameColor()));
        const qint32 n = s->DataTypeCount();
        // Data types count from 1. Sensors with 2, 1 and 0 types give three rows, and the last
        // sensor does not appear.
        for (qint32 t = 1; t <= n; ++t) {
            auto *row = new QTreeWidgetItem(
                {folderName, s->Name(), s->SensorTypeName(), s->DataTypeName(t), QString::number(t)});
            row->setIcon(0, icon);
            row->setData(0, Qt::UserRole, s->SensorID());
            for (int c = 0; c < 4; ++c)
                row->setForeground(c, colour);
            rows.append(row);
        }
    }
    cLView->addTopLevelItems(rows);
    if (!rows.isEmpty())
        gExportListSelectRow(cLView, 1);
}

// The flag is stored first because the list is built by it. A child without a sensor is treated as
// add mode too, which keeps the code below free to use the sensor.
void frmExportManyCsv_SelectSensor::InitDialog(const clsExportChild *child, const clsExportType *type,
                                               bool isUseSensorOption)
{
    m_isUseSensorOption = isUseSensorOption;
    mySetSensorList();
    if (!child || !type || !child->Sensor()) {
        setWindowTitle(QStringLiteral("出力データの選択"));
        cmdOK->setText(QStringLiteral("追加(&O)"));
        lblMemo->setText(QStringLiteral("[CTRL]キーを押しながら各センサをクリックすると複数選択が可能です。"));
        cLView->setEnabled(true);
        myAfterInit(nullptr, nullptr);
        return;
    }
    setWindowTitle(QStringLiteral("抽出条件の編集"));
    cmdOK->setText(QStringLiteral("設定(&O)"));
    lblMemo->setText(QStringLiteral("編集時は選択センサを変更できません。"));
    ReadExtractSetting(type->Extract());
    const QString id = child->Sensor()->SensorID();
    QTreeWidgetItem *chosen = nullptr;
    cLView->clearSelection();
    // Sets each row on or off, which also drops the first row selected by mySetSensorList. Both
    // values must match: a sensor with three data types has three rows with the same ID.
    for (qint32 r = 1; r <= RowCount(); ++r) {
        const bool on = GetSensorID(r) == id && GetDataType(r) == type->DataType();
        gExportListRow(cLView, r)->setSelected(on);
        if (on && !chosen)
            chosen = gExportListRow(cLView, r);
    }
    if (RowCount() > 0) {
        // Going to the end first means the chosen row is then reached by scrolling upwards, which
        // brings it in at the top of the view with the rows after it below.
        cLView->scrollToItem(gExportListRow(cLView, RowCount()));
        if (chosen)
            cLView->scrollToItem(chosen);
    }
    cLView->setEnabled(false);
    myAfterInit(child, type);
}

void frmExportManyCsv_SelectSensor::myAfterInit(const clsExportChild *, const clsExportType *)
{
}

// The button row is the last layout item, so count() - 1 is the place just above it. With the four
// items of the constructor a first widget goes to 3 and a second to 4, so widgets keep the order
// of the calls. The cast relies on the constructor's QVBoxLayout.
void frmExportManyCsv_SelectSensor::myInsertWidget(QWidget *w)
{
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->insertWidget(box->count() - 1, w);
}

// An empty text means there is no such row.
QString frmExportManyCsv_SelectSensor::GetSensorID(qint32 row) const
{
    const QTreeWidgetItem *item = gExportListRow(cLView, row);
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Returns 0 when there is no such row, which no listed type uses as its number.
qint32 frmExportManyCsv_SelectSensor::GetDataType(qint32 row) const
{
    const QTreeWidgetItem *item = gExportListRow(cLView, row);
    return item ? item->text(4).toInt() : 0;
}

bool frmExportManyCsv_SelectSensor::IsRowSelected(qint32 row) const
{
    const QTreeWidgetItem *item = gExportListRow(cLView, row);
    return item && item->isSelected();
}

qint32 frmExportManyCsv_SelectSensor::RowCount() const
{
    return cLView->topLevelItemCount();
}

void frmExportManyCsv_SelectSensor::ReadExtractSetting(const clsExtractData &x)
{
    fraInterval->ReadExtractSetting(x);
}

void frmExportManyCsv_SelectSensor::WriteExtractSetting(clsExtractData &x) const
{
    fraInterval->WriteExtractSetting(x);
}
