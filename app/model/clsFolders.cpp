/*
 * Loads, edits and saves an ordered folder list; m_list handles the sections of the INI file, the
 * base class the keys and positions. Loading passes each well-formed entry through Add, so folders
 * from the file and folders made at run time meet the same duplicate check. An entry with a
 * malformed ID never enters the list but waits in m_list for the next save. The file name must be
 * set before loading or saving, because the path is built from it on each call.
 */
#include "model/clsFolders.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modNumberText.h"
#include "core/modIniKeys.h"
#include "core/modGlobals.h"
#include "core/modIniValue.h"
#include "core/modMyApp.h"
#include "model/modNewId.h"

clsFolders gFolders;
clsFolders gCustomGraphFolders;

bool clsFolders::IsValidFolderID(QStringView id)
{
    // "DIR0042" passes; "DIR42" fails on its length and "DIR00A2" on its sixth character.
    if (id.size() != 7 || !id.startsWith(QLatin1String("DIR")))
        return false;
    for (qsizetype i = 3; i < 7; ++i)
        if (id[i] < u'0' || id[i] > u'9')
            return false;
    return true;
}

QString clsFolders::FilePath() const
{
    return gGetDataDir() + m_iniFileName;
}

bool clsFolders::LoadFolderList()
{
    const bool ok = m_list.Load(
        FilePath(), QStringLiteral("clsFolders.LoadFolderList()"), u"0",
        [](QStringView text) { return gIniTextToCount(text, 0, MaxListCount); },
        [this](clsIniFile &ini, qint32) {
            const QString id = ini.ReadStr(QStringLiteral("ID"), QString());
            // An empty ID is let through on purpose: Add then makes a new one for the folder.
            if (!id.isEmpty() && !IsValidFolderID(id)) {
                // Never let a damaged entry name a folder; it is kept for
                // the next save.
                gLogDebug.Add(1, QStringLiteral("clsFolders.LoadFolderList() Bad ID = ") + id);
                m_list.Keep(ini);
                return;
            }
            const QString name = ini.ReadStr(QStringLiteral("Name"), QString());
            const bool isWeb = gReadIniValue(ini, u"IsWebOutput", gIniTextToFlag, u"1");
            clsFolder *folder = Add(id);
            if (!folder)
                throw KvError(QStringLiteral("このキーは既にコレクションの要素に割り当てられています。"));
            folder->setName(name);
            folder->setIsWebOutput(isWeb);
        });
    if (!ok)
        gLogDebug.Add(1, QStringLiteral("IniFileName = ") + m_iniFileName);
    return ok;
}

bool clsFolders::SaveFolderList()
{
    try {
        bool ok = true;
        clsIniFile ini(FilePath());
        clsIniBatch batch(ini);
        // The call stands before "&& ok" here and below, so a failed write doesn't keep the later
        // ones from being tried.
        ok = m_list.WriteCount(ini, Count()) && ok;
        for (const clsFolder *f : *this) {
            m_list.SelectEntry(ini, f->Index());
            ok = ini.WriteStr(QStringLiteral("ID"), f->FolderID()) && ok;
            ok = ini.WriteStr(QStringLiteral("Name"), f->Name()) && ok;
            ok = ini.WriteStr(QStringLiteral("IsWebOutput"), gBoolToText(f->IsWebOutput())) && ok;
        }
        // The entries that could not be loaded follow, as they were read.
        ok = m_list.WriteKept(ini, Count()) && ok;
        ok = batch.result() && ok;
        if (!ok)
            throw KvError(QStringLiteral("フォルダ一覧を書き込めませんでした。"));
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsFolders.SaveFolderList() Err = ") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("IniFileName = ") + m_iniFileName);
        return false;
    }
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
    // The ID is set before the append because the list finds a folder by the key it reports.
    auto folder = std::make_unique<clsFolder>();
    folder->setFolderID(id);
    return myAppend(std::move(folder));
}

void clsFolders::Remove(const QString &folderId)
{
    const qint32 pos = myPosition(folderId);
    if (pos >= 0)
        myEraseAt(pos);
}

void clsFolders::Remove(qint32 index)
{
    // Callers count from 1, myEraseAt from 0: index 3 erases position 2, while 0 and Count() + 1
    // do nothing.
    if (index >= 1 && index <= Count())
        myEraseAt(index - 1);
}
