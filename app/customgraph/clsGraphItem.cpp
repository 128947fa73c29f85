/*
 * Reads and writes one custom graph's settings file, both its own section and the page and graphs
 * that the graph engine stores there. Each operation builds the file name from the graph's ID, so
 * the ID has to be set first. A clsIniBatch spans the steps of an operation, and its result counts
 * towards the success of a save.
 */
#include "customgraph/clsGraphItem.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"

#include <exception>

namespace {

const QString kSection = QStringLiteral("GraphItem");

} // namespace

QString clsGraphItem::INIFILENAME() const
{
    return gGetDataDir() + QStringLiteral("graphitem_") + m_graphItemId + QStringLiteral(".ini");
}

bool clsGraphItem::LoadGraphItemParameter()
{
    try {
        clsIniFile ini(INIFILENAME());
        clsIniBatch batch(ini);
        ini.setSection(kSection);
        // The members are assigned one by one, so an exception leaves the later ones at their
        // previous values.
        m_name = ini.ReadStr(QStringLiteral("Name"), QString());
        m_memo = ini.ReadStr(QStringLiteral("Memo"), QString());
        m_isWebOutput = gReadIniValue(ini, u"IsWebOutput", gIniTextToFlag, u"1");
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsGraphItem.LoadGraphItemParameter()Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsGraphItem::SaveGraphItemParameter()
{
    try {
        clsIniFile ini(INIFILENAME());
        clsIniBatch batch(ini);
        ini.setSection(kSection);
        bool ok = ini.WriteStr(QStringLiteral("Name"), m_name);
        // The write stands before "&& ok" so that it still runs after an earlier failure; the
        // other way round, short-circuiting would skip it.
        ok = ini.WriteStr(QStringLiteral("Memo"), m_memo) && ok;
        ok = ini.WriteStr(QStringLiteral("IsWebOutput"), gBoolToText(m_isWebOutput)) && ok;
        ok = batch.result() && ok;
        // The throw leads to the catch below, so a failed write and an exception share one log
        // line and one return value.
        if (!ok)
            throw KvError(QStringLiteral("カスタムグラフの設定を書き込めませんでした。"));
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsGraphItem.SaveGraphItemParameter()Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsGraphItem::LoadGraphFrame(clsGraphFrame &objGraphFrame, const clsSensors &objSensors, bool bIsBufLoad)
{
    const QString file = INIFILENAME();
    clsIniFile ini(file);
    clsIniBatch batch(ini);   // the steps share one look at the file
    if (!objGraphFrame.LoadParameter(file))
        return false;
    if (!objGraphFrame.GraphChilds().LoadGraphChildList(file, objSensors, bIsBufLoad))
        return false;
    // The list must be loaded first, since it supplies the graphs whose settings are read here.
    for (clsGraphChild *child : objGraphFrame.GraphChilds())
        child->LoadParameter(file);
    return true;
}

bool clsGraphItem::RefreshGraphFrame(clsGraphFrame &objGraphFrame)
{
    const QString file = INIFILENAME();
    clsIniFile ini(file);
    clsIniBatch batch(ini);
    if (!objGraphFrame.LoadParameter(file))
        return false;
    // The graph list is not read again, so graphs added to or removed from the file since loading
    // are not noticed.
    for (clsGraphChild *child : objGraphFrame.GraphChilds())
        child->LoadParameter(file);
    return true;
}

bool clsGraphItem::SaveGraphFrame(clsGraphFrame &objGraphFrame)
{
    const QString file = INIFILENAME();
    // The steps write into one batch: the file is replaced once, at the end.
    clsIniFile ini(file);
    clsIniBatch batch(ini);
    bool ok = objGraphFrame.SaveParameter(file);
    ok = objGraphFrame.GraphChilds().SaveGraphChildList(file) && ok;
    for (clsGraphChild *child : objGraphFrame.GraphChilds())
        ok = child->SaveParameter(file) && ok;
    // The batch result is asked for first, so it is obtained even when a step has already failed.
    return batch.result() && ok;
}
