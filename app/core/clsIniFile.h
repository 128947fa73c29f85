#pragma once

// One INI file with a current section, read and written with the Windows
// private-profile rules. Objects bound to the same path share one parsed
// copy of the file for the whole process, so they see each other's writes
// at once and a load of many keys parses the file once.

#include "core/clsIniWriteCheck.h"

#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <vector>

class clsIniFile
{
public:
    clsIniFile() = default;
    explicit clsIniFile(const QString &fileName) : m_fileName(fileName) {}

    QString FileName() const { return m_fileName; }
    void setFileName(const QString &v) { m_fileName = v; m_cursor = nullptr; }
    QString Section() const { return m_section; }
    void setSection(const QString &v) { m_section = v; m_cursor = nullptr; }

    // The key's value in the current section, or strDefault when the file,
    // the section or the key is missing (without its trailing blanks). A key
    // present with "" gives "".
    QString ReadStr(const QString &strKey, const QString &strDefault) const;
    // True with the key's value when the file, the section and the key are
    // there; False leaves value as it was (a caller whose default costs
    // something to make makes it only then).
    bool TryReadStr(const QString &strKey, QString &value) const;
    // As TryReadStr, the value as a view of the parsed file without making
    // a string: valid until the next call on an object bound to that file
    // (a loader converts it at once), and inside a batch until the next
    // write to the file (the reads of a batch never change its copy).
    bool TryReadView(QStringView strKey, QStringView &value) const;
    // The new key (strKey2) when not empty, else the old key (strKey1) when
    // not empty, else strDefault.
    QString ReadStrFromOldKey(const QString &strKey1, const QString &strKey2,
                              const QString &strDefault) const;
    // Writes the key (line breaks in the value are stored as "~%"). Outside
    // a batch the file is replaced atomically at once; False on failure with
    // the two debug-log lines.
    [[nodiscard]] bool WriteStr(const QString &strKey, const QString &strBuffer);
    // As above with a view of the value: a checking pass compares the view
    // and makes no string.
    [[nodiscard]] bool WriteStr(const QString &strKey, QStringView strBuffer);
    // A write of a value whose text follows from its kind and bits alone
    // (the typed writers of modIniKeys.h): as WriteStr with makeText()'s
    // text, but a checking pass (see setWriteCheck) compares the kind and
    // bits and never makes the text.
    template <class MakeText>
    [[nodiscard]] bool WriteValue(const QString &strKey, clsIniWriteCheck::Kind kind, quint64 bits, MakeText &&makeText)
    {
        if (m_check && m_check->IsChecking())
            return m_check->Check(m_section, strKey, kind, bits, QString());
        return myWrite(strKey, makeText(), kind, bits);
    }
    // The record of a save's writes (nullptr: none, the default). While it
    // records, every write is done and added to it; while it checks, every
    // write is only compared with it and neither the copy nor the file is
    // touched (the write gives True when it matched).
    void setWriteCheck(clsIniWriteCheck *check) { m_check = check; }
    clsIniWriteCheck *WriteCheck() const { return m_check; }
    // A number that stands for the file's parsed copy as it is now: it
    // changes with every write to the copy and every change of the file
    // that the checks above see (time stamp, size, inode, device, and the
    // bytes while the time stamp is too recent to tell), and is never given
    // to another copy or state. A loader that keeps what it read keeps the
    // number with it (read inside its batch) and loads again when the number
    // differs. 0 for an empty file name.
    quint64 Revision() const;
    // "" when the file can be read or does not exist; the reason when it is
    // there but cannot be read (no permission, a folder of that name), in
    // which case every read gives its default.
    QString ReadError() const;
    // True when the file exists and has a section of that name.
    bool SectionExists(const QString &section) const;

    // A batch collects the writes to this file and writes the file once at
    // EndBatch. Batches nest; only the outermost EndBatch writes. When that
    // write fails EndBatch returns False and logs, and every key written in
    // the batch counts as failed (the caller's result must be False).
    // Outside a batch every read checks the file's time stamp and size (a
    // stat, a microsecond or two), so that a change made by another program
    // is seen at once. Inside a batch the file is checked once, at
    // BeginBatch, and every read uses that copy: a change made outside
    // during the batch is seen only after it. A loader of many keys wraps
    // its reads in a clsIniBatch for that reason; a batch without writes
    // costs that one check, writes nothing and its EndBatch returns True.
    void BeginBatch();
    bool EndBatch();

    // Marks a key name whose value is a secret: a failed write logs "****"
    // in place of its value. Matching ignores case. Every key whose name
    // holds "pass" or "pwd" (any case: "Password", "SmtpAuthPass") is
    // secret without being added.
    static void AddSecretKey(const QString &key);
    static bool IsSecretKey(const QString &key);

    // Forgets every parsed file (tests, and after the data folder changes).
    static void ClearCache();

    struct Entry;

private:
    static QString myDefault(const QString &strDefault);
    [[nodiscard]] bool myWrite(const QString &strKey, const QString &strBuffer, clsIniWriteCheck::Kind kind, quint64 bits);
    [[nodiscard]] bool myWriteStr(const QString &strKey, const QString &strBuffer);
    clsIniWriteCheck *m_check = nullptr;
    QString m_fileName;
    QString m_section;
    QVarLengthArray<std::shared_ptr<Entry>, 4> m_batches;   // open batches, innermost last
    const std::shared_ptr<Entry> &entry() const;   // m_entry, bound to m_fileName
    [[gnu::noinline]] void myFindSection(const Entry *e) const;
    [[gnu::noinline]] bool myTryReadView(QStringView strKey, QStringView &value) const;
    mutable std::shared_ptr<Entry> m_entry;           // the cached file of m_fileName
    mutable QString m_entryFor;
    // The place of m_section in the parsed file last read.
    mutable const Entry *m_sectionOf = nullptr;
    mutable quint64 m_sectionGeneration = 0;
    mutable int m_sectionIndex = -1;
    mutable QString m_sectionFor;
    mutable qsizetype m_nextLine = 0;   // the line after the key read last in m_section
    // Inside a batch, the line m_nextLine and the end of m_section's lines
    // in the copy while it shows m_cursorRevision (nullptr: not placed): a
    // read of the key on that line takes it without finding its place.
    mutable const void *m_cursor = nullptr;
    mutable const void *m_cursorEnd = nullptr;
    mutable quint64 m_cursorRevision = 0;
};

// Opens a batch on construction and ends it on destruction; result() ends
// it early and tells whether the file was written.
class clsIniBatch
{
public:
    explicit clsIniBatch(clsIniFile &ini) : m_ini(ini) { m_ini.BeginBatch(); }
    ~clsIniBatch() { if (!m_done) m_ini.EndBatch(); }
    bool result() { m_done = true; return m_ini.EndBatch(); }
    clsIniBatch(const clsIniBatch &) = delete;
    clsIniBatch &operator=(const clsIniBatch &) = delete;

private:
    clsIniFile &m_ini;
    bool m_done = false;
};
