#pragma once

// The notification-mail event (kind 2): each setting that fires sends a
// mail to a recipient group. File "event_mail_" + EventID + ".ini":
//   modes 0, 1  "Kobetu-Common" / "BadStatus-Common": "Subject", "Msg" of
//               every mail of the block; "Kobetu-Items" / "BadStatus-Items":
//               "Count", "<i>-Level", "<i>-SensorID", "<i>-GroupID" (an
//               item is kept only with a sensor, a level below the level
//               count and a group)
//   mode 2      "Zentai-Items" "<i>-Subject", "<i>-Msg", "<i>-GroupID" per
//               level rise; "Kobetu-General"/"BadStatus-General"
//               "IsEnabled"; "Kobetu-Common"/"BadStatus-Common" "Subject",
//               "Msg", "GroupID"
// The old single-file layout names the groups by name; they are looked up
// in "mail_group.ini" (exact name). The runner is gEventMailExec
// (modEventMail.h).

#include "mail/clsEventMailItem.h"

#include "events/clsEventFrame.h"

class clsEventMail : public clsEventFrame
{
public:
    static constexpr qint32 kEventType = 2;

    clsEventMail();
    static std::unique_ptr<clsEvent> Make();

    QString ClassName() const override { return QStringLiteral("clsEventMail"); }
    QString FilePrefix() const override { return QStringLiteral("event_mail_"); }

    // After the recipient groups changed: an overall-level item or a common
    // item whose group is gone keeps its texts with no group; a list item
    // whose group is gone is removed.
    void SyncToMailGroups(const clsMailGroups &objMailGroups) override;

    // The subject and message that Init gives the overall-level item of
    // level step i (the mail of the rise to level i + 1).
    static QString DefaultZentaiSubject(qint32 i);
    static QString DefaultZentaiMsg();

protected:
    bool myTakesListItem(const clsEventItem &item, bool isBadStatus) const override;
    void myInitDefaults(qint32 lngAlarmMode, qint32 lngAlarmLevelCount) override;
    void myInitZentaiItem(clsEventItem &item) override;
    void myReadSimpleBlocks(clsIniFile &ini, qint32 lngAlarmLevelCount, const clsSensors *objSensors) override;
    bool myWriteSimpleBlocks(clsIniFile &ini) const override;
    void myReadOldLayout(clsIniFile &ini, qint32 lngAlarmLevelCount) override;

private:
    bool myWriteList(clsIniFile &ini, const QString &section, const clsEventParam &block, bool isBadStatus) const;
};
