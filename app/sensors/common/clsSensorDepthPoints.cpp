#include "sensors/common/clsSensorDepthPoints.h"

#include "core/KvError.h"
#include "core/modVocabulary.h"
#include "model/clsSensorParts.h"

void clsSensorDepthPoints::SetSensorCount(qint32 lngTemp)
{
    mySetPointCount(lngTemp);
}

double clsSensorDepthPoints::myPartDepth(const clsSensorPart &part) const
{
    return part.Depth();
}

QString clsSensorDepthPoints::SensorPartName(qint32 lngSensorNum) const
{
    const clsSensorPart *part = Parts()->Item(lngSensorNum);
    if (!part)
        throw KvError(KvMsg::IndexOutOfRange());
    return clsSensorPart::DepthLabel(myPartDepth(*part));
}

QString clsSensorDepthPoints::HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool) const
{
    if (lngSensorNum == 0)
        return myTypeHeader(lngDataType);
    return SensorPartName(lngSensorNum) + kCrLf + QLatin1Char('(') + Unit(lngDataType) + QLatin1Char(')');
}

qint32 clsSensorDepthPoints::Cols() const
{
    return DataTypeCount() * Parts()->Count();
}

qint32 clsSensorDepthPoints::Col(qint32 lngSensorNum, qint32 lngDataType) const
{
    return myGroupedCol(lngSensorNum, lngDataType);
}
