#pragma once

// What the event window tests share: the event fixture (a fresh data
// folder, the kinds registered, waits recorded) with a sensor folder
// "現場A" (DIR0001) that the fixture's sensors belong to, and no modal
// driver left waiting afterwards.

#include "EventTest.h"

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

    // The child of the widget with that objectName and type (fails the
    // test when there is none).
    template <class T>
    static T *child(QWidget *w, const QString &name);
};

#include <QWidget>
#include <gtest/gtest.h>

template <class T>
T *EventWindowTest::child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    EXPECT_TRUE(c) << name.toStdString();
    return c;
}
