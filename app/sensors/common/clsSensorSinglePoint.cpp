/*
 * Takes the rows of a one-point sensor from raw count to store and switches column 1 between its
 * stored and its shown form. AddByNama and AddByJitu both fill the derived columns and then call
 * myMergeRow. CalcValue, ReCalcValue and CalcValueNumbers share the hooks myIsOptionOn,
 * myShowValue and myStoreValue, so a type changes its display option there. The settings and graph
 * methods build key lists whose handlers run later on the sensor or graph they are given.
 */
#include "sensors/common/clsSensorSinglePoint.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphUseChs.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "model/clsCsvLines.h"
#include "model/clsDataJitu.h"
#include "model/clsDataNama.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

#include <cmath>
#include <exception>
#include <limits>

namespace {

const QString kOverF = QStringLiteral("OVER_F");

} // namespace

clsSensorSinglePoint::clsSensorSinglePoint(qint32 lngSensorType, qint32 lngDataTypeCount, bool hasMoveSpeeds,
                                           DisplayOption option)
    : clsSensorFrame(lngSensorType, lngDataTypeCount, hasMoveSpeeds, QStringLiteral("h"), QStringLiteral("d")),
      m_dataTypeCount(lngDataTypeCount),
      m_option(option)
{
}

clsSensorPart *clsSensorSinglePoint::FirstPoint::operator()(const clsSensorFrame &s) const
{
    // Checked here once, so that callers can dereference the result without a test of their own.
    clsSensorPart *part = s.Parts()->Item(1);
    if (!part)
        throw KvError(KvMsg::ObjectNotSet());
    return part;
}

// ---- Layout and names -------------------------------------------------------------

void clsSensorSinglePoint::SetSensorCount(qint32 lngTemp)
{
    TouchChangeStamp();
    // The argument sizes the last line and not the list of points: 2 with three data types gives 6
    // cells, while a point is added only when there is none.
    if (Parts()->Count() == 0)
        Parts()->Add();
    const qint32 n = lngTemp < 0 ? 0 : lngTemp;
    LastLine().setChCount(n * DataTypeCount());
}

QString clsSensorSinglePoint::HeaderName(qint32 lngSensorNum, qint32 lngDataType, bool) const
{
    if (lngSensorNum == 0)
        return SensorTypeName();
    if (lngDataType < 1 || lngDataType > DataTypeCount())
        return QString();
    return myHeaderLabel(lngDataType) + QStringLiteral("\r\n(") + Unit(lngDataType) + QLatin1Char(')');
}

// ---- Display option ----------------------------------------------------------------

bool clsSensorSinglePoint::myIsOptionOn() const
{
    // Both the type and the user's switch must agree; for a type built with DisplayOption::None
    // the switch has no effect here.
    return m_option == DisplayOption::StartValue && IsUseStartValue();
}

double clsSensorSinglePoint::myShowValue(double stored) const
{
    // With a start value of 2.5 a stored 10 shows as 7.5, and myStoreValue turns 7.5 back into 10.
    // An override of one needs the matching inverse in the other.
    return stored - FirstPoint{}(*this)->StartJitu();
}

double clsSensorSinglePoint::myStoreValue(double shown) const
{
    return shown + FirstPoint{}(*this)->StartJitu();
}

void clsSensorSinglePoint::myConvertColumn1(clsCsvLine &row, bool bShow) const
{
    QString cell;
    // The hooks may throw; the failure then ends as a marker in this one cell and the other
    // columns stay as they are.
    try {
        clsDataJitu jitu;
        if (jitu.AnalyzeText(row.ItemView(1)))
            cell = ValueText(bShow ? myShowValue(jitu.Value()) : myStoreValue(jitu.Value()));
        else
            cell = jitu.Text();
    } catch (const std::exception &) {
        cell = kOverF;
    }
    row.setItem(1, cell);
}

void clsSensorSinglePoint::CalcValue(clsCsvLine &objCsvLine) const
{
    if (myIsOptionOn())
        myConvertColumn1(objCsvLine, true);
}

bool clsSensorSinglePoint::CalcValueNumberCells(qint32 first, qint32 last, qint32 &from, qint32 &to) const
{
    from = 1;
    // An empty range is given as 1 to 0, when the option is off or when, say, only cells 2 to 3
    // are asked for.
    to = myIsOptionOn() && first <= 1 && last >= 1 ? 1 : 0;
    return true;
}

void clsSensorSinglePoint::CalcValueNumbers(std::vector<double> &cells, qint32 first, qint32 last) const
{
    if (!myIsOptionOn() || first > 1 || last < 1)
        return;
    // Index 1 is column 1, so the vector needs at least two elements whenever the option is on and
    // the range takes in column 1.
    double &v = cells[1];
    if (std::isnan(v))
        return;
    try {
        v = ValueTextNumber(myShowValue(v));
    } catch (const std::exception &) {
        // NaN stands here for the OVER_F that myConvertColumn1 writes into a text cell.
        v = std::numeric_limits<double>::quiet_NaN();
    }
}

void clsSensorSinglePoint::ReCalcValue(clsCsvLine &objCsvLine) const
{
    if (myIsOptionOn())
        myConvertColumn1(objCsvLine, false);
}

// ---- Value pipeline ------------------------------------------------------------------

double clsSensorSinglePoint::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    // Param1 is taken off after scaling, so it is in the unit of the value: count 1000 with
    // coefficient 0.01 and Param1 2 gives 10 - 2 = 8.
    return count * part.Coefficient() - part.Param1();
}

QString clsSensorSinglePoint::ConvertNama(QStringView strNama) const
{
    clsDataNama nama;
    if (!nama.AnalyzeText(strNama))
        return nama.Text();
    try {
        return ValueText(myConvertCount(nama.Value(), *FirstPoint{}(*this)));
    } catch (const std::exception &) {
        return kOverF;
    }
}

void clsSensorSinglePoint::myCalcDerivedColumns(clsCsvLine &row, const clsCsvLines *objCsvBuf,
                                                const MoveSpeedGridRows *objGrid, MoveSpeedValues values) const
{
    if (myHasDerivedColumns()) {
        clsSensorFrame::myCalcDerivedColumns(row, objCsvBuf, objGrid, values);
        return;
    }
    // ConvertNama has already written column 1 as a finished cell text, so parsing and formatting
    // it again would be wasted.
    if (values == MoveSpeedValues::Formatted)
        return;
    clsDataJitu jitu;
    row.setItem(1, jitu.AnalyzeText(row.ItemView(1)) ? FormatNumber(jitu.Value()) : jitu.Text());
}

void clsSensorSinglePoint::AddByNama(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    // The shared row starts empty, so that no cell of an earlier row is
    // merged into a stored row of this row's time.
    gCsvLine.setLine(objAddLine.DateTimeByText());
    gCsvLine.setChCount(Cols());
    gCsvLine.setItem(1, ConvertNama(objAddLine.ItemView(1)));
    // The steps of AddByJitu are run directly here, with Formatted in place of Parse, so an
    // override of AddByJitu is not called for raw rows.
    myCalcDerivedColumns(gCsvLine, &objCsvBuf, nullptr, MoveSpeedValues::Formatted);
    myMergeRow(objCsvBuf, gCsvLine, objAlarm);
}

void clsSensorSinglePoint::AddByJitu(clsCsvLines &objCsvBuf, clsCsvLine &objAddLine, clsAlarm *objAlarm)
{
    TouchChangeStamp();
    myCalcDerivedColumns(objAddLine, &objCsvBuf, nullptr, MoveSpeedValues::Parse);
    myMergeRow(objCsvBuf, objAddLine, objAlarm);
}

// ---- Built-in graphs -------------------------------------------------------------------

void clsSensorSinglePoint::CreateBuiltInGraph(clsGraphFrame &objGraphFrame, qint32 lngNum, bool bIsBufLoad)
{
    TouchChangeStamp();
    myCreateBuiltInGraphOrLog(objGraphFrame, lngNum, bIsBufLoad);
}

void clsSensorSinglePoint::myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const
{
    using G = clsGraphChild;
    myAddGraphAxisKeys(keys, myGraphScaleDefaults());
    myAddGraphKeysAfterAxis(keys);
    myAddGraphKey(keys, QStringLiteral("HouganMode"), &G::HouganMode, &G::setHouganMode);
    myAddGraphGridKeys(keys);
    if (myGraphStoresStartValue())
        myAddGraphKey(keys, QStringLiteral("IsUseStartValue"), &G::IsUseStartValue, &G::setIsUseStartValue);
    myAddGraphSizeKeys(keys);
    if (lngGraphType >= 1 && lngGraphType <= GraphTypeCount()) {
        const qint32 dataType = GraphTypeToDataType(lngGraphType);
        // The data type is captured by value because the step runs after this method has returned.
        myAddGraphStep(keys, [dataType](GraphKeyTarget &t) {
            t.Graph->setGraphTemplate(1);
            t.Graph->setDataType(dataType);
        });
    }
    myAddGraphStep(keys, [](GraphKeyTarget &t) {
        // The sensor comes from the target and not from this, so the step holds no pointer to the
        // object that built the list. The cast requires that sensor to be a single-point type.
        static_cast<const clsSensorSinglePoint *>(t.Sensor)->myResetGraphOptions(*t.Graph);
    });
    myAddGraphTail(keys, lngGraphType, GraphChannels::One, true);
}

void clsSensorSinglePoint::myResetGraphOptions(clsGraphChild &g) const
{
    g.setIsUseRuiseki(false);
}

// ---- "sensor.ini" ----------------------------------------------------------------------

void clsSensorSinglePoint::myBuildSettingKeys(Keys &keys) const
{
    myAddNameKeys(keys, myDefaultNameColor());
    myAddSettingKeys(keys);
    // The web keys are added in two parts so that a type can put its own keys between them; the
    // order of these calls is the order of the keys.
    myAddWebKeys(keys, WebKeys::SensorMask);
    myAddKeysAfterWebPermission(keys);
    myAddWebKeys(keys, WebKeys::DataTypeMasks);
}

void clsSensorSinglePoint::myAddPointKey(Keys &keys, const SensorPointKey &key, SettingCopy copied)
{
    Keys::Key k;
    k.name = QString::fromLatin1(key.Key);
    k.copied = copied == SettingCopy::Yes;
    // Each handler captures its own copy of key, so the one-element span points into the handler
    // itself and stays valid after this method returns. Point 1 is looked up at each call, so the
    // sensor passed in must have one by then.
    k.load = [key](clsSensorFrame &s, const clsIniFile &ini) {
        myLoadPointKeys(ini, *FirstPoint{}(s), std::span(&key, 1));
    };
    k.save = [key](const clsSensorFrame &s, clsIniFile &ini) {
        return mySavePointKeys(ini, *FirstPoint{}(s), std::span(&key, 1));
    };
    k.copy = [key](const clsSensorFrame &src, clsSensorFrame &dst) {
        myCopyPointKeys(*FirstPoint{}(src), *FirstPoint{}(dst), std::span(&key, 1));
    };
    keys.AddKey(std::move(k));
}
