#pragma once

// The borehole tilt meter (type 2, "KS"): per point the displacement of a
// section in mm, 1000 x span x sin(tilt), the tilt being (count - zero) x
// coefficient degrees; shown at DepthRuiseki while values are accumulated.

#include "sensors/common/clsSensorMultiDepth.h"

class clsSensor_Keisya : public clsSensorMultiDepth
{
public:
    clsSensor_Keisya();

    QString TypeCode() const override { return QStringLiteral("KS"); }
    qint32 SensorType() const override { return 2; }
    QString SensorTypeName() const override { return QStringLiteral("孔内傾斜計"); }

protected:
    QString myValueUnit() const override { return QStringLiteral("mm"); }
    double myPartDepth(const clsSensorPart &part) const override;
    QString myCumulativeLabel() const override;
    qint32 myDefaultNameColor() const override { return 0; }
    bool myStoresFigureNum() const override { return true; }
    double myConvertCount(qint16 count, const clsSensorPart &part) const override;
    void myLoadPoint(const clsIniFile &ini, clsSensorPart &part) override;
    bool mySavePoint(clsIniFile &ini, const clsSensorPart &part) const override;
    void myCopyPoint(const clsSensorPart &src, clsSensorPart &dst) const override;
};

// The per-type settings copy (property dialogs' working copies); both
// sensors must be tilt meters.
void gCopyKeisyaSettings(const clsSensor &objSrc, clsSensor &objDst);
