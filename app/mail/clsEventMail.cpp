/*
 * Keeps the settings of the notification mail: subject, text and mail group for raised overall
 * levels, individual alarms and abnormal values. The constructor gives the base class a factory
 * for clsEventMailItem, and the mail() helpers rely on it to reach the mail fields. The overrides
 * supply the defaults and read and write the mail parts of the ini file, including an older layout
 * that names groups instead of storing their IDs. SyncToMailGroups must be called with the current
 * groups to drop references to deleted ones.
 */
#include "mail/clsEventMail.h"

#include "mail/clsMailGroups.h"

#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modVocabulary.h"

namespace {

// The cast is unchecked. It holds because the factory in the constructor makes clsEventMailItem
// objects; an item of another type must not be passed in.
clsEventMailItem &mail(clsEventItem &item)
{
    return static_cast<clsEventMailItem &>(item);
}

const clsEventMailItem &mail(const clsEventItem &item)
{
    return static_cast<const clsEventMailItem &>(item);
}

// The default texts come without a mail group, so a group has to be chosen afterwards.
void myTexts(clsEventItem &item, const char16_t *subject, const char16_t *line1, const char16_t *line2)
{
    mail(item).setSubject(QString::fromUtf16(subject));
    mail(item).setMsg(QString::fromUtf16(line1) + kCrLf + QString::fromUtf16(line2));
    mail(item).setGroupID(QString());
}

bool myIsGone(const clsMailGroups &groups, const QString &groupId)
{
    return groups.Item(groupId) == nullptr;
}

} // namespace

clsEventMail::clsEventMail() : clsEventFrame([] { return std::make_unique<clsEventMailItem>(); })
{
    setEventType(kEventType);
    setName(QStringLiteral("通報メールの送信"));
}

std::unique_ptr<clsEvent> clsEventMail::Make()
{
    return std::make_unique<clsEventMail>();
}

// The number shown is one higher than the index: i = 1 gives 「警戒レベル2」.
QString clsEventMail::DefaultZentaiSubject(qint32 i)
{
    return QStringLiteral("「警戒レベル") + QString::number(i + 1) + QStringLiteral("」に引き上げられました！");
}

QString clsEventMail::DefaultZentaiMsg()
{
    return QStringLiteral("こちらは管理事務所です。全体警戒レベルが引き上げられました。") + kCrLf
        + QStringLiteral("対応を行ってください。");
}

// An item without a group has nobody to send to, so neither list takes it.
bool clsEventMail::myTakesListItem(const clsEventItem &item, bool) const
{
    return !mail(item).GroupID().isEmpty();
}

void clsEventMail::myInitZentaiItem(clsEventItem &item)
{
    mail(item).setSubject(DefaultZentaiSubject(item.Level()));
    mail(item).setMsg(DefaultZentaiMsg());
    mail(item).setGroupID(QString());
}

// Modes 0 and 1 have the same alarm text, while mode 2 adds that the overall level is not raised.
// Any other mode leaves the items unchanged.
void clsEventMail::myInitDefaults(qint32 lngAlarmMode, qint32)
{
    switch (lngAlarmMode) {
    case 0:
    case 1:
        myTexts(KobetuParam().Common(), u"警報が発生しました！", u"こちらは管理事務所です。警報が発生しました。",
                u"対応を行ってください。");
        // Mode 1's abnormal-value subject has its "。" before the "！".
        myTexts(BadStatusParam().Common(), lngAlarmMode == 0 ? u"異常値が発生しました！" : u"異常値が発生しました。！",
                u"こちらは管理事務所です。異常値が発生しました。", u"対応を行ってください。");
        break;
    case 2:
        myTexts(KobetuParam().Common(), u"個別警報が発生しました！", u"こちらは管理事務所です。個別警報が発生しました。",
                u"全体警戒レベルの引き上げはありません。");
        myTexts(BadStatusParam().Common(), u"異常値が発生しました！", u"こちらは現場管理事務所です。異常値が確認されました。",
                u"計器のチェックを行ってください。");
        break;
    default:
        break;
    }
}

// Reads go to the section set last, so each setSection must stay directly before its read. The
// section names must match those in myWriteSimpleBlocks.
void clsEventMail::myReadSimpleBlocks(clsIniFile &ini, qint32 lngAlarmLevelCount, const clsSensors *objSensors)
{
    ini.setSection(QStringLiteral("Kobetu-Common"));
    mail(KobetuParam().Common()).ReadTexts(ini);
    ini.setSection(QStringLiteral("Kobetu-Items"));
    myReadItemList(ini, KobetuParam(), false, lngAlarmLevelCount, objSensors);
    ini.setSection(QStringLiteral("BadStatus-Common"));
    mail(BadStatusParam().Common()).ReadTexts(ini);
    ini.setSection(QStringLiteral("BadStatus-Items"));
    myReadItemList(ini, BadStatusParam(), true, lngAlarmLevelCount, objSensors);
}

// Keys start with the item's index: item 2 is stored as 2-Level, 2-SensorID and 2-GroupID.
bool clsEventMail::myWriteList(clsIniFile &ini, const QString &section, const clsEventParam &block,
                               bool isBadStatus) const
{
    ini.setSection(section);
    bool ok = ini.WriteStr(QStringLiteral("Count"), QString::number(block.Items().Count()));
    for (const clsEventItem *item : block.Items()) {
        const QString k = QString::number(item->Index()) + QLatin1Char('-');
        // The write stands to the left of && so that it runs even after an earlier one failed; the
        // other way round, the first failure would skip all later keys. Abnormal-value items are
        // stored with the fixed level 1.
        ok = ini.WriteStr(k + QStringLiteral("Level"), QString::number(isBadStatus ? 1 : item->Level())) && ok;
        ok = ini.WriteStr(k + QStringLiteral("SensorID"), item->SensorID()) && ok;
        ok = ini.WriteStr(k + QStringLiteral("GroupID"), mail(*item).GroupID()) && ok;
    }
    return ok;
}

// All four sections are attempted, and the result is True only if every write succeeded.
bool clsEventMail::myWriteSimpleBlocks(clsIniFile &ini) const
{
    ini.setSection(QStringLiteral("Kobetu-Common"));
    bool ok = mail(KobetuParam().Common()).WriteTexts(ini);
    ok = myWriteList(ini, QStringLiteral("Kobetu-Items"), KobetuParam(), false) && ok;
    ini.setSection(QStringLiteral("BadStatus-Common"));
    ok = mail(BadStatusParam().Common()).WriteTexts(ini) && ok;
    ok = myWriteList(ini, QStringLiteral("BadStatus-Items"), BadStatusParam(), true) && ok;
    return ok;
}

void clsEventMail::myReadOldLayout(clsIniFile &ini, qint32 lngAlarmLevelCount)
{
    // The groups, saved back at once so that the IDs given on loading to
    // groups stored without one are the ones taken here; saved only after
    // a good load, so that a damaged file is never cut short.
    clsMailGroups groups;
    if (groups.LoadMailGroups() && !groups.SaveMailGroups())
        gLogDebug.Add(1, QStringLiteral("clsEventMail.myReadOldLayout()Err=通報先グループのIDを保存できませんでした。 ")
                             + clsMailGroups::FileName());
    // The old layout stores a group by name under keys such as GroupName-1 or GroupName-sng. The
    // name is looked up to get the ID, and an unknown name leaves the item without a group.
    auto target = [&](clsEventItem &item, const QString &suffix) {
        const clsMailGroup *g = groups.ItemEx(ini.ReadStr(QStringLiteral("GroupName") + suffix, QString()));
        mail(item).setGroupID(g ? g->GroupID() : QString());
        item.ReadOldPayload(ini, suffix);
    };
    setName(ini.ReadStr(QStringLiteral("EventName"), Name()));
    // There is one raise fewer than there are levels: 4 levels read the suffixes -1 to -3. The
    // overall block is switched on if there is at least one raise, while the other two blocks take
    // their flag from the file.
    for (qint32 i = 1; i <= lngAlarmLevelCount - 1; ++i) {
        if (clsEventItem *item = ZentaiParam().Items().Item(i))
            target(*item, QStringLiteral("-") + QString::number(i));
        ZentaiParam().setIsEnabled(true);
    }
    KobetuParam().setIsEnabled(gEventReadFlag(ini, QStringLiteral("IsEnabled-sng"), KobetuParam().IsEnabled()));
    target(KobetuParam().Common(), QStringLiteral("-sng"));
    BadStatusParam().setIsEnabled(gEventReadFlag(ini, QStringLiteral("IsEnabled-bad"), BadStatusParam().IsEnabled()));
    target(BadStatusParam().Common(), QStringLiteral("-bad"));
}

// Overall items and the common items are fixed parts of the event, so they stay and just lose
// their group. List items are removed, since myTakesListItem accepts none without a group.
void clsEventMail::SyncToMailGroups(const clsMailGroups &objMailGroups)
{
    for (clsEventItem *item : ZentaiParam().Items())
        if (myIsGone(objMailGroups, mail(*item).GroupID()))
            mail(*item).setGroupID(QString());
    for (clsEventParam *block : {&KobetuParam(), &BadStatusParam()}) {
        clsEventItems &items = block->Items();
        // Runs downwards because a removal moves the later items up. If items 2 and 3 of 3 are
        // gone, 3 is removed and then 2; upwards, the old item 3 would move to place 2 and be
        // missed.
        for (qint32 i = items.Count(); i >= 1; --i)
            if (myIsGone(objMailGroups, mail(*items.Item(i)).GroupID()))
                items.Remove(i);
        if (myIsGone(objMailGroups, mail(block->Common()).GroupID()))
            mail(block->Common()).setGroupID(QString());
    }
}
