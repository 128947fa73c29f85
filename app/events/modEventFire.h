#pragma once

// The one rule that decides which settings of an event fire in the alarm
// pass under way, for every kind's runner. It reads gAlarm: the mode, the
// hits (AlarmItems, in hit order), the occurrence answers and the overall
// level.
//
// Modes 0 and 1: when individual alarms occurred, the "Kobetu" items are
// grouped (equal GroupKey); a group fires once, with its first item, when
// a limit hit (type 0) of an item's sensor at the item's Level is among the
// hits. Then, when abnormal values occurred, the same for the "BadStatus"
// items with the abnormal-value hits (type 1) of their sensors.
// Mode 2, in this order: when the overall level rose, the "Zentai" item of
// Level ZentaiLevel - 1 (the level reached; none when the list holds no
// such item); when "Kobetu" is on and individual alarms occurred, its
// common item; when "BadStatus" is on and abnormal values occurred, its
// common item. Any other mode: nothing.

#include <vector>

class clsEventFrame;
class clsEventItem;

struct EventFired
{
    enum Block { Zentai, Kobetu, BadStatus };
    const clsEventItem *item;   // the item whose payload acts
    Block block;
    bool isCommon;              // the block's common item (mode 2)
};

// The settings that fire, in firing order.
std::vector<EventFired> gEventFiredSettings(const clsEventFrame &event);
