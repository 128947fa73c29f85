#include "import/clsBlocks.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/clsNumberedList.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "import/modCollectionList.h"
#include "model/modNewId.h"

#include <QFileInfo>
#include <QStringList>

#include <memory>

namespace {

// At most this many 50 ms waits for the clock per load (one second); after
// them a taken ID steps on to the next free number, as the registers' IDs
// do, so that a list of many entries without an ID loads in bounded time.
constexpr qint32 kMaxIdWaits = 20;

std::function<void(qint32)> &idWait()
{
    static std::function<void(qint32)> f;
    return f;
}

// [BlockList] and [BlockIndex<i>] of "BlockList.ini".
const clsNumberedList &myList()
{
    static const clsNumberedList list(QStringLiteral("BlockList"), QStringLiteral("BlockIndex"));
    return list;
}

} // namespace

void clsBlocks::setIdWait(std::function<void(qint32)> wait)
{
    idWait() = std::move(wait);
}

void clsBlocks::setDataDir(const QString &v)
{
    m_dataDir = v.isEmpty() ? QString() : gAddTrailingBackslash(v);
    m_list.setFileName(m_dataDir + QStringLiteral("BlockList.ini"));
}

bool clsBlocks::LoadBlockList()
{
    Clear();
    m_list.setRevision(0);
    try {
        clsIniFile ini(m_list.FileName());
        clsIniBatch batch(ini);
        const qint32 count = myList().ReadCount(ini, u"0", gCollectionListCount);
        // A list cut short while the collection program writes it counts
        // more entries than it has sections: only the sections present are
        // entries (a missing one would make up a block of its own).
        qint32 missing = 0;
        for (qint32 i = 1; i <= count; ++i) {
            const QString section = myList().EntrySection(i);
            if (!ini.SectionExists(section)) {
                if (++missing <= 10)
                    gLogDebug.Add(1, QStringLiteral("clsBlocks.LoadBlockList() Missing Section = ") + section);
                continue;
            }
            ini.setSection(section);
            const QString id = ini.ReadStr(QStringLiteral("BlockID"), QString());
            if (!gIsSafeNamePart(id)) {
                gLogDebug.Add(1, QStringLiteral("clsBlocks.LoadBlockList() Bad BlockID = ") + id);
                continue;
            }
            Add(id);
        }
        if (missing > 10)
            gLogDebug.Add(1, QStringLiteral("clsBlocks.LoadBlockList() Missing Sections = ") + QString::number(missing));
        m_list.setRevision(ini.Revision());
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsBlocks.LoadBlockList() Err = ") + gErrorDescription(e));
        return false;
    }
}

QString clsBlocks::myMakeBlockID()
{
    const QString prefix = QStringLiteral("BL");
    // A made-up ID never names a block folder that is already there (an
    // old block the list no longer holds).
    const auto isTaken = [this](const QString &id) {
        return Item(id) != nullptr || QFileInfo::exists(m_dataDir + id);
    };
    for (;;) {
        const qint32 n = gNewIdStartNumber();
        const QString id = prefix + gFormatZeroPadded(n, 4);
        if (!isTaken(id))
            return id;
        if (m_idWaits >= kMaxIdWaits)
            return gMakeNewId(prefix, n, isTaken);
        ++m_idWaits;
        if (idWait())
            idWait()(50);
        else
            gWaitMilliseconds(50);
    }
}

clsBlock *clsBlocks::Add(const QString &strBlockID)
{
    QString id = strBlockID;
    if (!id.isEmpty()) {
        if (Item(id))
            return nullptr;
    } else {
        m_madeIds = true;
        id = myMakeBlockID();
        if (id.isEmpty())
            throw KvError(QStringLiteral("ブロックIDを作成できません。"));
    }
    gCheckCollectionListCount(Count() + 1);
    auto block = std::make_unique<clsBlock>();
    block->setBlockID(id);
    block->setDataDir(m_dataDir + id + QLatin1Char('/'));
    return myAppend(std::move(block));
}

void clsBlocks::Clear()
{
    myItems().clear();
    m_idWaits = 0;
    m_madeIds = false;
}

bool clsBlocks::IsUnchanged() const
{
    if (m_madeIds || !m_list.IsUnchanged())
        return false;
    for (const clsBlock *block : *this) {
        if (!block->IsSettingUnchanged() || !block->TMs().IsListUnchanged())
            return false;
        for (const clsTerminal *t : block->TMs())
            if (!t->IsSettingUnchanged())
                return false;
    }
    return true;
}

clsBlock *clsBlocks::GetBlock(const QString &strFullPathID) const
{
    if (strFullPathID.isEmpty())
        return nullptr;
    return Item(strFullPathID.section(QLatin1Char('-'), 0, 0));
}

clsTerminal *clsBlocks::GetTerminal(const QString &strFullPathID) const
{
    const QStringList pieces = strFullPathID.split(QLatin1Char('-'));
    if (pieces.size() < 2)
        return nullptr;
    const clsBlock *block = Item(pieces[0]);
    return block ? block->TMs().Item(pieces[1]) : nullptr;
}

clsTerminal *clsBlocks::GetTerminalFromSN(const QString &strSerialNum, const QString &strIsAB) const
{
    for (const clsBlock *block : *this)
        for (clsTerminal *t : block->TMs())
            if (gIsLoggerMatch(t->LastSerialNum(), t->IsAB(), strSerialNum, strIsAB))
                return t;
    return nullptr;
}

qint16 clsBlocks::GetTerminalNumFromSN(const QString &strSerialNum, const QString &strIsAB) const
{
    qint16 n = 0;
    for (const clsBlock *block : *this)
        for (const clsTerminal *t : block->TMs())
            if (gIsLoggerMatch(t->LastSerialNum(), t->IsAB(), strSerialNum, strIsAB)
                && n < kMaxCollectionListCount)
                ++n;
    return n;
}
