#include "demoSensorSettings.h"

#include "graph/clsGraphChild.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"
#include "sensors/gauge_flow/clsSensor_Flow.h"
#include "sensors/gauge_flow/clsSensor_WaterLevel2.h"
#include "sensors/rain_waterlevel/clsSensor_Rain.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"
#include "sensors/soilmoisture_generic/clsSensor_Any.h"
#include "sensors/soilmoisture_generic/clsSensor_SoilMoist.h"

bool gDemoSensorSettings()
{
    bool ok = true;
    for (clsSensor *s : gSensors) {
        if (auto *jk = dynamic_cast<clsSensor_JibanKeisya *>(s)) {
            jk->SetUnit(1);
        } else if (auto *flow = dynamic_cast<clsSensor_Flow *>(s)) {
            flow->SetUnit(10);   // L/sec
            flow->setFlowType(1);
        } else if (auto *gauge = dynamic_cast<clsSensor_WaterLevel2 *>(s)) {
            gauge->SetUnit(1);   // cm
        } else if (auto *any = dynamic_cast<clsSensor_Any *>(s)) {
            any->SetSensorTypeName(QStringLiteral("水圧計"));
            any->SetUnit(QStringLiteral("kPa"));
        } else if (auto *soil = dynamic_cast<clsSensor_SoilMoist *>(s)) {
            // The probe's values for organic soils.
            soil->Parts()->Item(1)->setParam1(1.3);
            soil->Parts()->Item(1)->setParam2(7.7);
        } else if (auto *rain = dynamic_cast<clsSensor_Rain *>(s)) {
            rain->setHangenki(24);
        } else if (auto *wl = dynamic_cast<clsSensor_WaterLevel *>(s)) {
            const double altitude = 125.5;
            wl->Parts()->Item(1)->setParam1(altitude);
            wl->setIsUseAltitude(true);
            clsGraphChild g;
            wl->LoadGraphDefault(g, 1);
            // The depth scale of the graph as elevations.
            const double top = g.YScaleU(), bottom = g.YScaleD();
            if (top < bottom) {
                g.setYScaleU(altitude - top);
                g.setYScaleD(altitude - bottom);
            }
            g.setIsUseAltitude(true);
            ok = wl->SaveGraphDefault(g, 1) && ok;
        } else {
            continue;
        }
        ok = s->SaveSensorParameter() && ok;
    }
    return ok;
}
