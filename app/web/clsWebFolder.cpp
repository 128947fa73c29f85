/*
 * Holds a web folder open by descriptor and lets writers find it without passing it along. Each
 * object puts itself on top of a chain that starts at s_active and gives the place back when
 * destroyed, so objects should end in reverse order of their making. For turns a path into a
 * folder and a name, using the active folder or opening another. The spares' folder is opened on
 * first request and kept only after its checks pass.
 */
#include "web/clsWebFolder.h"

#include "core/clsAtomicFile.h"
#include "core/clsLogs.h"
#include "core/modGlobals.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSpares[] = ".kelvara-spares";

clsWebFolder *s_active = nullptr;

// Temporary files that a killed run left in a spares' folder: removed once
// per folder and process.
void myRemoveLeftovers(int sparesFd, const struct stat &st)
{
    static QSet<QByteArray> swept;
    // Keyed by device and inode, so another object for the same folder does not sweep again.
    const QByteArray key = QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
    if (swept.contains(key))
        return;
    swept.insert(key);
    clsFileDescriptor::ForEachEntry(sparesFd, [sparesFd](const dirent &e) {
        if (e.d_type == DT_REG && clsAtomicFile::IsTemporaryFileName(e.d_name, std::strlen(e.d_name)))
            ::unlinkat(sparesFd, e.d_name, 0);
    });
}

} // namespace

clsWebFolder::clsWebFolder(const QString &dir) : m_path(dir), m_previous(s_active)
{
    if (!m_path.endsWith(u'/'))
        m_path += u'/';
    m_dir = clsFileDescriptor::Open(QFile::encodeName(m_path), O_RDONLY | O_DIRECTORY);
    struct stat st {};
    if (m_dir.IsOpen() && ::fstat(m_dir.Fd(), &st) == 0) {
        m_device = st.st_dev;
        m_inode = st.st_ino;
    }
    // Done even when the open failed, so users of Active must still ask IsOpen.
    s_active = this;
}

clsWebFolder::~clsWebFolder()
{
    if (s_active == this)
        s_active = m_previous;
}

clsWebFolder *clsWebFolder::Active()
{
    return s_active;
}

int clsWebFolder::SparesFd() const
{
    if (!m_sparesTried) {
        // Set before the attempt, so a refusal is logged once per object and later calls just
        // return -1.
        m_sparesTried = true;
        myOpenSpares();
    }
    return m_spares.Fd();
}

void clsWebFolder::myOpenSpares() const
{
    if (!IsOpen())
        return;
    // EEXIST is the usual case after the first run; whether what exists may be used is decided
    // below.
    if (::mkdirat(m_dir.Fd(), kSpares, S_IRWXU) != 0 && errno != EEXIST)
        return;   // a folder where nothing can be made: the writers say so
    const auto refuse = [&](const QString &why) {
        gLogDebug.Add(1, QStringLiteral("gExecWebOutput()SparesRefused=") + m_path + QLatin1String(kSpares)
                             + QStringLiteral(" (") + why + u')');
    };
    clsFileDescriptor fd = clsFileDescriptor::OpenAt(m_dir.Fd(), kSpares, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (!fd.IsOpen()) {
        refuse(errno == ELOOP || errno == ENOTDIR ? QStringLiteral("not a folder")
                                                  : QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // Checked through the open descriptor, so the answers hold for the very folder used later,
    // even if the name is changed meanwhile.
    struct stat st {};
    if (::fstat(fd.Fd(), &st) != 0 || !S_ISDIR(st.st_mode))
        return refuse(QStringLiteral("not a folder"));
    if (st.st_uid != ::geteuid())
        return refuse(QStringLiteral("owner ") + QString::number(st.st_uid));
    // The mode must be exactly 0700: 0750 is refused, and so is 01700, as the mask keeps the
    // special bits.
    if ((st.st_mode & 07777) != S_IRWXU)
        return refuse(QStringLiteral("mode ") + QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0'));
    myRemoveLeftovers(fd.Fd(), st);
    m_spares = std::move(fd);
}

QByteArray clsWebFolder::NameOf(const QString &path) const
{
    // A comparison of text alone: in "/w/", "/w/a.csv" gives "a.csv" and "/w/x/a.csv" gives "".
    if (!path.startsWith(m_path))
        return {};
    const QString name = path.mid(m_path.size());
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return QFile::encodeName(name);
}

clsWebFolder &clsWebFolder::For(const QString &path, std::optional<clsWebFolder> &own, QByteArray &name)
{
    clsWebFolder *folder = Active();
    name = folder ? folder->NameOf(path) : QByteArray();
    if (!name.isEmpty())
        return *folder;
    const qsizetype slash = path.lastIndexOf(u'/');
    // The folder opened here is also the active one for as long as `own` holds it.
    clsWebFolder &opened = own.emplace(slash < 0 ? QStringLiteral("./") : path.left(slash + 1));
    name = opened.NameOf(path);
    return opened;
}

clsFileDescriptor clsWebFolder::CreateTemporary(int dirFd, const QByteArray &name, mode_t mode, QByteArray &tempName)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = clsAtomicFile::TemporaryName(name);
        clsFileDescriptor fd = clsFileDescriptor::OpenAt(dirFd, tempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        // Only a name already taken is worth another try; any other error goes straight back with
        // errno as the open left it.
        if (fd.IsOpen() || errno != EEXIST)
            return fd;
    }
    return {};
}
