#pragma once

// The ground tilt meter (type 10, "JK"): the extensometer's point, formula,
// move speeds and start value, with a tilt in the angle unit of its unit
// code (0 degrees "度", 1 minutes "分", 2 seconds "秒"). The unit only names
// the values: no calculation uses it, and changing it relabels the stored
// values without converting them. Any other code is kept and saved as it
// is and has an empty unit text.

#include "sensors/extensometer_groundtilt/clsSensor_Sinsyuku.h"

class clsSensor_JibanKeisya : public clsSensor_Sinsyuku
{
public:
    static constexpr qint32 kSensorType = 10;

    clsSensor_JibanKeisya();

    // The stored unit code, unchanged / stored without a range check.
    qint32 GetUnit() const { return m_unit; }
    void SetUnit(qint32 lngUnit) { m_unit = lngUnit; TouchChangeStamp(); }
    // The text of a unit code: 0 "度", 1 "分", 2 "秒", any other "".
    static QString GetUnitText(qint32 lngUnit);
    // 3600 for degrees (unit 0), 60 for minutes (1), 1 for any other code.
    std::optional<double> SecondsOfArcFactor() const override;

protected:
    QString myValueUnit() const override { return GetUnitText(m_unit); }
    void myAddKeysAfterFigureNum(Keys &keys) const override;
    qint32 myDefaultNameColor() const override { return 0; }
    // 100, -100, 10 and 5.
    GraphScaleDefaults myGraphScaleDefaults() const override { return {100, -100, 10, 5}; }

private:
    qint32 m_unit = 0;
};

// The per-type settings copy; both sensors must be ground tilt meters.
void gCopyJibanKeisyaSettings(const clsSensor &objSrc, clsSensor &objDst);
