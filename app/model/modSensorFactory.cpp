/*
 * Describes the sensor types in a fixed table and creates sensors through functions registered at
 * run time. The table says which type numbers and ID prefixes exist; the registry holds a maker
 * and a settings copier for those that have been registered. A type can therefore be known here
 * and still give no sensor. Registration has to come before creation, while lookups in the table
 * work at any time.
 */
#include "model/modSensorFactory.h"

#include "model/clsSensor.h"
#include "model/clsSensorMoveSpeed.h"

#include <map>

namespace {

using Start = SensorZelChannel::Start;

// In the order in which an ID's prefix is looked up.
constexpr SensorTypeInfo kSensorTypes[] = {
    {.Type = 1, .Code = "PH", .TypeName = u"パイプ歪計", .PageTablePerDataType = true, .IsReCalc = true,
     .ZelSensorNum = 10,
     .Zel = {.OwnCode = true, .SensorName = true, .Coefficient = 0, .Depth = true, .StartValue = Start::PointStartJitu},
     .TalvenKinds = 1u << 0 | 1u << 1},
    {.Type = 2, .Code = "KS", .TypeName = u"孔内傾斜計", .PageTablePerDataType = true, .IsReCalc = true,
     .IsCalibrationWithRawGrid = true, .ZelSensorNum = 35,
     .Zel = {.OwnCode = true, .SensorName = true, .Coefficient = 0.1, .Depth = true, .MaxDepth = true,
             .StartValue = Start::PointZero},
     .TalvenKinds = 1u << 2 | 1u << 3},
    {.Type = 3, .Code = "WL", .TypeName = u"孔内水位計", .LimitsAsAltitude = true, .ZelSensorNum = 40,
     .Zel = {.OwnCode = true, .SensorName = true, .Altitude = true}, .TalvenKinds = 1u << 4},
    {.Type = 9, .Code = "W2", .TypeName = u"水位計"},
    {.Type = 4, .Code = "SS", .TypeName = u"伸縮計", .IsReCalc = true, .ZelSensorNum = 25,
     .Zel = {.OwnCode = true, .SensorName = true, .ZeroScale = 100}, .TalvenKinds = 1u << 7},
    {.Type = 5, .Code = "RA", .TypeName = u"雨量計", .IsReCalc = true, .ZelSensorNum = 66,
     .Zel = {.OwnCode = true, .SensorName = true, .Coefficient = 0.1}, .TalvenKinds = 1u << 8 | 1u << 9},
    {.Type = 6, .Code = "TP", .TypeName = u"温度計", .ZelSensorNum = 70, .Zel = {.OwnCode = true},
     .TalvenKinds = 1u << 10},
    {.Type = 7, .Code = "T2", .TypeName = u"孔内温度計", .PageTableDataType = 1, .ZelSensorNum = 70,
     .Zel = {.OwnCode = true}},
    {.Type = 8, .Code = "FL", .TypeName = u"流量計"},
    {.Type = 10, .Code = "JK", .TypeName = u"地盤傾斜計", .IsReCalc = true, .ZelSensorNum = 37,
     .Zel = {.OwnCode = true, .SensorName = true, .Coefficient = 0.1, .ZeroScale = 10},
     .TalvenKinds = 1u << 5 | 1u << 6},
    {.Type = 11, .Code = "SM", .TypeName = u"土壌水分計"},
    {.Type = 99, .Code = "AY", .TypeName = u"", .ZelSensorNum = 0, .Zel = {.StartWL = true}},
};

// What a registered type supplies. Either function may be empty: without a maker no sensor can be
// created, without a copier no settings can be copied.
struct SensorTypeEntry
{
    SensorMaker maker;
    SensorSettingsCopier copier;
};

std::map<qint32, SensorTypeEntry> &registry()
{
    // A local static is built on the first call, so the map exists however early a registration
    // comes.
    static std::map<qint32, SensorTypeEntry> r;
    return r;
}

} // namespace

std::span<const SensorTypeInfo> gSensorTypes()
{
    // The span points into a constant array that lives as long as the program, so callers may keep
    // it.
    return kSensorTypes;
}

const SensorTypeInfo *gSensorTypeInfo(qint32 lngSensorType)
{
    for (const SensorTypeInfo &t : kSensorTypes)
        if (t.Type == lngSensorType)
            return &t;
    return nullptr;
}

const SensorTypeInfo *gSensorTypeInfoOfId(QStringView sensorId)
{
    // Has to come before the two characters are read.
    if (sensorId.size() < 2)
        return nullptr;
    // Both characters count: "W20001" gives type 9, although type 3, with the code "WL", comes
    // earlier in the table.
    for (const SensorTypeInfo &t : kSensorTypes)
        if (sensorId[0] == QLatin1Char(t.Code[0]) && sensorId[1] == QLatin1Char(t.Code[1]))
            return &t;
    return nullptr;
}

bool gRegisterSensorType(qint32 lngSensorType, SensorMaker maker, SensorSettingsCopier copier)
{
    // Only numbers of the table are accepted, so the registry holds no type without a description.
    if (!gSensorTypeInfo(lngSensorType))
        return false;
    // Registering a type again replaces both of its functions.
    registry()[lngSensorType] = SensorTypeEntry{std::move(maker), std::move(copier)};
    return true;
}

void gUnregisterSensorType(qint32 lngSensorType)
{
    // A number that is not registered is ignored, and sensors already created stay as they are.
    registry().erase(lngSensorType);
}

bool gIsSensorTypeRegistered(qint32 lngSensorType)
{
    const auto it = registry().find(lngSensorType);
    // An entry with an empty maker counts as not registered, in line with gCreateSensor.
    return it != registry().end() && it->second.maker;
}

std::unique_ptr<clsSensor> gCreateSensor(qint32 lngSensorType)
{
    const auto it = registry().find(lngSensorType);
    if (it == registry().end() || !it->second.maker)
        return nullptr;
    // A null result of the maker is passed on, so callers test the pointer in any case.
    return it->second.maker();
}

std::unique_ptr<clsSensor> gCreateSensorOfSameType(const clsSensor &objSensor)
{
    return gCreateSensor(objSensor.SensorType());
}

bool gCopySensorSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    // The source's type alone picks the copier; the target's type is not compared here. A target
    // from gCreateSensorOfSameType matches.
    const auto it = registry().find(objSrc.SensorType());
    if (it == registry().end() || !it->second.copier)
        return false;
    it->second.copier(objSrc, objDst);
    return true;
}

void gCopyCommonSensorSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    // SensorID and FolderID are left out, so the target keeps its own identity and place.
    objDst.setName(objSrc.Name());
    objDst.setMemo(objSrc.Memo());
    objDst.setNameColor(objSrc.NameColor());
    objDst.setFigureNum(objSrc.FigureNum());
}

void gCopyMoveSpeeds(const clsSensor &objSrc, clsSensor &objDst)
{
    const clsSensorMoveSpeed *s1 = objSrc.MoveSpeed1();
    const clsSensorMoveSpeed *s2 = objSrc.MoveSpeed2();
    clsSensorMoveSpeed *d1 = objDst.MoveSpeed1();
    clsSensorMoveSpeed *d2 = objDst.MoveSpeed2();
    // Each speed is copied only if both sensors have it; otherwise the target's stays unchanged,
    // and no failure is reported.
    if (s1 && d1) {
        d1->setUnit(s1->Unit());
        d1->setValue(s1->Value());
    }
    if (s2 && d2) {
        d2->setUnit(s2->Unit());
        d2->setValue(s2->Value());
    }
}
