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
// Beside it ("DATA_FOLDER-collect") stand the data folders of the four
// collection programs with one logger per sensor, each sensor linked to its
// logger and taking part in the automatic import, which starts switched on.
// With --feed the program then stands in for the loggers: every minute it
// appends a reading to every logger file and stamps "last_update.ini", until
// it is stopped.

#include "demoCustomGraphs.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/FirstViewSetting.h"
#include "core/modConvert.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/common/clsSensorMultiDepth.h"

#include "CollectionFixture.h"
#include "demoAlarmWindows.h"
#include "demoEvents.h"
#include "demoExport.h"
#include "demoMail.h"
#include "demoCommands.h"
#include "demoSensorSettings.h"
#include "demoWeb.h"
#include "demoWebUsers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

int myFail(const QString &text)
{
    std::fprintf(stderr, "kelvara-demo: %s\n", qPrintable(text));
    return 1;
}

// A smooth drift with a daily wave and a little noise, different per column.
double myReading(qint32 col, int hour)
{
    const double drift = 0.02 * col * hour / 24.0;
    const double wave = (1 + col % 3) * std::sin((hour + 3 * col) * 2 * M_PI / 24.0);
    const double noise = ((hour * 7919 + col * 104729) % 100) / 500.0;
    return 10.0 * col + drift + wave + noise;
}

// The feed list beside the collection folders: one line per logger file
// ("F", type code, channel count, path) and per program folder ("P", path).
QString myFeedList(const QString &dataDir)
{
    return dataDir + QStringLiteral("-collect/feed.txt");
}

// One logger row at the minute: raw counts that every type converts to a
// plausible reading (the rain gauge counts a tip now and then).
QString myLoggerRow(const QDateTime &t, qint32 type, qint32 channels)
{
    const qint64 minute = t.toSecsSinceEpoch() / 60;
    QString row = gDateTimeToText(t);
    for (qint32 ch = 1; ch <= channels; ++ch) {
        qint32 count = 1000 + qint32(40 * std::sin((minute + 17 * ch) * 2 * M_PI / 720.0)) + qint32(minute % 5);
        if (type == 5)
            count = minute % 7 == 0 ? 1 : 0;
        row += QLatin1Char(',') + QString::number(count);
    }
    return row;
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
    std::printf("kelvara-demo: feeding %d loggers every minute\n", int(loggers.size()));
    std::fflush(stdout);
    for (;;) {
        const QDateTime now = gTruncToMinute(gNow());
        for (const Logger &l : loggers)
            myAppendLine(l.path, myLoggerRow(now, l.type, l.channels));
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
            rows << myLoggerRow(now.addSecs(-60 * m), s->SensorType(), channels);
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
    gIsCorvaneUse = gIsHalvixUse = gIsCvn2Use = gIsPmrUse = true;
    gCorvaneDir = apps[0]->dir();
    gHalvixDir = apps[1]->dir();
    gCvn2Dir = apps[2]->dir();
    gPmrDir = apps[3]->dir();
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

    // One sensor of every registered type, readings hourly for 30 days.
    const QDateTime start = gNow().addDays(-30);
    const QDateTime first = *gMakeDateTime(start.date().year(), start.date().month(), start.date().day(), 0, 0);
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
        // Multi-depth types get five measuring points, the others one.
        if (clsSensorParts *parts = s->Parts()) {
            const qint32 points = dynamic_cast<clsSensorMultiDepth *>(s) ? 5 : 1;
            while (parts->Count() < points)
                parts->Add();
        }
        clsCsvLines buf;
        buf.setFileName(s->FileNameData());
        const qint32 cols = s->Cols();
        QDateTime t = first;
        clsCsvLine row;
        for (int h = 0; h < 30 * 24; ++h, t = t.addSecs(3600)) {
            QString line = gDateTimeToText(t);
            for (qint32 c = 1; c <= cols; ++c)
                line += QLatin1Char(',') + QString::number(myReading(c, h), 'f', 3);
            row.setLine(line);
            s->AddByJitu(buf, row, nullptr);
        }
        if (!buf.SaveToFile(0))
            return myFail(QStringLiteral("cannot write ") + buf.FileName());
        if (buf.Count() > 0)
            s->SetLastLine(buf.RowText(buf.Count()));
        // Limits on the first value: level 2 a little above the last month.
        if (clsAlarmValues *values = s->AlarmValues(); values && cols > 0) {
            if (clsAlarmValue *v = values->Add(1, 1)) {
                v->SyncToAlarmLevels(3);
                v->setUpper(1, 14.0);
                v->setLower(1, 5.0);
                v->setUpper(2, 16.0);
                v->setLower(2, 3.0);
            }
        }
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

    // Main settings: the system backup stays beside the demo.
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
    gIniFile.WriteStr(QStringLiteral("IsAutoModeEnabled"), QStringLiteral("1"));
    FirstViewSetting fv;
    fv.FirstViewMode = QStringLiteral("LAST");
    // The first view: the extensometer's time graph, else the root.
    fv.LastItemType = QStringLiteral("ITEM_TVIEW_ROOT");
    fv.LastItemID = QStringLiteral("KEY_ROOT");
    for (clsSensor *s : gSensors) {
        if (s->SensorType() == 4) {
            fv.LastItemType = QStringLiteral("ITEM_TVIEW_SENSOR");
            fv.LastItemID = s->SensorID();
            fv.LastTabIndex = 4;
        }
    }
    gWriteFirstView_Default(fv);
    gWriteFirstView_Last(fv);
    if (!gWriteExportDemo(dataDir))
        return myFail(QStringLiteral("cannot write the export profile"));
    if (!gWriteDataDir(gGetDataDir()))
        return myFail(QStringLiteral("cannot store the data folder in ") + gGetStartupIniPath());
    std::printf("kelvara-demo: %d sensors in %d folders written to %s\n", made, int(folderIds.size()),
                qPrintable(gGetDataDir()));
    return 0;
}
