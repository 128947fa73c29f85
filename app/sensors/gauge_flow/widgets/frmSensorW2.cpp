/*
 * Builds the property dialog of the water-level gauge from common pages, with no page class of its
 * own. What is special to the gauge is handed over as data and small functions: the unit items and
 * codes, the two formula texts, the picture, and the readers and writers of the unit and formula
 * codes. A callback on the base page then keeps the unit labels of the calibration and graph pages
 * in step with the unit shown.
 */
#include "sensors/gauge_flow/widgets/frmSensorW2.h"

#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsLevelFormulaPage.h"
#include "sensors/common/widgets/clsUnitBasePage.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"

#include "graph/clsGraphChild.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Water above its bottom, the gauge hanging in it on its cable, and the
// two levels measured up from the bottom.
QPixmap drawGauge()
{
    QPixmap pm(333, 142);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QFont(QStringLiteral("IPAPGothic"), 8));
    const int bottom = 122, surface = 40, sensor = 96;
    p.fillRect(QRect(10, surface, 220, bottom - surface), QColor(150, 200, 255));
    p.fillRect(QRect(0, bottom, 333, 20), QColor(190, 160, 120));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(0, bottom, 333, bottom);
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QPoint(10, bottom + 14), QStringLiteral("底"));
    // The cable ends at y 88, where the 16 pixel high gauge body begins. The body is thus centred
    // on y 96, the height the sensor position arrow points to.
    p.drawLine(90, 4, 90, sensor - 8);
    p.setBrush(Qt::darkGray);
    p.drawRect(85, sensor - 8, 10, 16);
    p.drawText(QPoint(100, sensor + 4), QStringLiteral("水位計"));
    // Draws upwards: the head is at y2, so y1 has to be the lower end.
    const auto arrow = [&p](int x, int y1, int y2, const QString &label) {
        p.drawLine(x, y1, x, y2);
        p.drawLine(x - 3, y2 + 5, x, y2);
        p.drawLine(x + 3, y2 + 5, x, y2);
        p.drawText(QPoint(x + 6, (y1 + y2) / 2 + 4), label);
    };
    arrow(180, bottom, surface, QStringLiteral("設置時水位"));
    arrow(250, bottom, sensor, QStringLiteral("センサ位置"));
    return pm;
}

} // namespace

frmSensorW2::frmSensorW2(QWidget *parent)
    : clsSinglePointDialog(parent, clsSensor_WaterLevel2::kSensorType, QStringLiteral("水位計"))
{
    setObjectName(QStringLiteral("frmSensorW2"));
    clsSinglePointBasePage::Options options;
    options.hasStartValue = false;
    options.collectOnLeave = true;
    clsUnitBasePage::UnitChoice unit;
    unit.items = {QStringLiteral("M"), QStringLiteral("cm"), QStringLiteral("mm")};
    unit.codes = {0, 1, 2};
    unit.read = [](const clsSensor &s) { return static_cast<const clsSensor_WaterLevel2 &>(s).GetUnit(); };
    unit.write = [](clsSensor &s, qint32 v) { static_cast<clsSensor_WaterLevel2 &>(s).SetUnit(v); };
    auto *base = new clsUnitBasePage(this, options, unit);
    myAddBasePage(base);
    myAddLinkPage();
    clsLevelFormulaPage::Formulas f;
    f.items = {QStringLiteral("設置時水位から水位を計算"), QStringLiteral("センサ位置から水位を計算")};
    f.lines[0] = QStringLiteral("実データ　＝　設置時水位　＋　（生データ　－　初期値）×校正係数");
    f.lines[1] = QStringLiteral("実データ　＝　センサ位置　＋　（生データ　－　ゼロバランス）×校正係数");
    f.depthLabel = QStringLiteral("センサ位置：");
    f.picture = drawGauge();
    f.read = [](const clsSensor &s) { return static_cast<const clsSensor_WaterLevel2 &>(s).WLCalcType(); };
    f.write = [](clsSensor &s, qint32 v) { static_cast<clsSensor_WaterLevel2 &>(s).setWLCalcType(v); };
    auto *param = new clsLevelFormulaPage(this, f);
    myAddCalibrationPage(param);
    auto *graph = new clsGraphSettingsPage(this, {});
    myAddGraphPages({QStringLiteral("経時変化グラフ")}, graph);
    // Captures the two page pointers by value, so it is set once both pages exist and may be
    // called only while they do.
    base->onUnitShown = [param, graph](qint32 code) {
        const QString text = clsSensor_WaterLevel2::GetUnitText(code);
        param->SetLengthUnit(text);
        graph->SetYScaleUnit(text);
    };
    // Run once by hand with code 0, so that the labels read "M" before the base page reports a
    // unit.
    base->onUnitShown(0);
}

QString frmSensorW2::myNewGraphTitle(int lngGraphType, const clsGraphChild &objGraph) const
{
    (void)lngGraphType;
    return RealSensor()->Name() + QStringLiteral("　") + objGraph.Title();
}
