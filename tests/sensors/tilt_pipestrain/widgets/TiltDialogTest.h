#pragma once

// The windows of tilt meters and pipe strain gauges under test: a fresh data
// folder with its logs, no alarms, both types and their dialogs registered;
// modal drivers left over are cancelled, the register emptied and alarms
// off again at the end.

#include "ModalDriver.h"
#include "TestDataDir.h"
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modMyApp.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"
#include "sensors/tilt_pipestrain/modTiltPipeStrainTypes.h"
#include "sensors/common/widgets/clsGraphSettingsPage.h"
#include "sensors/common/widgets/clsLinkPage.h"
#include "sensors/common/widgets/clsMoveSpeedPage.h"
#include "sensors/tilt_pipestrain/widgets/modTiltPipeStrainDialogs.h"
#include "QStringPrint.h"

#include <QRadioButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// The child control of that objectName (a failure when there is none).
template <class T>
T *child(QWidget &w, const QString &name)
{
    T *c = w.findChild<T *>(name);
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// The page button i of a sensor window.
inline QRadioButton *tab(QWidget &w, int i)
{
    return child<QRadioButton>(w, QStringLiteral("optTab_") + QString::number(i));
}

class TiltDialogTest : public ::testing::Test
{
protected:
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
        gRegisterTiltPipeStrainTypes();
        gRegisterTiltPipeStrainDialogs();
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
};
