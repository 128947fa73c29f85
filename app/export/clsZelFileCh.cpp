/*
 * Turns the value text of a row back into the raw count of its channel, undoing the calibration by
 * sensor type, and gives the count or a marker as four characters.
 */
#include "export/clsZelFileCh.h"

#include "core/modNumberText.h"
#include "export/modZelFields.h"

#include <cmath>

QByteArray clsZelFileCh::CalcNama(const QString &value) const
{
    if (value == QLatin1String("OVER_F"))
        return "8000";
    if (value.isEmpty() || value == QLatin1String("#ERR"))
        return "7FFF";
    const auto parsed = gTextToDouble(value);
    if (!parsed)
        return "8000";
    const double x = *parsed;
    double r = 0;
    switch (m_sensorNum) {
    case 10:
        r = x;
        break;
    case 35:
        r = (x / 10) / (m_maxDepth * 0.1) / (m_coefficient * 10 * 3.14159265358979 / 180) + m_startValue;
        break;
    case 40:
        r = (m_startWL - x) / m_coefficient + m_startValue;
        break;
    case 25:
    case 37:
    case 66:
        r = x / m_coefficient;
        break;
    default:
        r = x / m_coefficient + m_zero;
        break;
    }
    // A division by a zero coefficient makes r infinite or NaN and ends as "8000". In the default
    // case, "10" with coefficient 0.5 and zero 100 gives 120, "0078".
    const auto count = std::isfinite(r) ? gDoubleToLong(r) : std::nullopt;
    const qint64 n = count ? *count : -32768;
    if (n == 32767)
        return "7FFF";
    if (n < -32000 || n > 32000)
        return "8000";
    return gZelHex4(n);
}
