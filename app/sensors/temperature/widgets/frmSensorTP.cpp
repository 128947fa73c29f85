/*
 * Builds the thermometer's dialog by extending the standard calibration page with a zero balance
 * box. The base page class handles the coefficient, while the overrides here load, check and
 * collect the zero value of point 1. The remaining pages are the kit's own, set up through
 * options.
 */
#include "sensors/temperature/widgets/frmSensorTP.h"

#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/common/widgets/modSensorDialogKit.h"
#include "sensors/temperature/clsSensor_Temp.h"

#include "graph/clsGraphChild.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// The coefficient and the zero balance of the point.
class frmSensorTP::ZeroParamPage : public clsCalibrationPage
{
public:
    explicit ZeroParamPage(clsSensorPropertyDialog *dialog)
        : clsCalibrationPage(dialog, QStringLiteral("実データ　＝　（生データ　－　ゼロバランス）　×　校正係数"), false)
    {
        SetValueUnit(QStringLiteral("℃"));
        txtZero = gNewPageTextBox(myValueGroup(), "txtZero", QStringLiteral("-.0123456789"));
        // Row 1 of the value grid is used, so the base page's coefficient keeps row 0.
        myValueLayout()->addWidget(new QLabel(QStringLiteral("ゼロバランス："), myValueGroup()), 1, 0);
        myValueLayout()->addWidget(txtZero, 1, 1);
    }

protected:
    void myLoadExtra(const clsSensor &objWork) override
    {
        // A sensor without point 1 leaves the box unchanged, and collecting then stores nothing.
        if (const clsSensorPart *p = objWork.Parts()->Item(1))
            gSetBoxLong(txtZero, p->Zero());
    }
    bool myCheckExtra() override
    {
        // Within these limits count minus zero stays between -32768 - 32000 = -64768 and 32767 +
        // 32000 = 64767. That fits easily in the 32 bits of the conversion, but would not fit in
        // 16.
        return gRunFieldChecks(myDialog(), {{txtZero, FieldCheck::Real, -32000, 32000}});
    }
    void myCollectExtra(clsSensor &objWork) override
    {
        if (clsSensorPart *p = objWork.Parts()->Item(1))
            p->setZero(gBoxLong(txtZero));
    }

private:
    QLineEdit *txtZero;
};

frmSensorTP::frmSensorTP(QWidget *parent)
    : clsSinglePointDialog(parent, clsSensor_Temp::kSensorType, QStringLiteral("温度計"))
{
    setObjectName(QStringLiteral("frmSensorTP"));
    clsSinglePointBasePage::Options base;
    // This type has a fixed single decimal, so the base page goes without the options group.
    base.hasOptionGroup = false;
    myAddBasePage(new clsSinglePointBasePage(this, base));
    myAddLinkPage();
    myAddCalibrationPage(new ZeroParamPage(this));
    auto *graph = new clsGraphSettingsPage(this, {});
    graph->SetYScaleUnit(QStringLiteral("℃"));
    myAddGraphPages({QStringLiteral("経時変化グラフ")}, graph);
}

QString frmSensorTP::myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const
{
    (void)lngGraphType;
    return RealSensor()->Name() + QStringLiteral("　") + objGraph.Title();
}
