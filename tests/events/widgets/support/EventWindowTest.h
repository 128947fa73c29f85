#pragma once

// What the event window tests share: the event fixture (a fresh data
// folder, the kinds registered, waits recorded) with a sensor folder
// "現場A" (DIR0001) that the fixture's sensors belong to, and no modal
// driver left waiting afterwards.

#include "EventTest.h"
#include "WidgetLookup.h"

#include <QString>

class QWidget;
class clsSensor;

class EventWindowTest : public EventTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A sensor of the register without monitored values.
    clsSensor *addPlainSensor(const QString &name);
};
