/*
 * Converts raw counts to strain by a plain multiplication and names the three settings stored for
 * each point. Accumulation changes only the label here: the depth shown for a point stays its own.
 */
#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

#include "model/clsSensorParts.h"

clsSensor_PipeHizumi::clsSensor_PipeHizumi() : clsSensorTiltPipeStrain(kSensorType)
{
    setFigureNum(0);
    SetSensorCount(1);
    setNameColor(128);
}

double clsSensor_PipeHizumi::myPartDepth(const clsSensorPart &part) const
{
    return part.Depth();
}

QString clsSensor_PipeHizumi::myCumulativeLabel() const
{
    return IsUseRuiseki() ? QStringLiteral("（累積）") : QString();
}

double clsSensor_PipeHizumi::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    // No zero balance is subtracted: count 200 with coefficient 1.5 gives 300.
    return count * part.Coefficient();
}

std::span<const SensorPointKey> clsSensor_PipeHizumi::myPointSectionKeys() const
{
    using P = clsSensorPart;
    // The start value is kept as a whole number.
    static constexpr SensorPointKey kKeys[] = {
        gPointKey<&P::Coefficient, &P::setCoefficient>("Coefficient", PointKeyKind::Double),
        gPointKey<&P::Depth, &P::setDepth>("SensorDepth", PointKeyKind::Double),
        gPointKey<&P::StartJitu, &P::setStartJitu>("StartValue", PointKeyKind::WholeDouble),
    };
    // The key "StartValue" maps to StartJitu in this table, whereas the tilt meter stores its zero
    // balance under the same name.
    return kKeys;
}

void gCopyPipeHizumiSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorMultiDepth::CopySettingsOf<clsSensor_PipeHizumi>(objSrc, objDst);
}
