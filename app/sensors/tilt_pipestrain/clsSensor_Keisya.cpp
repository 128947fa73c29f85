#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/KvError.h"
#include "core/modConvert.h"
#include "model/clsSensorParts.h"
#include "model/modSensorFactory.h"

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

void gCopyKeisyaSettings(const clsSensor &objSrc, clsSensor &objDst)
{
    const auto *src = dynamic_cast<const clsSensor_Keisya *>(&objSrc);
    auto *dst = dynamic_cast<clsSensor_Keisya *>(&objDst);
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
        q->setDepthMode(p->DepthMode());
        q->setCoefficient(p->Coefficient());
        q->setZero(p->Zero());
        q->setStartJitu(p->StartJitu());
        q->setParam1(p->Param1());
    }
    clsSensorFrame::CopyLinks(objSrc, objDst);
    clsSensorFrame::CopyAlarmValues(objSrc, objDst, gAlarm.AlarmLevels().Count());
    clsSensorFrame::CopyMoveSpeeds(objSrc, objDst);
}
