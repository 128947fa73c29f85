#pragma once

// The full register of the start-up benchmarks, written into the data
// folder: `sensors` borehole tilt meters of 20 points in `folders` folders
// ("DIR0001" ...), each with two logger links of 10 channels and 20
// monitored values over the alarm levels in memory, with "folder_list.ini",
// "sensor_list.ini" and every "sensor.ini". The register in memory is left
// empty; the tilt-meter types must be registered first.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "import/clsLinkTms.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modNewId.h"
#include "sensors/tilt_pipestrain/clsSensor_Keisya.h"

#include <QString>

#include <cstdlib>

constexpr int kFullRegisterPoints = 20;

inline void gWriteFullRegister(int sensors, int folders)
{
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    for (int f = 1; f <= folders; ++f)
        gFolders.Add(QStringLiteral("DIR%1").arg(f, 4, 10, QLatin1Char('0')))->setName(QStringLiteral("斜面%1").arg(f));
    if (!gFolders.SaveFolderList())
        std::abort();
    qint32 next = 0;
    gSetNewIdClock([&next] { return next++; });
    clsSensors reg;
    for (int i = 0; i < sensors; ++i) {
        const QString folder = QStringLiteral("DIR%1").arg(i % folders + 1, 4, 10, QLatin1Char('0'));
        auto *s = static_cast<clsSensor_Keisya *>(reg.Add(2, folder, QString()));
        s->setName(QStringLiteral("B-%1").arg(i));
        s->SetSensorCount(kFullRegisterPoints);
        for (clsSensorPart *p : *s->Parts()) {
            p->setDepth(p->Index() * 0.5);
            p->setCoefficient(0.005);
            p->setParam1(0.5);
        }
        for (int l = 0; l < 2; ++l) {
            clsLinkTm *tm = s->LinkTms()->Add();
            tm->setLinkSerialNum(QString::number(1000 + i));
            tm->setLinkIsAB(l ? QStringLiteral("B") : QStringLiteral("A"));
            tm->setLinkFileName(QStringLiteral("logger%1.csv").arg(i));
            for (int c = 1; c <= kFullRegisterPoints / 2; ++c)
                tm->LinkChs().Add(l * kFullRegisterPoints / 2 + c)->setLinkChNum(c);
        }
        for (int p = 1; p <= kFullRegisterPoints; ++p) {
            clsAlarmValue *v = s->AlarmValues()->Add(p, 1);
            v->SyncToAlarmLevels(gAlarm.AlarmLevels().Count());
            v->setUpper(1, 10.0 * p);
            v->setLower(1, -10.0 * p);
        }
        s->SaveSensorParameter();
    }
    if (!reg.SaveSensorList())
        std::abort();
    gSetNewIdClock({});
    while (gFolders.Count() > 0)
        gFolders.Remove(1);
}
