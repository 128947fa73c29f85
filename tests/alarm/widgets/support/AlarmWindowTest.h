#pragma once

// What the alarm window tests share: the alarm fixture's fresh data folder
// with the event list bound (one program-start event with an item of the
// tilt meter), a folder "現場A" and three sensors, saved with their files:
//   ks:   borehole tilt meter "孔1" (red name, 3 points, 3 data types,
//         2 decimals, a newest row of 2024/04/01 12:00), monitored at
//         point 1 and 2 of data type 1;
//   wl:   borehole water level "水位1" shown as elevations from 100 m,
//         monitored at point 1 of data type 1;
//   bare: borehole tilt meter "孔2" without rows, monitored at point 1 of
//         data type 1.
// Every limit is unset unless a test sets it.

#include "AlarmTest.h"
#include "WidgetLookup.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QWidget>

class clsAlarmValue;
class clsSensor;


class AlarmWindowTest : public AlarmTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // gAlarm in that mode with n levels (named "L1".."Ln"), everything fitted
    // and saved again.
    void setUpLevels(qint32 mode, qint32 levels);
    // Every file of the data folder that a window may write, byte for byte.
    QMap<QString, QByteArray> snapshot() const;
    // A key of a sensor's "sensor.ini" as the file holds it.
    QString sensorKey(const clsSensor *sensor, const QString &section, const QString &key) const;
    // The events' parameter file key.
    QString eventKey(const QString &section, const QString &key) const;
    static void saveAll();

    clsSensor *ks = nullptr;
    clsSensor *wl = nullptr;
    clsSensor *bare = nullptr;
    QString eventFile;
};
