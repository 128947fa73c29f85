/*
 * Builds the default display name of an alert level from its number.
 */
#include "alarm/clsAlarmLevel.h"

QString clsAlarmLevel::DefaultName(qint32 lngIndex)
{
    QString digits;
    for (const QChar c : QString::number(lngIndex)) {
        // Shifts by offset: '3' becomes U+FF13, while a minus sign stays.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += QChar(0xFF10 + (c.unicode() - '0'));
        else
            digits += c;
    }
    return QStringLiteral("警戒レベル") + digits;
}
