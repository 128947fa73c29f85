/*
 * Checks how mail events get their default texts, travel to and from their ini files and follow
 * changes of mail groups and alarm levels. Most tests set the alarm mode and level count first,
 * add an event, change its overall, individual and bad-status blocks, then save and load into a
 * second event with the same ID. The mode decides which blocks hold items and which keys are
 * written, so the same mode and count go to the setup, the save and the load. Two tests start from
 * the older event.ini layout instead.
 */
#include "alarm/clsAlarm.h"
#include "alarm/modAlarm.h"
#include "events/clsEvents.h"
#include "model/clsSensors.h"

#include "MailEventTest.h"

#include <gtest/gtest.h>

namespace {

using Item = clsEventMailItem;

class EventMailFile : public MailEventTest
{
protected:
    // The index counts from 1 and the item must exist, as the result is dereferenced unchecked.
    static Item &at(clsEventParam &block, qint32 i) { return *block.Items().ItemAs<Item>(i); }
    QString file(const clsEventMail &e) const { return "event_mail_" + e.EventID() + ".ini"; }
};

// Stored texts must fit on one ini line, so a line break becomes a backslash and n, and a typed
// backslash before an n is doubled to keep the two apart.
TEST(EventMailMsg, EscapeAndUnescapeRoundTripEveryText)
{
    const struct
    {
        QString typed;
        QString stored;
    } cases[] = {
        {"一行目\r\n二行目", "一行目\\n二行目"},
        {"a\\nb", "a\\\\nb"},          // a typed backslash and n
        {"two \\\\ slashes", "two \\\\\\\\ slashes"},
        {"lone\nlf\rcr", "lone\\nlf\\ncr"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Item::EscapeMsg(c.typed), c.stored) << c.typed.toStdString();
        // Every kind of line break comes back as CR LF, so the expected text is normalised the
        // same way. CR LF has to be folded first; otherwise its CR would turn into a second line
        // break. The text with a lone LF and a lone CR thus returns with two CR LF pairs.
        QString back = c.typed;
        back.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        EXPECT_EQ(Item::UnescapeMsg(c.stored), back) << c.stored.toStdString();
    }
    EXPECT_EQ(Item::UnescapeMsg("C:\\temp\\x\\"), "C:\\temp\\x\\");   // lone backslashes stay
}

// Init takes the mode and the level count and replaces the texts of the mode before. Modes 0 and 1
// differ in the bad-status subject by one full stop, and both spellings are pinned.
TEST_F(EventMailFile, DefaultsPerMode)
{
    setUpAlarm(1, 3);
    clsEventMail &e = addEvent();
    EXPECT_EQ(e.EventType(), 2);
    EXPECT_EQ(e.Name(), "通報メールの送信");
    EXPECT_EQ(common(e.KobetuParam()).Subject(), "警報が発生しました！");
    EXPECT_EQ(common(e.BadStatusParam()).Subject(), "異常値が発生しました。！");
    EXPECT_EQ(common(e.BadStatusParam()).Msg(), "こちらは管理事務所です。異常値が発生しました。\r\n対応を行ってください。");
    e.Init(0, 3);
    EXPECT_EQ(common(e.BadStatusParam()).Subject(), "異常値が発生しました！");
    e.Init(2, 3);
    EXPECT_TRUE(e.ZentaiParam().IsEnabled());
    // The lowest level has no item, so 3 levels give 2 items and item 2 speaks of level 3.
    ASSERT_EQ(e.ZentaiParam().Items().Count(), 2);
    EXPECT_EQ(at(e.ZentaiParam(), 2).Subject(), "「警戒レベル3」に引き上げられました！");
    EXPECT_EQ(common(e.KobetuParam()).Msg(), "こちらは管理事務所です。個別警報が発生しました。\r\n全体警戒レベルの引き上げはありません。");
    EXPECT_EQ(common(e.BadStatusParam()).Msg(), "こちらは現場管理事務所です。異常値が確認されました。\r\n計器のチェックを行ってください。");
    // A mode outside the known ones leaves no overall items and empty texts.
    e.Init(5, 3);
    EXPECT_EQ(e.ZentaiParam().Items().Count(), 0);
    EXPECT_EQ(common(e.KobetuParam()).Subject(), "");
}

TEST_F(EventMailFile, ItemModesRoundTripWithTheirKeysAndTakingRules)
{
    setUpAlarm(0, 2);
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    // The message holds both a real line break and a typed backslash and n, so the file check
    // below shows that the two are stored differently.
    common(e.KobetuParam()).setMsg("一行目\r\n\\n は記号");
    item(e.KobetuParam(), 1, s, "mg0001");
    item(e.BadStatusParam(), 1, s, "mg0002");
    ASSERT_TRUE(e.SaveEventParam(0, 2));
    // In this mode the common section has no GroupID; the group belongs to each item, together
    // with its level and sensor.
    EXPECT_EQ(dir.keysOf(file(e), "Kobetu-Common"), (QStringList{"Subject", "Msg"}));
    EXPECT_EQ(dir.keysOf(file(e), "Kobetu-Items"), (QStringList{"Count", "1-Level", "1-SensorID", "1-GroupID"}));
    EXPECT_EQ(readIni(file(e), "Kobetu-Common", "Msg"), "一行目\\n\\\\n は記号");
    EXPECT_EQ(readIni(file(e), "BadStatus-Items", "1-Level"), "1");

    // Lines with a level not below the count, or without a group, are skipped.
    writeFile(file(e), "[共通設定]\nName=通報\n[Kobetu-Common]\nMsg=一行目\\n\\\\n は記号\n"
                       "[Kobetu-Items]\nCount=3\n1-Level=1\n1-SensorID=" + s->SensorID() + "\n1-GroupID=mg0001\n"
                       "2-Level=2\n2-SensorID=" + s->SensorID() + "\n2-GroupID=mg0001\n"
                       "3-Level=1\n3-SensorID=" + s->SensorID() + "\n3-GroupID=\n");
    clsEventMail back;
    // The ID must be set before loading, since it is part of the name of the file to read.
    back.setEventID(e.EventID());
    ASSERT_TRUE(back.LoadEventParam(0, 2, &gSensors));
    EXPECT_EQ(back.Name(), "通報");
    EXPECT_EQ(common(back.KobetuParam()).Msg(), "一行目\r\n\\n は記号");
    EXPECT_EQ(common(back.KobetuParam()).Subject(), "警報が発生しました！");   // missing: the default
    EXPECT_EQ(common(back.BadStatusParam()).Subject(), "異常値が発生しました！");
    ASSERT_EQ(back.KobetuParam().Items().Count(), 1);
    EXPECT_EQ(at(back.KobetuParam(), 1).GroupID(), "mg0001");

    // A level that is not a number is no line to skip: the whole load returns false and leaves a
    // line in the debug log.
    writeFile(file(e), "[Kobetu-Items]\nCount=1\n1-Level=x\n");
    clsEventMail bad;
    bad.setEventID(e.EventID());
    EXPECT_FALSE(bad.LoadEventParam(0, 2, &gSensors));
    EXPECT_TRUE(debugLines().last().startsWith("clsEventMail.myLoadFromNewIni() Err = ")) << debugLines().last().toStdString();
}

// In the overall mode the items have no level key. Their position stands for the level, so item 2
// must come back as item 2.
TEST_F(EventMailFile, OverallModeRoundTrips)
{
    setUpAlarm(2, 3);
    clsEventMail &e = addEvent();
    at(e.ZentaiParam(), 2).setGroupID("mg0002");
    at(e.ZentaiParam(), 2).setMsg("二\r\n行");
    e.KobetuParam().setIsEnabled(true);
    common(e.BadStatusParam()).setGroupID("mg0003");
    ASSERT_TRUE(e.SaveEventParam(2, 3));
    EXPECT_EQ(dir.keysOf(file(e), "Zentai-Items"),
              (QStringList{"Count", "1-Subject", "1-Msg", "1-GroupID", "2-Subject", "2-Msg", "2-GroupID"}));
    EXPECT_EQ(dir.keysOf(file(e), "BadStatus-Common"), (QStringList{"Subject", "Msg", "GroupID"}));
    clsEventMail back;
    back.setEventID(e.EventID());
    ASSERT_TRUE(back.LoadEventParam(2, 3, &gSensors));
    EXPECT_EQ(at(back.ZentaiParam(), 2).GroupID(), "mg0002");
    EXPECT_EQ(at(back.ZentaiParam(), 2).Msg(), "二\r\n行");
    EXPECT_TRUE(back.KobetuParam().IsEnabled());
    // A block that is switched off still keeps its group through saving and loading.
    EXPECT_FALSE(back.BadStatusParam().IsEnabled());
    EXPECT_EQ(common(back.BadStatusParam()).GroupID(), "mg0003");
}

// The old layout names groups instead of giving IDs. Suffixes 1 and 2 fill the overall items, sng
// the individual block and bad the bad-status block. The names must match in letter case: "site"
// does not find "Site", while the sng line does and gets mg0042. A name no group has leaves the ID
// empty.
TEST_F(EventMailFile, OldLayoutNamesGroupsByExactNameAndGivesMissingIds)
{
    setUpAlarm(2, 3);
    writeFile("mail_group.ini", "[MailGroups]\nListCount=2\n[MailGroup-1]\nGroupName=本社\n"
                                "[MailGroup-2]\nGroupID=mg0042\nGroupName=Site\n");
    writeFile("event.ini", "[EventList]\nListCount=1\n[EventIndex1]\nEventType=2\nEventID=ev0001\nParamCount=3\n"
                           "EventName=旧通報\nGroupName-1=本社\nSubject-1=上がった\nMsg-1=a\\nb\n"
                           "GroupName-2=site\nGroupName-sng=Site\nIsEnabled-sng=1\nGroupName-bad=無い\n");
    ASSERT_TRUE(gEvents.LoadEventList(2, 3, gSensors));
    ASSERT_EQ(gEvents.Count(), 1);
    auto &e = static_cast<clsEventMail &>(*gEvents.Item(1));
    EXPECT_EQ(e.Name(), "旧通報");
    // The new ID is mg0001 although mg0042 is taken, so numbering does not continue from the
    // highest one.
    EXPECT_EQ(at(e.ZentaiParam(), 1).GroupID(), "mg0001");   // given on loading, then saved
    EXPECT_EQ(readIni("mail_group.ini", "MailGroup-1", "GroupID"), "mg0001");
    EXPECT_EQ(at(e.ZentaiParam(), 1).Subject(), "上がった");
    EXPECT_EQ(at(e.ZentaiParam(), 1).Msg(), "a\r\nb");
    EXPECT_EQ(at(e.ZentaiParam(), 2).GroupID(), "");          // other letter case
    // The old file has no second subject, so the default for level 3 stays.
    EXPECT_EQ(at(e.ZentaiParam(), 2).Subject(), "「警戒レベル3」に引き上げられました！");
    EXPECT_EQ(common(e.KobetuParam()).GroupID(), "mg0042");
    EXPECT_TRUE(e.KobetuParam().IsEnabled());
    EXPECT_EQ(common(e.BadStatusParam()).GroupID(), "");
}

// The two group IDs differ only in letter case. Loading must still succeed and find group A, but
// must not write the group file back, which is why its bytes are compared before and after.
TEST_F(EventMailFile, OldLayoutLeavesADamagedGroupFileWhole)
{
    setUpAlarm(2, 2);
    const QString damaged = "[MailGroups]\nListCount=2\n[MailGroup-1]\nGroupID=mg0001\nGroupName=A\n"
                            "[MailGroup-2]\nGroupID=MG0001\nGroupName=B\n";
    writeFile("mail_group.ini", damaged);
    const QByteArray before = dir.read("mail_group.ini");
    writeFile("event.ini", "[EventList]\nListCount=1\n[EventIndex1]\nEventType=2\nEventID=ev0001\nParamCount=3\n"
                           "GroupName-1=A\n");
    ASSERT_TRUE(gEvents.LoadEventList(2, 2, gSensors));
    EXPECT_EQ(dir.read("mail_group.ini"), before);
    EXPECT_EQ(at(static_cast<clsEventMail &>(*gEvents.Item(1)).ZentaiParam(), 1).GroupID(), "mg0001");
}

TEST_F(EventMailFile, GroupAndLevelSyncs)
{
    setUpAlarm(2, 3);
    clsSensor *s = addSensor("斜面1");
    clsEventMail &e = addEvent();
    at(e.ZentaiParam(), 1).setGroupID("mg0002");
    at(e.ZentaiParam(), 2).setGroupID("mg0001");
    common(e.KobetuParam()).setGroupID("mg0002");
    item(e.KobetuParam(), 1, s, "mg0002");
    item(e.KobetuParam(), 2, s, "mg0001");
    item(e.BadStatusParam(), 1, s, "mg0002");
    // Only mg0001 survives in this list, so each reference to mg0002 has to go.
    clsMailGroups groups;
    groups.Add("残る", "mg0001");
    e.SyncToMailGroups(groups);
    // An overall item stands for a level, so it stays with its texts and loses only its group.
    // Sensor items of a lost group are removed, and the mg0001 item moves up to first place.
    EXPECT_EQ(at(e.ZentaiParam(), 1).GroupID(), "");
    EXPECT_EQ(at(e.ZentaiParam(), 1).Subject(), "「警戒レベル2」に引き上げられました！");
    EXPECT_EQ(at(e.ZentaiParam(), 2).GroupID(), "mg0001");
    EXPECT_EQ(common(e.KobetuParam()).GroupID(), "");
    ASSERT_EQ(e.KobetuParam().Items().Count(), 1);
    EXPECT_EQ(at(e.KobetuParam(), 1).GroupID(), "mg0001");
    EXPECT_EQ(e.BadStatusParam().Items().Count(), 0);

    // Going from 3 to 5 levels appends items 3 and 4 with the default texts for levels 4 and 5 and
    // no group.
    e.SyncToAlarmLevels(5);
    ASSERT_EQ(e.ZentaiParam().Items().Count(), 4);
    EXPECT_EQ(at(e.ZentaiParam(), 3).Subject(), "「警戒レベル4」に引き上げられました！");
    EXPECT_EQ(at(e.ZentaiParam(), 4).Subject(), "「警戒レベル5」に引き上げられました！");
    EXPECT_EQ(at(e.ZentaiParam(), 4).GroupID(), "");
    e.SyncToAlarmLevels(2);
    EXPECT_EQ(e.ZentaiParam().Items().Count(), 1);
    // The item left was added with level 2, which is not below the new count of 2, so it is
    // dropped by the same rule as on loading.
    EXPECT_EQ(e.KobetuParam().Items().Count(), 0);
}

TEST_F(EventMailFile, CopyKeepsEverySettingAndOrder)
{
    setUpAlarm(0, 3);
    clsSensor *s1 = addSensor("斜面1");
    clsSensor *s2 = addSensor("斜面2");
    clsEventMail &e = addEvent();
    e.setName("元");
    // The second sensor is added first on purpose. The checks compare copy and source place by
    // place, so they hold for whatever order the source keeps, provided the copy keeps it too.
    item(e.KobetuParam(), 1, s2, "mg0002");
    item(e.KobetuParam(), 1, s1, "mg0001");
    common(e.KobetuParam()).setSubject("件名");
    clsEventMail copy;
    copy.CopyToMe(e);
    EXPECT_EQ(copy.Name(), "元");
    EXPECT_EQ(copy.EventID(), e.EventID());
    EXPECT_EQ(common(copy.KobetuParam()).Subject(), "件名");
    ASSERT_EQ(copy.KobetuParam().Items().Count(), 2);
    EXPECT_EQ(at(copy.KobetuParam(), 1).GroupID(), at(e.KobetuParam(), 1).GroupID());
    EXPECT_EQ(at(copy.KobetuParam(), 2).SensorID(), at(e.KobetuParam(), 2).SensorID());
}

} // namespace
