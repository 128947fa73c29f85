#pragma once

// The pipe strain gauge (type 1, "PH"): per point the strain in us, count x
// coefficient, always written without decimals.

#include "sensors/tilt_pipestrain/clsSensorTiltPipeStrain.h"

class clsSensor_PipeHizumi : public clsSensorTiltPipeStrain
{
public:
    static constexpr qint32 kSensorType = 1;

    clsSensor_PipeHizumi();

protected:
    QString myValueUnit() const override { return QStringLiteral("us"); }
    double myPartDepth(const clsSensorPart &part) const override;
    QString myCumulativeLabel() const override;
    qint32 myDefaultNameColor() const override { return 128; }
    bool myStoresFigureNum() const override { return false; }
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    std::span<const SensorPointKey> myPointSectionKeys() const override;
    double myValuePerHouganDefault() const override { return 1000; }
    bool myStoresLastDepth() const override { return false; }
};

// The per-type settings copy; both sensors must be pipe strain gauges.
void gCopyPipeHizumiSettings(const clsSensor &objSrc, clsSensor &objDst);
