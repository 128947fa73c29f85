/*
 * Mounts a 256 KiB tmpfs over a folder and carries the folder's files across in memory. The
 * constructor reads them before the mount hides them and writes them into the tmpfs; the
 * destructor does the reverse around the unmount. In between, one filler file uses up the space
 * and its removal releases it.
 */
#include "FullTmpfs.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <sys/mount.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const kFiller = "zz-filler";

} // namespace

namespace {

QHash<QString, QByteArray> myFilesOf(const QString &folder)
{
    QHash<QString, QByteArray> files;
    // Hidden files count, subfolders do not; names are appended directly, so folder must end with
    // "/".
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(folder + name);
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, f.readAll());
    }
    return files;
}

void myWriteFiles(const QString &folder, const QHash<QString, QByteArray> &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(folder + it.key());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(it.value());
    }
}

} // namespace

FullTmpfs::FullTmpfs(const QString &over)
{
    m_at = over.isEmpty() ? m_dir.path() + QLatin1Char('/') : over;
    if (!m_at.endsWith(QLatin1Char('/')))
        m_at += QLatin1Char('/');
    const QHash<QString, QByteArray> kept = myFilesOf(m_at);
    const QByteArray at = QFile::encodeName(m_at);
    m_mounted = m_dir.isValid() && ::mount("tmpfs", at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
    if (m_mounted)
        myWriteFiles(m_at, kept);
}

FullTmpfs::~FullTmpfs()
{
    if (!m_mounted)
        return;
    // The filler must go before the files are read, or it would be copied into the folder
    // underneath.
    Free();
    const QHash<QString, QByteArray> now = myFilesOf(m_at);
    ::umount2(QFile::encodeName(m_at).constData(), MNT_DETACH);
    myWriteFiles(m_at, now);
}

QString FullTmpfs::path() const
{
    return m_at;
}

void FullTmpfs::Fill()
{
    // O_APPEND lets a repeated call extend an existing filler instead of overwriting its blocks.
    const int fd = ::open(QFile::encodeName(path() + QLatin1String(kFiller)).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'f');
    for (;;) {
        const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
        if (n < 0 && errno == EINTR)
            continue;
        // Both -1 and a short count, such as 1000 of 4096, end the loop.
        if (n < block.size())
            break;
    }
    // The last bytes of a page that is only partly taken.
    while (::write(fd, "f", 1) == 1) {
    }
    ::close(fd);
}

void FullTmpfs::Free()
{
    QFile::remove(path() + QLatin1String(kFiller));
}
