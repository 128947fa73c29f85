// kelvara-demo DATA_FOLDER [BACKUP_FOLDER]
//
// Writes a demo data folder: a few folders, one sensor of every sensor type
// that is registered (so a new family shows up without changing this
// program), a month of hourly readings in each sensor's data file, a few
// alarm limits, and main settings that keep the system backup inside the
// given backup folder. The data folder is stored as Kelvara's data folder in
// the configuration folder of this environment (XDG_CONFIG_HOME).
// The folder must not exist yet or be empty.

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
#include "mainwindow/modAllSensorTypes.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsFolders.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modSensorFactory.h"
#include "sensors/common/clsSensorMultiDepth.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
    if (argc < 2)
        return myFail(QStringLiteral("usage: kelvara-demo DATA_FOLDER [BACKUP_FOLDER]"));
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
    if (!gFolders.SaveFolderList() || !gSensors.SaveSensorList() || !gCustomGraphFolders.SaveFolderList())
        return myFail(QStringLiteral("cannot save the registers"));
    if (!gAlarm.SaveParameter())
        return myFail(QStringLiteral("cannot save the alarm settings"));

    // Main settings: the system backup stays beside the demo.
    gSysBackDir = gAddTrailingBackslash(backDir);
    gSysBackNums = 3;
    gIsTaskTray = false;
    if (!gWriteIni())
        return myFail(QStringLiteral("cannot write kelvara.ini"));
    FirstViewSetting fv;
    fv.FirstViewMode = QStringLiteral("LAST");
    fv.LastItemType = QStringLiteral("ITEM_TVIEW_ROOT");
    fv.LastItemID = QStringLiteral("KEY_ROOT");
    gWriteFirstView_Default(fv);
    gWriteFirstView_Last(fv);
    if (!gWriteDataDir(gGetDataDir()))
        return myFail(QStringLiteral("cannot store the data folder in ") + gGetStartupIniPath());
    std::printf("kelvara-demo: %d sensors in %d folders written to %s\n", made, int(folderIds.size()),
                qPrintable(gGetDataDir()));
    return 0;
}
