#pragma once

// One alarm event: the interface every event kind implements, and the data
// that every event has (its position in the list, its ID "ev" + four
// digits, its kind and its name). A plain clsEvent is only that data: its
// operations do nothing and its file operations answer False. The kinds
// (program start, mail, contact output, warning light) derive from it,
// most of them through clsEventFrame, and register themselves with
// gRegisterEventKind (modEventKinds.h).

#include <QString>

class clsMailGroups;
class clsSensors;

class clsEvent
{
public:
    clsEvent() = default;
    virtual ~clsEvent() = default;
    clsEvent(const clsEvent &) = delete;
    clsEvent &operator=(const clsEvent &) = delete;

    // Resets the parameter blocks to the defaults of the alarm mode for that
    // many alert levels; name and ID stay.
    virtual void Init(qint32 lngAlarmMode, qint32 lngAlarmLevelCount);
    // Fits the per-level items to a changed number of alert levels.
    virtual void SyncToAlarmLevels(qint32 lngAlarmLevelCount);
    // Drops the items whose sensor is gone or has no monitored values.
    virtual void SyncToSensors(const clsSensors &objSensors);
    // Only the mail kind does work here (the recipient groups belong to
    // the mail library).
    virtual void SyncToMailGroups(const clsMailGroups &objMailGroups);
    // Reads the event's own parameter file (or the old layout in
    // "event.ini"); False when reading failed (the kind logged why).
    virtual bool LoadEventParam(qint32 lngAlarmMode, qint32 lngAlarmLevelCount, const clsSensors *objSensors);
    // Writes the event's own parameter file for the alarm mode; False when
    // it could not be written.
    [[nodiscard]] virtual bool SaveEventParam(qint32 lngAlarmMode, qint32 lngAlarmLevelCount);
    // Deletes the event's own parameter file; failures are ignored.
    virtual void DeleteIniFile();
    // The full path of the event's own parameter file ("" for a plain
    // clsEvent).
    virtual QString IniFileName() const;

    qint32 Index() const { return m_index; }
    void setIndex(qint32 v) { m_index = v; }
    QString EventID() const { return m_eventId; }
    void setEventID(const QString &v) { m_eventId = v; }
    qint32 EventType() const { return m_eventType; }
    void setEventType(qint32 v) { m_eventType = v; }
    QString Name() const { return m_name; }
    void setName(const QString &v) { m_name = v; }

private:
    qint32 m_index = 0;
    QString m_eventId;
    qint32 m_eventType = 0;
    QString m_name;
};
