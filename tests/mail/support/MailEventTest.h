#pragma once

// What the mail event tests share: the event tests' fixture (alarm, sensors,
// event list, recorded waits) with the mail kind registered, a private key
// file, and helpers that write the account and the recipient groups.

#include "EventTest.h"

#include "mail/clsEventMail.h"
#include "mail/clsMail.h"
#include "mail/clsMailGroups.h"
#include "mail/clsSmtpTransport.h"
#include "mail/clsUserSecret.h"
#include "mail/modEventMail.h"

#include "core/modMain.h"

class MailEventTest : public EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        gRegisterMailEventKind();
        clsUserSecret::setKeyFilePath(dir.file("config/mail_secret.key"));
        clsMailGroups::setClock([] { return QTime(0, 0, 0, 10); });   // "mg0001"
    }
    void TearDown() override
    {
        clsMailGroups::setClock({});
        clsUserSecret::setKeyFilePath(QString());
        gSetDialUpCommands(QString(), QString());
        clsSmtpTransport::setDeadline(0);
        clsSmtpTransport::setLoopbackIsRemote(false);
        EventTest::TearDown();
    }
    // The account of a server on 127.0.0.1 at that port, without
    // authentication.
    static void writeAccount(int port, bool divide = false, qint32 divCount = 20, qint32 divInterval = 10,
                             qint16 connectWay = 0)
    {
        clsMail m;
        m.setMyName(QStringLiteral("管理事務所"));
        m.setMyMailAddress(QStringLiteral("office@example.com"));
        m.setSmtpServer(QStringLiteral("127.0.0.1"));
        m.setSmtpPort(QString::number(port));
        m.setIsDivSend(divide);
        m.setDivCount(divCount);
        m.setDivInterval(divInterval);
        m.setInetConnectWay(connectWay);
        ASSERT_TRUE(m.SaveMailAccount());
    }
    // A new event of kind 2 in gEvents with the defaults of the alarm.
    static clsEventMail &addEvent()
    {
        auto *e = static_cast<clsEventMail *>(gEvents.Add(2, QString()));
        e->Init(gAlarm.AlarmMode(), gAlarm.AlarmLevels().Count());
        return *e;
    }
    // A list item of the block for the sensor at that level, sending to
    // the group.
    static clsEventMailItem &item(clsEventParam &block, qint32 level, const clsSensor *s, const QString &groupId)
    {
        auto *i = static_cast<clsEventMailItem *>(block.Items().Add(level, s ? s->SensorID() : QString(), &gSensors));
        i->setGroupID(groupId);
        return *i;
    }
    static clsEventMailItem &common(clsEventParam &block) { return static_cast<clsEventMailItem &>(block.Common()); }
};
