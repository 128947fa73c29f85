#include "core/clsIniCache.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/clsCommitGroup.h"
#include "core/clsFileDescriptor.h"
#include "core/modGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

using KvIni::clsIniDocument;
using KvIni::Stamp;

namespace {

using Entry = clsIniFile::Entry;

// The file's status; the watch answers for it without a call while it saw
// nothing happen to the file since the ticket's call.
Stamp statFile(const QByteArray &encPath, clsFileWatch::Ticket &watch)
{
    Stamp st;
    struct stat sb;
    if (!clsFileWatch::Stat(watch, encPath, sb))
        return st;
    st.exists = true;
    st.isFile = S_ISREG(sb.st_mode);
    st.mtimeNs = clsFileWatch::MtimeNs(sb);
    st.size = qint64(sb.st_size);
    st.ino = quint64(sb.st_ino);
    st.dev = quint64(sb.st_dev);
    return st;
}

qint64 nowNs()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// A change made within the file system's time-stamp resolution after the
// last look might keep the time stamp and the size: until that time has
// passed, the cached copy is checked against the file's bytes.
qint64 racyWindowNs(const Stamp &st)
{
    return clsFileWatch::RacyWindowNs(st.mtimeNs);
}

QString describeFileFailure(const QString &path, QFileDevice::FileError error, const QString &errorString)
{
    const QFileInfo fi(path);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return KvMsg::PathNotFound();
    if (fi.isDir())
        return KvMsg::PathFileAccess();
    if (error == QFileDevice::PermissionsError)
        return KvMsg::PermissionDenied();
    QString d = KvMsg::PathFileAccess();
    if (!errorString.isEmpty())
        d += u' ' + errorString;
    return d;
}

// The cache holds every settings file a pass over the site reads (each
// sensor's and each logger's), so that the next pass finds them unchanged
// by their time stamps instead of reading and parsing them again; the byte
// bound keeps a few large files from holding much memory.
constexpr qsizetype kMaxCachedFiles = 4096;
constexpr qint64 kMaxCachedBytes = 32LL * 1024 * 1024;

QHash<QString, std::shared_ptr<Entry>> &cache()
{
    static QHash<QString, std::shared_ptr<Entry>> c;
    return c;
}

// The file bytes of the loaded files in the cache, kept as they change.
qint64 &cachedBytes()
{
    static qint64 n = 0;
    return n;
}

// Counts an entry's file bytes anew after its load, write or release.
void recount(Entry &e)
{
    const qint64 now = e.inCache && e.loaded ? e.stamp.size : 0;
    cachedBytes() += now - e.counted;
    e.counted = now;
}

// Lets the cache drop an entry (its holders keep it alive, uncached).
void release(Entry &e)
{
    e.inCache = false;
    recount(e);
}

// True for an absolute path that QDir::cleanPath gives back as it is: no
// empty, "." or ".." part and no closing slash (the usual case: the paths
// the program makes itself).
bool isCleanAbsolute(QStringView p)
{
    const qsizetype n = p.size();
    if (n == 0 || p[0] != u'/')
        return false;
    if (n == 1)
        return true;
    if (p[n - 1] == u'/')
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != u'/')
            continue;
        // p[i + 1] exists: the path does not end with a slash.
        if (p[i + 1] == u'/')
            return false;
        if (p[i + 1] == u'.') {
            const qsizetype after = (i + 2 < n && p[i + 2] == u'.') ? i + 3 : i + 2;
            if (after >= n || p[after] == u'/')
                return false;
        }
    }
    return true;
}

QString cacheKey(const QString &fileName)
{
    if (isCleanAbsolute(fileName))
        return fileName;
    if (fileName.startsWith(u'/'))
        return QDir::cleanPath(fileName);
    return QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
}

void evictIfNeeded()
{
    auto &c = cache();
    while (c.size() > kMaxCachedFiles || cachedBytes() > kMaxCachedBytes) {
        auto victim = c.end();
        for (auto it = c.begin(); it != c.end(); ++it) {
            const Entry &e = *it.value();
            if (e.batchDepth > 0 || e.dirty || e.pendingToken)
                continue;
            if (victim == c.end() || e.lastUse < victim.value()->lastUse)
                victim = it;
        }
        if (victim == c.end())
            return;
        release(*victim.value());
        c.erase(victim);
    }
}

std::shared_ptr<Entry> entryFor(const QString &fileName)
{
    const QString key = cacheKey(fileName);
    auto &c = cache();
    auto it = c.find(key);
    std::shared_ptr<Entry> e;
    if (it == c.end()) {
        e = std::make_shared<Entry>();
        e->path = key;
        e->encPath = QFile::encodeName(key);
        c.insert(key, e);
        clsIniCache::Touch(*e);
        evictIfNeeded();
    } else {
        e = it.value();
        clsIniCache::Touch(*e);
    }
    return e;
}

// One number for every state of every parsed copy, never given twice: a
// copy that shows the same number as before is the same text.
void bumpRevision(Entry &e)
{
    static quint64 n = 0;
    e.revision = ++n;
}

void setRacy(Entry &e, const QByteArray &bytes)
{
    e.racy = e.stamp.exists && nowNs() - e.stamp.mtimeNs < racyWindowNs(e.stamp);
    e.raw = e.racy ? bytes : QByteArray();
}

// The file's bytes, read straight from the file in one call when its size
// is known, then to its end (it may have grown since). False on any
// failure: the caller asks QFile for the reason.
bool readWhole(const QByteArray &encPath, qint64 size, QByteArray &bytes)
{
    const clsFileDescriptor file = clsFileDescriptor::Open(encPath, O_RDONLY);
    if (!file.IsOpen())
        return false;
    const int fd = file.Fd();
    bytes = QByteArray(size > 0 ? size : 4096, Qt::Uninitialized);
    qsizetype got = 0;
    bool ok = true;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + std::max<qsizetype>(4096, bytes.size() / 2));
        const ssize_t r = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0)
            break;
        got += r;
    }
    bytes.truncate(got);
    return ok;
}

// The reason a file that is there could not be read, as QFile tells it.
QString readFailure(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) {
        f.readAll();
        if (f.error() == QFileDevice::NoError)
            return describeFileFailure(path, QFileDevice::ReadError, QString());
    }
    return describeFileFailure(path, f.error(), f.errorString());
}

void loadFile(Entry &e);

// Reads the file into the entry and counts its bytes in the cache.
void load(Entry &e)
{
    loadFile(e);
    recount(e);
}

void loadFile(Entry &e)
{
    e.loaded = true;
    e.readError.clear();
    e.racy = false;
    e.raw.clear();
    e.doc = clsIniDocument();
    bumpRevision(e);
    e.stamp = statFile(e.encPath, e.watch);
    if (!e.stamp.exists)
        return;
    QByteArray bytes;
    if (!e.stamp.isFile) {
        QFile f(e.path);
        f.open(QIODevice::ReadOnly);
        e.readError = describeFileFailure(e.path, f.error(), f.errorString());
        return;
    }
    if (!readWhole(e.encPath, e.stamp.size, bytes)) {
        e.readError = readFailure(e.path);
        return;
    }
    e.doc = clsIniDocument::Parse(bytes);
    setRacy(e, bytes);
}

void forget(Entry &e)
{
    e.loaded = false;
    e.dirty = false;
    e.doc = clsIniDocument();
    bumpRevision(e);
    e.raw.clear();
    e.racy = false;
    recount(e);
}

void revalidate(Entry &e)
{
    if (!e.loaded) {
        load(e);
        return;
    }
    const Stamp st = statFile(e.encPath, e.watch);
    if (st != e.stamp) {
        load(e);
        return;
    }
    if (!e.racy)
        return;
    const qint64 now = nowNs();
    QByteArray bytes;
    if (!readWhole(e.encPath, e.stamp.size, bytes)) {
        load(e);
        return;
    }
    if (bytes != e.raw) {
        e.doc = clsIniDocument::Parse(bytes);
        e.raw = bytes;
        bumpRevision(e);
    }
    if (now - e.stamp.mtimeNs >= racyWindowNs(e.stamp)) {
        e.racy = false;
        e.raw.clear();
    }
}

void logWriteFailure(const QString &description, const QString &section, const QString &key, const QString &value);

quint64 nextPendingToken()
{
    static quint64 n = 0;
    return ++n;
}

// The cached copy into a temporary file that the group renames over the
// file at its commit; until then reads take the copy. When the group does
// not rename it, the copy is dropped (unless newer writes wait in it), so
// that the next read sees what the file really holds.
bool flushLater(const std::shared_ptr<Entry> &ep, clsCommitGroup &group, const QByteArray &bytes, QString &error)
{
    Entry &e = *ep;
    const quint64 token = nextPendingToken();
    clsAtomicFile f(e.path);
    const auto done = [ep, token, bytes](bool renamed) {
        Entry &d = *ep;
        if (d.pendingToken != token)
            return;   // a later write took its place
        d.pendingToken = 0;
        d.pendingGroup = nullptr;
        if (renamed) {
            d.stamp = statFile(d.encPath, d.watch);
            recount(d);
            setRacy(d, bytes);
            return;
        }
        logWriteFailure(KvMsg::PathFileAccess() + QStringLiteral(" ") + d.path, d.lastSection, d.lastKey, d.lastValue);
        if (!d.dirty)
            forget(d);
    };
    // Set first: the file it replaces in the group is told it was not
    // renamed, and must not drop the copy.
    e.pendingToken = token;
    e.pendingGroup = &group;
    if (!f.ReplaceLater(bytes, group, done)) {
        error = describeFileFailure(e.path, f.Error(), f.ErrorString());
        e.pendingToken = 0;
        e.pendingGroup = nullptr;
        forget(e);
        return false;
    }
    e.dirty = false;
    e.readError.clear();
    return true;
}

// Writes the cached copy to the file through a temporary file in the same
// folder. On failure the cached copy is dropped, so that the next read sees
// what the file really holds. Inside an active commit group (or while an
// earlier write of the file waits in one) the file joins the group.
bool flush(const std::shared_ptr<Entry> &ep, QString &error)
{
    Entry &e = *ep;
    const QByteArray bytes = e.doc.Serialize();
    clsCommitGroup *group = clsCommitGroup::Active();
    if (!group && e.pendingToken)
        group = e.pendingGroup;
    if (group)
        return flushLater(ep, *group, bytes, error);
    clsAtomicFile f(e.path);
    if (!f.Replace(bytes)) {
        error = describeFileFailure(e.path, f.Error(), f.ErrorString());
        forget(e);
        return false;
    }
    e.dirty = false;
    e.readError.clear();
    e.stamp = statFile(e.encPath, e.watch);
    recount(e);
    setRacy(e, bytes);
    return true;
}

void logWriteFailure(const QString &description, const QString &section, const QString &key, const QString &value)
{
    gLogDebug.Add(1, QStringLiteral("clsIniFile.WriteStr()Err=") + description);
    const QString shown = clsIniFile::IsSecretKey(key) ? QStringLiteral("****") : value;
    gLogDebug.Add(1, QStringLiteral("section=") + section + QStringLiteral(",key=") + key
                         + QStringLiteral(",value=") + shown);
}

} // namespace

std::shared_ptr<clsIniFile::Entry> clsIniCache::EntryFor(const QString &fileName)
{
    return entryFor(fileName);
}

void clsIniCache::Revalidate(Entry &e)
{
    revalidate(e);
}

void clsIniCache::BumpRevision(Entry &e)
{
    bumpRevision(e);
}

bool clsIniCache::Flush(const std::shared_ptr<Entry> &ep, QString &error)
{
    return flush(ep, error);
}

void clsIniCache::Forget(Entry &e)
{
    forget(e);
}

void clsIniCache::LogWriteFailure(const QString &description, const QString &section, const QString &key,
                                  const QString &value)
{
    logWriteFailure(description, section, key, value);
}

void clsIniCache::Clear()
{
    auto &c = cache();
    for (auto it = c.begin(); it != c.end();) {
        if (it.value()->batchDepth > 0 || it.value()->dirty || it.value()->pendingToken) {
            ++it;
        } else {
            release(*it.value());
            it = c.erase(it);
        }
    }
}
