#include "graph/clsGraphChild.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modConvert.h"
#include "core/modIniKeys.h"
#include "graph/clsDrawSurface.h"
#include "graph/clsLabelControl.h"
#include "graph/clsLineControl.h"
#include "graph/modGraph.h"
#include "model/clsBaseLines.h"
#include "model/clsCsvLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"


namespace {

QString myChannelKey(qint32 i, const char *name)
{
    return QStringLiteral("NUM") + QString::number(i) + QLatin1Char('-') + QLatin1String(name);
}

} // namespace

clsGraphChild::clsGraphChild()
    : m_extract(std::make_unique<clsExtractData>()), m_baseLines(std::make_unique<clsBaseLines>())
{
    const QDateTime now = gGraphNow();
    const QDateTime created(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()), Qt::UTC);
    m_xScaleR = created;
    m_xScaleL = created;
}

clsGraphChild::~clsGraphChild() = default;

// ---- Settings ------------------------------------------------------------------------------

bool clsGraphChild::LoadParameter(const QString &strIniFileName)
{
    return gTrapIniLoad(QStringLiteral("clsGraphChild.LoadParameter()Err = "), strIniFileName,
                        QStringLiteral("GraphChild") + QString::number(m_index),
                        [this](clsIniFile &ini) { LoadKeys(ini); });
}

bool clsGraphChild::SaveParameter(const QString &strIniFileName)
{
    return gTrapIniSave(QStringLiteral("clsGraphChild.SaveParameter()Err = "), strIniFileName,
                        QStringLiteral("GraphChild") + QString::number(m_index),
                        [this](clsIniFile &ini) { return SaveKeys(ini); });
}

void clsGraphChild::LoadKeys(clsIniFile &ini)
{
    m_yScaleU = gReadIniDouble(ini, QStringLiteral("YScaleU"), m_yScaleU);
    m_yScaleD = gReadIniDouble(ini, QStringLiteral("YScaleD"), m_yScaleD);
    m_yScaleDiv1 = gReadIniDoubleOld(ini, QStringLiteral("YScaleDev1"), QStringLiteral("YScaleDiv1"), m_yScaleDiv1);
    m_yScaleDiv2 = gReadIniDoubleOld(ini, QStringLiteral("YScaleDev2"), QStringLiteral("YScaleDiv2"), m_yScaleDiv2);
    m_yScaleZeroFixed = gReadIniFlag(ini, QStringLiteral("YScaleZeroFixed"), m_yScaleZeroFixed);
    m_xBarWidth = gReadIniLong(ini, QStringLiteral("XBarWidth"), m_xBarWidth);
    m_houganMode = gReadIniLong(ini, QStringLiteral("HouganMode"), m_houganMode);
    m_houganDivX = gReadIniLongOld(ini, QStringLiteral("HouganDevX"), QStringLiteral("HouganDivX"), m_houganDivX);
    m_houganDivY = gReadIniLongOld(ini, QStringLiteral("HouganDevY"), QStringLiteral("HouganDivY"), m_houganDivY);
    m_valuePerHougan = gReadIniDouble(ini, QStringLiteral("ValuePerHougan"), m_valuePerHougan);
    m_isUseRuiseki = gReadIniFlag(ini, QStringLiteral("IsUseRuiseki"), m_isUseRuiseki);
    m_isUseLastDepth = gReadIniFlag(ini, QStringLiteral("IsUseLastDepth"), m_isUseLastDepth);
    m_isUseStartValue = gReadIniFlag(ini, QStringLiteral("IsUseStartValue"), m_isUseStartValue);
    m_isUseAltitude = gReadIniFlag(ini, QStringLiteral("IsUseAltitude"), m_isUseAltitude);
    m_graphTemplate = gReadIniLong(ini, QStringLiteral("GraphTemplate"), m_graphTemplate);
    m_dataType = gReadIniLong(ini, QStringLiteral("DataType"), m_dataType);
    m_title = gReadIniText(ini, QStringLiteral("Title"), m_title);
    m_heightPercent = gReadIniDouble(ini, QStringLiteral("HeightPercent"), m_heightPercent);
    // the channels always match the sensor's present points
    m_graphUseChs.Clear();
    if (!m_sensor || !m_sensor->Parts())
        throw KvError(KvMsg::ObjectNotSet());
    LoadChannelKeys(ini, m_sensor->Parts()->Count());
    m_baseLines->LoadList(ini);
    LoadExtractKeys(ini, true);
}

bool clsGraphChild::SaveKeys(clsIniFile &ini) const
{
    bool ok = gWriteIniDouble(ini, QStringLiteral("YScaleU"), m_yScaleU);
    ok = gWriteIniDouble(ini, QStringLiteral("YScaleD"), m_yScaleD) && ok;
    ok = gWriteIniDouble(ini, QStringLiteral("YScaleDiv1"), m_yScaleDiv1) && ok;
    ok = gWriteIniDouble(ini, QStringLiteral("YScaleDiv2"), m_yScaleDiv2) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("YScaleZeroFixed"), m_yScaleZeroFixed) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("XBarWidth"), m_xBarWidth) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("HouganMode"), m_houganMode) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("HouganDivX"), m_houganDivX) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("HouganDivY"), m_houganDivY) && ok;
    ok = gWriteIniDouble(ini, QStringLiteral("ValuePerHougan"), m_valuePerHougan) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseRuiseki"), m_isUseRuiseki) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseLastDepth"), m_isUseLastDepth) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseStartValue"), m_isUseStartValue) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseAltitude"), m_isUseAltitude) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("GraphTemplate"), m_graphTemplate) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("DataType"), m_dataType) && ok;
    ok = gWriteIniText(ini, QStringLiteral("Title"), m_title) && ok;
    ok = gWriteIniDouble(ini, QStringLiteral("HeightPercent"), m_heightPercent) && ok;
    ok = SaveChannelKeys(ini) && ok;
    ok = m_baseLines->SaveList(ini) && ok;
    ok = SaveExtractKeys(ini, true) && ok;
    return ok;
}

void clsGraphChild::LoadChannelKeys(const clsIniFile &ini, qint32 lngPointCount)
{
    m_graphUseChs.Clear();
    for (qint32 i = 1; i <= lngPointCount; ++i) {
        clsGraphUseCh *ch = m_graphUseChs.Add();
        ch->setIsUse(gReadIniFlag(ini, myChannelKey(i, "IsUse"), ch->IsUse()));
        ch->setLineColor(gReadIniLong(ini, myChannelKey(i, "LineColor"), ch->LineColor()));
    }
}

bool clsGraphChild::SaveChannelKeys(clsIniFile &ini) const
{
    bool ok = true;
    for (const clsGraphUseCh *ch : m_graphUseChs) {
        ok = gWriteIniFlag(ini, myChannelKey(ch->Index(), "IsUse"), ch->IsUse()) && ok;
        ok = gWriteIniLong(ini, myChannelKey(ch->Index(), "LineColor"), ch->LineColor()) && ok;
    }
    return ok;
}

void clsGraphChild::LoadExtractKeys(const clsIniFile &ini, bool bWithRange)
{
    clsExtractData &x = *m_extract;
    if (bWithRange) {
        x.setIsUseRange(gReadIniFlag(ini, QStringLiteral("ExtractIsUseRange"), x.IsUseRange()));
        x.setRangeStart(gReadIniMinute(ini, QStringLiteral("ExtractRangeStart"), x.RangeStart()));
        x.setRangeEnd(gReadIniMinute(ini, QStringLiteral("ExtractRangeEnd"), x.RangeEnd()));
    }
    x.setIsUseInterval(gReadIniFlag(ini, QStringLiteral("ExtractIsUseInterval"), x.IsUseInterval()));
    x.setInterval(gReadIniInt(ini, QStringLiteral("ExtractInterval"), x.Interval()));
    x.setBaseTime(gReadIniGeneralDate(ini, QStringLiteral("ExtractBaseTime"), x.BaseTime()));
    x.setBaseDateTime(gReadIniGeneralDate(ini, QStringLiteral("ExtractBaseDateTime"), x.BaseDateTime()));
    x.setBaseDateTimeIsDateOnly(
        gReadIniFlag(ini, QStringLiteral("ExtractBaseDateTimeIsDateOnly"), x.BaseDateTimeIsDateOnly()));
}

bool clsGraphChild::SaveExtractKeys(clsIniFile &ini, bool bWithRange) const
{
    const clsExtractData &x = *m_extract;
    bool ok = true;
    if (bWithRange) {
        ok = gWriteIniFlag(ini, QStringLiteral("ExtractIsUseRange"), x.IsUseRange()) && ok;
        ok = gWriteIniMinute(ini, QStringLiteral("ExtractRangeStart"), x.RangeStart()) && ok;
        ok = gWriteIniMinute(ini, QStringLiteral("ExtractRangeEnd"), x.RangeEnd()) && ok;
    }
    ok = gWriteIniFlag(ini, QStringLiteral("ExtractIsUseInterval"), x.IsUseInterval()) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("ExtractInterval"), x.Interval()) && ok;
    ok = gWriteIniGeneralDate(ini, QStringLiteral("ExtractBaseTime"), x.BaseTime()) && ok;
    ok = gWriteIniGeneralDate(ini, QStringLiteral("ExtractBaseDateTime"), x.BaseDateTime()) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("ExtractBaseDateTimeIsDateOnly"), x.BaseDateTimeIsDateOnly()) && ok;
    return ok;
}

// ---- Drawing and mouse ----------------------------------------------------------------------

void clsGraphChild::ProtGraph(clsDrawSurface &objDevice, qint32 lngPrintMode, float sngZoom)
{
    Q_UNUSED(lngPrintMode);
    if (!m_dataBuf)
        throw KvError(KvMsg::ObjectNotSet());
    emit ProtStart(this, m_dataBuf->Count());
    m_zoom = sngZoom;
    if (!objDevice.IsPrinter())
        objDevice.BoxFill(m_area1.X, m_area1.Y, m_area1.XW(), m_area1.YH(), objDevice.BackColor());
    objDevice.setFillStyle(clsDrawSurface::FillTransparent);
    gSetGraphPen(objDevice, 0, clsDrawSurface::DrawSolid);
    objDevice.Box(m_area1.X, m_area1.Y, m_area1.XW(), m_area1.YH(), objDevice.ForeColor());
}

bool clsGraphChild::BtnHitTest(float sngPosX, float sngPosY) const
{
    return m_btnUpArea.HitTest(sngPosX, sngPosY) || m_btnDownArea.HitTest(sngPosX, sngPosY);
}

bool clsGraphChild::BtnClick(clsDrawSurface &objDevice, float sngPosX, float sngPosY)
{
    double sign = 0;
    if (m_btnUpArea.HitTest(sngPosX, sngPosY))
        sign = 1;
    else if (m_btnDownArea.HitTest(sngPosX, sngPosY))
        sign = -1;
    else
        return false;
    m_yScaleU = gRoundDecimals(m_yScaleU + sign * m_yScaleDiv1, 1);
    if (m_graphTemplate == 1 && !m_yScaleZeroFixed)
        m_yScaleD = gRoundDecimals(m_yScaleD + sign * m_yScaleDiv1, 1);
    ProtGraph(objDevice, 0, 1.0f);
    return true;
}

bool clsGraphChild::GraphAreaHitTest(float sngPosX, float sngPosY) const
{
    return m_plotArea.HitTest(sngPosX, sngPosY);
}

void clsGraphChild::GraphAreaMouseMove(float sngPosX, float sngPosY, clsLineControl &cLineH,
                                       clsLineControl &cLineV, clsLabelControl &lblX, clsLabelControl &lblY)
{
    if (!m_sensor)
        throw KvError(KvMsg::ObjectNotSet());
    if (m_twipsPerValue == 0 || m_twipsPerMinute == 0)
        throw KvError(QStringLiteral("0 で除算しました。"));
    const clsArea &plot = m_plotArea;
    cLineH.setPoints(plot.X, sngPosY, plot.XW(), sngPosY);
    lblY.Move(plot.X + 100, sngPosY - lblY.Height() - 100);
    const double value = double(plot.YH() - sngPosY) / m_twipsPerValue + m_yScaleD;
    lblY.setCaption(m_sensor->FormatValue(gDoubleToText(value)));
    cLineV.setPoints(sngPosX, plot.Y, sngPosX, plot.YH());
    lblX.Move(sngPosX - lblX.Width() - 100, plot.YH() - lblX.Height() - 100);
    const double minutes = gRoundHalfEven(double(sngPosX - plot.X) / m_twipsPerMinute);
    lblX.setCaption(gDateTimeToText(gDateAdd(QStringLiteral("n"), qint64(minutes), m_xScaleL)));
}
