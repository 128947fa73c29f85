/*
 * Sends both kinds of wait to one replaceable function, or to the real waits while it is empty.
 */
#include "events/modEventWait.h"

#include "core/modMain.h"

#include <QThread>

namespace {
EventWaitFn &myWait()
{
    static EventWaitFn wait;
    return wait;
}
} // namespace

void gSetEventWait(EventWaitFn wait)
{
    myWait() = std::move(wait);
}

void gEventWait(qint32 milliseconds)
{
    if (myWait())
        myWait()(milliseconds, true);
    else
        gWaitMilliseconds(milliseconds);
}

void gEventSleep(qint32 milliseconds)
{
    // A negative value cast to ulong would become an enormous sleep.
    if (myWait())
        myWait()(milliseconds, false);
    else if (milliseconds > 0)
        QThread::msleep(ulong(milliseconds));
}
