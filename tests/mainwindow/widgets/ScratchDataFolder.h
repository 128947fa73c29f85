#pragma once

// The data folder of a main-window test, built through the registers: the
// test starts it in a scratch folder (private user folders, every sensor
// type registered, the folder list bound, a first folder "北斜面"), adds
// what it needs, then publishes it: the lists are saved, the tree copied to
// the real data folder and the registers in memory emptied, so the window
// under test loads everything itself.

#include "DataFolderCopy.h"
#include "ScratchUserDirs.h"
#include "TestDataDir.h"

#include <gtest/gtest.h>
#include "core/clsIniFile.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/modStartUp.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

// Gives the ID of the folder "北斜面".
inline QString gStartScratchDataFolder(const TestDataDir &scratch, const TestDataDir &config,
                                       const TestDataDir &runtime, const TestDataDir &cache,
                                       const TestDataDir &prog)
{
    gUseScratchUserDirs(config.path(), runtime.path(), cache.path());
    clsIniFile::ClearCache();
    gRegisterAllSensorTypes();
    gSetProgramDir(prog.path());
    gSetDataDir(scratch.path());
    gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
    clsFolder *f = gFolders.Add(QString());
    f->setName(QStringLiteral("北斜面"));
    return f->FolderID();
}

inline void gPublishScratchDataFolder(const TestDataDir &scratch, const TestDataDir &data)
{
    EXPECT_TRUE(gFolders.SaveFolderList());
    EXPECT_TRUE(gSensors.SaveSensorList());
    gCopyTree(scratch.path(), data.path());
    gEmptyRegisters();
    clsIniFile::ClearCache();
    gSetDataDir(data.path());
}
