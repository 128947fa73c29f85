/*
 * SetUp builds the sensors through the global registers in a scratch tree, publishes that tree to
 * `data` and empties the registers, so the window loads objects of its own from the files. Tests
 * then find widgets by object name through child() and reach the tilt meter through `sensor`.
 * TearDown destroys the window first and then resets the process-wide state it worked on
 * (registers, alarm switch, folders, log file names, ini cache), since the next test runs in the
 * same process.
 */
#pragma once

// A data folder with one folder holding a borehole tilt meter with 100
// hourly rows and a thermometer with 5, and the main window started on it
// (offscreen).

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/modStartUp.h"
#include "mainwindow/modSysBack.h"
#include "mainwindow/widgets/frmMain.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

#include "ModalDriver.h"
#include "DataFolderCopy.h"
#include "ScratchUserDirs.h"
#include "ScratchDataFolder.h"
#include "TestDataDir.h"
#include "WidgetLookup.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class PaneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestDataDir scratch;
        const QString folderId = gStartScratchDataFolder(scratch, config, runtime, cache, prog);
        clsSensor *ks = gSensors.Add(2, folderId, QString());
        ks->setName(QStringLiteral("孔1"));
        ks->SaveSensorParameter();
        ksId = ks->SensorID();
        // Rows have to be on disk before the publish below, which copies the tree as it stands.
        writeRows(ks->FileNameData(), 100);
        clsSensor *tp = gSensors.Add(6, folderId, QString());
        tp->setName(QStringLiteral("温1"));
        tp->SaveSensorParameter();
        tpId = tp->SensorID();
        writeRows(tp->FileNameData(), 5);
        gPublishScratchDataFolder(scratch, data);
        data.writeCp932("kelvara.ini", QStringLiteral("[オプション設定]\r\nSysBackDir=%1\r\nSysBackNums=2\r\n")
                                           .arg(back.path()));
        gSysBackDir.clear();
        QCoreApplication::setOrganizationName(QStringLiteral("Kelvara"));
        QCoreApplication::setApplicationName(QStringLiteral("Kelvara"));
        ASSERT_TRUE(gWriteDataDir(data.path()));
        gIsStartupError = false;
        gIsDataDirChange = false;
        gLogNormal.Clear();
        gLogDebug.Clear();
        gLogAlarm.Clear();
        form = std::make_unique<frmMain>();
        ASSERT_TRUE(form->Form_Load(QString()));
        form->resize(1000, 700);
        form->show();
        gProcessEvents(150);
        // The publish emptied the registers, so `ks` and `tp` must not be used any more; the IDs
        // were kept as strings to find the objects the window has loaded.
        sensor = gSensors.Item(ksId);
        ASSERT_NE(sensor, nullptr);
    }

    void TearDown() override
    {
        gCancelModalDrivers();
        // The window goes while the registers are still filled; after gEmptyRegisters() `sensor`
        // is no longer valid either.
        form.reset();
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        gEmptyRegisters();
        gAlarm.setIsUseAlarm(false);
        gSetProgramDir(QString());
        gSetSysBackTempDir(QString());
        gIniFile.setFileName(QString());
        gLogNormal.setFileName(QString());
        gLogDebug.setFileName(QString());
        gLogAlarm.setFileName(QString());
        clsIniFile::ClearCache();
    }

    // Hourly rows from 2024/01/01 00:00 with three values each.
    static void writeRows(const QString &path, int count)
    {
        QFile rows(path);
        ASSERT_TRUE(rows.open(QIODevice::WriteOnly));
        // Row 99 gives day 1 + 99 / 24 = 5, hour 99 % 24 = 3 and third value 99 % 7 = 1:
        // "2024/01/05 03:00,1.5,2.5,1". The month is fixed, so count may not pass 744 (31 days).
        for (int h = 0; h < count; ++h)
            rows.write(QStringLiteral("2024/01/%1 %2:00,1.5,2.5,%3\r\n")
                           .arg(1 + h / 24, 2, 10, QLatin1Char('0'))
                           .arg(h % 24, 2, 10, QLatin1Char('0'))
                           .arg(h % 7)
                           .toLatin1());
    }

    template <class T>
    T *child(const char *name) const
    {
        // The leading :: picks the global helper; the bare name would find this member.
        return ::child<T>(*form, name);
    }

    TestDataDir config, runtime, cache, prog, data, back;
    QString ksId, tpId;   // the tilt meter, a thermometer
    clsSensor *sensor = nullptr;
    std::unique_ptr<frmMain> form;
};
