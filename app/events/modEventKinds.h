#pragma once

// The registry of event kinds: for each EventType a maker of a new event of
// the kind (with the kind's class, EventType and default name) and the
// runner that executes such an event for the alarm pass under way. The
// event list (clsEvents) creates and runs events only through it, so a
// kind built in a higher library (the mail kind) registers itself the same
// way. Every kind must be registered before the event list is loaded; an
// EventType without a registration counts as unknown (outside 1..4).
//
// The kinds of this library: 1 program start, 3 contact output and
// 4 warning light (gRegisterEventKinds); 2 notification mail registers
// from the mail library.

#include "events/clsEvent.h"

#include <memory>

using EventMaker = std::unique_ptr<clsEvent> (*)();
// A runner gets only its event; it reads gAlarm and writes its failures to
// gLogAlarm as type-98 lines. An exception it lets out is caught by the
// alarm pass, which logs it and goes on with the next event.
using EventRunner = void (*)(clsEvent &event);

// Registers (or replaces) a kind; a null maker removes it.
void gRegisterEventKind(qint32 lngEventType, EventMaker maker, EventRunner runner);
// nullptr for a kind not registered.
EventMaker gEventKindMaker(qint32 lngEventType);
EventRunner gEventKindRunner(qint32 lngEventType);

// Registers the kinds 1, 3 and 4; calling it again is harmless.
void gRegisterEventKinds();
