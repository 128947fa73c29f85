/*
 * Converts a raw count into a flow in steps: myConvertCount forms the head, myFlowPerMinute
 * applies the chosen weir formula, and the result is scaled to the flow unit. The point's lengths
 * share the one unit in m_paramUnit and are brought to metres before a formula sees them. Failures
 * leave as KvError, never as an infinite or NaN flow. The settings are listed in two methods
 * because two of them are stored further down.
 */
#include "sensors/gauge_flow/clsSensor_Flow.h"

#include "core/KvError.h"
#include "model/clsSensorParts.h"

#include <cmath>

namespace {

using P = clsSensorPart;

// The table order is the order in which the keys are added.
constexpr SensorPointKey kPointKeys[] = {
    gPointKey<&P::Coefficient, &P::setCoefficient>("Coefficient", PointKeyKind::Double),
    gPointKey<&P::Depth, &P::setDepth>("SensorDepth", PointKeyKind::Double),
    gPointKey<&P::Zero, &P::setZero>("ZeroOffset", PointKeyKind::Long),
    gPointKey<&P::Param1, &P::setParam1>("Param1", PointKeyKind::Double),
    gPointKey<&P::Param2, &P::setParam2>("Param2", PointKeyKind::Double),
};

constexpr qint32 kMetre = 0;

// The factor of one length unit in millimetres (0 for an unknown unit).
double myMillimetres(qint32 unit)
{
    switch (unit) {
    case 0: return 1000;
    case 1: return 10;
    case 2: return 1;
    default: return 0;
    }
}

} // namespace

clsSensor_Flow::clsSensor_Flow() : clsSensorSingleValue(kSensorType, 2, kNameColor) {}

QString clsSensor_Flow::GetUnitText(qint32 lngUnit)
{
    switch (lngUnit) {
    case 0: return QStringLiteral("立方M/sec");
    case 1: return QStringLiteral("立方M/min");
    case 10: return QStringLiteral("L/sec");
    case 11: return QStringLiteral("L/min");
    default: return QString();
    }
}

double clsSensor_Flow::ConvertLength(double value, qint32 lngFrom, qint32 lngTo)
{
    // 25 cm to metres: from is 10 and to is 1000, so the result is 25 / 100 = 0.25.
    const double from = myMillimetres(lngFrom);
    const double to = myMillimetres(lngTo);
    // This exit also keeps a zero out of the divisions below.
    if (from == 0 || to == 0)
        return 0;
    if (from == to)
        return value;
    // Whole factors only (x 10, x 100, x 1000 or their inverses), so that a
    // length in centimetres gives exactly the head of the same length in
    // metres.
    return from > to ? value * (from / to) : value / (to / from);
}

double clsSensor_Flow::myFlowPerMinute(double h, const clsSensorPart &part) const
{
    switch (m_flowType) {
    case 0: {
        // An unknown length unit would make both lengths 0, but it also makes the head 0, so the
        // caller does not get here.
        const double d = ConvertLength(part.Param1(), m_paramUnit, kMetre);
        const double b = ConvertLength(part.Param2(), m_paramUnit, kMetre);
        // Checked here, as doubles would carry on with infinities.
        if (b == 0 || d == 0)
            throw KvError(KvMsg::DivisionByZero());
        // Catches a negative or NaN D before the square root.
        if (!(d > 0))
            throw KvError(KvMsg::Overflow());
        // With h = 0.09 and B = 1, r is about 0, k about 83.87 and the flow about 83.87 x 0.00243
        // = 0.204 per minute. The division by h relies on the caller passing only h > 0.
        const double r = h / b - 0.09;
        const double k = 81.2 + 0.24 / h + (8.4 + 12 / std::sqrt(d)) * r * r;
        return k * std::pow(h, 2.5);
    }
    case 1:
        // The factor 60 turns a flow per second into one per minute: h = 0.25 gives 1.404 x
        // 0.03125 x 60 = 2.6325.
        return 1.404 * std::pow(h, 2.5) * 60;
    default:
        return 0;
    }
}

double clsSensor_Flow::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    // Count 150, zero 50, coefficient 0.01, depth 0 and Param1 0.75 in metres give a head of 0.25.
    // By formula 1 that is 2.6325 m³/min, stored as 0.043875 under code 0, 43.875 under code 10
    // and 2632.5 under code 11.
    const double v = double(myCountMinusZero(count, part.Zero())) * part.Coefficient() + part.Depth() - part.Param1();
    const double h = ConvertLength(v, m_paramUnit, kMetre);
    // A head of 0 or less skips the formula, so wrong weir dimensions raise no failure until water
    // flows over the notch.
    const double q = h > 0 ? myFlowPerMinute(h, part) : 0;
    double flow = q;
    switch (m_unit) {
    case 0: flow = q / 60; break;
    case 10: flow = q * 1000 / 60; break;
    case 11: flow = q * 1000; break;
    default: break;
    }
    if (!std::isfinite(flow))
        throw KvError(KvMsg::Overflow());
    return flow;
}

void clsSensor_Flow::myAddSettingKeys(Keys &keys) const
{
    using F = clsSensor_Flow;
    const auto copied = SettingCopy::Yes;
    keys.Add(QStringLiteral("FigureNum"), &clsSensor::FigureNum, &clsSensor::setFigureNum);
    keys.AddOf(QStringLiteral("Unit"), Keys::As<F>{}, &F::GetUnit, &F::SetUnit, std::nullopt, copied);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    // These two go along when settings are copied but get no key of their own.
    keys.AddCopyOnly(&clsSensor::IsUseAltitude, &clsSensor::setIsUseAltitude);
    keys.AddCopyOnly(&clsSensor::BaseTime, &clsSensor::setBaseTime);
    for (const SensorPointKey &k : kPointKeys)
        myAddPointKey(keys, k, copied);
}

void clsSensor_Flow::myAddKeysAfterWebPermission(Keys &keys) const
{
    using F = clsSensor_Flow;
    const auto copied = SettingCopy::Yes;
    // Kept apart from myAddSettingKeys because these keys stand after the web permission; moving
    // them would change the stored order.
    keys.AddOf(QStringLiteral("FlowType"), Keys::As<F>{}, &F::FlowType, &F::setFlowType, std::nullopt, copied);
    keys.AddOf(QStringLiteral("ParamUnit"), Keys::As<F>{}, &F::ParamUnit, &F::setParamUnit, std::nullopt, copied);
}

void gCopyFlowSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorSinglePoint::CopySettingsOf<clsSensor_Flow>(objSrc, objDst);
}
