#include "demoSensorSettings.h"

#include "graph/clsGraphChild.h"
#include "model/clsSensorPart.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "sensors/rain_waterlevel/clsSensor_WaterLevel.h"

bool gDemoSensorSettings()
{
    bool ok = true;
    for (clsSensor *s : gSensors) {
        auto *wl = dynamic_cast<clsSensor_WaterLevel *>(s);
        if (!wl || !wl->Parts() || wl->Parts()->Count() < 1)
            continue;
        // The depth scale of the graph as elevations (the sensor shows its
        // values as elevations from the start: gDemoSetUpSensor).
        const double altitude = wl->Parts()->Item(1)->Param1();
        clsGraphChild g;
        wl->LoadGraphDefault(g, 1);
        const double top = g.YScaleU(), bottom = g.YScaleD();
        if (top < bottom) {
            g.setYScaleU(altitude - top);
            g.setYScaleD(altitude - bottom);
        }
        g.setIsUseAltitude(true);
        ok = wl->SaveGraphDefault(g, 1) && ok;
    }
    return ok;
}
