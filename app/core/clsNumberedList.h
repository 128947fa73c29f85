#pragma once

// A numbered list of a settings file: the count in the list's own section
// ("ListCount" of "[FolderList]"), then one section per entry named the
// prefix followed by its number from 1 ("[FolderIndex1]", "[SensorIndex2]",
// "[AlarmLevel3]"). An entry that a load cannot take (a damaged ID, a type
// not known here) is kept with the texts of its keys and written back by
// the next save after the loaded entries, so that a save never drops it.
//
// A load reads the count, then selects each entry's section in turn and
// either takes the entry or keeps it (Keep); a save writes the count of the
// loaded entries plus the kept ones, each loaded entry in its own section,
// then the kept entries numbered on from the loaded ones.

#include "core/modIniKeys.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

class clsNumberedList
{
public:
    // A key that an entry not loaded keeps, with the text a missing key
    // reads as.
    struct KeptKey
    {
        QString name;
        QString def;
    };

    // keptKeys: the keys of an entry, in the order a kept entry is written.
    clsNumberedList(QString listSection, QString entryPrefix, std::vector<KeptKey> keptKeys = {},
                    QString countKey = QStringLiteral("ListCount"));

    // Selects the list section and gives its count: the count key's text
    // (def when the key is missing) converted by `convert`, which checks
    // the range of each list in its own way and throws KvError for a text
    // that does not fit (gIniTextToLong or gIniTextToCount with the list's
    // limits).
    template <class Convert>
    qint32 ReadCount(clsIniFile &ini, QStringView def, Convert &&convert) const
    {
        ini.setSection(m_section);
        return gReadIniValue(ini, m_countKey, convert, def);
    }
    // A whole load of the list of the file at path, as each register loads
    // its list: the kept entries cleared, one batch (a single look at the
    // file), the count (as ReadCount), then each entry's section selected
    // in turn for entry(ini, i). A file that is there but cannot be read, a
    // count that does not fit or an error that an entry throws ends the
    // load: False with the debug line `who` + " Err = " + the description
    // (the entries taken before it stay).
    bool Load(const QString &path, const QString &who, QStringView def,
              const std::function<qint32(QStringView)> &convert,
              const std::function<void(clsIniFile &, qint32)> &entry);
    // The section name of entry i (from 1).
    QString EntrySection(qint32 i) const { return m_prefix + QString::number(i); }
    // Selects the section of entry i.
    void SelectEntry(clsIniFile &ini, qint32 i) const;

    // Keeps the entry whose section is selected, with the texts its keys
    // read as now.
    void Keep(const clsIniFile &ini);
    void ClearKept() { m_kept.clear(); }
    qint32 KeptCount() const { return qint32(m_kept.size()); }
    // The text of key k (in the order of the kept keys) of kept entry i (from 0).
    const QString &KeptText(qint32 i, qint32 k) const { return m_kept[size_t(i)][k]; }

    // Selects the list section and writes the count: the loaded entries
    // plus the kept ones. False when the key could not be written.
    [[nodiscard]] bool WriteCount(clsIniFile &ini, qint32 loaded) const;
    // Writes the kept entries as read, numbered loaded + 1, loaded + 2, ...
    [[nodiscard]] bool WriteKept(clsIniFile &ini, qint32 loaded) const;

private:
    QString m_section;
    QString m_prefix;
    QString m_countKey;
    std::vector<KeptKey> m_keys;
    std::vector<QStringList> m_kept;
};
