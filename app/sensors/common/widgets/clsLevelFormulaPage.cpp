/*
 * Edits which of two level formulas a sensor uses, together with the pair of values that formula
 * needs. The constructor builds both value panels and ties the combo to the display. Loading then
 * fills both panels from the sensor, while checking and collecting follow the selected formula
 * only. That choice comes from one place, the combo index backed by the last loaded number, so
 * display, check and storage cannot disagree. Reading and writing the formula number itself is
 * left to the two callbacks given at construction.
 */
#include "sensors/common/widgets/clsLevelFormulaPage.h"

#include "sensors/common/widgets/clsSensorPropertyDialog.h"
#include "sensors/common/widgets/modSensorDialogKit.h"

#include "model/clsSensor.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

clsLevelFormulaPage::clsLevelFormulaPage(clsSensorPropertyDialog *dialog, Formulas formulas)
    : clsCalibrationPage(dialog, QString(), false), m_f(std::move(formulas))
{
    QGroupBox *group = myValueGroup();
    QGridLayout *g = myValueLayout();
    cmbWLCalcType = gNamed(new QComboBox(group), "cmbWLCalcType");
    g->addWidget(new QLabel(QStringLiteral("計算式タイプ："), group), 0, 3);
    g->addWidget(cmbWLCalcType, 1, 3);
    // Each row holds the addresses of the member pointers, so the loop below both creates the
    // widgets and sets the members. The caption comes from m_f because the parameter has already
    // been moved from.
    const struct
    {
        const char *frame;
        QString label1;
        QLineEdit **box1;
        const char *name1;
        QString allowed1;
        QString label2;
        QLineEdit **box2;
        const char *name2;
        QLabel **unit;
        const char *unitName;
    } panels[2] = {{"fraWLCalc_0", QStringLiteral("初期値生データ："), &txtStartValue, "txtStartValue",
                    QStringLiteral("-0123456789"), QStringLiteral("設置時水位："), &txtStartWL, "txtStartWL",
                    &lblStartWLUnit, "lblStartWLUnit"},
                   {"fraWLCalc_1", QStringLiteral("ゼロバランス値："), &txtZeroOffset, "txtZeroOffset",
                    QStringLiteral("-+0123456789"), m_f.depthLabel, &txtSensorDepth, "txtSensorDepth",
                    &lblSensorDepthUnit, "lblSensorDepthUnit"}};
    for (int i = 0; i < 2; ++i) {
        const auto &p = panels[i];
        auto *f = gNamed(new QFrame(group), p.frame);
        auto *fg = new QGridLayout(f);
        fg->setContentsMargins(0, 0, 0, 0);
        *p.box1 = gNewPageTextBox(f, p.name1, p.allowed1);
        *p.box2 = gNewPageTextBox(f, p.name2, QStringLiteral("-.0123456789"));
        *p.unit = gNamed(new QLabel(QStringLiteral("M"), f), p.unitName);
        fg->addWidget(new QLabel(p.label1, f), 0, 0);
        fg->addWidget(*p.box1, 0, 1);
        fg->addWidget(new QLabel(p.label2, f), 1, 0);
        fg->addWidget(*p.box2, 1, 1);
        fg->addWidget(*p.unit, 1, 2);
        // Both frames take the same grid cells, so exactly one may be visible at a time.
        g->addWidget(f, 1, 0, 1, 3);
        m_frames[i] = f;
    }
    lblWLCalcType = gNamed(new QLabel(QStringLiteral("計算式タイプ別に計算式を表示"), group), "lblWLCalcType");
    QPalette pal = lblWLCalcType->palette();
    pal.setColor(QPalette::WindowText, Qt::blue);
    lblWLCalcType->setPalette(pal);
    g->addWidget(lblWLCalcType, 2, 0, 1, 4);
    auto *pic = gNamed(new QLabel(Frame()), "picParamImage");
    pic->setPixmap(m_f.picture);
    myPageLayout()->insertWidget(1, pic);
    // Connected only after the frames and the formula label exist: adding the first item to the
    // empty combo selects it and runs myShowFormula at once.
    connect(cmbWLCalcType, &QComboBox::currentIndexChanged, this, [this] { myShowFormula(); });
    cmbWLCalcType->addItems(m_f.items);
    cmbWLCalcType->setCurrentIndex(0);
    SetLengthUnit(QStringLiteral("M"));
}

void clsLevelFormulaPage::SetLengthUnit(const QString &unit)
{
    SetValueUnit(unit);
    lblStartWLUnit->setText(unit);
    lblSensorDepthUnit->setText(unit);
}

qint32 clsLevelFormulaPage::WLCalcType() const
{
    const int i = cmbWLCalcType->currentIndex();
    return i < 0 ? m_loaded : i;
}

// The number is kept before the index changes, since WLCalcType falls back to it during the
// signal. For 5 the index becomes -1, WLCalcType returns 5 and the second panel shows. The
// explicit refresh covers an unchanged index, which emits no signal.
void clsLevelFormulaPage::setWLCalcType(qint32 v)
{
    m_loaded = v;
    cmbWLCalcType->setCurrentIndex(v == 0 || v == 1 ? v : -1);
    myShowFormula();
}

void clsLevelFormulaPage::myShowFormula()
{
    const int shown = WLCalcType() == 0 ? 0 : 1;
    m_frames[0]->setVisible(shown == 0);
    m_frames[1]->setVisible(shown == 1);
    lblWLCalcType->setText(m_f.lines[shown]);
}

void clsLevelFormulaPage::myLoadExtra(const clsSensor &objWork)
{
    setWLCalcType(m_f.read(objWork));
    // Without a first part the formula is still selected, but the four boxes keep their present
    // text.
    if (const clsSensorPart *p = objWork.Parts()->Item(1)) {
        gSetBoxDouble(txtStartWL, p->StartJitu());
        gSetBoxLong(txtStartValue, p->StartNama());
        gSetBoxDouble(txtSensorDepth, p->Depth());
        gSetBoxLong(txtZeroOffset, p->Zero());
    }
}

bool clsLevelFormulaPage::myCheckExtra()
{
    if (WLCalcType() == 0)
        return gRunFieldChecks(myDialog(), {{txtStartWL, FieldCheck::Real, -99999, 99999},
                                            {txtStartValue, FieldCheck::Long, -32000, 32000}});
    return gRunFieldChecks(myDialog(), {{txtSensorDepth, FieldCheck::Real, -99999, 99999},
                                        {txtZeroOffset, FieldCheck::Long, -32000, 32000}});
}

void clsLevelFormulaPage::myCollectExtra(clsSensor &objWork)
{
    // The formula is stored even when there is no first part to take the values. The part's values
    // for the other formula stay untouched.
    m_f.write(objWork, WLCalcType());
    clsSensorPart *p = objWork.Parts()->Item(1);
    if (!p)
        return;
    if (WLCalcType() == 0) {
        p->setStartJitu(gBoxDouble(txtStartWL));
        p->setStartNama(gBoxLong(txtStartValue));
    } else {
        p->setDepth(gBoxDouble(txtSensorDepth));
        p->setZero(gBoxLong(txtZeroOffset));
    }
}
