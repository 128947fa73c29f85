#pragma once

// A setting of the mail event: the subject and message of the mail and the
// recipient group (GroupID, "" = none). Items of one GroupID (compared
// exactly) form one group. Messages are stored on one line: a backslash
// doubled, a line break as a backslash and "n" (EscapeMsg / UnescapeMsg).
// Keys: "<prefix>Subject", "<prefix>Msg", "<prefix>GroupID"; in the old
// layout "Subject"/"Msg" + suffix (the group is named there by its name,
// read by the event itself).

#include "events/clsEventItem.h"

class clsEventMailItem : public clsEventItem
{
public:
    QString Subject() const { return m_subject; }
    void setSubject(const QString &v) { m_subject = v; }
    QString Msg() const { return m_msg; }
    void setMsg(const QString &v) { m_msg = v; }
    QString GroupID() const { return m_groupId; }
    void setGroupID(const QString &v) { m_groupId = v; }

    std::unique_ptr<clsEventItem> NewItem() const override;
    void ClearPayload() override;
    void CopyPayload(const clsEventItem &objSrc) override;
    QString GroupKey() const override { return m_groupId; }
    bool HasPayload() const override { return !m_groupId.isEmpty(); }
    void ReadPayload(const clsIniFile &ini, const QString &strKeyPrefix) override;
    bool WritePayload(clsIniFile &ini, const QString &strKeyPrefix) const override;
    // Subject and message only (the group comes by name, see clsEventMail).
    void ReadOldPayload(const clsIniFile &ini, const QString &strSuffix) override;
    // Subject and message, as the common items of modes 0 and 1 keep them.
    void ReadTexts(const clsIniFile &ini);
    bool WriteTexts(clsIniFile &ini) const;

    // Every "\" doubled, then every line break (CR LF, or a lone LF or CR)
    // as "\n": one line.
    static QString EscapeMsg(const QString &text);
    // Undoes EscapeMsg exactly: "\\" gives "\", "\n" gives CR LF, any other
    // character (a lone backslash too) stays.
    static QString UnescapeMsg(const QString &text);

private:
    QString m_subject;
    QString m_msg;
    QString m_groupId;
};
