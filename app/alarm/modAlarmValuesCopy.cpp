/*
 * Rebuilds the destination from nothing, value by value, through the public accessors.
 */
#include "alarm/modAlarmValuesCopy.h"

#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"

void gCopyAlarmValues(const clsAlarmValues &objSrc, clsAlarmValues &objDst, qint32 lngLevelCount)
{
    objDst.Clear();
    for (const clsAlarmValue *v : objSrc) {
        clsAlarmValue *copy = objDst.Add(v->SensorNum(), v->DataType());
        if (!copy)
            continue;
        // Makes the steps before the limits are stored: 4 levels give steps 1 to 3. Steps the
        // source lacks read as NoLimit.
        copy->SyncToAlarmLevels(lngLevelCount);
        copy->setLevel(v->Level());
        copy->setIsBadStatus(v->IsBadStatus());
        for (qint32 i = 1; i <= lngLevelCount - 1; ++i) {
            copy->setUpper(i, v->Upper(i));
            copy->setLower(i, v->Lower(i));
        }
    }
}
