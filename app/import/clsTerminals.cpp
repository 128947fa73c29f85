/*
 * Builds a block's terminal list, either all at once from the list file or one terminal at a time,
 * and keeps it sorted and numbered after each change. Both ways run the same checks in the same
 * order: letter conflict, ID already taken, count limit. The letters held per number live in
 * m_letters beside the items, and the two have to change together. The list's block ID and folder
 * are set before terminals are added, as each new terminal copies them.
 */
#include "import/clsTerminals.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/clsNumberedList.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "import/modCollectionList.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The sort in LoadTerminalList and the search in Add share this order; the search works only on
// items already in it.
bool sortsBefore(const clsTerminal &a, const clsTerminal &b)
{
    return a.TmNum() != b.TmNum() ? a.TmNum() < b.TmNum() : a.IsAB() < b.IsAB();
}

// [TerminalList] and [TmIndex<i>] of "TerminalList.ini".
const clsNumberedList &myList()
{
    static const clsNumberedList list(QStringLiteral("TerminalList"), QStringLiteral("TmIndex"));
    return list;
}

} // namespace

void clsTerminals::setDataDir(const QString &v)
{
    m_dataDir = v;
    m_list.setFileName(v + QStringLiteral("TerminalList.ini"));
}

bool clsTerminals::LoadTerminalList()
{
    // The entries are checked against each other as they come and placed
    // by number and letter in one sort at the end, so a long list loads in
    // time linear in its length (but for the sort).
    std::vector<std::unique_ptr<clsTerminal>> read;
    // Holds the IDs of terminals already in the list and of those still waiting in `read`, which
    // Item could not find before they are placed.
    QSet<QString> ids;
    for (const clsTerminal *t : *this)
        ids.insert(t->TmID());
    // Runs on success and on failure alike, so what was read before an error still ends up sorted
    // and numbered.
    const auto place = [&] {
        Storage &items = myItems();
        for (auto &t : read)
            items.push_back(std::move(t));
        read.clear();
        std::stable_sort(items.begin(), items.end(),
                         [](const auto &a, const auto &b) { return sortsBefore(*a, *b); });
        myRenumberIndex();
    };
    // Stays 0 when the load fails, even though some terminals may have been added.
    m_list.setRevision(0);
    try {
        clsIniFile ini(m_list.FileName());
        clsIniBatch batch(ini);
        const qint32 count = myList().ReadCount(ini, u"0", gCollectionListCount);
        read.reserve(size_t(count));
        m_letters.Reserve(count);
        for (qint32 i = 1; i <= count; ++i) {
            myList().SelectEntry(ini, i);
            const qint16 num = gReadIniValue(ini, u"TmNum", gIniTextToInt, u"1");
            const QString isAB = ini.ReadStr(QStringLiteral("IsAB"), QString());
            if (!gIsSafeNamePart(isAB)) {
                gLogDebug.Add(1, QStringLiteral("clsTerminals.LoadTerminalList() Bad IsAB = ") + isAB);
                continue;
            }
            // A conflict passes over this entry only, while the ID clash below ends the load.
            if (m_letters.Conflicts(num, isAB))
                continue;
            std::unique_ptr<clsTerminal> t = myMake(num, isAB);
            // The conflict check compares within one number, so it misses 10 with "5" against 105
            // with "": both give TM105.
            if (ids.contains(t->TmID()))
                throw KvError(QStringLiteral("このキーは既にコレクションの要素に割り当てられています。"));
            // Count() leaves out the waiting terminals: with 2 in the list and 3 waiting, the next
            // is checked as the 6th.
            gCheckCollectionListCount(Count() + qint32(read.size()) + 1);
            ids.insert(t->TmID());
            m_letters.Insert(num, isAB);
            read.push_back(std::move(t));
        }
        place();
        m_list.setRevision(ini.Revision());
        return true;
    } catch (const std::exception &e) {
        place();
        gLogDebug.Add(1, QStringLiteral("clsTerminals.LoadTerminalList() Err = ") + gErrorDescription(e));
        return false;
    }
}

std::unique_ptr<clsTerminal> clsTerminals::myMake(qint16 intTmNum, const QString &strIsAB)
{
    auto terminal = std::make_unique<clsTerminal>();
    terminal->setTmNum(intTmNum);
    terminal->setIsAB(strIsAB);
    terminal->setBlockID(m_blockId);
    // Number and letter are set before this, because the folder is named by the ID they make.
    terminal->setDataDir(m_dataDir + terminal->TmID() + QLatin1Char('/'));
    return terminal;
}

clsTerminal *clsTerminals::Add(qint16 intTmNum, const QString &strIsAB)
{
    if (m_letters.Conflicts(intTmNum, strIsAB))
        return nullptr;
    std::unique_ptr<clsTerminal> terminal = myMake(intTmNum, strIsAB);
    if (Item(terminal->TmID()))
        throw KvError(QStringLiteral("このキーは既にコレクションの要素に割り当てられています。"));
    gCheckCollectionListCount(Count() + 1);
    // Follows every check, so one that throws leaves no letter recorded for a terminal that was
    // not added.
    m_letters.Insert(intTmNum, strIsAB);
    Storage &items = myItems();
    // Its place by halving: after every terminal that sorts before it.
    const auto at = std::upper_bound(items.begin(), items.end(), terminal,
                                     [](const auto &a, const auto &b) { return sortsBefore(*a, *b); });
    // The list owns the terminal through a pointer, so `p` stays good when later inserts shift the
    // items.
    clsTerminal *p = items.insert(at, std::move(terminal))->get();
    myRenumberIndex();
    return p;
}
