/*
 * Wraps a sensor folder around the base fixture, adding it after the base SetUp, and makes sensors
 * in it on request.
 */
#include "EventWindowTest.h"

#include "ModalDriver.h"
#include "alarm/clsAlarmValues.h"
#include "model/clsFolders.h"
#include "model/clsSensors.h"

void EventWindowTest::SetUp()
{
    EventTest::SetUp();
    gFolders.Add(QStringLiteral("DIR0001"))->setName(QStringLiteral("現場A"));
}

void EventWindowTest::TearDown()
{
    // Undoes SetUp in reverse, while the base fixture still stands.
    gCancelModalDrivers();
    gFolders.Remove(QStringLiteral("DIR0001"));
    EventTest::TearDown();
}

clsSensor *EventWindowTest::addPlainSensor(const QString &name)
{
    clsSensor *s = gSensors.Add(2, QStringLiteral("DIR0001"), QString());
    EXPECT_TRUE(s);
    s->setName(name);
    return s;
}
