#pragma once

// The property dialogs of a sensor family under test: a fresh data folder
// with its logs, no alarms, the family's types and dialogs registered.
// Modal drivers left over are cancelled, the register emptied and alarms
// off again at the end.

#include "ModalDriver.h"
#include "TestDataDir.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class SensorDialogTest : public ::testing::Test
{
protected:
    SensorDialogTest(void (*registerTypes)(), void (*registerDialogs)())
        : m_registerTypes(registerTypes), m_registerDialogs(registerDialogs)
    {
    }
    void SetUp() override
    {
        clsIniFile::ClearCache();
        gSetDataDir(dir.path());
        gLogDebug.Clear();
        gLogNormal.Clear();
        gLogNormal.setFileName(dir.file("log_normal.txt"));
        gLogDebug.setFileName(dir.file("log_debug.txt"));
        gFolders.setINIFILENAME("folder_list.ini");
        gAlarm.setIsUseAlarm(false);
        m_registerTypes();
        m_registerDialogs();
    }
    void TearDown() override
    {
        gCancelModalDrivers();
        while (gSensors.Count() > 0)
            gSensors.Remove(1);
        gAlarm.setIsUseAlarm(false);
        gSetDataDir(QString());
    }

    // A sensor of class T as the settings file of s now holds it.
    template <class T>
    static std::unique_ptr<T> reloadAs(const clsSensor &s)
    {
        clsIniFile::ClearCache();
        auto r = std::make_unique<T>();
        r->setSensorID(s.SensorID());
        r->LoadSensorParameter();
        return r;
    }

    TestDataDir dir;
    QWidget owner;

private:
    void (*m_registerTypes)();
    void (*m_registerDialogs)();
};
