/*
 * Turns a data row and a monitored value into a hit that keeps its own texts of the date-time,
 * value and limit, so later changes to the limits do not alter it.
 */
#include "alarm/clsAlarmItems.h"

#include "alarm/clsAlarmValue.h"
#include "core/modNumberText.h"
#include "model/clsCsvLine.h"
#include "model/clsSensor.h"

#include <algorithm>

clsAlarmItem *clsAlarmItems::Add(const clsCsvLine &objCsvLine, const clsAlarmValue &objAlarmValue,
                                 qint32 lngAlarmType, const QString &strUL)
{
    auto item = std::make_unique<clsAlarmItem>();
    item->setSensor(objAlarmValue.Sensor());
    item->setSensorNum(objAlarmValue.SensorNum());
    item->setDataType(objAlarmValue.DataType());
    item->setDateTimeText(objCsvLine.DateTimeByText());
    // The sensor knows the column of the value; without a sensor the value stays empty.
    if (const clsSensor *s = objAlarmValue.Sensor())
        item->setValue(objCsvLine.Item(s->Col(objAlarmValue.SensorNum(), objAlarmValue.DataType())));
    item->setAlarmType(lngAlarmType);
    // Other types keep the item's defaults, level 1 and "U", whatever strUL holds.
    if (lngAlarmType == 0) {
        item->setLevel(objAlarmValue.Level());
        item->setUL(strUL);
        const double limit = strUL == QLatin1String("L") ? objAlarmValue.Lower(objAlarmValue.Level())
                                                         : objAlarmValue.Upper(objAlarmValue.Level());
        item->setAlarmValue(gDoubleToText(limit));
    }
    return m_items.Append(std::move(item));
}

void clsAlarmItems::Remove()
{
    // Positions are 1-based, so the count is the position of the last hit.
    if (m_items.Count() > 0)
        m_items.RemoveAt(m_items.Count());
}

bool clsAlarmItems::FindAlarmType(qint32 lngAlarmType) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const clsAlarmItem *i) { return i->AlarmType() == lngAlarmType; });
}
