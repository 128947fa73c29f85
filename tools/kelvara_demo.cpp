// kelvara-demo DATA_FOLDER [BACKUP_FOLDER]
// kelvara-demo --feed DATA_FOLDER
//
// Writes a demo data folder: a few folders, one sensor of every sensor type
// that is registered (so a new family shows up without changing this
// program), a month of hourly readings in each sensor's data file, a few
// alarm limits, and main settings that keep the system backup inside the
// given backup folder. The data folder is stored as Kelvara's data folder in
// the configuration folder of this environment (XDG_CONFIG_HOME).
// The folder must not exist yet or be empty.
//
// The readings (demoReadings) are the loggers' raw counts, one series per
// sensor in its own range and units: the history is taken in through each
// sensor's raw conversion, as the automatic import takes in the feed, and
// the feed goes on with the same series. Two sensors rise past their alarm
// limits a few minutes after the feed starts, one after the other.
//
// Beside it ("DATA_FOLDER-collect") stand the data folders of the four
// collection programs with one logger per sensor, each sensor linked to its
// logger and taking part in the automatic import, which starts switched on.
// With --feed the program then stands in for the loggers: every minute it
// appends a reading to every logger file and stamps "last_update.ini", until
// it is stopped.

#include "demoCustomGraphs.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/FirstViewSetting.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modVocabulary.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modAutoOption.h"
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "web/modWebSetting.h"

#include "CollectionFixture.h"
#include "demoAlarmWindows.h"
#include "demoCommands.h"
#include "demoEvents.h"
#include "demoExport.h"
#include "demoMail.h"
#include "demoReadings.h"
#include "demoSensorSettings.h"
#include "demoWeb.h"
#include "demoWebUsers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

int myFail(const QString &text)
{
    std::fprintf(stderr, "kelvara-demo: %s\n", qPrintable(text));
    return 1;
}

// The feed list beside the collection folders: one line per logger file
// ("F", type code, channel count, path) and per program folder ("P", path).
QString myFeedList(const QString &dataDir)
{
    return dataDir + QStringLiteral("-collect/feed.txt");
}

bool myAppendLine(const QString &path, const QString &line)
{
    QFile f(path);
    if (!f.open(QIODevice::Append))
        return false;
    const QByteArray bytes = line.toLatin1() + "\r\n";
    return f.write(bytes) == bytes.size();
}

// --feed: a reading a minute for every logger of the feed list.
int myFeed(const QString &dataDir)
{
    QFile list(myFeedList(dataDir));
    if (!list.open(QIODevice::ReadOnly))
        return myFail(QStringLiteral("no feed list at ") + list.fileName());
    struct Logger
    {
        qint32 type, channels;
        QString path;
    };
    std::vector<Logger> loggers;
    QStringList programs;
    while (!list.atEnd()) {
        const QStringList f = QString::fromUtf8(list.readLine()).trimmed().split(QLatin1Char('\t'));
        if (f.size() == 4 && f[0] == QLatin1String("F"))
            loggers.push_back({f[1].toInt(), f[2].toInt(), f[3]});
        else if (f.size() == 2 && f[0] == QLatin1String("P"))
            programs << f[1];
    }
    const QDateTime started = gTruncToMinute(gNow());
    std::printf("kelvara-demo: feeding %d loggers every minute from %s\n", int(loggers.size()),
                qPrintable(gDateTimeToText(started)));
    std::fflush(stdout);
    for (;;) {
        const QDateTime now = gTruncToMinute(gNow());
        for (const Logger &l : loggers)
            if (!myAppendLine(l.path, gDemoLoggerRow(l.type, l.channels, now, 1, started)))
                std::fprintf(stderr, "kelvara-demo: cannot append to %s\n", qPrintable(l.path));
        for (const QString &dir : programs) {
            QFile stamp(dir + QStringLiteral("last_update.ini"));
            if (stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
                stamp.write(now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toLatin1() + "\r\n");
        }
        const qint64 wait = 60 - gNow().time().second();
        QThread::sleep(static_cast<unsigned long>(wait > 0 ? wait : 60));
    }
}

// The four collection programs' folders with a logger for each sensor, in
// turn, and the sensors linked to them (channel i to point i).
bool myWriteCollectionFolders(const QString &dataDir)
{
    const QString root = dataDir + QStringLiteral("-collect/");
    const QStringList names{QStringLiteral("Corvane"), QStringLiteral("Halvix"), QStringLiteral("Corvane2"),
                            QStringLiteral("Pemrose")};
    std::vector<std::unique_ptr<CollectionFixture>> apps;
    for (const QString &n : names)
        apps.push_back(std::make_unique<CollectionFixture>(root + n));
    for (int a = 0; a < 2; ++a)
        apps[size_t(a)]->addBlock(QStringLiteral("BL0001"), QStringLiteral("デモ現場"));
    QString feed;
    const QDateTime now = gTruncToMinute(gNow());
    int i = 0;
    for (clsSensor *s : gSensors) {
        const qint32 channels = s->Parts() && s->Parts()->Count() > 0 ? s->Parts()->Count() : 1;
        QStringList rows;
        for (int m = 10; m >= 1; --m)
            rows << gDemoLoggerRow(s->SensorType(), channels, now.addSecs(-60 * m), 1);
        const QString serial = QStringLiteral("%1").arg(100001 + i);
        const int app = i % 4;
        CollectionFixture &f = *apps[size_t(app)];
        QString file;
        if (app < 2) {
            f.addTerminal(QStringLiteral("BL0001"), i + 1, QString(), serial, rows, s->Name());
            file = f.terminalDataFile(QStringLiteral("BL0001"), i + 1, QString());
        } else {
            f.addLogger(serial, QString(), rows);
            file = f.loggerDataFile(serial, QString());
        }
        feed += QStringLiteral("F\t%1\t%2\t%3\n").arg(s->SensorType()).arg(channels).arg(file);
        clsLinkTm *link = s->LinkTms()->Add();
        link->setLinkSerialNum(serial);
        for (qint32 p = 1; p <= channels; ++p)
            link->LinkChs().Add(p)->setLinkChNum(p);
        s->setIsAutoImport(true);
        ++i;
    }
    apps[2]->writeCorvane2List();
    apps[3]->writePemroseList();
    for (const auto &f : apps) {
        f->writeLastUpdate(now);
        feed += QStringLiteral("P\t%1\n").arg(f->dir());
    }
    QFile list(myFeedList(dataDir));
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) || list.write(feed.toUtf8()) < 0)
        return false;
    gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Halvix].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Cvn2].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Pmr].Use = true;
    gAutoImportOption.Programs[AutoImportOption::Corvane].Dir = apps[0]->dir();
    gAutoImportOption.Programs[AutoImportOption::Halvix].Dir = apps[1]->dir();
    gAutoImportOption.Programs[AutoImportOption::Cvn2].Dir = apps[2]->dir();
    gAutoImportOption.Programs[AutoImportOption::Pmr].Dir = apps[3]->dir();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
    if (argc < 2)
        return myFail(QStringLiteral("usage: kelvara-demo DATA_FOLDER [BACKUP_FOLDER] | --feed DATA_FOLDER"));
    if (QString::fromLocal8Bit(argv[1]) == QLatin1String("--feed")) {
        if (argc < 3)
            return myFail(QStringLiteral("usage: kelvara-demo --feed DATA_FOLDER"));
        return myFeed(QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath());
    }
    const QString dataDir = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    const QString backDir = argc > 2 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath()
                                     : dataDir + QStringLiteral("-sysback");
    if (QDir(dataDir).exists() && !QDir(dataDir).isEmpty())
        return myFail(dataDir + QStringLiteral(" is not empty"));
    if (!QDir().mkpath(dataDir))
        return myFail(QStringLiteral("cannot create ") + dataDir);

    gSetDataDir(dataDir);
    gIniFile.setFileName(gPathJoin(gGetDataDir(), QStringLiteral("kelvara.ini")));
    gLogDebug.setFileName(gPathJoin(gGetDataDir(), QStringLiteral("log_debug.txt")));
    gRegisterAllSensorTypes();

    // Folders.
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
    const QStringList folderNames{QStringLiteral("北斜面 A工区"), QStringLiteral("ボーリング孔 B-1"),
                                  QStringLiteral("河川・堰")};
    QStringList folderIds;
    for (const QString &name : folderNames) {
        clsFolder *f = gFolders.Add(QString());
        if (!f)
            return myFail(QStringLiteral("no folder ID is free"));
        f->setName(name);
        folderIds << f->FolderID();
    }

    // Alarm monitoring with three levels.
    gAlarm.setIsUseAlarm(true);
    gAlarm.setAlarmMode(1);
    gAlarm.AlarmLevels().Clear();
    for (int i = 0; i < 3; ++i)
        gAlarm.AlarmLevels().Add();

    // One sensor of every registered type, readings hourly for 30 days up
    // to the last full hour before the loggers' ten minutes of readings
    // (myWriteCollectionFolders), so that the first import takes them all.
    const QDateTime beforeLoggers = gTruncToMinute(gNow()).addSecs(-60 * 11);
    const QDateTime last = beforeLoggers.addSecs(-60 * beforeLoggers.time().minute());
    const QDateTime first = last.addSecs(-3600LL * (30 * 24 - 1));
    int made = 0;
    for (const SensorTypeInfo &type : gSensorTypes()) {
        if (!gIsSensorTypeRegistered(type.Type))
            continue;
        const QString folderId = folderIds.at(made % folderIds.size());
        clsSensor *s = gSensors.Add(type.Type, folderId, QString());
        if (!s)
            return myFail(QStringLiteral("cannot create a sensor of type %1").arg(type.Type));
        s->setName(QStringLiteral("デモ%1").arg(made + 1));
        s->setMemo(QStringLiteral("デモデータ（%1）").arg(s->SensorTypeName()));
        gDemoSetUpSensor(*s);
        const qint32 channels = s->Parts() ? qMax(1, s->Parts()->Count()) : 1;
        clsCsvLines buf;
        buf.setFileName(s->FileNameData());
        clsCsvLine row;
        for (QDateTime t = first; t <= last; t = t.addSecs(3600)) {
            row.setLine(gDemoLoggerRow(type.Type, channels, t, 60));
            s->AddByNama(buf, row, nullptr);
        }
        if (!buf.SaveToFile(0))
            return myFail(QStringLiteral("cannot write ") + buf.FileName());
        if (buf.Count() > 0)
            s->SetLastLine(buf.RowText(buf.Count()));
        // Limits on the first value, outside what its series reaches.
        gDemoSetAlarmLimits(*s);
        if (!s->SaveSensorParameter())
            return myFail(QStringLiteral("cannot save the settings of ") + s->SensorID());
        ++made;
    }
    if (!gDemoSensorSettings())
        return myFail(QStringLiteral("cannot store the demo's sensor settings"));
    if (!myWriteCollectionFolders(dataDir))
        return myFail(QStringLiteral("cannot write the collection folders"));
    if (!gWriteDemoCommandData())
        return myFail(QStringLiteral("cannot write the demo data of the menu commands"));
    for (clsSensor *s : gSensors)
        if (!s->SaveSensorParameter())
            return myFail(QStringLiteral("cannot save the settings of ") + s->SensorID());
    if (!gFolders.SaveFolderList() || !gSensors.SaveSensorList() || !gCustomGraphFolders.SaveFolderList())
        return myFail(QStringLiteral("cannot save the registers"));
    if (const QString failed = gDemoAlarmWindows(); !failed.isEmpty())
        return myFail(failed);
    if (!gAlarm.SaveParameter())
        return myFail(QStringLiteral("cannot save the alarm settings"));
    if (!gWriteDemoEvents(dataDir))
        return 1;
    if (const QString failed = gWriteDemoMail(); !failed.isEmpty())
        return myFail(failed);
    if (!gWriteDemoCustomGraphs()) return 1;

    // Main settings: read first, so that every value the demo does not set
    // is written as the settings file holds it, or with its default; the
    // system backup stays beside the demo.
    if (!gReadIni())
        return myFail(QStringLiteral("cannot read kelvara.ini"));
    gSysBackDir = gAddTrailingBackslash(backDir);
    gSysBackNums = 3;
    gIsTaskTray = false;
    gDemoWeb(dataDir);
    if (const QString failed = gDemoWebUsers(); !failed.isEmpty()) return myFail(failed);
    if (!gWriteIni())
        return myFail(QStringLiteral("cannot write kelvara.ini"));
    // The automatic import: the four programs, and auto mode on at start.
    if (!gWriteAutoOption())
        return myFail(QStringLiteral("cannot write the automatic-import settings"));
    gIniFile.setSection(QStringLiteral("自動取込設定"));
    if (!gIniFile.WriteStr(QStringLiteral("IsAutoModeEnabled"), QStringLiteral("1")))
        return myFail(QStringLiteral("cannot switch auto mode on in kelvara.ini"));
    // The main window with its frame fits a screen of 1280 x 800 pixels at
    // 96 dpi (the virtual display of scripts/run), with room for a title
    // bar, borders and a desktop panel; the settings hold its frame's top
    // left corner and its inside's size, in twips.
    gIniFile.setSection(QStringLiteral("ウィンドウ設定"));
    for (const auto &[key, twips] : {std::pair{"Left", 0}, {"Top", 0}, {"Width", 1260 * 15}, {"Height", 720 * 15}})
        if (!gIniFile.WriteStr(QString::fromLatin1(key), QString::number(twips)))
            return myFail(QStringLiteral("cannot write the window settings"));
    FirstViewSetting fv;
    fv.FirstViewMode = QStringLiteral("LAST");
    // The first view: the extensometer's time graph, else the root.
    fv.LastItemType = kItemTViewRoot;
    fv.LastItemID = QStringLiteral("KEY_ROOT");
    for (clsSensor *s : gSensors) {
        if (s->SensorType() == 4) {
            fv.LastItemType = kItemTViewSensor;
            fv.LastItemID = s->SensorID();
            fv.LastTabIndex = 4;
        }
    }
    if (!gWriteFirstView_Default(fv) || !gWriteFirstView_Last(fv))
        return myFail(QStringLiteral("cannot write the first view"));

    // The demo content of the other subsystems: one call each, after the
    // sensors and settings above and before the data folder is stored.
    if (!gWriteExportDemo(dataDir))
        return myFail(QStringLiteral("cannot write the export profile"));
    if (!gWriteDataDir(gGetDataDir()))
        return myFail(QStringLiteral("cannot store the data folder in ") + gGetStartupIniPath());
    std::printf("kelvara-demo: %d sensors in %d folders written to %s\n", made, int(folderIds.size()),
                qPrintable(gGetDataDir()));
    return 0;
}
