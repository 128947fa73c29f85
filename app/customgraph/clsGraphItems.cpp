/*
 * Keeps the ordered list of custom graphs, stores it in a list file, and edits the graphs' pages
 * in bulk when a sensor goes away. An item's Index is its position from 1, and it serves both as
 * the entry number in the list file and as the key into a clsGraphFrameCollection. For a sensor,
 * the calls run in the order load collection, delete sensor, save collection, and the list must
 * not be reordered in between. Removing or moving a graph changes only the list in memory;
 * SaveGraphItemList has to follow to record it.
 */
#include "customgraph/clsGraphItems.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniValue.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphFrameCollection.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphFrame.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/modNewId.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <exception>
#include <memory>

clsGraphItems gCustomGraphs;

namespace {

// IDs have four digits, so no list can hold more graphs than this.
constexpr qint32 kMaxListCount = 10000;

} // namespace

QString clsGraphItems::FilePath()
{
    return gGetDataDir() + QStringLiteral("graphitem_list.ini");
}

bool clsGraphItems::IsValidGraphItemID(QStringView id)
{
    // An ID is "g" and four ASCII digits: "g0012" passes, "g12" and "G0012" do not. As IDs become
    // part of a file name, this also keeps path separators out.
    if (id.size() != 5 || id[0] != u'g')
        return false;
    for (qsizetype i = 1; i < 5; ++i)
        if (id[i] < u'0' || id[i] > u'9')
            return false;
    return true;
}

bool clsGraphItems::LoadGraphItemList()
{
    try {
        Clear();
        clsIniFile ini(FilePath());
        clsIniBatch batch(ini);
        const qint32 count = m_list.ReadCount(ini, u"0", gIniTextToLong);
        // The count comes from the file, so it is bounded before the loop. The list has been
        // cleared by then and stays empty on this failure.
        if (count > kMaxListCount)
            throw KvError(KvMsg::Overflow());
        for (qint32 i = 1; i <= count; ++i) {
            m_list.SelectEntry(ini, i);
            const QString folderId = ini.ReadStr(QStringLiteral("FolderID"), QString());
            const QString id = ini.ReadStr(QStringLiteral("GraphItemID"), QString());
            if (!id.isEmpty() && !IsValidGraphItemID(id)) {
                gLogDebug.Add(1, QStringLiteral("clsGraphItems.LoadGraphItemList() Bad GraphItemID = ") + id);
                // The malformed entry does not become a graph but is handed to m_list, whose kept
                // entries SaveGraphItemList passes to WriteKept after the live ones.
                m_list.Keep(ini);
                continue;
            }
            // An empty ID is let through on purpose: Add then makes a new one.
            Add(folderId, id);   // a duplicate is skipped
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsGraphItems.LoadGraphItemList() Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsGraphItems::SaveGraphItemList()
{
    try {
        clsIniFile ini(FilePath());
        clsIniBatch batch(ini);
        bool ok = m_list.WriteCount(ini, Count());
        for (const clsGraphItem *g : *this) {
            // The entries land at their Index, so the indexes must run from 1 to Count() without
            // gaps, or loading would meet holes.
            m_list.SelectEntry(ini, g->Index());
            ok = ini.WriteStr(QStringLiteral("FolderID"), g->FolderID()) && ok;
            ok = ini.WriteStr(QStringLiteral("GraphItemID"), g->GraphItemID()) && ok;
            ok = ini.WriteStr(QStringLiteral("GraphItemName"), g->Name()) && ok;
        }
        ok = m_list.WriteKept(ini, Count()) && ok;
        ok = batch.result() && ok;
        if (!ok)
            throw KvError(QStringLiteral("カスタムグラフ一覧を書き込めませんでした。"));
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsGraphItems.SaveGraphItemList() Err = ") + gErrorDescription(e));
        return false;
    }
}

clsGraphItem *clsGraphItems::Add(const QString &strFolderID, const QString &strGraphItemID)
{
    QString id = strGraphItemID;
    if (id.isEmpty()) {
        // The callback answers true for an ID that is taken. A settings file left on disk counts
        // as well, otherwise a new graph would pick up an old graph's settings.
        id = gMakeNewId(QStringLiteral("g"), gNewIdStartNumber(), [this](const QString &candidate) {
            if (myPosition(candidate) >= 0)
                return true;
            clsGraphItem probe;
            probe.setGraphItemID(candidate);
            return QFileInfo::exists(probe.INIFILENAME());
        });
        if (id.isEmpty())
            return nullptr;
    } else if (!IsValidGraphItemID(id) || myPosition(id) >= 0) {
        return nullptr;
    }
    auto item = std::make_unique<clsGraphItem>();
    item->setGraphItemID(id);
    item->setFolderID(strFolderID);
    // Only the two IDs are set; name, memo and web flag keep their defaults until
    // LoadGraphItemParameter is called.
    return myAppend(std::move(item));
}

void clsGraphItems::myRemoveAt(qint32 pos)
{
    const clsGraphItem *g = myItems()[size_t(pos)].get();
    // Every ID in the register matches the pattern, so the name stays a
    // file of the data folder; a link is removed, never what it points at.
    if (IsValidGraphItemID(g->GraphItemID())) {
        const QString file = g->INIFILENAME();
        const QFileInfo fi(file);
        // exists() follows links and is false for a dangling one, hence the separate link test.
        if (fi.exists() || fi.isSymLink()) {
            // A read-only file may refuse deletion, so the owner's write right is added first. On
            // a link this would alter the target's permissions instead.
            if (!fi.isSymLink())
                QFile::setPermissions(file, fi.permissions() | QFileDevice::WriteOwner);
            if (!QFile::remove(file))
                gLogDebug.Add(1, QStringLiteral("clsGraphItems.Remove() Err = ") + file);
        }
    }
    // Comes last because it destroys the item whose ID gave the file name. The item goes even if
    // its file could not be deleted.
    myEraseAt(pos);
}

void clsGraphItems::Remove(const QString &strGraphItemID)
{
    const qint32 pos = myPosition(strGraphItemID);
    if (pos >= 0)
        myRemoveAt(pos);
}

void clsGraphItems::Remove(qint32 index)
{
    if (index >= 1 && index <= Count())
        myRemoveAt(index - 1);
}

void clsGraphItems::Clear()
{
    myItems().clear();
    m_list.ClearKept();
}

void clsGraphItems::LoadGraphFrameCollection(clsGraphFrameCollection &objCol, const clsSensors &objSensors) const
{
    for (clsGraphItem *g : *this) {
        auto frame = std::make_unique<clsGraphFrame>();
        const bool loaded = g->LoadGraphFrame(*frame, objSensors, false);
        // A page that failed to load is appended too, since leaving it out would shift every later
        // page away from its graph's Index. The collection is not cleared here and must arrive
        // empty.
        objCol.Append(std::move(frame), loaded);
    }
}

void clsGraphItems::DeleteSensorFromGraphFrameCollection(clsGraphFrameCollection &objCol, const QString &strSensorID)
{
    for (qint32 i = 1; i <= objCol.Count(); ++i) {
        clsGraphChilds &childs = objCol.Item(i)->GraphChilds();
        // Removing a graph upsets the iteration over the list, so the search starts over after
        // each removal. With graphs on sensors A, B, A, deleting A takes three passes: two
        // removals and one that finds nothing.
        for (;;) {
            QString graphId;
            for (const clsGraphChild *c : childs)
                if (c->Sensor() && c->Sensor()->SensorID() == strSensorID) {
                    // The ID is copied out because the graph it comes from is about to be removed.
                    graphId = c->GraphID();
                    break;
                }
            if (graphId.isNull())
                break;
            childs.Remove(graphId);
            objCol.SetChanged(i);
        }
    }
}

bool clsGraphItems::SaveGraphFrameCollection(const clsGraphFrameCollection &objCol) const
{
    bool ok = true;
    for (clsGraphItem *g : *this) {
        const qint32 i = g->Index();
        // A page that did not load may be incomplete, and saving it would overwrite good settings.
        // One failed save does not stop the others.
        if (objCol.IsLoaded(i) && objCol.IsChanged(i))
            ok = g->SaveGraphFrame(*objCol.Item(i)) && ok;
    }
    return ok;
}

void clsGraphItems::ChangeFolderID(const QString &strGraphItemID, const QString &strNewFolderID,
                                   const clsFolders &objFolders)
{
    const qint32 pos = myPosition(strGraphItemID);
    if (pos < 0)
        return;
    Storage &items = myItems();
    // Moving the item to the end makes it the last graph of its new folder once sorted. With a and
    // b in folder 1 and c in folder 2, moving a to folder 2 gives b, c, a.
    std::unique_ptr<clsGraphItem> g = std::move(items[size_t(pos)]);
    items.erase(items.begin() + pos);
    g->setFolderID(strNewFolderID);
    items.push_back(std::move(g));
    SortByFolder(objFolders);
}

void clsGraphItems::SortByFolder(const clsFolders &objFolders)
{
    QHash<QString, qint32> folderOrder;
    qint32 n = 0;
    for (const clsFolder *f : objFolders)
        folderOrder.insert(f->FolderID(), n++);

    // One bucket per listed folder, then one for the graphs of no listed
    // folder; each keeps the graphs' order.
    Storage &items = myItems();
    // With two folders there are three buckets: 0 and 1 follow the folder order, and 2 takes
    // graphs whose folder is not listed.
    std::vector<Storage> buckets(size_t(n) + 1);
    for (auto &g : items) {
        const auto it = folderOrder.constFind(g->FolderID());
        buckets[it == folderOrder.cend() ? size_t(n) : size_t(it.value())].push_back(std::move(g));
    }
    // The moves left null pointers behind, so the list is emptied before it is refilled.
    items.clear();
    for (auto &b : buckets)
        for (auto &g : b)
            items.push_back(std::move(g));
    // Positions have changed, and saving relies on Index matching them.
    myRenumberIndex();
}
