// Folder zip with libzip. The archive is written to a temporary file beside
// it, read back, and only then renamed over the requested name: until the
// new archive is whole the old one stays (on a full disk the last backup is
// not lost), and a failure never leaves a half-written archive under the
// requested name.

#include "core/modMain.h"

#include "core/clsAtomicFile.h"
#include "core/modGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <zip.h>

namespace {

struct ZipEntry
{
    QString name;     // name in the archive, "/" separated
    QString path;     // file on disk; empty for a folder entry
};

QString myZipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// A temporary file of a save that was killed (a name of the program's own
// form): no data of the user's.
bool myIsLeftover(const QFileInfo &file)
{
    return clsAtomicFile::IsTemporaryFileName(file.fileName());
}

// Collects the folder's tree below `dir` (entry names below `prefix`).
// Symbolic links (and whatever lies behind them), special files and the
// archive itself are left out.
void myCollect(const QString &dir, const QString &prefix, const QString &archivePath,
               QList<ZipEntry> &entries)
{
    const QFileInfoList children = QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDir::Name);
    for (const QFileInfo &child : children) {
        if (child.isSymLink())
            continue;
        // a file that a killed save left behind is no data
        if (child.isFile() && myIsLeftover(child))
            continue;
        const QString name = prefix + child.fileName();
        if (child.isDir()) {
            entries.append({name + QLatin1Char('/'), QString()});
            myCollect(child.absoluteFilePath(), name + QLatin1Char('/'), archivePath, entries);
        } else if (child.isFile()) {
            if (child.canonicalFilePath() == archivePath)
                continue;
            entries.append({name, child.absoluteFilePath()});
        }
    }
}

// The path the archive will have, with its folder resolved, so that it can
// be recognised in the tree whatever way the caller spelled it.
QString myArchiveCanonicalPath(const QString &zipPath)
{
    const QFileInfo info(zipPath);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return info.absoluteFilePath();
    return QDir(folder).filePath(info.fileName());
}

bool myFail(const QString &description)
{
    gLogDebug.Add(1, QStringLiteral("gZipFolder()Err ") + description);
    return false;
}

// The archive's path must not be a folder (a link or a file is replaced).
bool myCheckTarget(const QString &zipPath, QString &description)
{
    const QFileInfo info(zipPath);
    if (info.isDir() && !info.isSymLink()) {
        description = QStringLiteral("%1 is a folder").arg(zipPath);
        return false;
    }
    return true;
}

} // namespace

bool gZipFolder(const QString &zipPath, const QString &folderPath)
{
    if (zipPath.isEmpty())
        return myFail(QStringLiteral("no ZIP file path"));
    const QFileInfo folderInfo(folderPath);
    if (folderPath.isEmpty() || !folderInfo.isDir())
        return myFail(QStringLiteral("folder not found: %1").arg(folderPath));

    QString description;
    if (!myCheckTarget(zipPath, description))
        return myFail(description);

    // The folder lands in the archive as one folder entry holding its tree.
    const QString root = QDir::cleanPath(folderInfo.absoluteFilePath());
    const QString rootName = QDir(root).dirName();
    const QString prefix = rootName.isEmpty() ? QString() : rootName + QLatin1Char('/');
    QList<ZipEntry> entries;
    if (!prefix.isEmpty())
        entries.append({prefix, QString()});
    myCollect(root, prefix, myArchiveCanonicalPath(zipPath), entries);
    if (entries.isEmpty())
        return myFail(QStringLiteral("nothing to zip in %1").arg(folderPath));

    // The new archive's own temporary name beside the old one.
    QString tempPath;
    {
        QTemporaryFile temp(zipPath + QStringLiteral(".kelvara-XXXXXX.tmp"));
        temp.setAutoRemove(false);
        if (!temp.open())
            return myFail(QStringLiteral("cannot create %1: %2").arg(zipPath, temp.errorString()));
        tempPath = temp.fileName();
    }
    struct TempGuard
    {
        QString path;
        ~TempGuard()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } guard{tempPath};

    int errorCode = 0;
    const QByteArray nativeZip = QFile::encodeName(tempPath);
    zip_t *archive = zip_open(nativeZip.constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive)
        return myFail(QStringLiteral("cannot create %1: %2").arg(zipPath, myZipErrorText(errorCode)));

    for (const ZipEntry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        if (entry.path.isEmpty()) {
            if (zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                description = QString::fromLocal8Bit(zip_strerror(archive));
                zip_discard(archive);
                return myFail(description);
            }
            continue;
        }
        const QByteArray nativeFile = QFile::encodeName(entry.path);
        zip_source_t *source = zip_source_file(archive, nativeFile.constData(), 0, -1);
        if (!source) {
            description = QStringLiteral("%1: %2").arg(entry.path,
                                                       QString::fromLocal8Bit(zip_strerror(archive)));
            zip_discard(archive);
            return myFail(description);
        }
        if (zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            description = QStringLiteral("%1: %2").arg(entry.path,
                                                       QString::fromLocal8Bit(zip_strerror(archive)));
            zip_source_free(source);
            zip_discard(archive);
            return myFail(description);
        }
    }

    // The files are read and compressed here.
    if (zip_close(archive) < 0) {
        description = QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        return myFail(description);
    }

    // Read the archive back: it must open and hold every entry.
    zip_t *check = zip_open(nativeZip.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &errorCode);
    if (!check)
        return myFail(QStringLiteral("cannot read back %1: %2").arg(zipPath, myZipErrorText(errorCode)));
    const zip_int64_t count = zip_get_num_entries(check, 0);
    zip_discard(check);
    if (count != entries.size()) {
        return myFail(QStringLiteral("%1 holds %2 of %3 entries")
                          .arg(zipPath)
                          .arg(count)
                          .arg(entries.size()));
    }
    // The archive is whole: it takes the place of the old one at once.
    if (std::rename(nativeZip.constData(), QFile::encodeName(zipPath).constData()) != 0)
        return myFail(QStringLiteral("cannot rename %1: %2").arg(zipPath, QString::fromLocal8Bit(std::strerror(errno))));
    guard.path.clear();
    return true;
}
