/*
 * Renames up to three of gAlarm's levels in memory, as far as both lists reach; the caller does
 * the saving.
 */
#include "demoAlarmWindows.h"

#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"

#include <QStringList>

QString gDemoAlarmWindows()
{
    const QStringList names{QStringLiteral("平常"), QStringLiteral("注意"), QStringLiteral("警戒")};
    for (qint32 i = 1; i <= gAlarm.AlarmLevels().Count() && i <= names.size(); ++i)
        gAlarm.AlarmLevels().Item(i)->setName(names.at(i - 1));
    return QString();
}
