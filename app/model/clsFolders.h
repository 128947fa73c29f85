#pragma once

// An ordered list of folders kept in one INI file of the data folder
// ("folder_list.ini" for the sensor folders, "graphitem_folder_list.ini"
// for the custom-graph folders). The folder at position i has Index i.

#include "core/clsNumberedList.h"
#include "model/clsFolder.h"
#include "model/clsOrderedList.h"

#include <QString>

#include <vector>

class clsFolders : public clsOrderedList<clsFolder, &clsFolder::FolderID>
{
public:
    QString INIFILENAME() const { return m_iniFileName; }
    void setINIFILENAME(const QString &v) { m_iniFileName = v; }

    // These trap their own errors: False with two debug lines.
    // An entry whose ID is malformed is logged and kept as it was: the next
    // SaveFolderList writes it back after the folders. A ListCount above
    // MaxListCount (every "DIR" ID) fails the load.
    bool LoadFolderList();
    [[nodiscard]] bool SaveFolderList();
    static constexpr qint32 MaxListCount = 10000;
    // A new folder with the given ID, or with a new unique ID when strID is
    // ""; nullptr when the ID is already in the list (or no ID is free).
    clsFolder *Add(const QString &strID);
    // A key or position (1-based) that is not in the list is ignored.
    void Remove(const QString &folderId);
    void Remove(qint32 index);

    // The file of the list: the data folder followed by INIFILENAME.
    QString FilePath() const;
    // "DIR" followed by four digits.
    static bool IsValidFolderID(QStringView id);

private:
    QString m_iniFileName;
    // [FolderList] and [FolderIndex<i>], with the entries of a bad ID kept.
    clsNumberedList m_list{QStringLiteral("FolderList"), QStringLiteral("FolderIndex"),
                           {{QStringLiteral("ID"), QString()},
                            {QStringLiteral("Name"), QString()},
                            {QStringLiteral("IsWebOutput"), QStringLiteral("1")}}};
};

// The two folder lists of the program, created at start-up.
extern clsFolders gFolders;             // "folder_list.ini"
extern clsFolders gCustomGraphFolders;  // "graphitem_folder_list.ini"
