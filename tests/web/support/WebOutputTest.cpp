/*
 * Prepares the process-wide state that a web output run reads, and takes it down again. SetUp
 * copies the fixture data, points the globals at the copy, registers the sensor types and then
 * loads settings, sensors, graphs and alarms in that order. TearDown empties the registers and
 * resets the paths, because the next test runs in the same process. The other functions let tests
 * read the web folder and the logs and set file times.
 */
#include "WebOutputTest.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/clsLogs.h"
#include "core/clsTextWriter.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/modLoadAllGraphItems.h"
#include "model/modLoadAllSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/extensometer_groundtilt/modExtensometerGroundTiltTypes.h"
#include "sensors/rain_waterlevel/modRainWaterLevelTypes.h"
#include "sensors/temperature/modTemperatureTypes.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "web/modWebSetting.h"

#include <QDir>
#include <QFile>

void WebOutputTest::SetUp()
{
    clsIniFile::ClearCache();
    gCopyTree(source(QStringLiteral("data/")), data.path());
    gSetDataDir(data.path());
    gLogDebug.Clear();
    gLogNormal.Clear();
    gLogNormal.EnableIsErr();
    gLogDebug.EnableIsErr();
    // Failed writes are retried without a pause in tests; TearDown sets the wait to 1000 ms.
    clsTextWriter::setRetryWaitMs(0);
    gRegisterTiltPipeStrainTypes();
    gRegisterRainWaterLevelTypes();
    gRegisterTemperatureTypes();
    gRegisterExtensometerGroundTiltTypes();
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    gIniFile.setFileName(gPathJoin(gGetDataDir(), QStringLiteral("kelvara.ini")));
    ASSERT_TRUE(gReadIni());
    ASSERT_TRUE(gLoadAllSensors());
    ASSERT_TRUE(gLoadAllGraphItems());
    ASSERT_TRUE(gAlarm.LoadParameter());
    gLogAlarm.setFileName(data.file(QStringLiteral("log_alarm.txt")));
    ASSERT_TRUE(gLogAlarm.LoadFromFile());
    // This has to follow gReadIni, which sets the web folder itself and would replace the test's
    // folder.
    gSetWebDir(web.path());
    // Loading must log nothing, so that debug lines a test finds later come from its own run.
    ASSERT_EQ(gLogDebug.Count(), 0) << gLogDebug.Line(1).toStdString();
}

void WebOutputTest::TearDown()
{
    gEmptyRegisters();
    gCustomGraphs.Clear();
    gLogAlarm.Clear();
    gLogAlarm.setFileName(QString());
    gIniFile.setFileName(QString());
    clsTextWriter::setRetryWaitMs(1000);
    for (qint32 type : {1, 2, 3, 5, 4, 10, 6, 7})
        gUnregisterSensorType(type);
    gSetDataDir(QString());
}

QString WebOutputTest::source(const QString &name)
{
    // With the variable unset the path begins at "/tests/web/", and the fixture is not found.
    return QString::fromLocal8Bit(qgetenv("KELVARA_SOURCE_DIR")) + QStringLiteral("/tests/web/") + name;
}

QStringList WebOutputTest::webFiles() const
{
    // Hidden entries are listed too, so a leftover temporary file with a leading dot shows up in a
    // test's comparison.
    QStringList names = QDir(web.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeOne(QStringLiteral(".kelvara-spares"));   // the writer's own, private
    names.sort();
    return names;
}

QByteArray WebOutputTest::webFile(const QString &name) const
{
    return web.read(name);
}

QStringList WebOutputTest::lines(const clsLogs &log)
{
    QStringList out;
    // Log lines count from 1. Section 1 onwards drops what stands before the first TAB: "time,
    // TAB, 5, TAB, text" becomes "5, TAB, text".
    for (qint32 i = 1; i <= log.Count(); ++i)
        out << log.Line(i).section(QLatin1Char('\t'), 1);
    return out;
}

void WebOutputTest::touch(const QString &path, const QDateTime &time)
{
    // Qt sets the time through an open file; ReadWrite keeps the contents and creates the file if
    // there is none.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}
