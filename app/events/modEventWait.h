#pragma once

// Every wait of the event runners and the signal-tower driver goes through
// here, so that tests can record the waits in place of spending them:
//   gEventWait   a wait that keeps the user interface served (the pauses
//                before a program start, before each relay pattern, the
//                pulse width), by default gWaitMilliseconds;
//   gEventSleep  a plain blocking sleep (the driver's pauses before
//                opening the port and before each command).

#include <QtGlobal>

#include <functional>

void gEventWait(qint32 milliseconds);
void gEventSleep(qint32 milliseconds);

// Replaces both (yields tells which one was asked for); an empty function
// puts the defaults back.
using EventWaitFn = std::function<void(qint32 milliseconds, bool yields)>;
void gSetEventWait(EventWaitFn wait);
