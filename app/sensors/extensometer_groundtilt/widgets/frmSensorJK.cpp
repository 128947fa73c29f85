/*
 * Turns the extensometer dialog into the tilt meter's by giving it a base page with a unit list.
 * Unit changes come back through onUnitShown and relabel the dialog.
 */
#include "sensors/extensometer_groundtilt/widgets/frmSensorJK.h"

#include "sensors/common/widgets/clsUnitBasePage.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"

namespace {

clsSinglePointBasePage *makeUnitBasePage(clsSensorPropertyDialog *d)
{
    clsUnitBasePage::UnitChoice unit;
    unit.items = {QStringLiteral("度"), QStringLiteral("分"), QStringLiteral("秒")};
    unit.codes = {0, 1, 2};
    // The casts are unchecked, so this page may only be given ground tilt meters.
    unit.read = [](const clsSensor &s) { return static_cast<const clsSensor_JibanKeisya &>(s).GetUnit(); };
    unit.write = [](clsSensor &s, qint32 v) { static_cast<clsSensor_JibanKeisya &>(s).SetUnit(v); };
    return new clsUnitBasePage(d, {}, unit);
}

} // namespace

frmSensorJK::frmSensorJK(QWidget *parent)
    : frmSensorSS(parent, clsSensor_JibanKeisya::kSensorType, QStringLiteral("地盤傾斜計"), makeUnitBasePage)
{
    setObjectName(QStringLiteral("frmSensorJK"));
    // This cast holds because makeUnitBasePage built the page.
    static_cast<clsUnitBasePage &>(BasePage()).onUnitShown = [this](qint32 unit) {
        mySetValueUnit(clsSensor_JibanKeisya::GetUnitText(unit));
    };
    // The page selected its first item before onUnitShown was set, so the label for code 0 is set
    // here.
    mySetValueUnit(clsSensor_JibanKeisya::GetUnitText(0));
}

qint32 frmSensorJK::Unit() const
{
    return static_cast<const clsUnitBasePage &>(BasePage()).Unit();
}

void frmSensorJK::setUnit(qint32 v)
{
    static_cast<clsUnitBasePage &>(BasePage()).setUnit(v);
}
