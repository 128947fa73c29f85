#include "sensors/tilt_pipestrain/clsSensor_PipeHizumi.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/modConvert.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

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

void gCopyPipeHizumiSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    const auto *src = dynamic_cast<const clsSensor_PipeHizumi *>(&objSrc);
    auto *dst = dynamic_cast<clsSensor_PipeHizumi *>(&objDst);
    if (!src || !dst)
        throw KvError(QStringLiteral("型が一致しません。"));
    gCopyCommonSensorSettings(objSrc, objDst);
    dst->setIsUseStartValue(src->IsUseStartValue());
    dst->setIsUseRuiseki(src->IsUseRuiseki());
    dst->setBaseTime(src->BaseTime());
    dst->Parts()->Clear();
    for (const clsSensorPart *p : *src->Parts()) {
        clsSensorPart *q = dst->Parts()->Add();
        q->setDepth(p->Depth());
        q->setCoefficient(p->Coefficient());
        q->setStartJitu(p->StartJitu());
    }
    clsSensorFrame::CopyLinks(objSrc, objDst);
    clsSensorFrame::CopyAlarmValues(objSrc, objDst, gAlarm.AlarmLevels().Count());
    clsSensorFrame::CopyMoveSpeeds(objSrc, objDst);
}
