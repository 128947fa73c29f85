/*
 * Assembles the extensometer dialog from its pages in a protected constructor that a derived
 * dialog can reuse with its own type, caption and base page. The public constructor only supplies
 * the extensometer's values and the fixed unit.
 */
#include "sensors/extensometer_groundtilt/widgets/frmSensorSS.h"

#include "sensors/common/widgets/clsCalibrationPage.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsSinglePointBasePage.h"
#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"

#include "model/clsSensor.h"

#include <QRadioButton>

frmSensorSS::frmSensorSS(QWidget *parent)
    : frmSensorSS(parent, clsSensor_Sinsyuku::kSensorType, QStringLiteral("伸縮計"),
                  [](clsSensorPropertyDialog *d) { return new clsSinglePointBasePage(d, {}); })
{
    setObjectName(QStringLiteral("frmSensorSS"));
    mySetValueUnit(QStringLiteral("mm"));
}

frmSensorSS::frmSensorSS(QWidget *parent, qint32 lngSensorType, const QString &strTypeCaption,
                         BasePageMaker makeBase)
    : clsSinglePointDialog(parent, lngSensorType, strTypeCaption)
{
    // The maker runs during construction, when the derived dialog's own part does not exist yet,
    // so it must not rely on that part.
    myAddBasePage(makeBase(this));
    myAddLinkPage();
    myAddCalibrationPage(
        new clsCalibrationPage(this, QStringLiteral("実データ　＝　生データ　×　校正係数　－　オフセット"), true));
    myAddMoveSpeedPage();
    clsGraphSettingsPage::Options graph;
    graph.hasStartValue = true;
    // The two equal captions stand only until mySetGraphTabCaptions puts in the sensor's own speed
    // names.
    myAddGraphPages({QStringLiteral("経時変化グラフ"), QStringLiteral("移動速度グラフ"), QStringLiteral("移動速度グラフ")},
                    new clsGraphSettingsPage(this, graph));
}

void frmSensorSS::mySetGraphTabCaptions(const clsSensor &objReal)
{
    // Graph type 1 sits on the first graph tab and keeps its fixed caption; types 2 and 3 follow
    // at offsets 1 and 2.
    const int first = myFirstGraphPage();
    myTab(first + 1)->setText(objReal.GraphTypeName(2));
    myTab(first + 2)->setText(objReal.GraphTypeName(3));
}
