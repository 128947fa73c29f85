#include "core/clsAtomicFile.h"

#include "core/clsCommitGroup.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <dirent.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

clsAtomicFile::clsAtomicFile(const QString &path) : m_file(path)
{
    // Never write into the target itself, even where no temporary file can
    // be made beside it.
    m_file.setDirectWriteFallback(false);
}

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

bool clsAtomicFile::IsTemporaryFileName(const QString &fileName)
{
    const qsizetype dot = fileName.size() - 7;
    if (dot < 1 || fileName.at(dot) != u'.')
        return false;
    for (qsizetype i = dot + 1; i < fileName.size(); ++i) {
        const char16_t c = fileName.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// Generated characters mix letters of both cases and digits (all but about
// one name in a hundred); six letters of one case make a word.
bool clsAtomicFile::HasGeneratedTail(const QString &fileName)
{
    const QString tail = fileName.right(6);
    const bool letters = std::all_of(tail.cbegin(), tail.cend(), [](QChar c) { return c.isLetter(); });
    return !(letters && (tail == tail.toLower() || tail == tail.toUpper()));
}

// Temporary files of this target left by a save that was killed before it
// could rename or remove them: the target's name, "." and six letters or
// digits, read from the folder's entries straight (a save runs this each
// time, so no pattern is built for it).
void clsAtomicFile::myRemoveLeftovers() const
{
    // The folder and the name split off the path as the system takes it
    // (a name alone is in the working folder).
    const QByteArray path = QFile::encodeName(m_file.fileName());
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray prefix = path.mid(slash + 1) + '.';
    if (prefix.size() == 1)
        return;
    const QByteArray dirPath = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    const int dir = ::open(dirPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    QList<QByteArray> found;
    // The entries in blocks read straight into a buffer of the stack.
    alignas(dirent64) char block[8192];
    for (;;) {
        const ssize_t got = ::getdents64(dir, block, sizeof block);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *d = reinterpret_cast<const dirent64 *>(block + at);
            at += d->d_reclen;
            const qsizetype n = qsizetype(std::strlen(d->d_name));
            if (n != prefix.size() + 6 || std::memcmp(d->d_name, prefix.constData(), size_t(prefix.size())) != 0)
                continue;
            if (d->d_type != DT_REG && d->d_type != DT_UNKNOWN)
                continue;
            found.append(QByteArray(d->d_name, n));
        }
    }
    ::close(dir);
    for (const QByteArray &f : std::as_const(found)) {
        const QString fileName = QFile::decodeName(f);
        if (!IsTemporaryFileName(fileName) || !HasGeneratedTail(fileName))
            continue;   // a file such as "memo.backup" is somebody's data
        const QByteArray leftover = dirPath + '/' + f;
        struct stat st {};
        if (::lstat(leftover.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        ::unlink(leftover.constData());
    }
}

bool clsAtomicFile::Open()
{
    myRemoveLeftovers();
    m_failed = false;
    m_error = QFileDevice::NoError;
    m_errorString.clear();
    // Unbuffered, so that a failed write is seen at once.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return true;
    myFail(m_file.error(), m_file.errorString());
    return false;
}

bool clsAtomicFile::Write(const QByteArray &bytes)
{
    if (m_failed || !m_file.isOpen())
        return false;
    if (m_file.write(bytes) == bytes.size() && m_file.error() == QFileDevice::NoError)
        return true;
    myFail(m_file.error() == QFileDevice::NoError ? QFileDevice::WriteError : m_file.error(),
           m_file.errorString());
    return false;
}

bool clsAtomicFile::SetPermissions(QFileDevice::Permissions perms)
{
    if (m_file.isOpen() && m_file.setPermissions(perms))
        return true;
    myFail(QFileDevice::PermissionsError, m_file.errorString());
    return false;
}

bool clsAtomicFile::Commit()
{
    if (!m_file.isOpen())
        return false;
    if (m_failed) {
        Cancel();
        return false;
    }
    if (::fsync(m_file.handle()) != 0) {
        const int err = errno;
        myFail(QFileDevice::WriteError, qt_error_string(err));
        Cancel();
        return false;
    }
    if (!m_file.commit()) {
        myFail(m_file.error() == QFileDevice::NoError ? QFileDevice::RenameError : m_file.error(),
               m_file.errorString());
        return false;
    }
    return true;
}

void clsAtomicFile::Cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    m_file.commit();   // after cancelWriting: removes the temporary file
}

bool clsAtomicFile::Replace(const QByteArray &bytes, bool *failedAtOpen)
{
    const bool opened = Open();
    if (failedAtOpen)
        *failedAtOpen = !opened;
    return opened && Write(bytes) && Commit();
}

namespace {

// "." and six letters and digits, at least one a digit, so that the name
// reads as a save's temporary file (IsTemporaryFileName, HasGeneratedTail).
QString temporaryTail()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QRandomGenerator *rng = QRandomGenerator::global();
    QString tail(7, u'.');
    for (int i = 1; i < 7; ++i)
        tail[i] = QLatin1Char(kChars[rng->bounded(62)]);
    tail[1 + rng->bounded(6)] = QLatin1Char(char('0' + rng->bounded(10)));
    return tail;
}

} // namespace

bool clsAtomicFile::ReplaceLater(const QByteArray &bytes, clsCommitGroup &group, std::function<void(bool)> done)
{
    m_failed = false;
    m_error = QFileDevice::NoError;
    m_errorString.clear();
    QString target = m_file.fileName();
    struct stat st {};
    bool exists = ::lstat(QFile::encodeName(target).constData(), &st) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        // The link stays; what it points at is replaced.
        target = QFileInfo(target).canonicalFilePath();
        if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &st) != 0) {
            if (!Replace(bytes))
                return false;
            done(true);
            return true;
        }
    }
    exists = exists && S_ISREG(st.st_mode);
    myRemoveLeftovers();
    // A temporary file of this target still waiting in the group is its
    // own: the group removes it when this one takes its place.
    QString temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + temporaryTail();
        fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int err = errno;
        myFail(err == EACCES || err == EPERM ? QFileDevice::PermissionsError : QFileDevice::OpenError,
               qt_error_string(err));
        return false;
    }
    bool ok = !exists || ::fchmod(fd, st.st_mode & 07777) == 0;
    qsizetype at = 0;
    while (ok && at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            at += n;
    }
    const int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok)
        ok = false;
    if (!ok) {
        ::unlink(QFile::encodeName(temp).constData());
        myFail(err == ENOSPC || err == EFBIG ? QFileDevice::ResourceError : QFileDevice::WriteError,
               qt_error_string(err ? err : errno));
        return false;
    }
    group.AddRename(temp, target, std::move(done));
    return true;
}
