#pragma once

// The windows of tilt meters and pipe strain gauges under test, both types
// and their dialogs registered.

#include "SensorDialogTest.h"
#include "WidgetLookup.h"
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

// The page button i of a sensor window.
inline QRadioButton *tab(QWidget &w, int i)
{
    return child<QRadioButton>(w, QStringLiteral("optTab_") + QString::number(i));
}

class TiltDialogTest : public SensorDialogTest
{
protected:
    TiltDialogTest() : SensorDialogTest(&gRegisterTiltPipeStrainTypes, &gRegisterTiltPipeStrainDialogs) {}
};
