#pragma once

// The generic sensor (type 99, "AY"): one point and one value for any
// single-channel instrument. The user names the kind of instrument (the
// type name, "汎用センサ" at first) and the unit of its value (empty at
// first); both are free text, stored as given and shown only through
// SensorTypeName, NameWithType, HeaderName and Unit. The value is
// count x Coefficient - Offset (Param1 of point 1) and is shown as the
// displacement from the start value (StartJitu) while IsUseStartValue is
// on. No move speeds; BaseTime is copied with the settings but not stored.

#include "sensors/common/clsSensorSinglePoint.h"

class clsSensor_Any : public clsSensorSinglePoint
{
public:
    static constexpr qint32 kSensorType = 99;

    // Two decimals, black, the type name "汎用センサ" and no unit.
    clsSensor_Any();

    // The user's type name, stored unchecked.
    QString SensorTypeName() const override { return m_typeName; }
    void SetSensorTypeName(const QString &strTemp) { m_typeName = strTemp; TouchChangeStamp(); }
    // "測定値" for data type 1 whatever the display option, "" for any other.
    QString DataTypeName(qint32 lngDataType) const override;
    // The user's unit for data type 1, "" for any other.
    QString Unit(qint32 lngDataType) const override;
    void SetUnit(const QString &strTemp) { m_unit = strTemp; TouchChangeStamp(); }

    qint32 GraphTypeCount() const override { return 1; }
    // "経時変化グラフ" for 1, "" for any other.
    QString GraphTypeName(qint32 lngGraphType) const override;
    qint32 GraphTypeToDataType(qint32) const override { return 1; }

protected:
    qint32 myDefaultNameColor() const override { return 0; }
    void myAddSettingKeys(Keys &keys) const override;
    // 100, -100, 10 and 5.
    GraphScaleDefaults myGraphScaleDefaults() const override { return {100, -100, 10, 5}; }
    // The graph type's name.
    QString myGraphTitleDefault(qint32 lngGraphType) const override { return GraphTypeName(lngGraphType); }

private:
    QString m_typeName;
    QString m_unit;
};

// The per-type settings copy; both sensors must be generic sensors.
void gCopyAnySettings(const clsSensor &objSrc, clsSensor &objDst);
