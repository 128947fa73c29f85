/*
 * Runs a mail event: it turns the current alarm hits into mail text and sends that to the
 * configured recipient groups. gEventMailExec loads the account and groups into a RunContext and
 * picks a path by alarm mode. Modes 0 and 1 send per group of event items with only the matching
 * hits, while mode 2 sends common mails listing the hits of one type. Both paths end in
 * mySendToGroup, which handles batches, tries and waits. Failures go to the alarm log, and the
 * stopped flag in the context ends the remaining work when the program is closing.
 */
#include "mail/modEventMail.h"

#include "mail/clsEventMail.h"
#include "mail/clsMail.h"
#include "mail/clsMailGroups.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevel.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "core/modFrmMain.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modQuitRequest.h"
#include "core/modVocabulary.h"
#include "events/modEventKinds.h"
#include "events/modEventWait.h"
#include "model/clsSensor.h"

namespace {

// These values are also what gMakeMailHeadline takes as its kind, where they arrive as a plain
// integer.
enum Kind { kOverall = 0, kIndividual = 1, kAbnormal = 2 };

// One run: the event, the account and the groups, read fresh.
struct RunContext
{
    clsEventMail *event = nullptr;
    clsMail account;
    clsMailGroups groups;
    bool stopped = false;   // the program's end cut the run short
};

void myFail(const QString &text)
{
    gLogAlarm.Add(98, text);
}

// Ends the run for the program's end, with its one history line.
void myStop(RunContext &run)
{
    // Several loops may notice the program's end one after another; this test keeps the history to
    // a single line per run.
    if (run.stopped)
        return;
    run.stopped = true;
    myFail(QStringLiteral("通報メール失敗(中断)：") + clsMailResult(clsMailResult::Kind::Stopped).Message());
}

// True once the run has ended for the program's end, which is asked for
// while the pass waits or sends: nothing more is sent, waited for or tried.
bool myIsStopped(RunContext &run)
{
    if (!run.stopped && gIsQuitRequested())
        myStop(run);
    return run.stopped;
}

QString myFullWidthDigits(qint32 n)
{
    QString s = QString::number(n);
    for (QChar &c : s) {
        // Moves each digit into the full-width block: '1' is 0xFF10 + 1, so 12 becomes "１２". A
        // minus sign is no digit and stays as it is.
        if (c.isDigit())
            c = QChar(0xFF10 + (c.unicode() - u'0'));
    }
    return s;
}

QString myMakeHitText(const clsAlarmItem &hit, qint32 mode)
{
    const clsSensor *s = hit.Sensor();
    QString sensorLine = QStringLiteral("センサ：") + s->Name();
    const QString part = s->SensorPartName(hit.SensorNum());
    if (!part.isEmpty())
        sensorLine += QLatin1Char(' ') + part;
    sensorLine += QStringLiteral("（") + s->SensorTypeName() + QLatin1Char(' ') + s->DataTypeName(hit.DataType())
        + QStringLiteral("）");
    QString text = hit.DateTimeText() + kCrLf + sensorLine + kCrLf;
    // An abnormal value is shown as its raw text, without unit or number format, and has no limit
    // line.
    if (hit.AlarmType() == 1) {
        text += QStringLiteral("測定値：") + hit.Value() + kCrLf;
        return text;
    }
    const QString unit = s->Unit(hit.DataType());
    QString mark = hit.UL() == QLatin1String("U") ? QStringLiteral("上限") : QStringLiteral("下限");
    // Modes 1 and 2 name the level as well: level 2 with "U" reads "レベル２上限", where mode 0 says
    // just "上限".
    if (mode == 1 || mode == 2)
        mark = QStringLiteral("レベル") + myFullWidthDigits(hit.Level()) + mark;
    text += QStringLiteral("測定値：") + s->FormatValue(hit.Value()) + QStringLiteral(" (") + unit + QStringLiteral(")")
        + kCrLf;
    text += QStringLiteral("警報値：") + s->FormatValue(hit.AlarmValue()) + QStringLiteral(" (") + unit
        + QStringLiteral(")") + QStringLiteral("（") + mark + QStringLiteral("）") + kCrLf;
    return text;
}

// The sensor must agree in any case. The level is compared only for limit hits, as an abnormal
// value matches an item of the sensor whatever its level.
bool myIsMailItemHit(const clsAlarmItem &hit, const clsEventItem &item)
{
    if (!hit.Sensor() || hit.Sensor()->SensorID() != item.SensorID())
        return false;
    if (hit.AlarmType() == 0)
        return hit.Level() == item.Level();
    return hit.AlarmType() == 1;
}

// The hits of that type (0 limits, 1 abnormal values), each followed by a
// line end; with a group, each hit once per item of the group it matches.
QString myMakeHitList(qint32 type, const clsEventItems::Group *group)
{
    const qint32 mode = gAlarm.AlarmMode();
    QString list;
    for (const clsAlarmItem *hit : gAlarm.AlarmItems()) {
        // Without a group there is no filter by sensor or level, so the hits of the type are all
        // listed.
        if (!group) {
            if (hit->AlarmType() == type)
                list += myMakeHitText(*hit, mode) + kCrLf;
            continue;
        }
        for (const clsEventItem *item : *group) {
            if (hit->AlarmType() == type && myIsMailItemHit(*hit, *item))
                list += myMakeHitText(*hit, mode) + kCrLf;
        }
    }
    return list;
}

QString myEventLine(const RunContext &run)
{
    return QStringLiteral("「") + run.event->Name() + QStringLiteral("」イベントの実行中．．．");
}

// The progress area's second line while a batch is being sent.
void myShowProgress(const RunContext &run, const clsMailGroup &group, qint32 batch, qint32 batches, qint32 attempt)
{
    QString text = myEventLine(run) + QStringLiteral("通報先グループ「") + group.GroupName() + QStringLiteral("」へ送信中（");
    // The batch numbers appear only when the mail is really split.
    if (batches > 1)
        text += QStringLiteral("%1/%2 回目の分割送信、").arg(batch).arg(batches);
    gProgSetMsgBAll(text + QStringLiteral("%1回目）").arg(attempt));
}

// One mail to one recipient group: the wait, dial-up, the batches with
// their tries, hang-up. A try that the server took is never repeated; a
// recipient left out (an address that cannot be sent, or one the server
// refused) gets its own line once, from the batch's last try, and costs
// nobody else the mail.
void mySendToGroup(RunContext &run, const clsMailGroup &group, const QString &subject, const QString &body)
{
    // Waits five seconds ahead of each group. The end may be asked for during the wait, so it is
    // tested before anything is dialled.
    gEventWait(5000);
    if (myIsStopped(run))
        return;
    clsMail &account = run.account;
    const bool dialUp = account.InetConnectWay() == 1;
    if (dialUp && !InternetDial()) {
        myFail(QStringLiteral("通報メール失敗(ダイヤルアップ失敗)"));
        return;
    }
    const qint32 n = group.MailItems().Count();
    qint32 batches = 1;
    qint32 size = n;
    // A batch size below 1 cannot divide: the addresses go as one batch.
    if (account.IsDivSend() && account.DivCount() >= 1 && n > account.DivCount()) {
        // Rounds up: 25 addresses in batches of 10 give (25 - 1) / 10 + 1 = 3, and exactly 20 give
        // 2.
        batches = (n - 1) / account.DivCount() + 1;
        size = account.DivCount();
    }
    // Addresses count from 1. In the example above the batches start at 1, 11 and 21, and the last
    // one asks for 10 addresses although 5 are left.
    qint32 start = 1;
    for (qint32 b = 1; b <= batches && !myIsStopped(run); ++b) {
        bool failed = false;
        for (qint32 attempt = 1; attempt <= 3 && !myIsStopped(run); ++attempt) {
            myShowProgress(run, group, b, batches, attempt);
            // Built anew for each try, so recipients do not pile up from one try to the next.
            clsMailMessage mail;
            group.MailItems().AddRecipients(start, size, mail);
            mail.Subject = subject;
            mail.Body = body;
            const clsMailResult result = account.SendMessage(mail);
            // The session can be cut by the program's end while it runs; myStop then writes the
            // one line and no try follows.
            if (result.kind == clsMailResult::Kind::Stopped) {
                myStop(run);
                break;
            }
            // A mail that reached only some recipients counts as sent, so it is not tried again
            // and nobody gets it twice.
            const bool retry = result.IsWorthRetry();
            if (retry)
                myFail(QStringLiteral("通報メール失敗(") + QString::number(attempt) + QStringLiteral(")：")
                       + result.Message());
            // Skips are logged only when no further try follows; otherwise one bad address would
            // be reported up to three times.
            if (!retry || attempt == 3) {
                for (const clsMailResult::Skip &skip : result.Skips)
                    myFail(QStringLiteral("通報メール失敗：") + clsMailResult::SkipMessage(skip));
                // True only when the third try still failed in a way worth retrying. A batch whose
                // recipients were all left out does not count as failed, and the next batch goes
                // on.
                failed = retry;
                break;
            }
            gEventWait(5000);
        }
        start += size;
        // After a failed batch the remaining ones are given up too, rather than spending three
        // tries on each.
        if (failed || run.stopped)
            break;
        // The interval is held in seconds and the wait takes milliseconds. There is no wait behind
        // the last batch.
        if (b < batches)
            gEventWait(account.DivInterval() * 1000);
    }
    // The loops above leave by break, not return, so this point is reached after a failure or a
    // stop as well and a dialled line is hung up.
    gProgSetMsgBAll(myEventLine(run));
    if (dialUp)
        InternetHangup();
}

// The group of the ID, or nullptr after the failure line.
const clsMailGroup *myGroup(RunContext &run, const QString &groupId)
{
    if (groupId.isEmpty()) {
        myFail(QStringLiteral("通報メール失敗：通報先が設定されていません。"));
        return nullptr;
    }
    const clsMailGroup *g = run.groups.Item(groupId);
    if (!g)
        myFail(QStringLiteral("通報メール失敗：設定された通報先グループが見つかりませんでした。"));
    return g;
}

// Sends for modes 0 and 1, first the limit alarms and then the abnormal values. Subject and text
// come from the common item of each parameter, the recipients from the grouped items.
void mySendItemMails(RunContext &run, qint32 mode)
{
    const qint32 level = gAlarm.AlarmStatus().ZentaiLevel();
    auto block = [&](const clsEventParam &param, qint32 kind, qint32 type) {
        const auto &common = static_cast<const clsEventMailItem &>(param.Common());
        const QString body = common.Msg() + kCrLf + kCrLf + gMakeMailHeadline(mode, kind, level);
        for (const clsEventItems::Group &group : param.Items().Grouping()) {
            // Set inside mySendToGroup, so it is tested again before each group.
            if (run.stopped)
                return;
            const QString hits = myMakeHitList(type, &group);
            // A group without a matching hit gets no mail.
            if (hits.isEmpty())
                continue;
            // The first item supplies the recipient group for the whole mail, so the items grouped
            // together must share it.
            const auto *first = static_cast<const clsEventMailItem *>(group.front());
            if (const clsMailGroup *g = myGroup(run, first->GroupID()))
                mySendToGroup(run, *g, common.Subject(), body + hits);
        }
    };
    if (gAlarm.IsKobetuAlarmOccur())
        block(run.event->KobetuParam(), kIndividual, 0);
    if (gAlarm.IsBadStatusOccur())
        block(run.event->BadStatusParam(), kAbnormal, 1);
}

void mySendCommon(RunContext &run, const clsEventMailItem &item, qint32 kind, qint32 type)
{
    if (run.stopped)
        return;
    const clsMailGroup *g = myGroup(run, item.GroupID());
    if (!g)
        return;
    // The mode is fixed at 2 because the callers run in that mode only; the headline then names
    // the overall level.
    const QString body = item.Msg() + kCrLf + kCrLf
        + gMakeMailHeadline(2, kind, gAlarm.AlarmStatus().ZentaiLevel()) + myMakeHitList(type, nullptr);
    mySendToGroup(run, *g, item.Subject(), body);
}

void mySendOverall(RunContext &run)
{
    clsEventMail &e = *run.event;
    if (gAlarm.IsZentaiAlarmOccur()) {
        // Items are looked up from 0 while levels count from 1, so level 1 asks for number 0. With
        // no item for the level, no overall mail goes out.
        const clsEventItem *item = e.ZentaiParam().Items().ItemEx(gAlarm.AlarmStatus().ZentaiLevel() - 1, QString());
        if (item)
            mySendCommon(run, static_cast<const clsEventMailItem &>(*item), kOverall, 0);
    }
    // These two mails need both the switch in the event and a current alarm, and they go out in
    // addition to the overall one.
    if (e.KobetuParam().IsEnabled() && gAlarm.IsKobetuAlarmOccur())
        mySendCommon(run, static_cast<const clsEventMailItem &>(e.KobetuParam().Common()), kIndividual, 0);
    if (e.BadStatusParam().IsEnabled() && gAlarm.IsBadStatusOccur())
        mySendCommon(run, static_cast<const clsEventMailItem &>(e.BadStatusParam().Common()), kAbnormal, 1);
}

} // namespace

QString gMakeMailHeadline(qint32 lngAlarmMode, qint32 lngKind, qint32 lngLevel)
{
    const QString alarm = QStringLiteral("次の警報監視対象で警報が発生しています。") + kCrLf + kCrLf;
    const QString abnormal = QStringLiteral("次の警報監視対象で異常値が発生しています。") + kCrLf + kCrLf;
    // Modes 0 and 1 have no overall level to name, so the plain sentence is enough and the overall
    // kind gives "".
    if (lngAlarmMode == 0 || lngAlarmMode == 1) {
        if (lngKind == kIndividual)
            return alarm;
        if (lngKind == kAbnormal)
            return abnormal;
        return QString();
    }
    if (lngAlarmMode != 2)
        return QString();
    const clsAlarmLevel *level = gAlarm.AlarmLevels().Item(lngLevel);
    // A level that is not in the list leaves the brackets empty instead of stopping the mail.
    const QString name = level ? level->Name() : QString();
    switch (lngKind) {
    case kOverall:
        return QStringLiteral("全体警戒レベルが「") + name + QStringLiteral("」に引き上げられました。") + kCrLf + alarm;
    case kIndividual:
        return QStringLiteral("現在の全体警戒レベルは「") + name + QStringLiteral("」です。") + kCrLf + alarm;
    case kAbnormal:
        return QStringLiteral("現在の全体警戒レベルは「") + name + QStringLiteral("」です。") + kCrLf + abnormal;
    default:
        return QString();
    }
}

// Entry point of a run. Account and groups are loaded each time, so changed settings take effect
// at the next event; if either fails to load, one log line is written and nothing is sent.
void gEventMailExec(clsEvent &event)
{
    RunContext run;
    // An unchecked cast: the event has to be a clsEventMail.
    run.event = &static_cast<clsEventMail &>(event);
    gProgSetMsgBAll(myEventLine(run));
    if (!run.account.LoadMailAccount()) {
        myFail(QStringLiteral("通報メール失敗：メールアカウント設定の読み込みに失敗しました"));
        return;
    }
    run.account.setMailDirSend(gGetMailSendDir());
    if (!run.groups.LoadMailGroups()) {
        myFail(QStringLiteral("通報メール失敗：通報先グループの読み込みに失敗しました"));
        return;
    }
    // A mode other than 0, 1 or 2 sends nothing and logs nothing.
    const qint32 mode = gAlarm.AlarmMode();
    if (mode == 0 || mode == 1)
        mySendItemMails(run, mode);
    else if (mode == 2)
        mySendOverall(run);
}

void gRegisterMailEventKind()
{
    // Type, factory and executor belong together, because gEventMailExec relies on getting an
    // object of the class that Make belongs to.
    gRegisterEventKind(clsEventMail::kEventType, &clsEventMail::Make, &gEventMailExec);
}
