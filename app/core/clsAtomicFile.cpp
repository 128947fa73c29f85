/*
 * Replaces a file as a whole: the bytes go to a temporary file in the same folder, which is then
 * renamed over the target, so a reader finds either the old contents or the new. Open, Write and
 * Commit run in that order, and Replace does all three; CommitLater and ReplaceLater leave the
 * rename to a clsCommitGroup. A failure is kept in the error members and blocks further writes and
 * the commit until the next Open. Temporary names have a fixed form, by which files left behind by
 * a killed save are found and removed.
 */
#include "core/clsAtomicFile.h"

#include "core/clsCommitGroup.h"

#include <algorithm>
#include <utility>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

clsAtomicFile::clsAtomicFile(const QString &path) : m_path(path) {}

clsAtomicFile::~clsAtomicFile()
{
    Cancel();
}

void clsAtomicFile::myFail(QFileDevice::FileError error, const QString &text)
{
    m_failed = true;
    m_error = error;
    m_errorString = text;
}

namespace {

constexpr char kMark[] = ".kelvara-";
// sizeof counts the closing zero byte, hence the - 1. The tail comes to 9 + 6 + 4 = 19 bytes.
constexpr size_t kMarkSize = sizeof kMark - 1;
constexpr char kEnd[] = ".tmp";
constexpr size_t kEndSize = sizeof kEnd - 1;
constexpr size_t kRandomSize = 6;
// What follows the target's name.
constexpr size_t kTailSize = kMarkSize + kRandomSize + kEndSize;

// Plain ranges do not depend on the locale, and unlike isalnum they are defined for negative
// chars, as in UTF-8 names.
bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// "a.txt" becomes, for example, "a.txt.kelvara-x7Kd2P.tmp". IsTemporaryFileName accepts just this
// form, so the two must change together, and the bound of 62 must match the length of kChars.
QByteArray clsAtomicFile::TemporaryName(const QByteArray &targetName)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QRandomGenerator *rng = QRandomGenerator::global();
    QByteArray name;
    name.reserve(targetName.size() + qsizetype(kTailSize));
    name += targetName;
    name += kMark;
    for (size_t i = 0; i < kRandomSize; ++i)
        name += kChars[rng->bounded(62)];
    name += kEnd;
    return name;
}

bool clsAtomicFile::IsTemporaryFileName(const char *fileName, size_t length)
{
    // The tail alone does not count: ".kelvara-abcdef.tmp" has 19 bytes and names no target.
    if (length <= kTailSize)
        return false;
    const char *tail = fileName + length - kTailSize;
    return std::memcmp(tail, kMark, kMarkSize) == 0
           && std::all_of(tail + kMarkSize, tail + kMarkSize + kRandomSize, isAlnum)
           && std::memcmp(tail + kMarkSize + kRandomSize, kEnd, kEndSize) == 0;
}

bool clsAtomicFile::IsTemporaryFileName(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    return IsTemporaryFileName(name.constData(), size_t(name.size()));
}

QString clsAtomicFile::TemporaryFileTarget(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    if (!IsTemporaryFileName(name.constData(), size_t(name.size())))
        return QString();
    // The cut is made on the encoded bytes, the unit in which kTailSize is counted. A name of
    // another form has already given a null string.
    return QFile::decodeName(name.left(name.size() - qsizetype(kTailSize)));
}

// Temporary files of this target left by a save that was killed before it
// could rename or remove them, read from the folder's entries straight (a
// save runs this each time, so no pattern is built for it). Only regular
// files of exactly that form go.
void clsAtomicFile::myRemoveLeftovers(const QString &target) const
{
    // The folder and the name split off the path as the system takes it
    // (a name alone is in the working folder).
    const QByteArray path = QFile::encodeName(target);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray prefix = path.mid(slash + 1) + kMark;
    // An empty path or one that ends in a slash has no file name, which leaves only the mark in
    // the prefix.
    if (prefix.size() == qsizetype(kMarkSize))
        return;
    // A file such as "/a" has its slash at 0 and lies in the root, whose name must not be cut down
    // to nothing.
    const QByteArray dirPath = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    clsFileDescriptor dir = clsFileDescriptor::Open(dirPath, O_RDONLY | O_DIRECTORY);
    if (!dir.IsOpen())
        return;
    QList<QByteArray> found;
    // The prefix already contains the mark, so that is taken off before the whole tail is added:
    // for "a.txt", 14 - 9 + 19 = 24 bytes.
    const size_t length = size_t(prefix.size()) - kMarkSize + kTailSize;
    // The entries in blocks read straight into a buffer of the stack.
    alignas(dirent64) char block[8192];
    for (;;) {
        const ssize_t got = ::getdents64(dir.Fd(), block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the end of the folder. Any other error also ends the reading, and what was found so
        // far is still removed.
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *d = reinterpret_cast<const dirent64 *>(block + at);
            // Entries differ in length, so each one tells where the next begins.
            at += d->d_reclen;
            const size_t n = std::strlen(d->d_name);
            if (n != length || std::memcmp(d->d_name, prefix.constData(), size_t(prefix.size())) != 0)
                continue;
            // Some file systems do not report the type; those entries pass here and are settled by
            // lstat below.
            if (d->d_type != DT_REG && d->d_type != DT_UNKNOWN)
                continue;
            if (IsTemporaryFileName(d->d_name, n))
                found.append(QByteArray(d->d_name, qsizetype(n)));
        }
    }
    // The names are collected and the folder closed before anything is removed, because removing
    // entries during the reading could disturb it.
    dir.Reset();
    for (const QByteArray &f : std::as_const(found)) {
        const QByteArray leftover = dirPath + '/' + f;
        struct stat st {};
        // lstat does not follow links, so a symbolic link with such a name is left alone.
        if (::lstat(leftover.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        ::unlink(leftover.constData());
    }
}

namespace {

// A new temporary file beside target, for writing; not open, with errno
// set, when none can be made. It takes the mode of the file it replaces
// (existing); until then nobody else may read it.
clsFileDescriptor openTemporary(const QString &target, const struct stat *existing, QString &temp)
{
    clsFileDescriptor fd;
    for (int attempt = 0; attempt < 100 && !fd.IsOpen(); ++attempt) {
        temp = QFile::decodeName(clsAtomicFile::TemporaryName(QFile::encodeName(target)));
        // O_EXCL refuses a name that is taken, and the loop then tries another random one, up to
        // 100 times. Any other error would come back with each name, so it ends the loop. A file
        // without a predecessor gets 0666 less the umask.
        fd = clsFileDescriptor::Open(QFile::encodeName(temp), O_WRONLY | O_CREAT | O_EXCL, existing ? 0600 : 0666);
        if (!fd.IsOpen() && errno != EEXIST)
            break;
    }
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. fchmod is
    // not cut by the umask, so the old mode is taken over in full.
    if (fd.IsOpen() && existing && ::fchmod(fd.Fd(), existing->st_mode & 07777) != 0) {
        fd.Reset();
        const int err = errno;
        ::unlink(QFile::encodeName(temp).constData());
        errno = err;
    }
    return fd;
}

// Writes all the bytes; false with errno set when a write fails or comes
// up short.
bool writeAll(int fd, const char *data, qsizetype size)
{
    qsizetype at = 0;
    while (at < size) {
        const ssize_t n = ::write(fd, data + at, size_t(size - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write of 0 bytes sets no errno, so one is supplied for the caller's message.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        // A write may take only part: after 4096 of 10000 bytes the next one starts at 4096.
        at += n;
    }
    return true;
}

QFileDevice::FileError writeErrorOf(int err)
{
    // A full disk and a file grown past the size limit count as lack of resources, other causes as
    // plain write errors.
    return err == ENOSPC || err == EFBIG ? QFileDevice::ResourceError : QFileDevice::WriteError;
}

QFileDevice::FileError openErrorOf(int err)
{
    return err == EACCES || err == EPERM ? QFileDevice::PermissionsError : QFileDevice::OpenError;
}

// The file that a save of path writes: path itself, or where its chain of
// symbolic links leads (even when nothing is there yet).
QString linkedTarget(const QString &path)
{
    QFileInfo fi(path);
    if (!fi.isSymLink())
        return path;
    // The counter ends a loop of links; path itself is then returned.
    int depth = 128;
    while (--depth > 0 && fi.isSymLink())
        fi.setFile(fi.symLinkTarget());
    return depth > 0 ? fi.filePath() : path;
}

} // namespace

void clsAtomicFile::RemoveLeftovers(const QString &path)
{
    const QString target = linkedTarget(path);
    // A temporary file that a replace of the active group still waits to
    // rename is no leftover.
    if (const clsCommitGroup *group = clsCommitGroup::Active(); group && !group->PendingTemp(target).isEmpty())
        return;
    clsAtomicFile(path).myRemoveLeftovers(target);
}

bool clsAtomicFile::Open()
{
    // A second Open drops the temporary file of an unfinished save and clears its error, so one
    // object can serve several saves.
    Cancel();
    m_failed = false;
    m_error = QFileDevice::NoError;
    m_errorString.clear();
    m_target = linkedTarget(m_path);
    // This has to come before the new temporary file is made, since that one has the same form of
    // name and would be removed too.
    myRemoveLeftovers(m_target);
    const QByteArray target = QFile::encodeName(m_target);
    struct stat st {};
    const bool exists = !m_target.isEmpty() && ::stat(target.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        myFail(QFileDevice::WriteError, QStringLiteral("Filename refers to a directory"));
        return false;
    }
    // A rename needs write permission on the folder only, so without this check a read-only file
    // would be replaced.
    if (exists && ::access(target.constData(), W_OK) != 0) {
        myFail(QFileDevice::WriteError, QStringLiteral("Existing file %1 is not writable").arg(m_path));
        return false;
    }
    if (m_target.isEmpty()) {
        myFail(QFileDevice::OpenError, QStringLiteral("No file name specified"));
        return false;
    }
    m_file = openTemporary(m_target, exists ? &st : nullptr, m_temp);
    if (m_file.IsOpen())
        return true;
    // errno is saved at once, as later calls may change it.
    const int err = errno;
    myFail(QFileDevice::OpenError, qt_error_string(err));
    return false;
}

bool clsAtomicFile::Write(const QByteArray &bytes)
{
    // After a failure nothing more is written, so later bytes cannot follow a gap.
    if (m_failed || !m_file.IsOpen())
        return false;
    if (writeAll(m_file.Fd(), bytes.constData(), bytes.size()))
        return true;
    const int err = errno;
    myFail(writeErrorOf(err), qt_error_string(err));
    return false;
}

bool clsAtomicFile::SetPermissions(QFileDevice::Permissions perms)
{
    if (m_file.IsOpen()) {
        mode_t mode = 0;
        // Owner and user flags share the owner's bits, as the system has only one such set.
        // ReadOwner, WriteOwner and ReadGroup together give 0640, which takes the place of the
        // mode copied from the old file.
        const std::pair<QFileDevice::Permission, mode_t> bits[] = {
            {QFileDevice::ReadOwner, S_IRUSR},  {QFileDevice::WriteOwner, S_IWUSR}, {QFileDevice::ExeOwner, S_IXUSR},
            {QFileDevice::ReadUser, S_IRUSR},   {QFileDevice::WriteUser, S_IWUSR},  {QFileDevice::ExeUser, S_IXUSR},
            {QFileDevice::ReadGroup, S_IRGRP},  {QFileDevice::WriteGroup, S_IWGRP}, {QFileDevice::ExeGroup, S_IXGRP},
            {QFileDevice::ReadOther, S_IROTH},  {QFileDevice::WriteOther, S_IWOTH}, {QFileDevice::ExeOther, S_IXOTH}};
        for (const auto &[flag, bit] : bits)
            if (perms.testFlag(flag))
                mode |= bit;
        if (::fchmod(m_file.Fd(), mode) == 0)
            return true;
        const int err = errno;
        myFail(QFileDevice::PermissionsError, qt_error_string(err));
        return false;
    }
    myFail(QFileDevice::PermissionsError, QStringLiteral("The file is not open"));
    return false;
}

bool clsAtomicFile::Commit()
{
    if (!m_file.IsOpen())
        return false;
    if (m_failed) {
        Cancel();
        return false;
    }
    // The bytes must be on the disk before the rename; otherwise a crash could leave the target's
    // name on a file with incomplete contents.
    if (::fsync(m_file.Fd()) != 0) {
        const int err = errno;
        myFail(QFileDevice::WriteError, qt_error_string(err));
        Cancel();
        return false;
    }
    const QByteArray temp = QFile::encodeName(m_temp);
    // Closing can still report a failed write. Cancel acts only on an open file, so from here on
    // the temporary file is removed directly.
    if (!m_file.Close()) {
        const int err = errno;
        ::unlink(temp.constData());
        myFail(QFileDevice::WriteError, qt_error_string(err));
        return false;
    }
    if (::rename(temp.constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int err = errno;
        ::unlink(temp.constData());
        myFail(QFileDevice::RenameError, qt_error_string(err));
        return false;
    }
    return true;
}

// True means only that the bytes are written and the rename is queued; the target still has its
// old contents. On false the group has received nothing and done is dropped without a call.
bool clsAtomicFile::CommitLater(clsCommitGroup &group, std::function<void(bool)> done)
{
    if (!m_file.IsOpen())
        return false;
    if (m_failed) {
        Cancel();
        return false;
    }
    if (!m_file.Close()) {
        const int err = errno;
        ::unlink(QFile::encodeName(m_temp).constData());
        myFail(QFileDevice::WriteError, qt_error_string(err));
        return false;
    }
    group.AddRename(m_temp, m_target, std::move(done));
    return true;
}

void clsAtomicFile::Cancel()
{
    // After a commit the file is no longer open, so a later Cancel or the destructor leaves the
    // renamed or waiting file alone.
    if (!m_file.IsOpen())
        return;
    m_file.Reset();
    ::unlink(QFile::encodeName(m_temp).constData());
}

bool clsAtomicFile::Replace(const QByteArray &bytes, bool *failedAtOpen)
{
    const bool opened = Open();
    // Tells the caller whether the save failed before any byte was written; it may be null. When
    // Write fails, Commit is skipped and the temporary file goes with the next Open or the
    // destructor.
    if (failedAtOpen)
        *failedAtOpen = !opened;
    return opened && Write(bytes) && Commit();
}

bool clsAtomicFile::ReplaceLater(const QByteArray &bytes, clsCommitGroup &group, std::function<void(bool)> done)
{
    m_failed = false;
    m_error = QFileDevice::NoError;
    m_errorString.clear();
    // A link stays; what it points at is replaced (made there when missing).
    const QString target = linkedTarget(m_path);
    struct stat st {};
    // Only a regular file passes its mode on to the new one.
    const bool exists = ::stat(QFile::encodeName(target).constData(), &st) == 0 && S_ISREG(st.st_mode);
    myRemoveLeftovers(target);
    // A temporary file of this target still waiting in the group is its
    // own: the group removes it when this one takes its place.
    QString temp;
    // The descriptor and the name are local, not the members, so Cancel and the destructor never
    // touch the file that waits in the group.
    clsFileDescriptor fd = openTemporary(target, exists ? &st : nullptr, temp);
    if (!fd.IsOpen()) {
        const int err = errno;
        myFail(openErrorOf(err), qt_error_string(err));
        return false;
    }
    bool ok = writeAll(fd.Fd(), bytes.constData(), bytes.size());
    // The write's errno is kept before Close can overwrite it; when only Close fails, its own
    // errno is used instead.
    const int err = ok ? 0 : errno;
    if (!fd.Close() && ok)
        ok = false;
    if (!ok) {
        const int closeErr = err ? err : errno;
        ::unlink(QFile::encodeName(temp).constData());
        myFail(writeErrorOf(closeErr), qt_error_string(closeErr));
        return false;
    }
    group.AddRename(temp, target, std::move(done));
    return true;
}
