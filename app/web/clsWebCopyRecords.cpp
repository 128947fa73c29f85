/*
 * Keeps a process-wide table of copy records, one entry per web folder, found by device and inode.
 * Find, Set and Drop reach an entry through myFolder, which reads the folder's record file on
 * first use; Set and Drop change memory alone and mark the entry. Save then writes a marked entry
 * as text that myLoad takes back only if every part of it checks out. Field order and count must
 * stay the same in both.
 */
#include "web/clsWebCopyRecords.h"

#include "core/clsAtomicFile.h"
#include "core/clsFileDescriptor.h"
#include "model/clsSavedFileCache.h"
#include "web/clsWebFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The first line: the format word and the folder's device and inode; then
// a line per copy: its name (hex), the copy's inode, size and times, the
// source's device, inode, size and times, and the chain ("-" for none);
// the last line the check sum of everything before it.
constexpr char kFormat[] = "KVWC1";
constexpr char kKind[] = "webcopies";
// Applied before the buffer is sized, so an oversized file costs no memory; one of exactly 16 MiB
// still passes.
constexpr qsizetype kMaxFileBytes = 16 * 1024 * 1024;
// One name, four values of the copy, five of the source and the chain: 1 + 4 + 5 + 1 = 11.
constexpr int kFields = 11;

QHash<QByteArray, clsWebCopyRecords::FolderRecords> &folders()
{
    static QHash<QByteArray, clsWebCopyRecords::FolderRecords> f;
    return f;
}

QByteArray folderKey(const clsWebFolder &folder)
{
    // Two paths that lead to the same folder share one entry, since the path is no part of the
    // key.
    return QByteArray::number(quint64(folder.Device())) + ':' + QByteArray::number(quint64(folder.Inode()));
}

qint64 nsOf(const struct timespec &t)
{
    // Whole nanoseconds compare exactly: 5 s and 20 ns become 5000000020.
    return qint64(t.tv_sec) * 1000000000LL + qint64(t.tv_nsec);
}

QByteArray checkOf(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex();
}

QString recordFile(const clsWebFolder &folder)
{
    return clsSavedFileCache::RecordFilePath(QString::fromLatin1(kKind), folder.Path());
}

bool readAll(const QString &path, QByteArray &text)
{
    // With O_NOFOLLOW a symbolic link in the record file's place fails to open and counts as no
    // records.
    const clsFileDescriptor fd = clsFileDescriptor::Open(QFile::encodeName(path), O_RDONLY | O_NOFOLLOW);
    if (!fd.IsOpen())
        return false;
    struct stat st {};
    if (::fstat(fd.Fd(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes)
        return false;
    text.resize(qsizetype(st.st_size));
    // A short read, as when the file shrank after fstat, is a failure.
    return fd.ReadUpTo(text.data(), text.size()) == text.size();
}

bool writeAll(int fd, const QByteArray &text)
{
    // write may take only part of the text, so each round goes on from `done`; an interrupted call
    // is repeated.
    for (qsizetype done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

clsWebCopyRecords::FileState clsWebCopyRecords::StateOf(const struct stat &st)
{
    // The change time is kept beside the modification time because setting the latter back still
    // moves the former.
    return FileState{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size), nsOf(st.st_mtim), nsOf(st.st_ctim)};
}

clsWebCopyRecords::FolderRecords &clsWebCopyRecords::myFolder(const clsWebFolder &folder)
{
    const QByteArray key = folderKey(folder);
    auto it = folders().find(key);
    if (it == folders().end()) {
        // Inserted before loading, so a file that is absent or refused leaves an empty entry and
        // is not read again until Forget.
        it = folders().insert(key, FolderRecords());
        myLoad(folder, *it);
    }
    return *it;
}

void clsWebCopyRecords::myLoad(const clsWebFolder &folder, FolderRecords &into)
{
    const QString path = recordFile(folder);
    QByteArray text;
    if (path.isEmpty() || !readAll(path, text) || !text.endsWith('\n'))
        return;
    // Without its final newline the text ends in the check sum. For "H\nR\nsum" lastLine is 3, and
    // the sum covers the first four characters, the newline before it included.
    text.chop(1);
    const qsizetype lastLine = text.lastIndexOf('\n');
    if (lastLine < 0 || checkOf(text.left(lastLine + 1)) != text.mid(lastLine + 1))
        return;
    const QList<QByteArray> lines = text.left(lastLine).split('\n');
    const QList<QByteArray> head = lines.constFirst().split(' ');
    if (head.size() != 3 || head.at(0) != kFormat || head.at(1) != QByteArray::number(quint64(folder.Device()))
        || head.at(2) != QByteArray::number(quint64(folder.Inode())))
        return;
    // Filled apart from `into`: one bad line discards the whole file rather than leaving part of
    // its records.
    QHash<QByteArray, Record> records;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).split(' ');
        if (f.size() != kFields)
            return;
        bool ok[9] = {};
        Record r;
        // Not stored in the line: a copy lies directly in the folder, and the first line has
        // already matched the folder's device.
        r.copy.device = quint64(folder.Device());
        r.copy.inode = f.at(1).toULongLong(&ok[0]);
        r.copy.size = f.at(2).toLongLong(&ok[1]);
        r.copy.mtimeNs = f.at(3).toLongLong(&ok[2]);
        r.copy.ctimeNs = f.at(4).toLongLong(&ok[3]);
        r.source.device = f.at(5).toULongLong(&ok[4]);
        r.source.inode = f.at(6).toULongLong(&ok[5]);
        r.source.size = f.at(7).toLongLong(&ok[6]);
        r.source.mtimeNs = f.at(8).toLongLong(&ok[7]);
        r.source.ctimeNs = f.at(9).toLongLong(&ok[8]);
        r.chain = f.at(10) == "-" ? QByteArray() : f.at(10);
        const QByteArray name = QByteArray::fromHex(f.at(0));
        for (bool b : ok) {
            if (!b)
                return;
        }
        // A record's key must be a plain name inside the folder, so an empty one or one with a
        // slash rejects the file.
        if (name.isEmpty() || name.contains('/'))
            return;
        records.insert(name, r);
    }
    into.records = std::move(records);
}

const clsWebCopyRecords::Record *clsWebCopyRecords::Find(const clsWebFolder &folder, const QByteArray &name)
{
    const FolderRecords &f = myFolder(folder);
    const auto it = f.records.constFind(name);
    // Points into the hash, so the result must be used before the next Set, Drop or Forget.
    return it == f.records.cend() ? nullptr : &*it;
}

void clsWebCopyRecords::Set(const clsWebFolder &folder, const QByteArray &name, const Record &record)
{
    FolderRecords &f = myFolder(folder);
    f.records.insert(name, record);
    f.changed = true;
}

void clsWebCopyRecords::Drop(const clsWebFolder &folder, const QByteArray &name)
{
    FolderRecords &f = myFolder(folder);
    // Dropping an unknown name leaves the mark alone and causes no write.
    if (f.records.remove(name) > 0)
        f.changed = true;
}

void clsWebCopyRecords::Save(const clsWebFolder &folder)
{
    // Looked up directly, not through myFolder, so a folder whose records were never asked for is
    // not loaded just to be saved.
    const auto it = folders().find(folderKey(folder));
    if (it == folders().end() || !it->changed)
        return;
    // Cleared before the attempt: after a failed write, Save does nothing until another Set or
    // Drop.
    it->changed = false;
    const QString path = recordFile(folder);
    if (path.isEmpty())
        return;
    QByteArray text = QByteArray(kFormat) + ' ' + QByteArray::number(quint64(folder.Device())) + ' '
                      + QByteArray::number(quint64(folder.Inode())) + '\n';
    for (auto r = it->records.cbegin(); r != it->records.cend(); ++r) {
        const Record &v = r.value();
        text += r.key().toHex();
        // The order must match fields 1 to 9 in myLoad.
        for (const qint64 n : {qint64(v.copy.inode), v.copy.size, v.copy.mtimeNs, v.copy.ctimeNs,
                               qint64(v.source.device), qint64(v.source.inode), v.source.size, v.source.mtimeNs,
                               v.source.ctimeNs}) {
            text += ' ';
            text += QByteArray::number(n);
        }
        text += ' ';
        // The chain goes in as it is; a space within it would add a field and make myLoad refuse
        // the file.
        text += v.chain.isEmpty() ? QByteArray("-") : v.chain;
        text += '\n';
    }
    text += checkOf(text) + '\n';
    // A new file renamed over the old one: a kill leaves the old records
    // or the new ones, whole.
    const QByteArray target = QFile::encodeName(path);
    QByteArray temp;
    clsFileDescriptor fd;
    // The second attempt serves the first save, when the cache folder is still missing: ENOENT
    // makes the folder, private to the user, and the loop tries again with a fresh name.
    for (int attempt = 0; attempt < 2 && !fd.IsOpen(); ++attempt) {
        temp = clsAtomicFile::TemporaryName(target);
        fd = clsFileDescriptor::Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (!fd.IsOpen() && errno == ENOENT && attempt == 0) {
            const QString dir = QFileInfo(path).path();
            if (QDir().mkpath(dir))
                QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    if (!fd.IsOpen())
        return;
    // Close counts too, as a delayed write error may only show there; the rename must not publish
    // such a file.
    const bool ok = writeAll(fd.Fd(), text) && fd.Close();
    if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        // Removed where it can be: records of before would be taken for
        // these copies' in the next process.
        ::unlink(target.constData());
    }
}

void clsWebCopyRecords::Forget()
{
    // Changes not yet saved are lost as well.
    folders().clear();
}
