/*
 * Holds the alarm events as owned objects in one vector and turns that list into the sections of
 * "event.ini" and back. Positions given by callers count from 1 and are checked in Item() or by
 * the sorting methods before the vector is touched. Loading goes through Add(), so IDs from the
 * file meet the same form and duplicate checks as IDs given by other callers. Methods that reorder
 * or shorten the list restore each event's Index, which SaveEventList() relies on to name the
 * sections. A pass reaches an event through RunEvent(), which leaves the work to the runner
 * registered for its kind.
 */
#include "events/clsEvents.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "events/modEventKinds.h"

#include <QRegularExpression>

clsEvents gEvents;

namespace {

const QString kListSection = QStringLiteral("EventList");

// n is the 1-based Index, written without leading zeros: the first event is in "EventIndex1".
QString myEventSection(qint32 n)
{
    return QStringLiteral("EventIndex") + QString::number(n);
}

// The parameter files of every kind, for new IDs.
const char *const kFilePrefixes[] = {"event_app_", "event_mail_", "event_phc_", "event_phe_"};

} // namespace

clsEvents::clsEvents() = default;
clsEvents::~clsEvents() = default;

QString clsEvents::FilePath()
{
    return gPathJoin(gGetDataDir(), QStringLiteral("event.ini"));
}

bool clsEvents::IsValidEventID(const QString &id)
{
    // Compiled once, at the first call. The match is case-sensitive, so "EV0012" is refused while
    // "ev0012" passes.
    static const QRegularExpression pattern(QStringLiteral("^ev[0-9]{4}$"));
    return pattern.match(id).hasMatch();
}

// An empty function brings the wall clock back, since myNewEventID() tests m_clock before calling
// it.
void clsEvents::setClock(std::function<QTime()> clock)
{
    m_clock = std::move(clock);
}

void clsEvents::Init(qint32 lngAlarmMode, qint32 lngAlarmLevelCount)
{
    for (auto &e : m_events)
        e->Init(lngAlarmMode, lngAlarmLevelCount);
}

void clsEvents::SyncToAlarmLevels(qint32 lngAlarmLevelCount)
{
    for (auto &e : m_events)
        e->SyncToAlarmLevels(lngAlarmLevelCount);
}

void clsEvents::SyncToSensors(const clsSensors &objSensors)
{
    for (auto &e : m_events)
        e->SyncToSensors(objSensors);
}

void clsEvents::SyncToMailGroups(const clsMailGroups &objMailGroups)
{
    for (auto &e : m_events)
        e->SyncToMailGroups(objMailGroups);
}

bool clsEvents::myIsIdTaken(const QString &id) const
{
    for (const auto &e : m_events)
        if (e->EventID() == id)
            return true;
    return false;
}

QString clsEvents::myNewEventID() const
{
    const QTime now = m_clock ? m_clock() : QTime::currentTime();
    // Hundredths of a second since midnight, halves to even.
    const double hundredths = gRoundHalfEven(double(now.msecsSinceStartOfDay()) / 10.0);
    // The time only picks where the search starts. At 12:34:56.785 there are 45296785 ms, so
    // 4529678.5 hundredths; the half goes to the even 4529678, n is 9678 and the first candidate
    // is "ev9678".
    qint32 n = qint32(qint64(hundredths) % 10000);
    // At most 10000 candidates: when every one is taken the last is used
    // (the list would hold ten thousand events).
    for (qint32 tries = 0; tries < 10000; ++tries) {
        const QString id = QStringLiteral("ev") + gFormatZeroPadded(n, 4);
        bool taken = myIsIdTaken(id);
        // A parameter file can outlast its event, as after Clear() or when loading leaves an event
        // out. A new event with that ID could take over or overwrite those settings, so the ID is
        // passed over whatever kind the file belongs to.
        for (const char *prefix : kFilePrefixes)
            if (!taken && gFileExists(gPathJoin(gGetDataDir(), QLatin1String(prefix) + id + QStringLiteral(".ini"))))
                taken = true;
        if (!taken)
            return id;
        n = n == 9999 ? 0 : n + 1;
    }
    return QStringLiteral("ev") + gFormatZeroPadded(n, 4);
}

// The list owns the new event; the returned pointer holds until the event is removed or the list
// is cleared or loaded again. Only the ID, kind and Index are set here, so the caller still has to
// load or initialise the settings.
clsEvent *clsEvents::Add(qint32 lngEventType, const QString &strEventID)
{
    QString id = strEventID;
    if (!id.isEmpty() && !IsValidEventID(id)) {
        gLogDebug.Add(1, QStringLiteral("clsEvents.Add() EventID \"") + id
                             + QStringLiteral("\" is not \"ev\" and four digits: a new ID is given"));
        id.clear();
    }
    // Tested before the kind is looked up: a duplicate ID gives nullptr even when the kind is not
    // registered.
    if (!id.isEmpty() && myIsIdTaken(id))
        return nullptr;
    // The maker is found before anything is created or appended, so the throw for an unregistered
    // kind leaves the list as it was.
    const EventMaker maker = gEventKindMaker(lngEventType);
    if (!maker)
        throw KvError(QStringLiteral("イベントの種類が不正です（") + QString::number(lngEventType) + QStringLiteral("）。"));
    if (id.isEmpty())
        id = myNewEventID();
    std::unique_ptr<clsEvent> event = maker();
    // Taken before the move empties the unique_ptr. It stays valid when the vector grows, because
    // only the owning pointers move and not the events.
    clsEvent *p = event.get();
    m_events.push_back(std::move(event));
    // Count() already includes the new event here, so it equals the event's position; setting the
    // Index before push_back would make it one too low.
    p->setIndex(Count());
    p->setEventID(id);
    p->setEventType(lngEventType);
    return p;
}

void clsEvents::Remove(qint32 varIndex)
{
    clsEvent *e = Item(varIndex);
    if (!e)
        return;
    // The file has to go first, because erase() destroys the event that knows its name.
    // "event.ini" is not rewritten here; that is left to SaveEventList().
    e->DeleteIniFile();
    m_events.erase(m_events.begin() + (varIndex - 1));
    myRenumber();
}

void clsEvents::Clear()
{
    m_events.clear();
}

clsEvent *clsEvents::Item(qint32 varIndex) const
{
    // The test also guards the subtraction below: position 0 would become a huge size_t.
    if (varIndex < 1 || varIndex > Count())
        return nullptr;
    return m_events[size_t(varIndex - 1)].get();
}

void clsEvents::SortUp(qint32 lngIndex)
{
    // Position 1 has nothing above it, so the lowest position that can move is 2, which swaps
    // elements 1 and 0 of the vector.
    if (lngIndex < 2 || lngIndex > Count())
        return;
    std::swap(m_events[size_t(lngIndex - 1)], m_events[size_t(lngIndex - 2)]);
    myRenumber();
}

void clsEvents::SortDown(qint32 lngIndex)
{
    // With an empty list Count() is 0 and every position is turned away here. With three events, 3
    // is refused and 2 swaps with 3.
    if (lngIndex < 1 || lngIndex >= Count())
        return;
    std::swap(m_events[size_t(lngIndex - 1)], m_events[size_t(lngIndex)]);
    myRenumber();
}

// Needed after each change of order and after a removal from the middle. Appending, or dropping
// the last event, leaves the other numbers right.
void clsEvents::myRenumber()
{
    for (size_t i = 0; i < m_events.size(); ++i)
        m_events[i]->setIndex(qint32(i + 1));
}

bool clsEvents::LoadEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors &objSensors)
{
    // The old list is given up before the file is looked at, so a failed load does not bring it
    // back.
    Clear();
    try {
        clsIniFile ini(FilePath());
        clsIniBatch batch(ini);
        // Checked before any value is read, so that an unreadable file ends the load instead of
        // passing for a list with default values.
        const QString why = ini.ReadError();
        if (!why.isEmpty())
            throw KvError(why);
        ini.setSection(kListSection);
        const qint32 count = gReadIniValue(ini, u"ListCount", gIniTextToLong, u"0");
        // Four digits give 10000 different IDs, "ev0000" to "ev9999", so a longer list could not
        // have unique ones. A count of 0 or below passes, skips the loop and gives an empty list
        // with True.
        if (count > 10000)
            throw KvError(KvMsg::IndexOutOfRange());
        for (qint32 n = 1; n <= count; ++n) {
            ini.setSection(myEventSection(n));
            const qint32 type = gReadIniValue(ini, u"EventType", gIniTextToLong, u"1");
            const QString id = ini.ReadStr(QStringLiteral("EventID"), QString());
            // An unregistered kind throws out of Add() into the handler below; nullptr comes back
            // only for a duplicate ID.
            clsEvent *event = Add(type, id);
            if (!event)
                throw KvError(QStringLiteral("イベントIDが重複しています（") + id + QStringLiteral("）。"));
            if (!event->LoadEventParam(lngAlarmMode, lngAlarmLevelCount, &objSensors)) {
                // The line is written before pop_back(), which destroys the event that supplies
                // the name and file name.
                gLogNormal.Add(1, QStringLiteral("警報イベント「") + event->Name()
                                      + QStringLiteral("」の設定を読み込めなかったため、除外しました：")
                                      + event->IniFileName());
                // The event just added is the last one, so no renumbering is needed: if the third
                // of five cannot be read, the fourth is added with Index 3.
                m_events.pop_back();   // its file stays
            }
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsEvents.LoadEventList() Err = ") + gErrorDescription(e));
        return false;
    }
}

bool clsEvents::SaveEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount)
{
    clsIniFile ini(FilePath());
    bool listOk = true;
    {
        // The inner block ends the batch before the events write their own files.
        clsIniBatch batch(ini);
        ini.setSection(kListSection);
        listOk = ini.WriteStr(QStringLiteral("ListCount"), QString::number(Count()));
        for (const auto &e : m_events) {
            ini.setSection(myEventSection(e->Index()));
            // The write stands left of && so that it is still made after an earlier one has
            // failed; the other way round, the first failure would skip the rest.
            listOk = ini.WriteStr(QStringLiteral("EventType"), QString::number(e->EventType())) && listOk;
            listOk = ini.WriteStr(QStringLiteral("EventID"), e->EventID()) && listOk;
        }
        listOk = batch.result() && listOk;
    }
    QStringList failed;
    if (!listOk)
        failed << ini.FileName();
    // One failure does not stop the others: every event gets its attempt, and the names of the
    // failed files are gathered for a single debug line.
    for (const auto &e : m_events)
        if (!e->SaveEventParam(lngAlarmMode, lngAlarmLevelCount))
            failed << e->IniFileName();
    if (failed.isEmpty())
        return true;
    gLogDebug.Add(1, QStringLiteral("clsEvents.SaveEventList() Err = ") + KvMsg::WriteFailed() + QStringLiteral(" (")
                         + failed.join(QStringLiteral(", ")) + QLatin1Char(')'));
    return false;
}

qint32 clsEvents::EventType(qint32 index) const
{
    const clsEvent *e = Item(index);
    return e ? e->EventType() : 0;
}

QString clsEvents::EventName(qint32 index) const
{
    const clsEvent *e = Item(index);
    return e ? e->Name() : QString();
}

void clsEvents::RunEvent(qint32 index)
{
    clsEvent *e = Item(index);
    if (!e)
        return;
    // A runner may cast the event to the class of its kind, as gEventAppExec() does. This depends
    // on Add() taking the maker and the EventType from the same number.
    if (const EventRunner runner = gEventKindRunner(e->EventType()))
        runner(*e);
}
