#pragma once

// The recipient groups of "mail_group.ini" in the data folder, in order,
// each also found by its group ID (letter case ignored).

#include "mail/clsMailGroup.h"

#include "core/clsOwnedList.h"

#include <QString>
#include <QTime>

#include <functional>

class clsMailGroups
{
public:
    // Empties the list and reads the file (a missing file is an empty
    // list). False with its debug line when the file cannot be read; the
    // groups read before stay.
    bool LoadMailGroups();
    // Writes every group; False when a key or the file could not be written.
    [[nodiscard]] bool SaveMailGroups();
    // The groups' file: the data folder followed by "mail_group.ini".
    static QString FileName();

    // A group with that ID (a new one when ""); nullptr, adding nothing,
    // when a group with the ID is already there.
    clsMailGroup *Add(const QString &strGroupName, const QString &strGroupID);
    void Remove(qint32 index);
    void Remove(const QString &groupID);
    void Clear() { m_groups.Clear(); }
    qint32 Count() const { return m_groups.Count(); }
    clsMailGroup *Item(qint32 index) const { return m_groups.At(index); }
    clsMailGroup *Item(const QString &groupID) const;
    // The first group of exactly that name.
    clsMailGroup *ItemEx(const QString &strGroupName) const;
    void SortUp(qint32 lngIndex);
    void SortDown(qint32 lngIndex);

    auto begin() const { return m_groups.begin(); }
    auto end() const { return m_groups.end(); }

    // The clock new IDs are made from (the time of day); tests set their
    // own, an empty function puts the system clock back.
    static void setClock(std::function<QTime()> clock);

private:
    qint32 myPosition(const QString &groupID) const;

    clsOwnedList<clsMailGroup> m_groups;
};
