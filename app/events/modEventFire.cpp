/*
 * Works out from the current state of gAlarm which settings of an event fire. Modes 0 and 1
 * compare the alarm hits with the event's grouped items, while mode 2 takes one item by level and
 * the common settings of the enabled blocks. The result holds pointers into the event, so it must
 * be used before the event or its settings change.
 */
#include "events/modEventFire.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmItem.h"
#include "alarm/modAlarm.h"
#include "events/clsEventFrame.h"
#include "model/clsSensor.h"

#include <QHash>
#include <QSet>

namespace {

// The sensors and levels of the hits of one type, found once per pass.
struct HitSet
{
    QSet<QString> sensors;              // type 1: the sensor is enough
    QHash<QString, QSet<qint32>> levels;   // type 0: sensor -> levels

    HitSet(const clsAlarmItems &hits, qint32 type)
    {
        // The hits are sorted into hash sets once, so each item is then tested without another
        // pass over them. Hits without a sensor cannot match an item and are dropped.
        for (const clsAlarmItem *hit : hits) {
            if (hit->AlarmType() != type || !hit->Sensor())
                continue;
            const QString id = hit->Sensor()->SensorID();
            if (type == 0)
                levels[id].insert(hit->Level());
            else
                sensors.insert(id);
        }
    }
    bool matches(const clsEventItem &item, qint32 type) const
    {
        if (type == 1)
            return sensors.contains(item.SensorID());
        const auto it = levels.constFind(item.SensorID());
        return it != levels.cend() && it->contains(item.Level());
    }
};

void myFireGroups(const clsEventParam &block, EventFired::Block which, qint32 type, const clsAlarmItems &hits,
                  std::vector<EventFired> &out)
{
    // Spares building the HitSet when there is nothing to compare.
    if (block.Items().Count() == 0)
        return;
    const HitSet set(hits, type);
    for (const clsEventItems::Group &group : block.Items().Grouping()) {
        for (const clsEventItem *item : group) {
            if (set.matches(*item, type)) {
                // The first item stands for its group whichever one matched, and the break keeps
                // the group to one entry: if the second and third of three items match, the first
                // is added once.
                out.push_back({group.front(), which, false});
                break;
            }
        }
    }
}

} // namespace

std::vector<EventFired> gEventFiredSettings(const clsEventFrame &event)
{
    std::vector<EventFired> out;
    const qint32 mode = gAlarm.AlarmMode();
    // Any mode other than 0, 1 and 2 leaves the result empty.
    if (mode == 0 || mode == 1) {
        if (gAlarm.IsKobetuAlarmOccur())
            myFireGroups(event.KobetuParam(), EventFired::Kobetu, 0, gAlarm.AlarmItems(), out);
        if (gAlarm.IsBadStatusOccur())
            myFireGroups(event.BadStatusParam(), EventFired::BadStatus, 1, gAlarm.AlarmItems(), out);
    } else if (mode == 2) {
        // The item is looked up by the level less one, so ZentaiLevel 1 asks for 0; when there is
        // no such item, nothing is added.
        if (gAlarm.IsZentaiAlarmOccur())
            if (const clsEventItem *item =
                    event.ZentaiParam().Items().ItemEx(gAlarm.AlarmStatus().ZentaiLevel() - 1, QString()))
                out.push_back({item, EventFired::Zentai, false});
        // In this mode the hits are not compared with single items: one occurrence fires the
        // block's common settings once, marked by the true flag.
        if (event.KobetuParam().IsEnabled() && gAlarm.IsKobetuAlarmOccur())
            out.push_back({&event.KobetuParam().Common(), EventFired::Kobetu, true});
        if (event.BadStatusParam().IsEnabled() && gAlarm.IsBadStatusOccur())
            out.push_back({&event.BadStatusParam().Common(), EventFired::BadStatus, true});
    }
    return out;
}
