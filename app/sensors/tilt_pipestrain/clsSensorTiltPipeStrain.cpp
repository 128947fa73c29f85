/*
 * Maps graph type numbers to titles, data types and the list of stored graph settings. The key
 * list is built by appending: the shared depth keys come first, then the flags, the sizes and the
 * common tail. Derived classes steer it through two virtual hooks, one giving a default number and
 * one deciding whether a key exists at all.
 */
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
    // The title is put together on each call, so it follows the current name of the move speed.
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

void clsSensorTiltPipeStrain::myBuildGraphKeys(GraphKeys &keys, qint32 lngGraphType) const
{
    using G = clsGraphChild;
    // Types 1 to 3 share the time-series keys; a number outside 1 to 4 still gets a key list,
    // built as Other.
    const DepthGraph kind = lngGraphType >= 1 && lngGraphType <= 3 ? DepthGraph::TimeSeries
                            : lngGraphType == kDepthProfile       ? DepthGraph::DepthProfile
                                                                  : DepthGraph::Other;
    myAddDepthGraphKeys(keys, lngGraphType, kind, myValuePerHouganDefault());
    myAddGraphKey(keys, QStringLiteral("IsUseRuiseki"), &G::IsUseRuiseki, &G::setIsUseRuiseki);
    if (myStoresLastDepth())
        myAddGraphKey(keys, QStringLiteral("IsUseLastDepth"), &G::IsUseLastDepth, &G::setIsUseLastDepth);
    myAddGraphKey(keys, QStringLiteral("IsUseStartValue"), &G::IsUseStartValue, &G::setIsUseStartValue);
    myAddGraphSizeKeys(keys);
    myAddGraphTail(keys, lngGraphType, GraphChannels::PerPoint, true);
}
