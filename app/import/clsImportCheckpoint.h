#pragma once

// Keeps what an import advances in memory before the data file is saved:
// the sensor's last line and the last import time of each of its links.
// Unless Commit is called (after the data file was saved), the destructor
// puts them back, so that a failed save never moves them forward and the
// rows are taken again at the next import.

#include <QDateTime>
#include <QString>

#include <vector>

class clsSensor;

class clsImportCheckpoint
{
public:
    explicit clsImportCheckpoint(clsSensor &objSensor);
    ~clsImportCheckpoint();
    clsImportCheckpoint(const clsImportCheckpoint &) = delete;
    clsImportCheckpoint &operator=(const clsImportCheckpoint &) = delete;

    // The data file was saved: keep the advanced state.
    void Commit() { m_committed = true; }
    // Puts the saved state back now (also done by the destructor).
    void Rollback();

private:
    clsSensor &m_sensor;
    QString m_lastLine;                    // stored form
    std::vector<QDateTime> m_linkTimes;    // per link, in link order
    bool m_committed = false;
};
