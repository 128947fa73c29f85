#include "customgraph/clsGraphItems.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniValue.h"
#include "core/modMyApp.h"
#include "model/modNewId.h"

#include <QFileInfo>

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
        ini.setSection(QStringLiteral("GraphItemList"));
        const qint32 count = gIniTextToLong(ini.ReadStr(QStringLiteral("ListCount"), QStringLiteral("0")));
        if (count > kMaxListCount)
            throw KvError(KvMsg::Overflow());
        for (qint32 i = 1; i <= count; ++i) {
            ini.setSection(QStringLiteral("GraphItemIndex") + QString::number(i));
            const QString folderId = ini.ReadStr(QStringLiteral("FolderID"), QString());
            const QString id = ini.ReadStr(QStringLiteral("GraphItemID"), QString());
            if (!id.isEmpty() && !IsValidGraphItemID(id)) {
                gLogDebug.Add(1, QStringLiteral("clsGraphItems.LoadGraphItemList() Bad GraphItemID = ") + id);
                continue;
            }
            Add(folderId, id);   // a duplicate is skipped
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsGraphItems.LoadGraphItemList() Err = ") + gErrorDescription(e));
        return false;
    }
}

clsGraphItem *clsGraphItems::Add(const QString &strFolderID, const QString &strGraphItemID)
{
    QString id = strGraphItemID;
    if (id.isEmpty()) {
        id = gMakeNewId(QStringLiteral("g"), gNewIdStartNumber(), [this](const QString &candidate) {
            if (myPosition(candidate) >= 0)
                return true;
            clsGraphItem probe;
            probe.setGraphItemID(candidate);
            return QFileInfo::exists(probe.INIFILENAME());
        });
        if (id.isEmpty())
            return nullptr;
    } else if (myPosition(id) >= 0) {
        return nullptr;
    }
    auto item = std::make_unique<clsGraphItem>();
    item->setGraphItemID(id);
    item->setFolderID(strFolderID);
    return myAppend(std::move(item));
}

void clsGraphItems::Clear()
{
    myItems().clear();
}
