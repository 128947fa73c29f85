/*
 * Reads and writes a counted list held in numbered sections of a settings file. Load hands each
 * entry to a callback, which can call Keep while that entry's section is still selected. A save
 * passes the same loaded number to WriteCount and WriteKept, so that the count matches the
 * sections written.
 */
#include "core/clsNumberedList.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/modGlobals.h"

clsNumberedList::clsNumberedList(QString listSection, QString entryPrefix, std::vector<KeptKey> keptKeys,
                                 QString countKey)
    : m_section(std::move(listSection)), m_prefix(std::move(entryPrefix)), m_countKey(std::move(countKey)),
      m_keys(std::move(keptKeys))
{
}

void clsNumberedList::SelectEntry(clsIniFile &ini, qint32 i) const
{
    ini.setSection(EntrySection(i));
}

void clsNumberedList::Keep(const clsIniFile &ini)
{
    QStringList texts;
    texts.reserve(qsizetype(m_keys.size()));
    // The order of m_keys is kept, since WriteKept pairs texts and keys by position.
    for (const KeptKey &k : m_keys)
        texts << ini.ReadStr(k.name, k.def);
    m_kept.push_back(std::move(texts));
}

bool clsNumberedList::WriteCount(clsIniFile &ini, qint32 loaded) const
{
    ini.setSection(m_section);
    return ini.WriteStr(m_countKey, QString::number(loaded + KeptCount()));
}

bool clsNumberedList::WriteKept(clsIniFile &ini, qint32 loaded) const
{
    bool ok = true;
    qint32 index = loaded;
    for (const QStringList &texts : m_kept) {
        // With 3 loaded and 2 kept entries, these become entries 4 and 5, and WriteCount writes 5.
        SelectEntry(ini, ++index);
        // The write stands before the &&, so one failure does not skip the remaining keys.
        for (size_t k = 0; k < m_keys.size(); ++k)
            ok = ini.WriteStr(m_keys[k].name, texts[qsizetype(k)]) && ok;
    }
    return ok;
}

bool clsNumberedList::Load(const QString &path, const QString &who, QStringView def,
                           const std::function<qint32(QStringView)> &convert,
                           const std::function<void(clsIniFile &, qint32)> &entry)
{
    // Otherwise a second load would add to the entries kept by the first.
    ClearKept();
    try {
        clsIniFile ini(path);
        clsIniBatch batch(ini);
        const QString readError = ini.ReadError();
        if (!readError.isEmpty())
            throw KvError(readError);
        const qint32 count = ReadCount(ini, def, convert);
        for (qint32 i = 1; i <= count; ++i) {
            SelectEntry(ini, i);
            entry(ini, i);
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, who + QStringLiteral(" Err = ") + gErrorDescription(e));
        return false;
    }
}
