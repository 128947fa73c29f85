#pragma once

// The calibration page of a water-level sensor with two level formulas:
// the formula list (cmbWLCalcType), the coefficient, one panel per formula
// at the same place (fraWLCalc_0: txtStartValue and txtStartWL; fraWLCalc_1:
// txtZeroOffset and txtSensorDepth), the formula line (lblWLCalcType) and a
// picture (picParamImage). Only the shown panel is checked and stored; the
// hidden one keeps what was typed while the dialog is open. A stored formula
// without an item shows no item and the sensor-depth panel (the classes
// compute any value but 0 by it) and is written back unless one is picked.

#include "sensors/common/widgets/clsCalibrationPage.h"

#include <QPixmap>
#include <QStringList>

#include <functional>

class QComboBox;

class clsLevelFormulaPage : public clsCalibrationPage
{
    Q_OBJECT
public:
    struct Formulas
    {
        QStringList items;       // formula 0, formula 1
        QString lines[2];        // the formula line of each
        QString depthLabel;      // the caption of txtSensorDepth
        QPixmap picture;
        std::function<qint32(const clsSensor &)> read;
        std::function<void(clsSensor &, qint32)> write;
    };
    clsLevelFormulaPage(clsSensorPropertyDialog *dialog, Formulas formulas);

    // The unit of the coefficient (+ " / 生データ") and the two levels.
    void SetLengthUnit(const QString &unit);
    // The selected formula; the loaded one while none is selected.
    qint32 WLCalcType() const;
    void setWLCalcType(qint32 v);

protected:
    void myLoadExtra(const clsSensor &objWork) override;
    bool myCheckExtra() override;
    void myCollectExtra(clsSensor &objWork) override;

private:
    void myShowFormula();

    Formulas m_f;
    QComboBox *cmbWLCalcType;
    QWidget *m_frames[2] = {};
    QLineEdit *txtStartValue = nullptr;
    QLineEdit *txtStartWL = nullptr;
    QLineEdit *txtZeroOffset = nullptr;
    QLineEdit *txtSensorDepth = nullptr;
    QLabel *lblStartWLUnit = nullptr;
    QLabel *lblSensorDepthUnit = nullptr;
    QLabel *lblWLCalcType;
    qint32 m_loaded = 0;
};
