/*
 * Saves a mail account and a recipient group, then adds one mail event to gEvents and saves the
 * whole list. The event refers to the group by its ID, which ties the two files together. Sensors
 * and alarm levels are read from the globals, so both must be set up first.
 */
#include "demoMail.h"

#include "mail/clsMail.h"
#include "mail/clsEventMail.h"
#include "mail/clsMailGroups.h"
#include "mail/modEventMail.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "events/clsEvents.h"
#include "events/modEventKinds.h"
#include "model/clsSensors.h"

QString gWriteDemoMail()
{
    clsMail account;
    account.setMyName(QStringLiteral("デモ現場管理事務所"));
    account.setMyMailAddress(QStringLiteral("office@demo.example"));
    account.setSmtpServer(QStringLiteral("127.0.0.1"));
    account.setSmtpPort(QString::number(kDemoSmtpPort));
    account.setDivCount(20);
    account.setDivInterval(10);
    if (!account.SaveMailAccount())
        return QStringLiteral("cannot write mail_account.ini");

    clsMailGroups groups;
    clsMailGroup *group = groups.Add(QStringLiteral("デモ通報先"), QStringLiteral("mg0001"));
    group->MailItems().Add(QStringLiteral("現場担当 山田"), QStringLiteral("yamada@demo.example"));
    group->MailItems().Add(QStringLiteral("現場担当 佐藤"), QStringLiteral("sato@demo.example"));
    // Add returns the new item, so the header type can be changed here; the two items above keep
    // their default.
    group->MailItems().Add(QStringLiteral("本社 記録"), QStringLiteral("archive@demo.example"))->setHeaderType(QStringLiteral("BCC"));
    if (!groups.SaveMailGroups())
        return QStringLiteral("cannot write mail_group.ini");

    // The kinds are registered before gEvents.Add is asked for a mail event by its type.
    gRegisterEventKinds();
    gRegisterMailEventKind();
    auto *event = static_cast<clsEventMail *>(gEvents.Add(clsEventMail::kEventType, QString()));
    if (!event)
        return QStringLiteral("cannot add the mail event");
    const qint32 mode = gAlarm.AlarmMode();
    const qint32 levels = gAlarm.AlarmLevels().Count();
    event->Init(mode, levels);
    event->setName(QStringLiteral("デモ通報メール"));
    for (const clsSensor *sensor : gSensors) {
        const clsAlarmValues *values = sensor->AlarmValues();
        if (!values || values->Count() == 0)
            continue;
        // Steps run to one below the level count: three levels give items for 1 and 2.
        for (qint32 level = 1; level < levels; ++level)
            static_cast<clsEventMailItem *>(event->KobetuParam().Items().Add(level, sensor->SensorID(), &gSensors))
                ->setGroupID(group->GroupID());
        static_cast<clsEventMailItem *>(event->BadStatusParam().Items().Add(1, sensor->SensorID(), &gSensors))
            ->setGroupID(group->GroupID());
    }
    // The common parameters belong to the event and not to a sensor, so they are set once, outside
    // the loop.
    static_cast<clsEventMailItem &>(event->KobetuParam().Common()).setGroupID(group->GroupID());
    static_cast<clsEventMailItem &>(event->BadStatusParam().Common()).setGroupID(group->GroupID());
    // Saves the events already in gEvents along with this one, using the mode and level count
    // given to Init.
    if (!gEvents.SaveEventList(mode, levels))
        return QStringLiteral("cannot write the event list");
    return QString();
}
