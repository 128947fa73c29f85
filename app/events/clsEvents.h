#pragma once

// The ordered list of alarm events; the list order is the order in which
// an alarm pass runs them. Index of each event always equals its position
// (1..Count). The list and every event's ID and kind are kept in
// "event.ini" of the data folder:
//   "EventList"     "ListCount"  number of events (missing: 0)
//   "EventIndex"+n  "EventType"  the kind (missing: 1), "EventID" (missing:
//                                a new ID on loading)
// Sections above ListCount and other keys stay in the file, unread. Each
// event keeps its own settings in a parameter file of its kind.
//
// Events are made through the kind registry (modEventKinds.h).

#include "alarm/clsAlarmEventList.h"
#include "events/clsEvent.h"

#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <vector>

class clsSensors;

class clsEvents : public clsAlarmEventList
{
public:
    clsEvents();
    ~clsEvents() override;
    clsEvents(const clsEvents &) = delete;
    clsEvents &operator=(const clsEvents &) = delete;

    // Each calls the member of the same name on every event in list order.
    void Init(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) override;
    void SyncToAlarmLevels(qint32 lngAlarmLevelCount) override;
    void SyncToSensors(const clsSensors &objSensors) override;
    void SyncToMailGroups(const clsMailGroups &objMailGroups);

    // Empties the list and reads "event.ini"; each event then reads its own
    // parameters. An event whose parameters cannot be read is left out (its
    // file stays), with an error line in the operation log naming it and
    // its file. A "ListCount" or "EventType" that is no number, a kind not
    // registered and an ID that an earlier event has end the load with the
    // debug line "clsEvents.LoadEventList() Err = " and False; the events
    // read before stay. An "EventID" other than "ev" and four digits is
    // taken as missing (a new ID), with a debug line.
    bool LoadEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors &objSensors);
    // Writes "event.ini" (in one write) and every event's own file. False,
    // with the debug line "clsEvents.SaveEventList() Err = ", when
    // "event.ini" or any event's file could not be written.
    [[nodiscard]] bool SaveEventList(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) override;
    QString ListFileName() const override { return FilePath(); }

    // A new event of the kind appended to the list. With strEventID given:
    // nullptr when an event has it already (exact comparison); an ID not of
    // the form "ev" + four digits is replaced by a new one. With "" a new
    // ID: n = (seconds since midnight x 100, halves to even) mod 10000,
    // "ev" + n in four digits, counting on (9999 to 0) past IDs of the
    // list and IDs whose parameter file exists. A kind not registered
    // throws KvError.
    clsEvent *Add(qint32 lngEventType, const QString &strEventID);
    // Deletes the event's parameter file, takes it out and renumbers; an
    // invalid position changes nothing.
    void Remove(qint32 varIndex);
    // Empties the list; no file is deleted.
    void Clear();
    qint32 Count() const override { return qint32(m_events.size()); }
    // nullptr for an invalid position.
    clsEvent *Item(qint32 varIndex) const;
    // One place up / down; the first / last or an invalid position changes
    // nothing.
    void SortUp(qint32 lngIndex);
    void SortDown(qint32 lngIndex);

    // The pass's view of the list.
    qint32 EventType(qint32 index) const override;
    QString EventName(qint32 index) const override;
    // Runs the event through the runner of its kind; a kind without one is
    // skipped.
    void RunEvent(qint32 index) override;

    // The clock of new IDs (tests fix it); the default is the wall clock.
    void setClock(std::function<QTime()> clock);

    // The data folder followed by "event.ini".
    static QString FilePath();
    // True for "ev" followed by four digits.
    static bool IsValidEventID(const QString &id);

    struct Iterator
    {
        std::vector<std::unique_ptr<clsEvent>>::const_iterator it;
        clsEvent *operator*() const { return it->get(); }
        Iterator &operator++() { ++it; return *this; }
        bool operator!=(const Iterator &o) const { return it != o.it; }
    };
    Iterator begin() const { return {m_events.begin()}; }
    Iterator end() const { return {m_events.end()}; }

private:
    QString myNewEventID() const;
    bool myIsIdTaken(const QString &id) const;
    void myRenumber();

    std::vector<std::unique_ptr<clsEvent>> m_events;
    std::function<QTime()> m_clock;
};

// The program's event list, created at start-up.
extern clsEvents gEvents;
