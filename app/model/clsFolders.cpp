#include "model/clsFolders.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/modNewId.h"

#include <QRegularExpression>

clsFolders gFolders;
clsFolders gCustomGraphFolders;

namespace {

bool isFolderIdText(const QString &id)
{
    static const QRegularExpression re(QStringLiteral("^DIR[0-9]{4}$"));
    return re.match(id).hasMatch();
}

// A Boolean as the settings files hold it: a number (0 is false) or the
// word True or False in any case. Anything else is a type mismatch.
bool readStrictBool(const QString &text)
{
    if (const auto v = gTextToDouble(text))
        return *v != 0.0;
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    throw KvError(QStringLiteral("型が一致しません。"));
}

} // namespace

QString clsFolders::FilePath() const
{
    return gGetDataDir() + m_iniFileName;
}

bool clsFolders::LoadFolderList()
{
    try {
        clsIniFile ini(FilePath());
        ini.setSection(QStringLiteral("FolderList"));
        const auto count = gTextToLong(ini.ReadStr(QStringLiteral("ListCount"), QStringLiteral("0")));
        if (!count)
            throw KvError(QStringLiteral("型が一致しません。"));
        for (qint32 i = 1; i <= *count; ++i) {
            ini.setSection(QStringLiteral("FolderIndex") + QString::number(i));
            const QString id = ini.ReadStr(QStringLiteral("ID"), QString());
            if (!id.isEmpty() && !isFolderIdText(id)) {
                // Never let a damaged entry name a folder.
                gLogDebug.Add(1, QStringLiteral("clsFolders.LoadFolderList() Bad ID = ") + id);
                continue;
            }
            const QString name = ini.ReadStr(QStringLiteral("Name"), QString());
            const bool isWeb = readStrictBool(ini.ReadStr(QStringLiteral("IsWebOutput"), QStringLiteral("1")));
            clsFolder *folder = Add(id);
            if (!folder)
                throw KvError(QStringLiteral("このキーは既にコレクションの要素に割り当てられています。"));
            folder->setName(name);
            folder->setIsWebOutput(isWeb);
        }
        return true;
    } catch (const std::exception &e) {
        const auto *kv = dynamic_cast<const KvError *>(&e);
        gLogDebug.Add(1, QStringLiteral("clsFolders.LoadFolderList() Err = ")
                             + (kv ? kv->description() : QString::fromLocal8Bit(e.what())));
        gLogDebug.Add(1, QStringLiteral("IniFileName = ") + m_iniFileName);
        return false;
    }
}

bool clsFolders::SaveFolderList()
{
    bool ok = true;
    clsIniFile ini(FilePath());
    {
        clsIniBatch batch(ini);
        ini.setSection(QStringLiteral("FolderList"));
        ok = ini.WriteStr(QStringLiteral("ListCount"), QString::number(Count())) && ok;
        for (const auto &f : m_items) {
            ini.setSection(QStringLiteral("FolderIndex") + QString::number(f->Index()));
            ok = ini.WriteStr(QStringLiteral("ID"), f->FolderID()) && ok;
            ok = ini.WriteStr(QStringLiteral("Name"), f->Name()) && ok;
            ok = ini.WriteStr(QStringLiteral("IsWebOutput"), gBoolToText(f->IsWebOutput())) && ok;
        }
        ok = batch.result() && ok;
    }
    if (!ok) {
        gLogDebug.Add(1, QStringLiteral("clsFolders.SaveFolderList() Err = ")
                             + QStringLiteral("フォルダ一覧を書き込めませんでした。"));
        gLogDebug.Add(1, QStringLiteral("IniFileName = ") + m_iniFileName);
    }
    return ok;
}

clsFolder *clsFolders::Add(const QString &strID)
{
    QString id = strID;
    if (!id.isEmpty()) {
        if (myPosition(id) >= 0)
            return nullptr;
    } else {
        id = gMakeNewId(QStringLiteral("DIR"), gNewIdStartNumber(),
                        [this](const QString &c) { return myPosition(c) >= 0; });
        if (id.isEmpty())
            return nullptr;
    }
    auto folder = std::make_unique<clsFolder>();
    clsFolder *p = folder.get();
    m_items.push_back(std::move(folder));
    p->setIndex(Count());
    p->setFolderID(id);
    return p;
}

void clsFolders::Remove(const QString &folderId)
{
    const qint32 pos = myPosition(folderId);
    if (pos < 0)
        return;
    m_items.erase(m_items.begin() + pos);
    myRenumberIndex();
}

void clsFolders::Remove(qint32 index)
{
    if (index < 1 || index > Count())
        return;
    m_items.erase(m_items.begin() + (index - 1));
    myRenumberIndex();
}

clsFolder *clsFolders::Item(const QString &folderId) const
{
    const qint32 pos = myPosition(folderId);
    return pos < 0 ? nullptr : m_items[pos].get();
}

clsFolder *clsFolders::Item(qint32 index) const
{
    if (index < 1 || index > Count())
        return nullptr;
    return m_items[index - 1].get();
}

void clsFolders::SortUp(const QString &strFolderID)
{
    const qint32 pos = myPosition(strFolderID);
    if (pos <= 0)
        return;
    std::swap(m_items[pos], m_items[pos - 1]);
    myRenumberIndex();
}

void clsFolders::SortDown(const QString &strFolderID)
{
    const qint32 pos = myPosition(strFolderID);
    if (pos < 0 || pos >= Count() - 1)
        return;
    std::swap(m_items[pos], m_items[pos + 1]);
    myRenumberIndex();
}

void clsFolders::myRenumberIndex()
{
    qint32 i = 0;
    for (auto &f : m_items)
        f->setIndex(++i);
}

qint32 clsFolders::myPosition(const QString &folderId) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->FolderID() == folderId)
            return static_cast<qint32>(i);
    return -1;
}
