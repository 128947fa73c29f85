#pragma once

// One recipient group: its ID ("mg" and four digits), its name and its
// addresses, which it owns.

#include "mail/clsMailItems.h"

#include <QString>

class clsMailGroup
{
public:
    QString GroupID() const { return m_groupID; }
    void setGroupID(const QString &v) { m_groupID = v; }
    QString GroupName() const { return m_groupName; }
    void setGroupName(const QString &v) { m_groupName = v; }
    clsMailItems &MailItems() { return m_mailItems; }
    const clsMailItems &MailItems() const { return m_mailItems; }

private:
    QString m_groupID;
    QString m_groupName;
    clsMailItems m_mailItems;
};
