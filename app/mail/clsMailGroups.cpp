/*
 * Keeps the recipient groups in memory and moves them to and from an ini file: one section holds
 * the count, then a numbered section per group holds its ID and name, and the group's own
 * clsMailItems reads or writes the addresses in that same section. Positions run from 1, and 0
 * means not found. Loading goes through Add, so the rule that no two groups share an ID holds for
 * the file too. Changes stay in memory until SaveMailGroups runs.
 */
#include "mail/clsMailGroups.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"

#include <utility>

namespace {

// Upper limit for "ListCount", so that a damaged count cannot keep the load loop running.
constexpr qint32 kMaxGroups = 100000;

std::function<QTime()> gGroupClock;

QString myGroupFile()
{
    return gGetDataDir() + QStringLiteral("mail_group.ini");
}

} // namespace

QString clsMailGroups::FileName()
{
    return myGroupFile();
}

void clsMailGroups::setClock(std::function<QTime()> clock)
{
    gGroupClock = std::move(clock);
}

// The list is cleared first, so a load that fails part way leaves the groups added up to then,
// including one whose addresses failed, and not the former list.
bool clsMailGroups::LoadMailGroups()
{
    m_groups.Clear();
    return gTrapIniLoad(QStringLiteral("clsMailGroups.LoadMailGroups() Err = "), myGroupFile(),
                        QStringLiteral("MailGroups"), [this](clsIniFile &ini) {
                            if (!ini.ReadError().isEmpty())
                                throw KvError(ini.ReadError());
                            // The count has to be read before the first setSection, which moves on
                            // to a group's section.
                            const qint32 count = gReadIniValue(
                                ini, u"ListCount", [](QStringView t) { return gIniTextToCount(t, 0, kMaxGroups); }, u"0");
                            for (qint32 i = 1; i <= count; ++i) {
                                ini.setSection(QStringLiteral("MailGroup-") + QString::number(i));
                                const QString id = ini.ReadStr(QStringLiteral("GroupID"), QString());
                                const QString name =
                                    ini.ReadStr(QStringLiteral("GroupName"), QStringLiteral("Group-") + QString::number(i));
                                // A section without "GroupID" passes "" and gets a new ID from
                                // Add. An ID that differs only in letter case, such as "MG0001"
                                // after "mg0001", counts as taken.
                                clsMailGroup *group = Add(name, id);
                                if (!group)
                                    throw KvError(QStringLiteral("グループIDが重複しています。 GroupID = ") + id);
                                // A group whose addresses cannot be read would
                                // lose them on the next save: the load fails.
                                if (!group->MailItems().LoadMailItems(ini))
                                    throw KvError(QStringLiteral("通報先を読み込めませんでした。 Section = MailGroup-")
                                                  + QString::number(i));
                            }
                        });
}

bool clsMailGroups::SaveMailGroups()
{
    return gTrapIniSave(QStringLiteral("clsMailGroups.SaveMailGroups() Err = "), myGroupFile(),
                        QStringLiteral("MailGroups"), [this](clsIniFile &ini) {
                            bool ok = ini.WriteStr(QStringLiteral("ListCount"), QString::number(Count()));
                            qint32 i = 0;
                            for (clsMailGroup *group : m_groups) {
                                ini.setSection(QStringLiteral("MailGroup-") + QString::number(++i));
                                // &= does not short-circuit: after a failed key the remaining ones
                                // are still tried, and the result stays false.
                                ok &= ini.WriteStr(QStringLiteral("GroupID"), group->GroupID());
                                ok &= ini.WriteStr(QStringLiteral("GroupName"), group->GroupName());
                                ok &= group->MailItems().SaveMailItems(ini);
                            }
                            return ok;
                        });
}

qint32 clsMailGroups::myPosition(const QString &groupID) const
{
    // An empty ID finds nothing, even if a group's own ID was set to "".
    if (groupID.isEmpty())
        return 0;
    qint32 position = 0;
    for (const clsMailGroup *group : m_groups) {
        ++position;
        if (group->GroupID().compare(groupID, Qt::CaseInsensitive) == 0)
            return position;
    }
    return 0;
}

clsMailGroup *clsMailGroups::Add(const QString &strGroupName, const QString &strGroupID)
{
    QString id = strGroupID;
    if (!id.isEmpty()) {
        if (myPosition(id) != 0)
            return nullptr;
    } else {
        const QTime now = gGroupClock ? gGroupClock() : QTime::currentTime();
        // Hundredths of a second since midnight, cut to four digits: 00:01:40.120 is 100120 ms, so
        // 10012, so 12, and the ID is "mg0012". The numbers come round every 100 seconds, so one
        // may be in use already.
        qint64 t = qint64(gRoundHalfEven(now.msecsSinceStartOfDay() / 10.0)) % 10000;
        // Counts up to the next free number, 9999 being followed by 0; ten thousand tries cover
        // each number once.
        for (qint32 tries = 0; tries < 10000; ++tries) {
            id = QStringLiteral("mg") + gFormatZeroPadded(t, 4);
            if (myPosition(id) == 0)
                break;
            t = (t + 1) % 10000;
        }
        // The loop also ends with an ID in `id` when none was free, so it is looked up again to
        // tell the two endings apart.
        if (myPosition(id) != 0)
            return nullptr;   // all ten thousand IDs are taken
    }
    auto group = std::make_unique<clsMailGroup>();
    group->setGroupID(id);
    group->setGroupName(strGroupName);
    return m_groups.Append(std::move(group));
}

void clsMailGroups::Remove(qint32 index)
{
    if (m_groups.IsValidPosition(index))
        m_groups.RemoveAt(index);
}

void clsMailGroups::Remove(const QString &groupID)
{
    // Position 0, for an unknown or empty ID, is false here and removes nothing.
    if (const qint32 p = myPosition(groupID))
        m_groups.RemoveAt(p);
}

clsMailGroup *clsMailGroups::Item(const QString &groupID) const
{
    return m_groups.At(myPosition(groupID));
}

clsMailGroup *clsMailGroups::ItemEx(const QString &strGroupName) const
{
    for (clsMailGroup *group : m_groups) {
        if (group->GroupName() == strGroupName)
            return group;
    }
    return nullptr;
}

void clsMailGroups::SortUp(qint32 lngIndex)
{
    if (lngIndex <= 1 || !m_groups.IsValidPosition(lngIndex))
        return;
    // Positions count from 1 and the elements from 0: lngIndex 3 swaps v[2] with v[1].
    auto &v = m_groups.Items();
    std::swap(v[size_t(lngIndex - 1)], v[size_t(lngIndex - 2)]);
}

void clsMailGroups::SortDown(qint32 lngIndex)
{
    if (!m_groups.IsValidPosition(lngIndex) || lngIndex >= Count())
        return;
    auto &v = m_groups.Items();
    std::swap(v[size_t(lngIndex - 1)], v[size_t(lngIndex)]);
}
