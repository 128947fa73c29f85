/*
 * Keeps a page's graphs together with the data buffers they draw from, and reads and writes the
 * list in a page file. Loading empties the list and puts each entry through Add, which makes the
 * ID, appends the graph and, when asked, lets myAttachBuffer find or load its buffer. Buffers are
 * matched by data file name, both when they are shared and when they are dropped. Graphs hold
 * plain pointers to them, so a buffer has to stay in m_buffers as long as a graph shows it.
 */
#include "graph/clsGraphChilds.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/clsNumberedList.h"
#include "core/modIniValue.h"
#include "core/modIniKeys.h"
#include "graph/modGraph.h"
#include "model/clsCsvLines.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "model/modNewId.h"

#include <algorithm>

namespace {

// [GraphChilds] and [GraphChild<i>] with each graph's sensor and type.
const clsNumberedList &myList()
{
    static const clsNumberedList list(QStringLiteral("GraphChilds"), QStringLiteral("GraphChild"));
    return list;
}

} // namespace

clsGraphChilds::clsGraphChilds() = default;

clsGraphChilds::~clsGraphChilds()
{
    Clear();
}

clsCsvLines *clsGraphChilds::DataBufItem(qint32 index) const
{
    if (index < 1 || index > DataBufCount())
        return nullptr;
    return m_buffers[size_t(index - 1)].get();
}

clsGraphChild *clsGraphChilds::Add(clsSensor *objSensor, qint32 lngGraphType, bool bIsBufLoad)
{
    if (Count() >= MaxCount)
        return nullptr;
    const QString id = gMakeNewId(QStringLiteral("GRAPH"), gNewIdStartNumberAt(gGraphNow().time()),
                                  [this](const QString &candidate) { return Item(candidate) != nullptr; });
    // No ID could be made; nothing has been appended yet, so the list is unchanged.
    if (id.isEmpty())
        return nullptr;
    auto created = std::make_unique<clsGraphChild>();
    created->setSensor(objSensor);
    created->setGraphType(lngGraphType);
    created->setGraphID(id);
    // The list takes ownership before the buffer is attached, so a throw from myAttachBuffer
    // leaves the new graph in last place without a buffer.
    clsGraphChild *graph = myAppend(std::move(created));
    if (bIsBufLoad)
        myAttachBuffer(*graph);
    return graph;
}

void clsGraphChilds::myAttachBuffer(clsGraphChild &graph)
{
    if (!graph.Sensor())
        throw KvError(KvMsg::ObjectNotSet());
    const QString fileName = graph.Sensor()->FileNameData();
    for (const auto &buf : m_buffers) {
        if (buf->FileName() == fileName) {
            graph.setDataBuf(buf.get());
            return;
        }
    }
    auto buf = std::make_unique<clsCsvLines>();
    buf->setFileName(fileName);
    // A file that cannot be read leaves what the load kept (no rows for a
    // missing file); the graphs draw that.
    buf->LoadFromFile();
    // The pointer is taken before the move empties buf. The buffer object stays where it is when
    // m_buffers grows, so the pointers held by graphs remain valid.
    graph.setDataBuf(buf.get());
    m_buffers.push_back(std::move(buf));
}

void clsGraphChilds::Remove(qint32 index)
{
    if (index < 1 || index > Count())
        throw KvError(KvMsg::IndexOutOfRange());
    myRemoveAt(index - 1);
}

void clsGraphChilds::Remove(const QString &strGraphID)
{
    const qint32 pos = myPosition(strGraphID);
    if (pos < 0)
        throw KvError(KvMsg::IndexOutOfRange());
    myRemoveAt(pos);
}

void clsGraphChilds::myRemoveAt(qint32 pos)
{
    const clsCsvLines *buf = myItems()[size_t(pos)]->DataBuf();
    // This is a copy because the erase below still compares names while it destroys the matching
    // buffer.
    const QString fileName = buf ? buf->FileName() : QString();
    myEraseAt(pos);
    if (!buf)
        return;
    // The graph is already gone here, so only the remaining ones can keep the buffer.
    for (const clsGraphChild *g : *this)
        if (g->DataBuf() && g->DataBuf()->FileName() == fileName)
            return;
    m_buffers.erase(std::remove_if(m_buffers.begin(), m_buffers.end(),
                                   [&](const auto &b) { return b->FileName() == fileName; }),
                    m_buffers.end());
}

void clsGraphChilds::Clear()
{
    // The graphs go first, so none is left pointing at a destroyed buffer.
    myItems().clear();
    m_buffers.clear();
}

bool clsGraphChilds::LoadGraphChildList(const QString &strIniFileName, const clsSensors &objSensors,
                                        bool bIsBufLoad)
{
    // This runs before the file is read: a failed load has lost the old list and keeps just the
    // graphs added up to the failure.
    Clear();
    return gTrapIniLoad(QStringLiteral("clsGraphChilds.LoadGraphChildList()Err = "), strIniFileName,
                        QStringLiteral("GraphChilds"), [&](clsIniFile &ini) {
        const qint32 count = myList().ReadCount(ini, u"0", gIniTextToLong);
        if (count > MaxCount)
            throw KvError(QStringLiteral("グラフの数が多すぎます。 ListCount = ") + QString::number(count));
        for (qint32 i = 1; i <= count; ++i) {
            myList().SelectEntry(ini, i);
            const QString sensorId = ini.ReadStr(QStringLiteral("SensorID"), QString());
            const qint32 graphType = gReadIniLong(ini, QStringLiteral("GraphType"), 1);
            // Without bIsBufLoad a sensor ID that is not in the register gives a graph without a
            // sensor and no error.
            if (!Add(objSensors.Item(sensorId), graphType, bIsBufLoad))
                throw KvError(KvMsg::IndexOutOfRange());
        }
    });
}

bool clsGraphChilds::SaveGraphChildList(const QString &strIniFileName)
{
    return gTrapIniSave(QStringLiteral("clsGraphChilds.SaveGraphChildList()Err = "), strIniFileName,
                        QStringLiteral("GraphChilds"), [this](clsIniFile &ini) {
        bool ok = myList().WriteCount(ini, Count());
        for (const clsGraphChild *g : *this) {
            if (!g->Sensor())
                throw KvError(KvMsg::ObjectNotSet());
            myList().SelectEntry(ini, g->Index());
            // The write stands left of "&& ok" so that it still runs after an earlier key failed.
            ok = ini.WriteStr(QStringLiteral("SensorID"), g->Sensor()->SensorID()) && ok;
            ok = gWriteIniLong(ini, QStringLiteral("GraphType"), g->GraphType()) && ok;
        }
        return ok;
    });
}
