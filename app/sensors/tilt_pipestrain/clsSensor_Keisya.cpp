/*
 * Turns raw counts of a tilt sensor into a sideways displacement and names the settings stored for
 * each point. The accumulation switch IsUseRuiseki selects both the depth at which a point is
 * shown and the label beside it, so the two stay in step. The conversion itself does not look at
 * that switch.
 */
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include "core/KvError.h"
#include "model/clsSensorParts.h"

#include <cmath>
#include <limits>

clsSensor_Keisya::clsSensor_Keisya() : clsSensorTiltPipeStrain(kSensorType)
{
    setFigureNum(1);
    SetSensorCount(1);
    setNameColor(0);
}

double clsSensor_Keisya::myPartDepth(const clsSensorPart &part) const
{
    return IsUseRuiseki() ? part.DepthRuiseki() : part.Depth();
}

QString clsSensor_Keisya::myCumulativeLabel() const
{
    return IsUseRuiseki() ? QStringLiteral("（深度累積）") : QStringLiteral("（区間変位）");
}

double clsSensor_Keisya::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    // The subtraction is done in 64 bits so that it cannot wrap before the range test. With count
    // 1 and zero -2147483648 the difference is 2147483649, one of the cases that throw Overflow.
    const qint64 d = qint64(count) - part.Zero();
    if (d > std::numeric_limits<qint32>::max() || d < std::numeric_limits<qint32>::min())
        throw KvError(KvMsg::Overflow());
    // Degrees become radians here. Count 1500, zero 500 and coefficient 0.01 give 10 degrees; with
    // a span of 0.5 the result is 500 x sin(10°), about 86.82.
    const double a = double(d) * part.Coefficient() * 3.14159265358979 / 180;
    return part.Param1() * 1000 * std::sin(a);
}

std::span<const SensorPointKey> clsSensor_Keisya::myPointSectionKeys() const
{
    using P = clsSensorPart;
    // "StartValue" holds the zero balance here, while the start value has its own key "StartJitu".
    // The pipe strain gauge uses "StartValue" differently, so the two tables cannot be merged.
    static constexpr SensorPointKey kKeys[] = {
        gPointKey<&P::Coefficient, &P::setCoefficient>("Coefficient", PointKeyKind::Double),
        gPointKey<&P::Depth, &P::setDepth>("SensorDepth", PointKeyKind::Double),
        gPointKey<&P::Zero, &P::setZero>("StartValue", PointKeyKind::Long),
        gPointKey<&P::StartJitu, &P::setStartJitu>("StartJitu", PointKeyKind::Double),
        gPointKey<&P::Param1, &P::setParam1>("Span", PointKeyKind::Double),
        gPointKey<&P::DepthMode, &P::setDepthMode>("DepthMode", PointKeyKind::Long),
    };
    return kKeys;
}

void gCopyKeisyaSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorMultiDepth::CopySettingsOf<clsSensor_Keisya>(objSrc, objDst);
}
