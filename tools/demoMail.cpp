#include "demoMail.h"

#include "mail/clsMail.h"
#include "mail/clsMailGroups.h"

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
    group->MailItems().Add(QStringLiteral("本社 記録"), QStringLiteral("archive@demo.example"))->setHeaderType(QStringLiteral("BCC"));
    if (!groups.SaveMailGroups())
        return QStringLiteral("cannot write mail_group.ini");
    return QString();
}
