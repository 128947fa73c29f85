#pragma once

// An ordered list of folders kept in one INI file of the data folder
// ("folder_list.ini" for the sensor folders, "graphitem_folder_list.ini"
// for the custom-graph folders). The folder at position i has Index i.

#include "model/clsFolder.h"

#include <QString>

#include <memory>
#include <vector>

class clsFolders
{
public:
    using Storage = std::vector<std::unique_ptr<clsFolder>>;

    // Walks the folders in list order as clsFolder pointers.
    class const_iterator
    {
    public:
        explicit const_iterator(Storage::const_iterator it) : m_it(it) {}
        clsFolder *operator*() const { return m_it->get(); }
        const_iterator &operator++() { ++m_it; return *this; }
        bool operator!=(const const_iterator &o) const { return m_it != o.m_it; }
        bool operator==(const const_iterator &o) const { return m_it == o.m_it; }

    private:
        Storage::const_iterator m_it;
    };

    QString INIFILENAME() const { return m_iniFileName; }
    void setINIFILENAME(const QString &v) { m_iniFileName = v; }

    bool LoadFolderList();
    bool SaveFolderList();
    // A new folder with the given ID, or with a new unique ID when strID is
    // ""; nullptr when the ID is already in the list (or no ID is free).
    clsFolder *Add(const QString &strID);
    void Remove(const QString &folderId);
    void Remove(qint32 index);                  // 1-based
    qint32 Count() const { return static_cast<qint32>(m_items.size()); }
    clsFolder *Item(const QString &folderId) const;
    clsFolder *Item(qint32 index) const;        // 1-based
    void SortUp(const QString &strFolderID);
    void SortDown(const QString &strFolderID);

    const_iterator begin() const { return const_iterator(m_items.cbegin()); }
    const_iterator end() const { return const_iterator(m_items.cend()); }

    // The file of the list: the data folder followed by INIFILENAME.
    QString FilePath() const;

private:
    void myRenumberIndex();
    qint32 myPosition(const QString &folderId) const;   // 0-based, -1 = none

    Storage m_items;
    QString m_iniFileName;
};

// The two folder lists of the program, created at start-up.
extern clsFolders gFolders;             // "folder_list.ini"
extern clsFolders gCustomGraphFolders;  // "graphitem_folder_list.ini"
