/*
 * Sets up the program-start kind by giving clsEventFrame a maker of clsEventAppItem, so the
 * frame's blocks create items of that type.
 */
#include "events/clsEventApp.h"

clsEventApp::clsEventApp() : clsEventFrame([] { return std::make_unique<clsEventAppItem>(); })
{
    setEventType(kEventType);
    setName(QStringLiteral("外部プログラムの実行"));
}

std::unique_ptr<clsEvent> clsEventApp::Make()
{
    return std::make_unique<clsEventApp>();
}
