#pragma once

// The picker of the ZEL export: the sensor picker with names always read
// without the display options, and the ZEL sensor type of the picked data.
// The type follows from the sensor's type; only for a generic sensor is it
// the one chosen in cmbZelSensorNum, whose controls are enabled exactly
// when a generic sensor's row is selected (or edited). The caller stores
// GetZelSensorNum / ZelSensorNum into the types it adds or edits.

#include "export/widgets/frmExportManyCsv_SelectSensor.h"

class QComboBox;
class QGroupBox;

class frmExportManyZel_SelectSensor : public frmExportManyCsv_SelectSensor
{
    Q_OBJECT
public:
    explicit frmExportManyZel_SelectSensor(QWidget *parent = nullptr);

    void InitDialog(const clsExportChild *child, const clsExportType *type);
    // The code of the entry chosen in the combo; a code it does not offer
    // chooses the first entry.
    qint32 ZelSensorNum() const;
    void setZelSensorNum(qint32 code);
    // The code of a 1-based row by its sensor's type (generic: the combo).
    qint32 GetZelSensorNum(qint32 row) const;

protected:
    void myAfterInit(const clsExportChild *editedChild, const clsExportType *editedType) override;

private:
    void mySetZelSensorNumCombo();
    void myEnableZel(bool on);
    void mySelectionChanged();

    QGroupBox *fraZelSensorNum;
    QComboBox *cmbZelSensorNum;
    bool m_editMode = false;
};
