#include "import/clsTerminals.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "import/modCollectionList.h"

#include <memory>

bool clsTerminals::LoadTerminalList()
{
    try {
        clsIniFile ini(m_dataDir + QStringLiteral("TerminalList.ini"));
        clsIniBatch batch(ini);
        const qint32 count = gReadCollectionListCount(ini, QStringLiteral("TerminalList"));
        for (qint32 i = 1; i <= count; ++i) {
            ini.setSection(QStringLiteral("TmIndex") + QString::number(i));
            const qint16 num = gIniTextToInt(ini.ReadStr(QStringLiteral("TmNum"), QStringLiteral("1")));
            const QString isAB = ini.ReadStr(QStringLiteral("IsAB"), QString());
            if (!gIsSafeNamePart(isAB)) {
                gLogDebug.Add(1, QStringLiteral("clsTerminals.LoadTerminalList() Bad IsAB = ") + isAB);
                continue;
            }
            Add(num, isAB);
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsTerminals.LoadTerminalList() Err = ") + gErrorDescription(e));
        return false;
    }
}

clsTerminal *clsTerminals::Add(qint16 intTmNum, const QString &strIsAB)
{
    auto terminal = std::make_unique<clsTerminal>();
    terminal->setTmNum(intTmNum);
    terminal->setIsAB(strIsAB);
    const QString id = terminal->TmID();
    Storage &items = myItems();
    size_t at = items.size();
    bool idTaken = false;
    for (size_t i = 0; i < items.size(); ++i) {
        const clsTerminal &t = *items[i];
        if (t.TmNum() == intTmNum && gIsLoggerLetterConflict(t.IsAB(), strIsAB))
            return nullptr;
        idTaken = idTaken || t.TmID() == id;
        if (at == items.size()
            && (t.TmNum() > intTmNum || (t.TmNum() == intTmNum && t.IsAB() > strIsAB)))
            at = i;
    }
    if (idTaken)
        throw KvError(QStringLiteral("このキーは既にコレクションの要素に割り当てられています。"));
    gCheckCollectionListCount(Count() + 1);
    terminal->setBlockID(m_blockId);
    terminal->setDataDir(m_dataDir + id + QLatin1Char('/'));
    clsTerminal *p = items.insert(items.begin() + qsizetype(at), std::move(terminal))->get();
    myRenumberIndex();
    return p;
}
