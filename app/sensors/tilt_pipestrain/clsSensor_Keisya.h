#pragma once

// The borehole tilt meter (type 2, "KS"): per point the displacement of a
// section in mm, 1000 x span x sin(tilt), the tilt being (count - zero) x
// coefficient degrees; shown at DepthRuiseki while values are accumulated.

#include "sensors/tilt_pipestrain/clsSensorTiltPipeStrain.h"

class clsSensor_Keisya : public clsSensorTiltPipeStrain
{
public:
    static constexpr qint32 kSensorType = 2;

    clsSensor_Keisya();

protected:
    QString myValueUnit() const override { return QStringLiteral("mm"); }
    double myPartDepth(const clsSensorPart &part) const override;
    QString myCumulativeLabel() const override;
    qint32 myDefaultNameColor() const override { return 0; }
    bool myStoresFigureNum() const override { return true; }
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    std::span<const SensorPointKey> myPointSectionKeys() const override;
    double myValuePerHouganDefault() const override { return 10; }
    bool myStoresLastDepth() const override { return true; }
};

// The per-type settings copy (property dialogs' working copies); both
// sensors must be tilt meters.
void gCopyKeisyaSettings(const clsSensor &objSrc, clsSensor &objDst);
