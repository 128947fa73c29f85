/*
 * Keeps a sensor's logger links in order and moves them to and from its ini file. Loading reads
 * the link count, then one numbered section per link with its numbered channel keys; saving writes
 * the same layout, taking the numbers from the Index of links and mappings. That is why a removal
 * or a sort renumbers the links: a gap or a repeated Index would make the saved sections disagree
 * with the count that the next load runs through.
 */
#include "import/clsLinkTms.h"

#include "core/KvError.h"
#include "core/clsIndexedNames.h"
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"

#include <algorithm>
#include <vector>

void clsLinkTms::LoadLinkList(clsIniFile &objIniFile)
{
    // One check of the file for all keys (nested inside a sensor's load).
    clsIniBatch batch(objIniFile);
    objIniFile.setSection(QStringLiteral("LinkSetting"));
    // Must be read before the loop switches the section. A missing count is 0 and loads no link.
    const qint16 n = gReadIniValue(objIniFile, u"LinkTmCount", gIniTextToInt, u"0");
    const auto zeroText = [] { return gDateTimeToText(gZeroDate()); };
    KV_LOADER_THREAD_LOCAL clsIndexedNames sections(u"LinkTm");
    KV_LOADER_THREAD_LOCAL clsIndexedNames sensNumKeys(u"LinkSensNum");
    KV_LOADER_THREAD_LOCAL clsIndexedNames chNumKeys(u"LinkChNum");
    for (qint32 i = 1; i <= n; ++i) {
        objIniFile.setSection(sections(i));
        // The link joins the list before its values are read, so when one of them throws, this
        // partly filled link stays in the list as well.
        clsLinkTm *tm = Add();
        tm->setLastImportDateTime(gReadIniValue(objIniFile, u"LastImportDateTime", gIniTextToDateTime, zeroText));
        tm->setLinkFileName(objIniFile.ReadStr(QStringLiteral("LinkFileName"), QString()));
        tm->setLinkSerialNum(objIniFile.ReadStr(QStringLiteral("LinkSerialNum"), QString()));
        tm->setLinkIsAB(objIniFile.ReadStr(QStringLiteral("LinkIsAB"), QString()));
        const qint16 m = gReadIniValue(objIniFile, u"LinkChCount", gIniTextToInt, u"0");
        tm->LinkChs().Reserve(m);
        // A missing point number is the channel's own, a missing channel 1.
        for (qint32 j = 1; j <= m; ++j) {
            const qint32 sensNum = gReadIniValue(objIniFile, sensNumKeys(j), gIniTextToLong,
                                                 [j] { return QString::number(j); });
            // Add returns nullptr for a point that is already mapped, and the load stops there. A
            // defaulted point can clash too: with LinkSensNum1 = 2 and LinkSensNum2 missing, the
            // second mapping also asks for point 2.
            clsLinkCh *ch = tm->LinkChs().Add(sensNum);
            if (!ch)
                throw KvError(KvMsg::ObjectNotSet());
            // Replaces the channel 1 that Add has set; a number outside 16 bits throws here.
            ch->setLinkChNum(gReadIniValue(objIniFile, chNumKeys(j), gIniTextToLong, u"1"));
        }
    }
}

bool clsLinkTms::SaveLinkList(clsIniFile &objIniFile) const
{
    // The file is written once, at the end (by the outermost batch).
    clsIniBatch batch(objIniFile);
    bool ok = true;
    objIniFile.setSection(QStringLiteral("LinkSetting"));
    // The &= does not short-circuit, so after a failed key the remaining ones are still written
    // and the failure is remembered.
    ok &= gWriteIniLong(objIniFile, QStringLiteral("LinkTmCount"), Count());
    KV_LOADER_THREAD_LOCAL clsIndexedNames sections(u"LinkTm");
    KV_LOADER_THREAD_LOCAL clsIndexedNames sensNumKeys(u"LinkSensNum");
    KV_LOADER_THREAD_LOCAL clsIndexedNames chNumKeys(u"LinkChNum");
    for (const clsLinkTm *tm : m_items) {
        objIniFile.setSection(sections(tm->Index()));
        ok &= gWriteIniMinute(objIniFile, QStringLiteral("LastImportDateTime"), tm->LastImportDateTime());
        ok &= objIniFile.WriteStr(QStringLiteral("LinkFileName"), tm->LinkFileName());
        ok &= objIniFile.WriteStr(QStringLiteral("LinkSerialNum"), tm->LinkSerialNum());
        ok &= objIniFile.WriteStr(QStringLiteral("LinkIsAB"), tm->LinkIsAB());
        ok &= gWriteIniLong(objIniFile, QStringLiteral("LinkChCount"), tm->LinkChs().Count());
        for (clsLinkCh *ch : tm->LinkChs()) {
            ok &= gWriteIniLong(objIniFile, sensNumKeys(ch->Index()), ch->LinkSensNum());
            ok &= gWriteIniLong(objIniFile, chNumKeys(ch->Index()), ch->LinkChNum());
        }
    }
    // The batch result stands first, so it is asked for even when a key has already failed.
    return batch.result() && ok;
}

clsLinkTm *clsLinkTms::Add()
{
    m_stamp.Touch();
    clsLinkTm *added = m_items.Append(std::make_unique<clsLinkTm>());
    // The count already includes the new link, so it is the link's 1-based position.
    added->setIndex(static_cast<qint16>(m_items.Count()));
    return added;
}

void clsLinkTms::Remove(qint32 position)
{
    m_stamp.Touch();
    if (!m_items.IsValidPosition(position))
        throw KvError(KvMsg::IndexOutOfRange());
    m_items.RemoveAt(position);
    // Closes the gap: after removing link 2 of 3, the former third link has Index 2 and is saved
    // as the second section.
    m_items.Renumber<qint16>();
}

void clsLinkTms::Clear()
{
    m_stamp.Touch();
    m_items.Clear();
}

clsLinkTm *clsLinkTms::Item(qint32 position) const
{
    return m_items.At(position);
}

bool clsLinkTms::IsAutoImportLinkTmExists() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const clsLinkTm *tm) { return tm->IsImportEnabled(); });
}

void clsLinkTms::Sort()
{
    m_stamp.Touch();
    // Links are only ever swapped with a neighbour when both have a first
    // mapping and the later one's point is strictly lower. A link without
    // mappings is a fixed wall, so each run between such links is sorted on
    // its own, stably.
    auto firstPoint = [](const std::unique_ptr<clsLinkTm> &tm) {
        // Item(1) is null for a link without mappings; the runs sorted below hold none, so the
        // pointer can be used unchecked.
        return tm->LinkChs().Item(1)->LinkSensNum();
    };
    // Sorting moves the owning pointers, not the links, so a clsLinkTm pointer held elsewhere
    // stays valid. With first points 5, 3, none, 2, 1 the order becomes 3, 5, none, 1, 2.
    auto &items = m_items.Items();
    auto runStart = items.begin();
    while (runStart != items.end()) {
        // Steps over the walls; at the end of the list the run is empty and the sort does nothing.
        while (runStart != items.end() && (*runStart)->LinkChs().Count() == 0)
            ++runStart;
        auto runEnd = runStart;
        while (runEnd != items.end() && (*runEnd)->LinkChs().Count() > 0)
            ++runEnd;
        std::stable_sort(runStart, runEnd,
                         [&](const std::unique_ptr<clsLinkTm> &a, const std::unique_ptr<clsLinkTm> &b) {
                             return firstPoint(a) < firstPoint(b);
                         });
        // The next round starts at the wall that ended this run, or at the end of the list, so the
        // outer loop finishes.
        runStart = runEnd;
    }
    m_items.Renumber<qint16>();
}
