#pragma once

// The named profiles of one export kind (0 CSV, 1 ZEL, 2 TALVEN), listed in
// the export dialog's combo box, whose entries are the list and whose
// selected entry is the current profile. Each profile is a file named by
// the profile in the kind's folder; "last_profile.txt" there names the one
// used last. The default profile "＜デフォルト設定＞" is always listed. Names
// compare exactly (case and width).

#include <QString>

class QComboBox;
class clsExport;

class clsExportProfiles
{
public:
    static constexpr const char *LastProfileFileName = "last_profile.txt";

    void SetControl(QComboBox *combo) { m_combo = combo; }
    static QString DefaultProfileName() { return QStringLiteral("＜デフォルト設定＞"); }

    // Fills the list from the folder (files in name order; the last-profile
    // file and leftovers of interrupted saves skipped), adds the default
    // profile when no file has its name, and selects the last profile, or
    // the default one when the last name is missing, empty or unreadable.
    bool LoadList(qint32 kind);
    // "last_profile.txt" with the name as its one line; the folder is made
    // when missing.
    [[nodiscard]] bool SaveLastProfileName(const QString &name, qint32 kind);
    // The profile's file; the folder is made when missing.
    [[nodiscard]] bool SaveProfile(const QString &name, qint32 kind, const clsExport &settings);
    // Selects the first entry equal to the name (a selection change of the
    // combo box, as a user's choice), else keeps the selection, else selects
    // the default entry.
    void SelectItem(const QString &name);
    bool NameExists(const QString &name) const;
    void Add(const QString &name);
    // The entry first, then the file (moved / deleted, read-only too).
    bool Rename(const QString &oldName, const QString &newName, qint32 kind);
    bool Remove(const QString &name, qint32 kind);
    static QString GetFullPathFileName(const QString &name, qint32 kind);

private:
    qint32 myFind(const QString &name) const;
    static bool myEnsureFolder(qint32 kind);

    QComboBox *m_combo = nullptr;
};
