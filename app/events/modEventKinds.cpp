/*
 * Keeps one process-wide table from event type number to a pair of function pointers, maker and
 * runner, through which events are made and run without their classes being named. Looking up an
 * unregistered number yields an empty pair, hence null.
 */
#include "events/modEventKinds.h"

#include "events/clsEventApp.h"
#include "events/clsEventPhc.h"
#include "events/modEventApp.h"
#include "events/modEventPhc.h"

#include <QHash>

namespace {

struct Kind
{
    EventMaker maker = nullptr;
    EventRunner runner = nullptr;
};

QHash<qint32, Kind> &myKinds()
{
    // Built on first use, so a registration during static initialisation finds it ready.
    static QHash<qint32, Kind> kinds;
    return kinds;
}

} // namespace

void gRegisterEventKind(qint32 lngEventType, EventMaker maker, EventRunner runner)
{
    if (!maker)
        myKinds().remove(lngEventType);
    else
        myKinds().insert(lngEventType, Kind{maker, runner});
}

EventMaker gEventKindMaker(qint32 lngEventType)
{
    return myKinds().value(lngEventType).maker;
}

EventRunner gEventKindRunner(qint32 lngEventType)
{
    return myKinds().value(lngEventType).runner;
}

void gRegisterEventKinds()
{
    gRegisterEventKind(clsEventApp::kEventType, &clsEventApp::Make, &gEventAppExec);
    // Both device kinds share one runner and differ only in their makers.
    gRegisterEventKind(clsEventPhc::kContactOutput, &clsEventPhc::MakeContactOutput, &gEventPhcExec);
    gRegisterEventKind(clsEventPhc::kWarningLight, &clsEventPhc::MakeWarningLight, &gEventPhcExec);
}
