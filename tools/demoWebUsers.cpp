/*
 * Names the web groups in memory, writes the user list to disk, then closes one data type on one
 * sensor and saves it, stopping at the first failure.
 */
#include "demoWebUsers.h"

#include "core/modIniFileIO.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"
#include "web/modWebSetting.h"
#include "web/modWebUsers.h"

QString gDemoWebUsers()
{
    gWebUserGroupName[0] = QStringLiteral("現場");
    gWebUserGroupName[1] = QStringLiteral("発注者");
    // Names count from 1: slots 2 to 5 become グループ 3 to グループ 6.
    for (int g = 2; g < 6; ++g)
        gWebUserGroupName[size_t(g)] = QStringLiteral("グループ %1").arg(g + 1);
    const QList<WebUser> users{{QStringLiteral("genba"), QStringLiteral("demo01"), 0, QStringLiteral("現場事務所")},
                               {QStringLiteral("client"), QStringLiteral("demo02"), 1, QString()}};
    if (!mySaveUserList(gWebUserFileName(), users).isEmpty())
        return QStringLiteral("cannot write user.config");
    // If no sensor has two data types, nothing is closed and the result is still success.
    for (clsSensor *s : gSensors) {
        if (s->DataTypeCount() < 2)
            continue;
        s->setWebDataTypePermission(1, 1, false);
        if (!s->SaveSensorParameter())
            return QStringLiteral("cannot save the settings of ") + s->SensorID();
        break;
    }
    return QString();
}
