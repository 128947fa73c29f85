/*
 * Implements what sensors with a variable number of points at depths share: point names, column
 * layout, the start of the graph defaults and the conversion of raw counts. Names and values go
 * through the virtual myPartDepth and myConvertCount, so a derived type changes these and keeps
 * the rest. The column number and the number of columns both follow from the current number of
 * points.
 */
#include "sensors/common/clsSensorDepthPoints.h"

#include "core/KvError.h"
#include "core/modVocabulary.h"
#include "graph/clsGraphChild.h"
#include "model/clsDataNama.h"
#include "model/clsSensorParts.h"
#include "model/modValueText.h"

void clsSensorDepthPoints::SetSensorCount(qint32 lngTemp)
{
    TouchChangeStamp();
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
    // A point at depth 1.5 gives " 1.50m", a line break and the unit in brackets. A missing point
    // throws in SensorPartName.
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

void clsSensorDepthPoints::myAddDepthGraphKeys(GraphKeys &keys, qint32 lngGraphType, DepthGraph kind,
                                              double dblValuePerHougan) const
{
    using G = clsGraphChild;
    const QString mode = QStringLiteral("HouganMode");
    const QString tmpl = QStringLiteral("GraphTemplate");
    myAddGraphAxisKeys(keys, {0, 10, 1, 1});
    if (kind == DepthGraph::TimeSeries) {
        myAddGraphKey(keys, mode, &G::HouganMode, &G::setHouganMode, 2);
    } else {
        myAddWrittenGraphKey(keys, mode, &G::HouganMode, &G::setHouganMode);
        // The step stands after the written key and sets mode 2 on load, whatever the file holds.
        if (kind == DepthGraph::DepthProfile)
            myAddGraphStep(keys, [](GraphKeyTarget &t) { t.Graph->setHouganMode(2); });
    }
    myAddGraphGridKeys(keys);
    myAddGraphKey(keys, QStringLiteral("ValuePerHougan"), &G::ValuePerHougan, &G::setValuePerHougan,
                  dblValuePerHougan);
    if (kind == DepthGraph::TimeSeries) {
        myAddGraphKey(keys, tmpl, &G::GraphTemplate, &G::setGraphTemplate, 3);
        // Worked out while the table is built. The table is shared by the sensors of one class, so
        // this result may depend on the class and the graph type, not on one sensor's settings.
        const qint32 dataType = GraphTypeToDataType(lngGraphType);
        myAddGraphStep(keys, [dataType](GraphKeyTarget &t) { t.Graph->setDataType(dataType); });
    } else {
        myAddWrittenGraphKey(keys, tmpl, &G::GraphTemplate, &G::setGraphTemplate);
        // For graph type 2, loading sets template 2 and data type 1.
        if (kind == DepthGraph::DepthProfile)
            myAddGraphStep(keys, [lngGraphType](GraphKeyTarget &t) {
                t.Graph->setGraphTemplate(lngGraphType);
                t.Graph->setDataType(1);
            });
    }
}

QString clsSensorDepthPoints::ConvertNama(qint32 lngSensorNum, QStringView strNama) const
{
    clsDataNama nama;
    // A text that is no count returns here with the parser's own marker, before the point is
    // looked up.
    if (!nama.AnalyzeText(strNama))
        return nama.Text();
    // An arithmetic fault in the conversion becomes the overflow text of this one cell instead of
    // leaving the method.
    try {
        const clsSensorPart *part = Parts()->Item(lngSensorNum);
        if (!part)
            return ::ValueText::kOverF;
        return ValueText(myConvertCount(nama.Value(), *part));
    } catch (const std::exception &) {
        return ::ValueText::kOverF;
    }
}
