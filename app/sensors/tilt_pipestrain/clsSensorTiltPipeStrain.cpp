#include "sensors/tilt_pipestrain/clsSensorTiltPipeStrain.h"

#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "graph/clsGraphChild.h"
#include "model/clsBaseLines.h"
#include "model/clsExtractData.h"
#include "model/clsSensorMoveSpeed.h"
#include "model/clsSensorParts.h"

namespace {

constexpr qint32 kDepthProfile = 4;

} // namespace

QString clsSensorTiltPipeStrain::GraphTypeName(qint32 lngGraphType) const
{
    switch (lngGraphType) {
    case 1: return QStringLiteral("経時変化グラフ");
    case 2: return MoveSpeed1()->GetName() + QStringLiteral("グラフ");
    case 3: return MoveSpeed2()->GetName() + QStringLiteral("グラフ");
    case kDepthProfile: return QStringLiteral("柱状図");
    default: return QString();
    }
}

qint32 clsSensorTiltPipeStrain::GraphTypeToDataType(qint32 lngGraphType) const
{
    return lngGraphType == 2 || lngGraphType == 3 ? lngGraphType : 1;
}

void clsSensorTiltPipeStrain::myLoadGraphKeys(clsIniFile &ini, clsGraphChild &g, qint32 lngGraphType)
{
    myLoadGraphScaleKeys(ini, g, {0, 10, 1, 1});
    g.setHouganDivX(gReadIniLongOld(ini, QStringLiteral("HouganDevX"), QStringLiteral("HouganDivX"), g.HouganDivX()));
    g.setHouganDivY(gReadIniLongOld(ini, QStringLiteral("HouganDevY"), QStringLiteral("HouganDivY"), g.HouganDivY()));
    g.setValuePerHougan(gReadIniDouble(ini, QStringLiteral("ValuePerHougan"), myValuePerHouganDefault()));
    g.setIsUseRuiseki(gReadIniFlag(ini, QStringLiteral("IsUseRuiseki"), g.IsUseRuiseki()));
    if (myStoresLastDepth())
        g.setIsUseLastDepth(gReadIniFlag(ini, QStringLiteral("IsUseLastDepth"), g.IsUseLastDepth()));
    g.setIsUseStartValue(gReadIniFlag(ini, QStringLiteral("IsUseStartValue"), g.IsUseStartValue()));
    g.setDisplaySizeW(gReadIniLong(ini, QStringLiteral("DisplaySizeW"), 650));
    g.setDisplaySizeH(gReadIniLong(ini, QStringLiteral("DisplaySizeH"), 400));
    if (lngGraphType >= 1 && lngGraphType <= 3) {
        g.setGraphTemplate(gReadIniLong(ini, QStringLiteral("GraphTemplate"), 3));
        g.setDataType(GraphTypeToDataType(lngGraphType));
        g.setHouganMode(gReadIniLong(ini, QStringLiteral("HouganMode"), 2));
    } else if (lngGraphType == kDepthProfile) {
        g.setGraphTemplate(kDepthProfile);
        g.setDataType(1);
        g.setHouganMode(2);
    }
    g.setTitle(gReadIniText(ini, QStringLiteral("GraphTitle"), QString()));
    g.LoadChannelKeys(ini, Parts()->Count());
    g.BaseLines().LoadList(ini);
    g.Extract().setIsUseRange(false);
    g.LoadExtractKeys(ini, false);
}

bool clsSensorTiltPipeStrain::mySaveGraphKeys(clsIniFile &ini, const clsGraphChild &g) const
{
    bool ok = mySaveGraphScaleKeys(ini, g);
    ok = gWriteIniDouble(ini, QStringLiteral("ValuePerHougan"), g.ValuePerHougan()) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("GraphTemplate"), g.GraphTemplate()) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseRuiseki"), g.IsUseRuiseki()) && ok;
    if (myStoresLastDepth())
        ok = gWriteIniFlag(ini, QStringLiteral("IsUseLastDepth"), g.IsUseLastDepth()) && ok;
    ok = gWriteIniFlag(ini, QStringLiteral("IsUseStartValue"), g.IsUseStartValue()) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("DisplaySizeW"), g.DisplaySizeW()) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("DisplaySizeH"), g.DisplaySizeH()) && ok;
    ok = gWriteIniText(ini, QStringLiteral("GraphTitle"), g.Title()) && ok;
    ok = gWriteIniLong(ini, QStringLiteral("GraphUseChCount"), g.GraphUseChs().Count()) && ok;
    ok = g.SaveChannelKeys(ini) && ok;
    ok = g.BaseLines().SaveList(ini) && ok;
    ok = g.SaveExtractKeys(ini, false) && ok;
    return ok;
}
