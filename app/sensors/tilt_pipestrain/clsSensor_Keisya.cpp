#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include "core/KvError.h"
#include "core/modConvert.h"
#include "model/clsSensorParts.h"

#include <cmath>
#include <limits>

clsSensor_Keisya::clsSensor_Keisya()
{
    setFigureNum(1);
    SetSensorCount(1);
    setNameColor(0);
}

double clsSensor_Keisya::myPartDepth(const clsSensorPart &part) const
{
    return IsUseRuiseki() ? part.DepthRuiseki() : part.Depth();
}

QString clsSensor_Keisya::myCumulativeLabel() const
{
    return IsUseRuiseki() ? QStringLiteral("（深度累積）") : QStringLiteral("（区間変位）");
}

double clsSensor_Keisya::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    const qint64 d = qint64(count) - part.Zero();
    if (d > std::numeric_limits<qint32>::max() || d < std::numeric_limits<qint32>::min())
        throw KvError(QStringLiteral("オーバーフローしました。"));
    const double a = double(d) * part.Coefficient() * 3.14159265358979 / 180;
    return part.Param1() * 1000 * std::sin(a);
}

void clsSensor_Keisya::myLoadPoint(const clsIniFile &ini, clsSensorPart &part)
{
    part.setCoefficient(myReadDouble(ini, QStringLiteral("Coefficient"), gDoubleToText(part.Coefficient())));
    part.setDepth(myReadDouble(ini, QStringLiteral("SensorDepth"), gDoubleToText(part.Depth())));
    part.setZero(myReadLong(ini, QStringLiteral("StartValue"), QString::number(part.Zero())));
    part.setStartJitu(myReadDouble(ini, QStringLiteral("StartJitu"), gDoubleToText(part.StartJitu())));
    part.setParam1(myReadDouble(ini, QStringLiteral("Span"), gDoubleToText(part.Param1())));
    part.setDepthMode(myReadLong(ini, QStringLiteral("DepthMode"), QString::number(part.DepthMode())));
}

bool clsSensor_Keisya::mySavePoint(clsIniFile &ini, const clsSensorPart &part) const
{
    bool ok = myWriteDouble(ini, QStringLiteral("Coefficient"), part.Coefficient());
    ok = myWriteDouble(ini, QStringLiteral("SensorDepth"), part.Depth()) && ok;
    ok = myWriteLong(ini, QStringLiteral("StartValue"), part.Zero()) && ok;
    ok = myWriteDouble(ini, QStringLiteral("StartJitu"), part.StartJitu()) && ok;
    ok = myWriteDouble(ini, QStringLiteral("Span"), part.Param1()) && ok;
    ok = myWriteLong(ini, QStringLiteral("DepthMode"), part.DepthMode()) && ok;
    return ok;
}

void clsSensor_Keisya::myCopyPoint(const clsSensorPart &src, clsSensorPart &dst) const
{
    dst.setDepth(src.Depth());
    dst.setDepthMode(src.DepthMode());
    dst.setCoefficient(src.Coefficient());
    dst.setZero(src.Zero());
    dst.setStartJitu(src.StartJitu());
    dst.setParam1(src.Param1());
}

void gCopyKeisyaSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorMultiDepth::CopySettingsOf<clsSensor_Keisya>(objSrc, objDst);
}
