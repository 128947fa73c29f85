#pragma once

// The calibration page of a single-point sensor's property dialog: the
// group "校正値" with the coefficient of point 1 (txtCoefficient, -10..10),
// optionally the offset (txtOffset, Param1 of point 1, -99999..99999) and
// the formula line (lblFormula, left out for an empty formula). A type with more values derives from it:
// rows go into myValueLayout() below the offset (from row 2), further
// groups into myPageLayout(), steps into the hooks, which run after the
// coefficient and offset.

#include "sensors/common/widgets/clsSensorDialogPage.h"

#include <QObject>
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class clsSensorPropertyDialog;

class clsCalibrationPage : public QObject, public clsSensorDialogPage
{
    Q_OBJECT
public:
    // Without the coefficient the page holds only what a type adds.
    clsCalibrationPage(clsSensorPropertyDialog *dialog, const QString &formula, bool hasOffset,
                       bool hasCoefficient = true);

    QGroupBox *Frame() const { return m_frame; }
    // The coefficient's unit label shows unit + " / 生データ"; the offset's the unit.
    void SetValueUnit(const QString &unit);
    void SetFormula(const QString &formula);

    double Coefficient() const;
    void setCoefficient(double v);
    double Offset() const;
    void setOffset(double v);

    void LoadPage(const clsSensor &objWork) override;
    bool LeavePage() override { return CheckPage(); }
    bool CheckPage() override;
    void CollectPage(clsSensor &objWork) override;

protected:
    virtual void myLoadExtra(const clsSensor &objWork) { (void)objWork; }
    // Checked before the coefficient, the extras after the offset.
    virtual bool myCheckFirst() { return true; }
    virtual bool myCheckExtra() { return true; }
    virtual void myCollectExtra(clsSensor &objWork) { (void)objWork; }
    QGridLayout *myValueLayout() const { return m_valueLayout; }
    QVBoxLayout *myPageLayout() const { return m_pageLayout; }
    QGroupBox *myValueGroup() const { return m_fraParam; }
    clsSensorPropertyDialog *myDialog() const { return m_dialog; }

private:
    clsSensorPropertyDialog *m_dialog;
    QGroupBox *m_frame;
    QGroupBox *m_fraParam;
    QVBoxLayout *m_pageLayout;
    QGridLayout *m_valueLayout;
    QLineEdit *txtCoefficient = nullptr;
    QLabel *lblCoefficientUnit = nullptr;
    QLineEdit *txtOffset = nullptr;
    QLabel *lblOffsetUnit = nullptr;
    QLabel *lblFormula = nullptr;
};
