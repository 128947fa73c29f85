/*
 * Builds a group box with just the value fields a sensor type asks for and moves their contents to
 * and from point 1 of a sensor. A field that was not asked for stays a null pointer, and that null
 * is the flag the other methods test before they touch it. Loading, checking and collecting each
 * handle the coefficient, then the offset, then the hook for a derived type's extras.
 */
#include "sensors/common/widgets/clsCalibrationPage.h"

#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "core/KvError.h"
#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

clsCalibrationPage::clsCalibrationPage(clsSensorPropertyDialog *dialog, const QString &formula, bool hasOffset,
                                       bool hasCoefficient)
    : m_dialog(dialog)
{
    m_frame = new QGroupBox(QStringLiteral("校正値設定"), dialog);
    m_pageLayout = new QVBoxLayout(m_frame);
    m_fraParam = gNamed(new QGroupBox(QStringLiteral("校正値"), m_frame), "fraParam");
    auto *outer = new QVBoxLayout(m_fraParam);
    m_valueLayout = new QGridLayout;
    outer->addLayout(m_valueLayout);
    if (hasCoefficient) {
        txtCoefficient = gNewPageTextBox(m_fraParam, "txtCoefficient", QStringLiteral("-.0123456789"));
        lblCoefficientUnit = gNamed(new QLabel(QStringLiteral("mm / 生データ"), m_fraParam), "lblCoefficientUnit");
        m_valueLayout->addWidget(new QLabel(QStringLiteral("校正係数："), m_fraParam), 0, 0);
        m_valueLayout->addWidget(txtCoefficient, 0, 1);
        m_valueLayout->addWidget(lblCoefficientUnit, 0, 2);
    }
    if (hasOffset) {
        txtOffset = gNewPageTextBox(m_fraParam, "txtOffset", QStringLiteral("-.0123456789"));
        lblOffsetUnit = gNamed(new QLabel(QStringLiteral("mm"), m_fraParam), "lblOffsetUnit");
        // The offset sits in row 1 even when there is no coefficient above it, so a derived type
        // can count on row 2 being the first free one.
        m_valueLayout->addWidget(new QLabel(QStringLiteral("オフセット："), m_fraParam), 1, 0);
        m_valueLayout->addWidget(txtOffset, 1, 1);
        m_valueLayout->addWidget(lblOffsetUnit, 1, 2);
    }
    if (!formula.isEmpty()) {
        lblFormula = gNamed(new QLabel(formula, m_fraParam), "lblFormula");
        outer->addWidget(lblFormula);
    }
    m_pageLayout->addWidget(m_fraParam);
    m_pageLayout->addStretch(1);
}

// Can be called whatever fields the page has, since a label that was not built is skipped.
void clsCalibrationPage::SetValueUnit(const QString &unit)
{
    if (lblCoefficientUnit)
        lblCoefficientUnit->setText(unit + QStringLiteral(" / 生データ"));
    if (lblOffsetUnit)
        lblOffsetUnit->setText(unit);
}

void clsCalibrationPage::SetFormula(const QString &formula)
{
    if (lblFormula)
        lblFormula->setText(formula);
}

// Throws when the page was built without the coefficient, so callers inside the class test
// txtCoefficient first. The setter and the offset pair follow the same rule.
double clsCalibrationPage::Coefficient() const
{
    if (!txtCoefficient)
        throw KvError(KvMsg::IndexOutOfRange());
    return gBoxDouble(txtCoefficient);
}

void clsCalibrationPage::setCoefficient(double v)
{
    if (!txtCoefficient)
        throw KvError(KvMsg::IndexOutOfRange());
    gSetBoxDouble(txtCoefficient, v);
}

double clsCalibrationPage::Offset() const
{
    if (!txtOffset)
        throw KvError(KvMsg::IndexOutOfRange());
    return gBoxDouble(txtOffset);
}

void clsCalibrationPage::setOffset(double v)
{
    if (!txtOffset)
        throw KvError(KvMsg::IndexOutOfRange());
    gSetBoxDouble(txtOffset, v);
}

void clsCalibrationPage::LoadPage(const clsSensor &objWork)
{
    // Without a point 1 the boxes keep their text, but the hook still runs and has to cope with
    // that sensor itself.
    if (const clsSensorPart *p = objWork.Parts()->Item(1)) {
        if (txtCoefficient)
            setCoefficient(p->Coefficient());
        if (txtOffset)
            setOffset(p->Param1());
    }
    myLoadExtra(objWork);
}

// Stops at the first step that fails, so a later check may rely on the earlier ones having passed.
// LeavePage runs this same check.
bool clsCalibrationPage::CheckPage()
{
    if (!myCheckFirst())
        return false;
    if (txtCoefficient && !gRunFieldChecks(m_dialog, {{txtCoefficient, FieldCheck::Real, -10, 10}}))
        return false;
    if (txtOffset && !gRunFieldChecks(m_dialog, {{txtOffset, FieldCheck::Real, -99999, 99999}}))
        return false;
    return myCheckExtra();
}

void clsCalibrationPage::CollectPage(clsSensor &objWork)
{
    // No range is tested here; the limits are held by CheckPage alone.
    if (clsSensorPart *p = objWork.Parts()->Item(1)) {
        if (txtCoefficient)
            p->setCoefficient(Coefficient());
        if (txtOffset)
            p->setParam1(Offset());
    }
    myCollectExtra(objWork);
}
