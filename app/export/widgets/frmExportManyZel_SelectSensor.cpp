/*
 * Extends the sensor picker with a combo for the ZEL sensor code. Selection changes and the start
 * of an edit decide whether the combo is enabled, and GetZelSensorNum decides for each row whether
 * the sensor's own code or the combo's entry applies. The combo is filled once in the constructor,
 * before the code setter can be needed.
 */
#include "export/widgets/frmExportManyZel_SelectSensor.h"

#include "core/widgets/modMainForm.h"
#include "export/clsExportChild.h"
#include "export/clsExportType.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

frmExportManyZel_SelectSensor::frmExportManyZel_SelectSensor(QWidget *parent) : frmExportManyCsv_SelectSensor(parent)
{
    setObjectName(QStringLiteral("frmExportManyZel_SelectSensor"));
    fraZelSensorNum = new QGroupBox(QStringLiteral("Maroviセンサタイプ"), this);
    fraZelSensorNum->setObjectName(QStringLiteral("fraZelSensorNum"));
    cmbZelSensorNum = new QComboBox(fraZelSensorNum);
    cmbZelSensorNum->setObjectName(QStringLiteral("cmbZelSensorNum"));
    auto *grid = new QGridLayout(fraZelSensorNum);
    grid->addWidget(gNewLabel(fraZelSensorNum, QStringLiteral("lblZelSensorNum"), QStringLiteral("センサタイプ：")), 0, 0);
    grid->addWidget(cmbZelSensorNum, 0, 1);
    grid->addWidget(gNewLabel(fraZelSensorNum, QStringLiteral("lblZelSensorNumMemo"),
                              QStringLiteral("汎用センサの場合のみ、エクスポート後のMaroviセンサタイプを選択できます。")),
                    1, 0, 1, 2);
    myInsertWidget(fraZelSensorNum);
    myInsertWidget(gNewLabel(this, QStringLiteral("Label1"),
                             QStringLiteral("一部対応していないセンサはMarovi上で「変位計」として出力されます。")));
    mySetZelSensorNumCombo();
    connect(ListView(), &QTreeWidget::itemSelectionChanged, this, &frmExportManyZel_SelectSensor::mySelectionChanged);
}

void frmExportManyZel_SelectSensor::mySetZelSensorNumCombo()
{
    static const std::pair<const char *, qint32> entries[] = {{"地盤傾斜計", 37}, {"土壌水分計", 71}, {"土圧計", 80},
                                                              {"クラック計", 81}, {"鉄筋計", 82},     {"荷重計", 83},
                                                              {"変位計", 90}};
    cmbZelSensorNum->clear();
    for (const auto &e : entries)
        cmbZelSensorNum->addItem(QString::fromUtf8(e.first), e.second);
    // The last entry is the default: with seven entries that is index 6, code 90.
    cmbZelSensorNum->setCurrentIndex(cmbZelSensorNum->count() - 1);
}

void frmExportManyZel_SelectSensor::InitDialog(const clsExportChild *child, const clsExportType *type)
{
    frmExportManyCsv_SelectSensor::InitDialog(child, type, false);
}

void frmExportManyZel_SelectSensor::myAfterInit(const clsExportChild *editedChild, const clsExportType *editedType)
{
    // Set before anything else here, because mySelectionChanged does nothing in edit mode and
    // would otherwise override the state chosen for the edited sensor.
    m_editMode = editedChild != nullptr;
    if (m_editMode) {
        const bool generic = clsExportType::IsZelSensorNumChosen(editedChild->Sensor());
        if (generic)
            setZelSensorNum(editedType->ZelSensorNum());
        myEnableZel(generic);
    } else {
        myEnableZel(true);
        // Called directly because the signal reports only changes, and the enabled state must also
        // fit the selection the dialog starts with.
        mySelectionChanged();
    }
}

void frmExportManyZel_SelectSensor::myEnableZel(bool on)
{
    // The frame holds the label, the combo and the note.
    fraZelSensorNum->setEnabled(on);
}

// One generic sensor among the selected rows is enough to enable the combo, so the scan stops at
// the first. Rows count from 1.
void frmExportManyZel_SelectSensor::mySelectionChanged()
{
    if (m_editMode)
        return;
    bool generic = false;
    for (qint32 r = 1; r <= RowCount() && !generic; ++r) {
        if (!IsRowSelected(r))
            continue;
        const clsSensor *s = gSensors.Item(GetSensorID(r));
        generic = clsExportType::IsZelSensorNumChosen(s);
    }
    myEnableZel(generic);
}

qint32 frmExportManyZel_SelectSensor::ZelSensorNum() const
{
    return cmbZelSensorNum->currentData().toInt();
}

void frmExportManyZel_SelectSensor::setZelSensorNum(qint32 code)
{
    const int i = cmbZelSensorNum->findData(code);
    // Code 83 selects index 5, while a code missing from the list, such as 5, falls to index 0 and
    // so reads back as 37, not as the default 90.
    cmbZelSensorNum->setCurrentIndex(i >= 0 ? i : 0);
}

qint32 frmExportManyZel_SelectSensor::GetZelSensorNum(qint32 row) const
{
    const clsSensor *s = gSensors.Item(GetSensorID(row));
    const qint32 code = clsExportType::ZelSensorNumOf(s);
    // Zero means that the sensor's type fixes no code. A sensor with the fixed code 80 returns 80
    // whatever the combo shows; one with 0 returns the combo's entry. In a mixed selection the
    // combo therefore affects only the rows without a fixed code.
    return code == 0 ? ZelSensorNum() : code;
}
