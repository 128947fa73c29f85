#pragma once

// The program-start event (kind 1): each setting that fires starts the
// program of its Path. File "event_app_" + EventID + ".ini"; a list item
// is kept on loading only with a path. The runner is gEventAppExec
// (modEventApp.h).

#include "events/clsEventAppItem.h"
#include "events/clsEventFrame.h"

class clsEventApp : public clsEventFrame
{
public:
    static constexpr qint32 kEventType = 1;

    clsEventApp();
    static std::unique_ptr<clsEvent> Make();

    QString ClassName() const override { return QStringLiteral("clsEventApp"); }
    QString FilePrefix() const override { return QStringLiteral("event_app_"); }
};
