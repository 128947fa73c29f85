#pragma once

// The logger links of one sensor, in order, with their sections
// "LinkSetting" and "LinkTm<i>" of the sensor's "sensor.ini". Index of every
// link equals its 1-based position.

#include "import/clsLinkTm.h"

#include <memory>
#include <vector>

class clsIniFile;

class clsLinkTms
{
public:
    clsLinkTms() = default;
    clsLinkTms(const clsLinkTms &) = delete;
    clsLinkTms &operator=(const clsLinkTms &) = delete;

    // Appends the links stored in the file (the caller starts from an empty
    // list). A value that does not convert throws KvError; the links read
    // before it stay.
    void LoadLinkList(clsIniFile &objIniFile);
    // Writes every link; False when a key could not be written.
    bool SaveLinkList(clsIniFile &objIniFile) const;
    clsLinkTm *Add();
    // By 1-based position; a missing entry throws KvError.
    void Remove(qint32 position);
    void Clear();
    clsLinkTm *Item(qint32 position) const;
    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    bool IsAutoImportLinkTmExists() const;
    // Orders the links by the point of their first mapping; a link without
    // mappings stays where it is and nothing passes it.
    void Sort();

    class const_iterator
    {
    public:
        using Inner = std::vector<std::unique_ptr<clsLinkTm>>::const_iterator;
        explicit const_iterator(Inner it) : m_it(it) {}
        clsLinkTm *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }

    private:
        Inner m_it;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    void myRenumber();

    std::vector<std::unique_ptr<clsLinkTm>> m_items;
};
