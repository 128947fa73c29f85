/*
 * Each query compares the number it gets with 1 and answers an empty string for anything else, so
 * callers need no range check of their own. The constructor fixes the base at one sensor, and the
 * default graph title is built from the other name queries.
 */
#include "sensors/common/clsSensorSingleValue.h"

#include "graph/clsGraphChild.h"

clsSensorSingleValue::clsSensorSingleValue(qint32 lngSensorType, qint32 lngFigureNum, qint32 lngNameColor)
    : clsSensorSinglePoint(lngSensorType, 1, false, DisplayOption::None)
{
    setFigureNum(lngFigureNum);
    SetSensorCount(1);
    setNameColor(lngNameColor);
}

QString clsSensorSingleValue::DataTypeName(qint32 lngDataType) const
{
    return lngDataType == 1 ? QStringLiteral("測定値") : QString();
}

QString clsSensorSingleValue::Unit(qint32 lngDataType) const
{
    return lngDataType == 1 ? myValueUnit() : QString();
}

QString clsSensorSingleValue::GraphTypeName(qint32 lngGraphType) const
{
    return lngGraphType == 1 ? QStringLiteral("経時変化グラフ") : QString();
}

QString clsSensorSingleValue::myGraphTitleDefault(qint32 lngGraphType) const
{
    // With a graph number other than 1 the last part is empty and the title ends in the
    // ideographic space.
    return SensorTypeName() + QChar(0x3000) + GraphTypeName(lngGraphType);
}

void clsSensorSingleValue::myResetAllGraphOptions(clsGraphChild &g)
{
    g.setIsUseStartValue(false);
    g.setIsUseRuiseki(false);
    g.setIsUseAltitude(false);
}
