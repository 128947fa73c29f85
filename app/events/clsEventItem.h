#pragma once

// One setting of an event's parameter block: the level and sensor it
// answers to and the kind's payload (a program path, a relay pattern, a
// mail subject, message and group). The position, level and sensor are
// the same for every kind; each kind derives its item class and gives the
// payload through the virtual members below, so that the item list, the
// blocks, the file layout and the firing rule are written once
// (clsEventItems, clsEventParam, clsEventFrame, modEventFire).
//
// Index is the 1-based position in its list (0 for a common item). Level
// is, for an individual item, the level of the monitored value before the
// hit raised it (1..levels - 1); for an overall-level item the overall
// level before the rise; for a bad-status item always 1.

#include <QString>

#include <memory>

class clsIniFile;

class clsEventItem
{
public:
    clsEventItem() = default;
    virtual ~clsEventItem() = default;
    clsEventItem(const clsEventItem &) = delete;
    clsEventItem &operator=(const clsEventItem &) = delete;

    qint32 Index() const { return m_index; }
    void setIndex(qint32 v) { m_index = v; }
    qint32 Level() const { return m_level; }
    void setLevel(qint32 v) { m_level = v; }
    QString SensorID() const { return m_sensorId; }
    void setSensorID(const QString &v) { m_sensorId = v; }

    // Level 1, no sensor, an empty payload; Index stays.
    void Clear();
    // Index, Level, SensorID and the payload from another item of the kind.
    void CopyToMe(const clsEventItem &objSrc);

    // ---- The kind's payload ------------------------------------------------
    // A new item of the same kind, with an empty payload.
    virtual std::unique_ptr<clsEventItem> NewItem() const = 0;
    virtual void ClearPayload() = 0;
    // objSrc is an item of the same kind.
    virtual void CopyPayload(const clsEventItem &objSrc) = 0;
    // Items whose keys are equal form one group of Grouping (the program
    // kind gives its path in lower case, the relay kind its pattern).
    virtual QString GroupKey() const = 0;
    // True when the payload is not empty (the program kind keeps only such
    // items when it loads an item list).
    virtual bool HasPayload() const = 0;
    // Reads / writes the payload keys in the current section of the file,
    // each key name preceded by strKeyPrefix ("3-" for the third item of a
    // list, "" for a common item); a missing key keeps the current value.
    // A value that does not convert throws KvError. WritePayload answers
    // False when a key could not be written.
    virtual void ReadPayload(const clsIniFile &ini, const QString &strKeyPrefix) = 0;
    [[nodiscard]] virtual bool WritePayload(clsIniFile &ini, const QString &strKeyPrefix) const = 0;
    // Reads the payload from the old single-file layout (the event's
    // section of "event.ini"), each key name followed by strSuffix ("-1",
    // "-sng", "-bad").
    virtual void ReadOldPayload(const clsIniFile &ini, const QString &strSuffix) = 0;

private:
    qint32 m_index = 0;
    qint32 m_level = 1;
    QString m_sensorId;
};
