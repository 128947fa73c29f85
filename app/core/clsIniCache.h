#pragma once

// The parsed copies of the settings files, one for each file for the whole
// process: every clsIniFile bound to a file reads and writes its one copy,
// so that objects bound to the same file see each other's writes at once
// and a load of many keys parses the file once. A write of the copy goes
// to the file at once, at the end of a batch, or with a commit group.
//
// Invariants:
// - one entry a file: paths that name the same file as the program makes
//   them (made absolute and clean) give the same entry;
// - outside a batch, and unless writes wait for the file, the copy is the
//   file as it stands when Validate returns: the file's status (time
//   stamp, size, inode, device) is the one it was read at, and while its
//   time stamp is too recent to tell a change its bytes are too, else it is
//   read again;
// - revision changes with every change of the copy and is never given to
//   another copy or state;
// - an entry with a batch open, writes not yet on disk or a write waiting
//   in a commit group is never let go, whatever the cache's bounds.

#include "core/clsFileWatch.h"
#include "core/clsIniDocument.h"
#include "core/clsIniFile.h"

#include <QByteArray>
#include <QString>

#include <memory>

class clsCommitGroup;

namespace KvIni {

struct Stamp
{
    bool exists = false;
    bool isFile = false;
    qint64 mtimeNs = 0;
    qint64 size = 0;
    quint64 ino = 0;
    quint64 dev = 0;
    bool operator==(const Stamp &o) const
    {
        return exists == o.exists && isFile == o.isFile && mtimeNs == o.mtimeNs && size == o.size
               && ino == o.ino && dev == o.dev;
    }
    bool operator!=(const Stamp &o) const { return !(*this == o); }
};

} // namespace KvIni

struct clsIniFile::Entry
{
    QString path;
    QByteArray encPath;
    bool loaded = false;
    KvIni::Stamp stamp;
    QString readError;     // set when the file exists but cannot be read
    bool racy = false;
    QByteArray raw;        // the file's bytes while racy
    KvIni::clsIniDocument doc;
    int batchDepth = 0;
    bool dirty = false;    // written in a batch, not yet on disk
    // Written to a temporary file that a commit group renames over the
    // file at its commit (0: none); the copy is the one to read until then.
    quint64 pendingToken = 0;
    clsCommitGroup *pendingGroup = nullptr;
    QString lastSection, lastKey, lastValue;
    quint64 lastUse = 0;
    bool inCache = true;   // false once the cache has let it go
    qint64 counted = 0;    // the file bytes it adds to the cache's total
    quint64 revision = 0;  // changes with every change of the parsed copy
    clsFileWatch::Ticket watch;   // vouches for the file's status between checks
};

class clsIniCache
{
public:
    using Entry = clsIniFile::Entry;

    // The entry of a file, made (not loaded) when there is none.
    static std::shared_ptr<Entry> EntryFor(const QString &fileName);
    // Marks the entry used now (the least used goes first when the cache
    // is over its bounds).
    static void Touch(Entry &e) { e.lastUse = ++s_uses; }
    // Makes the copy match the file, unless it holds a batch's writes, a
    // write waits in a commit group, or a batch is open and checked it at
    // its start.
    static void Validate(Entry &e)
    {
        if (e.dirty || e.pendingToken || (e.loaded && e.batchDepth > 0))
            return;
        Revalidate(e);
    }
    // The same, always: loads the file, or reads it again when it changed.
    static void Revalidate(Entry &e);
    // A new revision, after a change of the copy.
    static void BumpRevision(Entry &e);
    // Writes the copy to the file, atomically (inside an active commit
    // group, or while an earlier write of the file waits in one, the file
    // joins that group). On failure the copy is dropped, so that the next
    // read sees what the file really holds, and error says why.
    static bool Flush(const std::shared_ptr<Entry> &ep, QString &error);
    // Drops the copy: the next use reads the file.
    static void Forget(Entry &e);
    // Lets every entry go but those the invariant keeps.
    static void Clear();
    // The two debug-log lines of a failed write ("****" for a secret key's value).
    static void LogWriteFailure(const QString &description, const QString &section, const QString &key,
                                const QString &value);

private:
    static inline quint64 s_uses = 0;
};
