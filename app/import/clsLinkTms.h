#pragma once

// The logger links of one sensor, in order, with their sections
// "LinkSetting" and "LinkTm<i>" of the sensor's "sensor.ini". Index of every
// link equals its 1-based position.

#include "core/clsOwnedList.h"
#include "import/clsLinkTm.h"
#include "model/clsChangeStamp.h"

class clsIniFile;

class clsLinkTms
{
public:
    clsLinkTms() = default;
    clsLinkTms(const clsLinkTms &) = delete;
    clsLinkTms &operator=(const clsLinkTms &) = delete;

    // Appends the links stored in the file (the caller starts from an empty
    // list). A value that does not convert throws KvError; the links read
    // before it stay. Reads inside one batch of the file.
    void LoadLinkList(clsIniFile &objIniFile);
    // Writes every link in one batch (the file is written once); False when
    // a key or the file could not be written.
    [[nodiscard]] bool SaveLinkList(clsIniFile &objIniFile) const;
    clsLinkTm *Add();
    // By 1-based position; a missing entry throws KvError.
    void Remove(qint32 position);
    void Clear();
    clsLinkTm *Item(qint32 position) const;
    qint32 Count() const { return m_items.Count(); }
    bool IsAutoImportLinkTmExists() const;
    // Orders the links by the point of their first mapping; a link without
    // mappings stays where it is and nothing passes it.
    void Sort();
    // Changes when a link is added, removed or moved (each link has its
    // own).
    quint64 ChangeStamp() const { return m_stamp.Value(); }

    using const_iterator = clsOwnedList<clsLinkTm>::const_iterator;
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

private:
    clsOwnedList<clsLinkTm> m_items;
    clsChangeStamp m_stamp;
};
