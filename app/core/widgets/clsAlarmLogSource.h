#pragma once

// What the log window needs of the alarm history: its lines (oldest first),
// the parse of one line into the fields it shows, and the edits it makes.
// The owner of the alarm history binds an adapter with gSetAlarmLogSource;
// while none is bound the alarm tab is empty.

#include <QString>

class clsAlarmLogSource
{
public:
    struct Entry
    {
        QString DateTimeText;   // field 1
        qint32 LogType = 0;     // field 2: 0 limit passed, 1 abnormal value, 98 failed event, 99 headline
        QString Text;           // field 3
    };

    virtual ~clsAlarmLogSource() = default;
    virtual qint32 Count() const = 0;
    // The line text, 1-based.
    virtual QString Line(qint32 index) const = 0;
    // False when the line cannot be read.
    virtual bool ConvToAlarmLog(const QString &line, Entry &entry) const = 0;
    // Removes the line with that index (1-based); a bad index is ignored.
    virtual void Remove(qint32 index) = 0;
    virtual void Clear() = 0;
    // Rewrites the file; False when it could not be written.
    [[nodiscard]] virtual bool SaveToFile() = 0;
    virtual QString FileName() const = 0;
};

void gSetAlarmLogSource(clsAlarmLogSource *source);
clsAlarmLogSource *gGetAlarmLogSource();
