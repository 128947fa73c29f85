#pragma once

// The alarm history as the log window's alarm page reads and edits it. The
// main window binds one over gLogAlarm at load:
//     static clsAlarmLogsSource source(gLogAlarm);
//     gSetAlarmLogSource(&source);

#include "core/widgets/clsAlarmLogSource.h"

class clsAlarmLogs;

class clsAlarmLogsSource : public clsAlarmLogSource
{
public:
    explicit clsAlarmLogsSource(clsAlarmLogs &logs) : m_logs(logs) {}

    qint32 Count() const override;
    QString Line(qint32 index) const override;
    bool ConvToAlarmLog(const QString &line, Entry &entry) const override;
    void Remove(qint32 index) override;
    void Clear() override;
    [[nodiscard]] bool SaveToFile() override;
    QString FileName() const override;

private:
    clsAlarmLogs &m_logs;
};
