#pragma once

// What the event tests share: a fresh data folder with gAlarm, gLogAlarm
// and gSensors empty (AlarmTest), the event kinds registered, gEvents
// empty with a fixed clock for new IDs, and every wait of the runners and
// the driver recorded in place of spent.

#include "../../alarm/support/AlarmTest.h"

#include "events/clsEvents.h"

#include <QList>
#include <QString>
#include <QStringList>

class clsSensor;

class EventTest : public AlarmTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A borehole tilt meter of the register with one monitored value,
    // fitted to the alarm's levels.
    clsSensor *addSensor(const QString &name);
    // Records a hit of the sensor's monitored value at that level (type 0
    // a crossed limit, 1 an abnormal value).
    static void hit(clsSensor *sensor, qint32 level, qint32 type = 0);
    // Adds the hits' analysis (the overall level in mode 2).
    static void analyze();

    // An INI text file of the data folder, written as CP932 with CR LF.
    void writeFile(const QString &name, const QString &text) const;

    // The waits asked for, in order: "wait 1000" (yielding), "sleep 500".
    QStringList waits;
};
