/*
 * Runs the borehole thermometer's rows into the store and describes its settings and graph keys to
 * the base classes. A raw row is converted cell by cell into the shared row gCsvLine, while a row
 * of finished values is reformatted in place; both then go through myMergeRow. Cell i belongs to
 * point i throughout, so the number of points decides how much of a row is used.
 */
#include "sensors/temperature/clsSensor_Temp2.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "graph/clsGraphChild.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsExtractData.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"
#include "sensors/temperature/clsSensor_Temp.h"

#include <exception>

namespace {

const QString kOverF = QStringLiteral("OVER_F");

// These keys are repeated for every point in its own section. Depth is stored as well, since it
// differs from point to point.
constexpr SensorPointKey kPointKeys[] = {
    gPointKey<&clsSensorPart::Coefficient, &clsSensorPart::setCoefficient>("Coefficient", PointKeyKind::Double),
    gPointKey<&clsSensorPart::Depth, &clsSensorPart::setDepth>("SensorDepth", PointKeyKind::Double),
    gPointKey<&clsSensorPart::Zero, &clsSensorPart::setZero>("ZeroOffset", PointKeyKind::Long),
};

} // namespace

// A new sensor starts with one point. The fixed decimal is set here too, so it also holds for a
// sensor that was never loaded.
clsSensor_Temp2::clsSensor_Temp2() : clsSensorDepthPoints(kSensorType, 1, false)
{
    setFigureNum(1);
    SetSensorCount(1);
    setNameColor(0);
}

// ---- Layout and names -------------------------------------------------------------

QString clsSensor_Temp2::DataTypeName(qint32 lngDataType) const
{
    return lngDataType == 1 ? QStringLiteral("測定値") : QString();
}

QString clsSensor_Temp2::Unit(qint32 lngDataType) const
{
    return lngDataType == 1 ? QStringLiteral("℃") : QString();
}

QString clsSensor_Temp2::GraphTypeName(qint32 lngGraphType) const
{
    return lngGraphType == 1 ? QStringLiteral("経時変化グラフ") : QString();
}

// ---- Value pipeline -----------------------------------------------------------------

double clsSensor_Temp2::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    return clsSensor_Temp::CountToTemperature(count, part);
}

// objAddLine must not be gCsvLine itself, because the shared row is emptied before the raw cells
// are read.
void clsSensor_Temp2::AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    const qint32 n = Cols();
    // The shared row starts empty, so that no cell of an earlier row is
    // merged into a stored row of this row's time.
    gCsvLine.setLine(objAddLine.DateTimeByText());
    gCsvLine.setChCount(n);
    // Only cells 1..n are read: with 3 points, cells 4 and 5 of a longer raw row are dropped. With
    // no points the loop does not run and the row carries just its time.
    for (qint32 i = 1; i <= n; ++i)
        gCsvLine.setItem(i, ConvertNama(i, objAddLine.ItemView(i)));
    // The cells already hold their numbers in the number format.
    myMergeRow(objCsvBuf, gCsvLine, objAlarm);
}

// The caller's row is changed: its cells are rewritten before the merge, so it holds the formatted
// texts afterwards.
void clsSensor_Temp2::AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    myFormatCells(objAddLine);
    myMergeRow(objCsvBuf, objAddLine, objAlarm);
}

void clsSensor_Temp2::myFormatCells(clsCsvLine &row) const
{
    clsDataJitu jitu;
    const qint32 n = Cols();
    // With one decimal, "21" is stored as "21.0". When AnalyzeText finds no number, its
    // replacement text is stored instead. Cells beyond n stay as they are.
    for (qint32 i = 1; i <= n; ++i)
        row.setItem(i, jitu.AnalyzeText(row.ItemView(i)) ? FormatNumber(jitu.Value()) : jitu.Text());
}

// ---- "sensor.ini" ---------------------------------------------------------------------

void clsSensor_Temp2::myBuildSettingKeys(Keys &keys) const
{
    myAddNameKeys(keys, 0);
    myAddFixedFigureNum(keys, 1);
    keys.Add(QStringLiteral("IsAutoImport"), &clsSensor::IsAutoImport, &clsSensor::setIsAutoImport, false);
    keys.Add(QStringLiteral("LastTabIndex"), &clsSensor::LastTabIndex, &clsSensor::setLastTabIndex, qint16(0));
    keys.AddCopyOnly(&clsSensor::BaseTime, &clsSensor::setBaseTime);
    myAddWebKeys(keys, WebKeys::All);
}

std::span<const SensorPointKey> clsSensor_Temp2::myPointSectionKeys() const
{
    // The span points into a table with static lifetime, so callers may keep it.
    return kPointKeys;
}

// ---- Built-in graph -------------------------------------------------------------------

void clsSensor_Temp2::CreateBuiltInGraph(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad)
{
    TouchChangeStamp();
    myCreateBuiltInGraphOrLog(objGraphFrame, lngNum, bIsBufLoad);
}

void clsSensor_Temp2::myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const
{
    // Type 1 is the one graph this sensor offers; other numbers still get a key set, but as
    // DepthGraph::Other.
    myAddDepthGraphKeys(keys, lngGraphType, lngGraphType == 1 ? DepthGraph::TimeSeries : DepthGraph::Other, 100);
    myAddGraphSizeKeys(keys);
    myAddGraphTail(keys, lngGraphType, GraphChannels::PerPoint, true);
}

QString clsSensor_Temp2::myGraphTitleDefault(qint32 lngGraphType) const
{
    // U+3000 is the full-width space. For a type other than 1 the graph name is empty, so the
    // title ends with that space.
    return SensorTypeName() + QChar(0x3000) + GraphTypeName(lngGraphType);
}

void gCopyTemp2Settings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorFrame::CopySettingsOf<clsSensor_Temp2>(objSrc, objDst);
}
