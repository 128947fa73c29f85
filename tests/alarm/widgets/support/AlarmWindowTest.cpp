/*
 * Builds and clears the data that the alarm window tests work on, and gives them ways to read the
 * saved files back. SetUp fills the global sensor, folder and event collections on top of
 * AlarmTest and ends in setUpLevels, which fits the levels and saves everything through saveAll. A
 * test can call setUpLevels again for another mode or level count. snapshot, sensorKey and
 * eventKey read the files, so they see a change only once it has been saved.
 */
#include "AlarmWindowTest.h"

#include "ModalDriver.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmEventList.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "events/clsEventFrame.h"
#include "events/clsEvents.h"
#include "events/modEventKinds.h"
#include "model/clsFolder.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTime>

void AlarmWindowTest::SetUp()
{
    AlarmTest::SetUp();
    // The types and event kinds are registered ahead of the Add calls below, which pick them by
    // number.
    gRegisterTiltPipeStrainTypes();
    gRegisterRainWaterLevelTypes();
    gRegisterEventKinds();
    gEvents.Clear();
    // A fixed time keeps whatever the event list derives from its clock the same in each run.
    gEvents.setClock([] { return QTime(0, 0, 12, 340); });   // ev1234
    gSetAlarmEventList(&gEvents);
    gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("現場A"));

    ks = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
    ks->setName(QStringLiteral("孔1"));
    ks->setNameColor(0x0000FF);
    ks->setFigureNum(2);
    while (ks->Parts()->Count() < 3)
        ks->Parts()->Add();
    // Nine values after the time: three points times three data types.
    ks->SetLastLine(QStringLiteral("2024/04/01 12:00,1,2,3,4,5,6,7,8,9"));
    ks->AlarmValues()->Add(1, 1);
    ks->AlarmValues()->Add(2, 1);

    wl = gSensors.Add(3, QStringLiteral("DIR0001"), QString());
    wl->setName(QStringLiteral("水位1"));
    wl->setIsUseAltitude(true);
    wl->Parts()->Item(1)->setParam1(100);
    wl->AlarmValues()->Add(1, 1);

    bare = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
    bare->setName(QStringLiteral("孔2"));
    bare->AlarmValues()->Add(1, 1);

    auto *event = dynamic_cast<clsEventFrame *>(gEvents.Add(1, QString()));
    ASSERT_TRUE(event);
    event->setName(QStringLiteral("通報"));
    // Ties the event to ks, so a test can see the item go when ks is no longer monitored.
    event->KobetuParam().Items().Add(2, ks->SensorID(), &gSensors);
    eventFile = QFileInfo(event->IniFileName()).fileName();
    setUpLevels(1, 3);
}

void AlarmWindowTest::TearDown()
{
    // Queued handlers go first, so none is left to act on a window of a later test.
    gCancelModalDrivers();
    gEvents.Clear();
    gEvents.setClock({});
    while (gFolders.Count() > 0)
        gFolders.Remove(1);
    AlarmTest::TearDown();
}

void AlarmWindowTest::setUpLevels(qint32 mode, qint32 levels)
{
    setUpAlarm(mode, levels);
    // Names are set before the sync and the save, so the files hold them as well.
    for (qint32 i = 1; i <= levels; ++i)
        gAlarm.AlarmLevels().Item(i)->setName(QStringLiteral("L%1").arg(i));
    gSyncAlarmLevels();
    saveAll();
}

void AlarmWindowTest::saveAll()
{
    EXPECT_TRUE(gAlarm.SaveParameter());
    for (clsSensor *s : gSensors)
        s->SaveSensorParameter();
    // The event list is saved for the current mode and level count, so this must run after both
    // are set.
    EXPECT_TRUE(gEvents.SaveEventList(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count()));
}

QMap<QString, QByteArray> AlarmWindowTest::snapshot() const
{
    QMap<QString, QByteArray> files;
    QDirIterator it(dir.path(), {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            files.insert(QDir(dir.path()).relativeFilePath(path), f.readAll());
    }
    return files;
}

QString AlarmWindowTest::sensorKey(const clsSensor *sensor, const QString &section, const QString &key) const
{
    return readIni(sensor->SensorID() + QStringLiteral("/sensor.ini"), section, key);
}

QString AlarmWindowTest::eventKey(const QString &section, const QString &key) const
{
    return readIni(eventFile, section, key);
}
