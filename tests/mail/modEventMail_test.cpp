/*
 * Runs mail events from hits on sensors to mails received by a local SMTP server. A test writes
 * the account and group files, adds items that join a sensor and level to a group, records hits,
 * lets the alarm analysis evaluate them and then executes the event. The outcome is judged from
 * three sides: the mails the server took, the failure lines in the alarm history, and the recorded
 * waits. The order matters, since the event works on the result of the analysis. One test goes
 * through a whole alarm pass instead of calling the event directly, and the last one checks the
 * headline texts alone.
 */
#include "mail/clsMailFile.h"

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmHost.h"
#include "alarm/clsAlarmLogs.h"
#include "alarm/modAlarm.h"
#include "model/clsSensors.h"

#include "MailEventTest.h"
#include "SmtpTestServer.h"

#include "mail/clsSmtpTransport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QJsonArray>

#include <gtest/gtest.h>

namespace {

// Alarm passes over tilt meters sending their mails to a real SMTP server.
class EventMailRun : public MailEventTest
{
protected:
    // A group of `n` TO addresses "g<k>@example.com".
    static void addGroup(clsMailGroups &groups, const QString &id, int n, const QString &tag)
    {
        clsMailGroup *g = groups.Add(QStringLiteral("グループ") + tag, id);
        for (int k = 1; k <= n; ++k)
            g->MailItems().Add(tag + QString::number(k), QStringLiteral("%1%2@example.com").arg(tag).arg(k));
    }
    // The history's texts without date-time and type columns.
    static QStringList history()
    {
        QStringList out;
        // The text is the third tab-separated column.
        for (const QString &l : historyLines())
            out << l.section(QLatin1Char('\t'), 2, 2);
        return out;
    }
    static QStringList rcpts(const SmtpTestServer::Mail &m)
    {
        QStringList out;
        // These are the recipients named to the server during sending, not those in the header, so
        // blind copies are among them.
        for (const auto v : m.meta.value("rcpt_tos").toArray())
            out << v.toString();
        return out;
    }
    // A limit hit of a new sensor at level 1, and a mail event whose items
    // send it to the groups, in that order; runs the event.
    void runHitTo(const QStringList &groupIds)
    {
        clsSensor *s = addSensor("斜面1");
        clsEventMail &e = addEvent();
        // Items of one level and sensor stand newest first: added in reverse.
        for (qsizetype i = groupIds.size() - 1; i >= 0; --i)
            item(e.KobetuParam(), 1, s, groupIds[i]);
        // The hit has to be there before the analysis, and the analysis before the event, which
        // sends what the analysis found.
        hit(s, 1);
        analyze();
        gEventMailExec(e);
    }
    static clsMailFile parsed(const SmtpTestServer::Mail &m)
    {
        clsMailFile f;
        f.Parse(m.bytes, false);
        return f;
    }
};

TEST_F(EventMailRun, ItemModesSendOneMailPerRecipientGroupListingItsMatchingHits)
{
    // The first argument is the alarm mode; in mode 0 the mail names the limit without a level.
    setUpAlarm(0, 3);
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    writeAccount(server.Port());
    clsMailGroups groups;
    addGroup(groups, "mg0001", 1, "a");
    addGroup(groups, "mg0002", 1, "b");
    addGroup(groups, "mg0003", 1, "c");
    ASSERT_TRUE(groups.SaveMailGroups());
    clsSensor *s1 = addSensor("斜面1");
    clsSensor *s2 = addSensor("斜面2");
    clsEventMail &e = addEvent();
    e.setName("通報");
    // Hits on both sensors match one item for mg0001 and two for mg0002, so two mails are due and
    // not three. The item for mg0003 stays without a match and sends nothing.
    item(e.KobetuParam(), 1, s1, "mg0001");
    item(e.KobetuParam(), 1, s1, "mg0002");
    item(e.KobetuParam(), 1, s2, "mg0002");
    item(e.KobetuParam(), 2, s2, "mg0003");   // no hit at level 2
    hit(s1, 1);
    hit(s2, 1);
    analyze();
    gEventMailExec(e);

    EXPECT_TRUE(history().isEmpty()) << history().join('\n').toStdString();
    // One wait of five seconds before each mail. The fixture records the waits instead of
    // sleeping.
    EXPECT_EQ(waits, (QStringList{"wait 5000", "wait 5000"}));
    // Items of one level and sensor stand newest first, so mg0002 comes
    // first; both its items matched: one mail with both hits.
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(rcpts(mails[0]), QStringList{"b1@example.com"});
    EXPECT_EQ(rcpts(mails[1]), QStringList{"a1@example.com"});
    // Builds the expected block from the hit and its sensor with the same formatting calls, so
    // only the layout, the labels and the order are fixed here.
    auto hitText = [](const clsAlarmItem *h) {
        const clsSensor *s = h->Sensor();
        return h->DateTimeText() + "\r\nセンサ：" + s->Name() + " " + s->SensorPartName(h->SensorNum()) + "（"
            + s->SensorTypeName() + " " + s->DataTypeName(h->DataType()) + "）\r\n測定値：" + s->FormatValue(h->Value())
            + " (" + s->Unit(h->DataType()) + ")\r\n警報値：" + s->FormatValue(h->AlarmValue()) + " ("
            + s->Unit(h->DataType()) + ")（上限）\r\n\r\n";
    };
    // The introduction and the headline stand once at the top, however many hits follow.
    const QString head = "こちらは管理事務所です。警報が発生しました。\r\n対応を行ってください。\r\n\r\n"
                         "次の警報監視対象で警報が発生しています。\r\n\r\n";
    const clsMailFile both = parsed(mails[0]);
    EXPECT_EQ(both.Header("Subject"), "警報が発生しました！");
    // Hits are listed in the order of the alarm's own list, not in that of the items.
    EXPECT_EQ(both.Body(), head + hitText(gAlarm.AlarmItems().Item(1)) + hitText(gAlarm.AlarmItems().Item(2)));
    EXPECT_EQ(parsed(mails[1]).Body(), head + hitText(gAlarm.AlarmItems().Item(1)));
    // A copy is kept for each mail sent.
    EXPECT_EQ(QDir(gGetMailSendDir()).entryList(QDir::Files).size(), 2);
}

TEST_F(EventMailRun, AbnormalValuesAndLevelMarksInModeOne)
{
    setUpAlarm(1, 3);
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    writeAccount(server.Port());
    clsMailGroups groups;
    addGroup(groups, "mg0001", 1, "a");
    ASSERT_TRUE(groups.SaveMailGroups());
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    // The limit item and the abnormal-value item share sensor and group but sit in separate
    // blocks, so they give two mails and are not merged into one.
    item(e.KobetuParam(), 2, s, "mg0001");
    item(e.BadStatusParam(), 1, s, "mg0001");
    hit(s, 2);
    hit(s, 1, 1);
    // Item 2 is the abnormal hit recorded just above. Its value is no number and has to reach the
    // mail as it stands.
    gAlarm.AlarmItems().Item(2)->setValue("#ERR");
    analyze();
    gEventMailExec(e);

    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 2);
    const QString limit = parsed(mails[0]).Body();
    // Mode 1 puts the level, in a full-width digit, in front of the word for the upper limit.
    EXPECT_TRUE(limit.contains("（レベル２上限）\r\n")) << limit.toStdString();
    const clsMailFile bad = parsed(mails[1]);
    EXPECT_EQ(bad.Header("Subject"), "異常値が発生しました。！");
    EXPECT_TRUE(bad.Body().contains("\r\n\r\n次の警報監視対象で異常値が発生しています。\r\n\r\n")) << bad.Body().toStdString();
    // An abnormal value has no limit to compare with, so its block ends after the measured value.
    EXPECT_TRUE(bad.Body().endsWith("）\r\n測定値：#ERR\r\n\r\n")) << bad.Body().toStdString();
}

TEST_F(EventMailRun, OverallModeSendsTheRiseWhateverItsSwitchAndLogsMissingGroups)
{
    setUpAlarm(2, 3);
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    writeAccount(server.Port());
    clsMailGroups groups;
    addGroup(groups, "mg0001", 2, "a");
    ASSERT_TRUE(groups.SaveMailGroups());
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    // The overall block is switched off on purpose: the mail about the rise is sent all the same.
    e.ZentaiParam().setIsEnabled(false);
    static_cast<clsEventMailItem *>(e.ZentaiParam().Items().Item(1))->setGroupID("mg0001");
    // No group has this id, which has to cost a history line and not the other mail.
    common(e.BadStatusParam()).setGroupID("mg9999");
    e.BadStatusParam().setIsEnabled(true);
    hit(s, 1);
    hit(s, 1, 1);
    analyze();
    // Without a rise the overall mail would not be due and the checks below would say nothing.
    ASSERT_TRUE(gAlarm.IsZentaiAlarmOccur());
    gEventMailExec(e);

    // The rise to level 2; no individual mail (its block is off); the
    // abnormal-value mail names a group that is not there.
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1);
    // Both addresses of the group go into a single mail.
    EXPECT_EQ(rcpts(mails[0]), (QStringList{"a1@example.com", "a2@example.com"}));
    const clsMailFile m = parsed(mails[0]);
    EXPECT_EQ(m.Header("Subject"), "「警戒レベル2」に引き上げられました！");
    const QString level2 = gAlarm.AlarmLevels().Item(2)->Name();
    EXPECT_TRUE(m.Body().startsWith("こちらは管理事務所です。全体警戒レベルが引き上げられました。\r\n対応を行ってください。\r\n\r\n"
                                    "全体警戒レベルが「" + level2 + "」に引き上げられました。\r\n"
                                    "次の警報監視対象で警報が発生しています。\r\n\r\n"))
        << m.Body().toStdString();
    // The limit hit is of level 1 although the overall level rose to 2; the mail shows each with
    // its own level.
    EXPECT_TRUE(m.Body().contains("（レベル１上限）")) << m.Body().toStdString();
    EXPECT_FALSE(m.Body().contains("#ERR"));
    EXPECT_EQ(history(), QStringList{"通報メール失敗：設定された通報先グループが見つかりませんでした。"});

    // An overall-level item without a group: its line in every rise.
    static_cast<clsEventMailItem *>(e.ZentaiParam().Items().Item(1))->setGroupID("");
    // Clears the first run's line so that the history holds only the second run. The alarm state
    // is unchanged, so the rise is handled again.
    gLogAlarm.Clear();
    gEventMailExec(e);
    // The overall mail is dealt with before the abnormal-value mail, which fixes the order of the
    // lines.
    EXPECT_EQ(history(), (QStringList{"通報メール失敗：通報先が設定されていません。",
                                      "通報メール失敗：設定された通報先グループが見つかりませんでした。"}));
}

TEST_F(EventMailRun, BatchesOfDivCountGoApartAndABatchSizeBelowOneSendsOne)
{
    setUpAlarm(0, 2);
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    clsMailGroups groups;
    addGroup(groups, "mg0001", 45, "m");
    ASSERT_TRUE(groups.SaveMailGroups());
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    item(e.KobetuParam(), 1, s, "mg0001");
    hit(s, 1);
    analyze();

    // With 45 addresses and a batch size of 20 the batches hold 20, 20 and 5. The first waits the
    // usual 5000 ms, the others the account's interval of 7 seconds. A size equal to the number of
    // addresses gives one batch, and 0 means no division rather than empty batches.
    const struct
    {
        qint32 divCount;
        QList<int> sizes;
        QStringList waits;
    } cases[] = {
        {20, {20, 20, 5}, {"wait 5000", "wait 7000", "wait 7000"}},
        {45, {45}, {"wait 5000"}},
        {0, {45}, {"wait 5000"}},
    };
    // The server keeps the mails of the earlier cases, so each case looks only at those beyond
    // this count.
    int seen = 0;
    for (const auto &c : cases) {
        writeAccount(server.Port(), true, c.divCount, 7);
        // Recorded waits add up across runs as well and are cleared for each case.
        waits.clear();
        gEventMailExec(e);
        EXPECT_EQ(waits, c.waits) << c.divCount;
        const auto mails = server.Mails();
        ASSERT_EQ(mails.size(), seen + c.sizes.size()) << c.divCount;
        for (int b = 0; b < c.sizes.size(); ++b)
            EXPECT_EQ(rcpts(mails[seen + b]).size(), c.sizes[b]) << c.divCount;
        if (c.divCount == 20) {
            // The batches follow the group's order without gap or overlap: the second begins at 21
            // and the third ends at 45.
            EXPECT_EQ(rcpts(mails[seen + 1]).first(), "m21@example.com");
            EXPECT_EQ(rcpts(mails[seen + 2]).last(), "m45@example.com");
        }
        seen += c.sizes.size();
    }
    EXPECT_TRUE(history().isEmpty()) << history().join('\n').toStdString();
}

TEST_F(EventMailRun, FailedTriesAreNumberedAndAFailedBatchEndsOnlyItsMail)
{
    setUpAlarm(0, 2);
    // The first five messages are turned away.
    SmtpTestServer server({"--fail-first", "5"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // Batches of two addresses, three seconds apart, make three batches out of the six addresses
    // of mg0001.
    writeAccount(server.Port(), true, 2, 3);
    clsMailGroups groups;
    addGroup(groups, "mg0001", 6, "a");   // three batches
    addGroup(groups, "mg0002", 1, "b");
    addGroup(groups, "mg0003", 1, "c");
    ASSERT_TRUE(groups.SaveMailGroups());
    runHitTo({"mg0001", "mg0002", "mg0003"});

    // mg0001: batch 1 fails three times, the rest of that mail is dropped;
    // mg0002: two failures, then sent; mg0003: sent at once.
    const QString fail = "通報メール失敗(%1)：";
    const QStringList h = history();
    ASSERT_EQ(h.size(), 5) << h.join('\n').toStdString();
    // The number in brackets is that of the try and starts again at 1 for the next mail.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(h[i].startsWith(fail.arg(QList<int>{1, 2, 3, 1, 2}[i]))) << h[i].toStdString();
    // The server's own reply, with its code, is part of the history line.
    EXPECT_TRUE(h[0].contains("451")) << h[0].toStdString();
    // Each try has its own wait: three for mg0001, three for mg0002 and one for mg0003. No 3000
    // appears, because the second batch of mg0001 is not reached.
    EXPECT_EQ(waits, (QStringList{"wait 5000", "wait 5000", "wait 5000", "wait 5000", "wait 5000", "wait 5000",
                                  "wait 5000"}));
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(rcpts(mails[0]), QStringList{"b1@example.com"});
    EXPECT_EQ(rcpts(mails[1]), QStringList{"c1@example.com"});
}

TEST_F(EventMailRun, ARefusedOrUnsendableAddressCostsOnlyItsOwnMail)
{
    setUpAlarm(0, 2);
    // The refused addresses fall into both batches of mg0001, and b1 is the whole of mg0002, so a
    // mail with no recipient left is covered too.
    SmtpTestServer server({"--refuse", "a2@example.com", "--refuse", "a5@example.com", "--refuse", "b1@example.com"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // Batches of three: a1, a2, a3 and then the katakana address, a5, a6.
    writeAccount(server.Port(), true, 3, 0);
    clsMailGroups groups;
    addGroup(groups, "mg0001", 6, "a");   // two batches of three
    // Stored before the entry checks: a full-width address, which goes
    // narrowed, and one of half-width katakana, which cannot go.
    groups.Item("mg0001")->MailItems().Item(3)->setMailAddress("ａ３＠ｅｘａｍｐｌｅ．ｃｏｍ");
    groups.Item("mg0001")->MailItems().Item(4)->setMailAddress("ｶﾅ@example.com");
    addGroup(groups, "mg0002", 1, "b");   // its only address refused
    addGroup(groups, "mg0003", 1, "c");
    ASSERT_TRUE(groups.SaveMailGroups());
    runHitTo({"mg0001", "mg0002", "mg0003"});

    // One line per address left out, each once, and no try repeated.
    const QStringList h = history();
    // Refusals carry no try number, unlike failed tries, since the mail goes on without the
    // address.
    ASSERT_EQ(h.size(), 4) << h.join('\n').toStdString();
    EXPECT_TRUE(h[0].startsWith("通報メール失敗：宛先 a2@example.com ")) << h[0].toStdString();
    EXPECT_TRUE(h[0].contains("550 5.1.1")) << h[0].toStdString();
    // This address is rejected before the server is asked, so its line comes ahead of the refusal
    // of a5 in the same batch.
    EXPECT_EQ(h[1], "通報メール失敗：宛先のメールアドレスが不正です: ｶﾅ@example.com");
    EXPECT_TRUE(h[2].startsWith("通報メール失敗：宛先 a5@example.com ")) << h[2].toStdString();
    EXPECT_TRUE(h[3].startsWith("通報メール失敗：宛先 b1@example.com ")) << h[3].toStdString();
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 3);
    EXPECT_EQ(rcpts(mails[0]), (QStringList{"a1@example.com", "a3@example.com"}));
    // Two of the three addresses of this batch drop out and the last one still gets its mail.
    EXPECT_EQ(rcpts(mails[1]), QStringList{"a6@example.com"});
    EXPECT_EQ(rcpts(mails[2]), QStringList{"c1@example.com"});
    EXPECT_EQ(waits.count("wait 5000"), 3);   // one before each mail, none between tries
}

TEST_F(EventMailRun, AStalledServerHoldsNeitherTheWindowNorThePassBeyondItsDeadlines)
{
    setUpAlarm(0, 2);
    const int deadline = 1000;
    // Shortens the deadline to one second so that six stalled tries end quickly.
    clsSmtpTransport::setDeadline(deadline);
    // The server takes the connection and then stops answering when a recipient is named, so only
    // the deadline can end a try.
    SmtpTestServer server({"--stall", "rcpt"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    writeAccount(server.Port());
    clsMailGroups groups;
    addGroup(groups, "mg0001", 2, "a");
    addGroup(groups, "mg0002", 1, "b");
    ASSERT_TRUE(groups.SaveMailGroups());

    // A timer tick every 20 ms stands in for the window. Ticks come only while the event loop
    // runs, so a stretch in which sending blocks it shows as a long gap at the next tick.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(20);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
    ticker.start();
    // Started before the event runs, because the first tick already restarts it and takes the time
    // passed.
    sinceTick.start();
    QElapsedTimer took;
    took.start();
    runHitTo({"mg0001", "mg0002"});
    const qint64 elapsed = took.elapsed();

    // Two mails of three tries each, every try ended by its deadline.
    const QStringList h = history();
    ASSERT_EQ(h.size(), 6) << h.join('\n').toStdString();
    // The tries count 1, 2, 3 for the first mail and again for the second, and the same message
    // stands in each line.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(h[i], QStringLiteral("通報メール失敗(%1)：").arg(i % 3 + 1)
                            + "接続先メールサーバーから応答がありません。接続先メールサーバーに障害があるか設定が間違っています。");
    // Six tries of 1000 ms with 500 ms to spare each make 9000 ms. Two real waits of five seconds
    // would already exceed that, so the recorded waits take no part in it.
    EXPECT_LT(elapsed, 6 * (deadline + 500));
    EXPECT_LT(longestGap, 250);
    EXPECT_TRUE(server.Mails().isEmpty());
}

TEST_F(EventMailRun, DialUpRunsAroundEachMailAndAFailedDialSkipsOnlyThatMail)
{
    setUpAlarm(0, 2);
    SmtpTestServer server;
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // The last argument selects dial-up, and divided sending is off.
    writeAccount(server.Port(), false, 20, 10, 1);
    clsMailGroups groups;
    addGroup(groups, "mg0001", 1, "a");
    addGroup(groups, "mg0002", 1, "b");
    ASSERT_TRUE(groups.SaveMailGroups());
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    item(e.KobetuParam(), 1, s, "mg0001");
    item(e.KobetuParam(), 1, s, "mg0002");
    hit(s, 1);
    analyze();
    const QString log = dir.file("dial.txt");
    // Each command appends one word to a file, so the file shows which commands ran and in what
    // order.
    const QString record = QStringLiteral("/bin/sh -c \"echo %1 >> '%2'\"");
    gSetDialUpCommands(record.arg("dial", log), record.arg("hangup", log));
    gEventMailExec(e);
    // The line is opened and closed for each mail, not once for the whole run.
    EXPECT_EQ(QString::fromUtf8(dir.read("dial.txt")), "dial\nhangup\ndial\nhangup\n");
    EXPECT_EQ(server.Mails().size(), 2);

    // This program does nothing but exit with an error, which counts as a failed dial.
    gSetDialUpCommands("/bin/false", record.arg("hangup", log));
    // Removed so that the file's existence afterwards would show a hang-up without a connection.
    QFile::remove(log);
    gEventMailExec(e);
    // One line for each mail and no try number: a failed dial is not repeated, and the second mail
    // still makes its own attempt.
    EXPECT_EQ(history(), (QStringList{"通報メール失敗(ダイヤルアップ失敗)", "通報メール失敗(ダイヤルアップ失敗)"}));
    EXPECT_FALSE(QFile::exists(log));
    // The two mails are those of the first run.
    EXPECT_EQ(server.Mails().size(), 2);
}

TEST_F(EventMailRun, UnreadableAccountOrGroupsEndTheRun)
{
    setUpAlarm(0, 2);
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    item(e.KobetuParam(), 1, s, "mg0001");
    hit(s, 1);
    analyze();
    // The account is read before the groups, so this run ends at the account and does not come to
    // the missing group file.
    writeFile("mail_account.ini", "[MailAccount]\nDivCount=x\n");
    gEventMailExec(e);
    // The account is made readable again so that the second run gets as far as the groups.
    writeFile("mail_account.ini", "[MailAccount]\nSmtpServer=127.0.0.1\n");
    writeFile("mail_group.ini", "[MailGroups]\nListCount=many\n");
    gEventMailExec(e);
    EXPECT_EQ(history(), (QStringList{"通報メール失敗：メールアカウント設定の読み込みに失敗しました",
                                      "通報メール失敗：通報先グループの読み込みに失敗しました"}));
    // Both runs ended before the wait that comes ahead of a first mail.
    EXPECT_TRUE(waits.isEmpty());
}

// Takes the calls an alarm pass makes to its window and does nothing, so a pass can run without
// one.
class QuietHost : public clsAlarmHost
{
public:
    void InfoBarFlashStartAll() override {}
    void ShowLog(const QString &) override {}
    void ProgStartAll() override {}
    void ProgSetMsgAAll(const QString &) override {}
    void ProgStopAll() override {}
};

TEST_F(EventMailRun, AnAlarmPassRunsTheStoredEventToReceivedMailsAndCopies)
{
    setUpAlarm(1, 3);
    SmtpTestServer server({"--tls", "--auth", "kanri:pw"});
    ASSERT_TRUE(server.IsRunning()) << server.Error().toStdString();
    // The TLS settings are looked up in the program's ini file, so it has to point to a file of
    // this test before anything is sent.
    gIniFile.setFileName(dir.file("kelvara.ini"));
    clsIniFile tls(gIniFile.FileName());
    tls.setSection("MailTls");
    ASSERT_TRUE(tls.WriteStr("SmtpCaFile", server.CertFile()));
    writeAccount(server.Port());
    // Loads what was just written, adds the login and saves it, so the pass below has to read the
    // sealed password back.
    clsMail account;
    ASSERT_TRUE(account.LoadMailAccount());
    account.setIsSmtpAuth(true);
    account.setSmtpAuthUser("kanri");
    account.setSmtpAuthPass("pw");
    account.setSmtpAuthWay("PLAIN");
    ASSERT_TRUE(account.SaveMailAccount());
    clsMailGroups groups;
    // The empty id lets the group make its own, which the event item then takes over.
    clsMailGroup *g = groups.Add("現場", "");
    g->MailItems().Add("A", "a@example.com");
    g->MailItems().Add("B", "b@example.com");
    g->MailItems().Add("C", "c@example.com")->setHeaderType("BCC");
    ASSERT_TRUE(groups.SaveMailGroups());
    clsSensor *s = addSensor("斜面1");
    item(addEvent().KobetuParam(), 1, s, g->GroupID());
    // Saved and loaded again so that the pass works on the stored event, with its sensor found
    // anew in gSensors.
    ASSERT_TRUE(gEvents.SaveEventList(1, 3));
    ASSERT_TRUE(gEvents.LoadEventList(1, 3, gSensors));

    QuietHost host;
    // The host lives on this test's stack and the alarm code keeps its address, so both
    // registrations are taken back once the pass is over.
    gSetAlarmHost(&host);
    gSetAlarmEventList(&gEvents);
    hit(s, 1);
    gAnalyzeAlarms();
    gFinishAlarmPass();
    gSetAlarmEventList(nullptr);
    gSetAlarmHost(nullptr);
    gIniFile.setFileName(QString());

    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1);
    // The blind copy is among the recipients told to the server, although the header does not show
    // it.
    EXPECT_EQ(rcpts(mails[0]), (QStringList{"a@example.com", "b@example.com", "c@example.com"}));
    EXPECT_EQ(mails[0].meta.value("auth").toString(), "PLAIN");
    EXPECT_TRUE(mails[0].meta.value("tls").toBool());
    const QStringList copies = QDir(gGetMailSendDir()).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    clsMail viewer;
    // Reads the copy back through clsMail, the same class that lists and reads stored mails.
    ASSERT_TRUE(viewer.myReadMail(gGetMailSendDir() + copies[0]));
    EXPECT_EQ(viewer.MailSubject(), "警報が発生しました！");
    // The copy is what went out, byte for byte, and the blind copy's address
    // is nowhere in it (the Message-ID's random part may end in the same
    // letter, so look for the address itself).
    EXPECT_EQ(dir.read("MailSend/" + copies[0]), mails[0].bytes);
    EXPECT_FALSE(mails[0].bytes.contains("<c@example.com>"));
    EXPECT_FALSE(mails[0].bytes.contains("Bcc:"));
}

TEST_F(EventMailRun, HeadlinesByModeAndKind)
{
    setUpAlarm(2, 3);
    // The level's name comes from the alarm settings, so the expected texts do not depend on the
    // default names.
    const QString name = gAlarm.AlarmLevels().Item(3)->Name();
    // Kind 1 stands for limit hits, 2 for abnormal values and 0 for a rise of the overall level,
    // which exists in mode 2 only. Pairs outside this table of texts give an empty headline.
    const struct
    {
        qint32 mode, kind;
        QString text;
    } cases[] = {
        {0, 1, "次の警報監視対象で警報が発生しています。\r\n\r\n"},
        {1, 2, "次の警報監視対象で異常値が発生しています。\r\n\r\n"},
        {0, 0, ""},
        {2, 0, "全体警戒レベルが「" + name + "」に引き上げられました。\r\n次の警報監視対象で警報が発生しています。\r\n\r\n"},
        {2, 1, "現在の全体警戒レベルは「" + name + "」です。\r\n次の警報監視対象で警報が発生しています。\r\n\r\n"},
        {2, 2, "現在の全体警戒レベルは「" + name + "」です。\r\n次の警報監視対象で異常値が発生しています。\r\n\r\n"},
        {2, 3, ""},
        {3, 1, ""},
    };
    // Level 3 is passed each time, but only the mode 2 texts name it.
    for (const auto &c : cases)
        EXPECT_EQ(gMakeMailHeadline(c.mode, c.kind, 3), c.text) << c.mode << "/" << c.kind;
}

} // namespace
