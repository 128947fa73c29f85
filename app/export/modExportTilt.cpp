/*
 * Tells a ground tilt meter from other sensors by its runtime class and maps its angle unit to a
 * factor.
 */
#include "export/modExportTilt.h"

#include "sensors/extensometer_groundtilt/clsSensor_JibanKeisya.h"

std::optional<double> gGroundTiltUnitFactor(const clsSensor &sensor)
{
    const auto *tilt = dynamic_cast<const clsSensor_JibanKeisya *>(&sensor);
    if (!tilt)
        return std::nullopt;
    switch (tilt->GetUnit()) {
    case 0: return 3600.0;
    case 1: return 60.0;
    default: return 1.0;
    }
}
