#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

#include "core/KvError.h"
#include "core/modConvert.h"
#include "model/clsSensorParts.h"

clsSensor_PipeHizumi::clsSensor_PipeHizumi()
{
    setFigureNum(0);
    SetSensorCount(1);
    setNameColor(128);
}

double clsSensor_PipeHizumi::myPartDepth(const clsSensorPart &part) const
{
    return part.Depth();
}

QString clsSensor_PipeHizumi::myCumulativeLabel() const
{
    return IsUseRuiseki() ? QStringLiteral("（累積）") : QString();
}

double clsSensor_PipeHizumi::myConvertCount(qint16 count, const clsSensorPart &part) const
{
    return count * part.Coefficient();
}

void clsSensor_PipeHizumi::myLoadPoint(const clsIniFile &ini, clsSensorPart &part)
{
    part.setCoefficient(myReadDouble(ini, QStringLiteral("Coefficient"), gDoubleToText(part.Coefficient())));
    part.setDepth(myReadDouble(ini, QStringLiteral("SensorDepth"), gDoubleToText(part.Depth())));
    // The start value is kept as a whole number (halves to even).
    const double start = myReadDouble(ini, QStringLiteral("StartValue"), gDoubleToText(part.StartJitu()));
    const auto whole = gDoubleToLong(start);
    if (!whole)
        throw KvError(QStringLiteral("オーバーフローしました。"));
    part.setStartJitu(double(*whole));
}

bool clsSensor_PipeHizumi::mySavePoint(clsIniFile &ini, const clsSensorPart &part) const
{
    bool ok = myWriteDouble(ini, QStringLiteral("Coefficient"), part.Coefficient());
    ok = myWriteDouble(ini, QStringLiteral("SensorDepth"), part.Depth()) && ok;
    ok = myWriteDouble(ini, QStringLiteral("StartValue"), part.StartJitu()) && ok;
    return ok;
}

void clsSensor_PipeHizumi::myCopyPoint(const clsSensorPart &src, clsSensorPart &dst) const
{
    dst.setDepth(src.Depth());
    dst.setCoefficient(src.Coefficient());
    dst.setStartJitu(src.StartJitu());
}

void gCopyPipeHizumiSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    clsSensorMultiDepth::CopySettingsOf<clsSensor_PipeHizumi>(objSrc, objDst);
}
