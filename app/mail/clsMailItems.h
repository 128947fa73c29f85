#pragma once

// The ordered addresses of one recipient group (the same address may stand
// twice), read from and written to the group's section of "mail_group.ini".

#include "mail/clsMailItem.h"
#include "mail/clsMailMessage.h"

#include "core/clsOwnedList.h"

#include <QString>

class clsIniFile;

class clsMailItems
{
public:
    // From the current section of the file: "AddressListCount", then per
    // entry "Name"/"MailAddress"/"HeaderType" & j. An entry without name or
    // address is dropped. False (with its debug line) when the file holds
    // a count that is no number or out of range.
    bool LoadMailItems(const clsIniFile &objIniFile);
    // To the current section, entries renumbered from 1.
    [[nodiscard]] bool SaveMailItems(clsIniFile &objIniFile) const;

    clsMailItem *Add(const QString &name, const QString &address);
    void Remove(qint32 index);
    void Clear() { m_items.Clear(); }
    qint32 Count() const { return m_items.Count(); }
    clsMailItem *Item(qint32 index) const { return m_items.At(index); }

    // The recipient text of the addresses numbered lngStart to
    // lngStart + lngNums - 1: the "TO" ones, then "cc" and the "CC" ones,
    // then "bcc" and the "BCC" ones, TAB between. The markers are always
    // there. TAB, CR and LF inside a name or address become blanks.
    QString GetTabList(qint32 lngStart, qint32 lngNums) const;

    // The same window of addresses as recipients of `mail`, by kind.
    void AddRecipients(qint32 lngStart, qint32 lngNums, clsMailMessage &mail) const;

    void SortUp(qint32 lngIndex);
    void SortDown(qint32 lngIndex);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    clsOwnedList<clsMailItem> m_items;
};
