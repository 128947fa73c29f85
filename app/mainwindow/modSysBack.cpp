/*
 * Zips the data folder into a private temporary folder and copies the archive from there to its
 * destination. The automatic run names its file by the minute and then prunes both folders to the
 * wanted number; the manual run writes to a path given by the caller and leaves no temporary
 * archive behind. Both copy under a ".part" name first and rename at the end, so a half-written
 * copy does not stand under the final name.
 */
#include "mainwindow/modSysBack.h"

#include "core/modDateText.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// Empty means the default below the user's cache folder.
QString g_tempDir;

// Pruning knows backups by this ending alone, so ".part" files and the names made by
// gSysBackManualFileName are neither counted nor deleted.
const QString kSuffix = QStringLiteral("-sysbackup.zip");

// A folder only its owner can enter, made when missing.
bool myEnsurePrivateFolder(const QString &path)
{
    // The result of mkpath is not needed, since the check below covers both a new folder and an
    // existing one.
    QDir().mkpath(path);
    if (!QFileInfo(path).isDir())
        return false;
    // An existing folder is narrowed to the owner as well; when the mode cannot be set, the
    // callers give up before an archive is written there.
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

QFileInfoList myBackupFiles(const QString &folder)
{
    QFileInfoList out;
    const QFileInfoList all = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QFileInfo &f : all) {
        if (f.fileName().endsWith(kSuffix, Qt::CaseSensitive))
            out.append(f);
    }
    return out;
}

void mySysBackExec(const QString &tempPath, const QString &backPath)
{
    gLogDebug.Add(0, QStringLiteral("mySysBackExec()TempFile=") + tempPath);
    if (!gZipFolder(tempPath, gGetDataDir()))
        return;
    ::chmod(QFile::encodeName(tempPath).constData(), 0600);
    const QString partial = backPath + QStringLiteral(".part");
    // QFile::copy refuses an existing target, so a leftover of an interrupted run has to go first.
    QFile::remove(partial);
    if (!QFile::copy(tempPath, partial)) {
        gLogDebug.Add(1, QStringLiteral("mySysBackExec()Err=") + QStringLiteral("コピーできませんでした: ") + backPath);
        return;
    }
    ::chmod(QFile::encodeName(partial).constData(), 0600);
    // QFile::rename does not overwrite either. A file of this name exists already when two runs
    // fall in the same minute.
    QFile::remove(backPath);
    if (!QFile::rename(partial, backPath)) {
        QFile::remove(partial);
        gLogDebug.Add(1, QStringLiteral("mySysBackExec()Err=") + QStringLiteral("コピーできませんでした: ") + backPath);
    }
}

// Deletes the earliest backups until `keep` are left. The file written by
// this run is never deleted, and a file that will not go ends the pruning.
void mySysBackDelOldFile(const QString &folder, qint32 keep, const QString &thisRun)
{
    if (!QFileInfo(folder).isDir()) {
        gLogDebug.Add(1, QStringLiteral("mySysBackGetFileNums()Err=") + folder);
        return;
    }
    // The folder is listed anew on each pass: with five backups and keep 3, two passes delete one
    // file each and the third returns.
    for (;;) {
        const QFileInfoList files = myBackupFiles(folder);
        if (files.size() <= keep)
            return;
        const QFileInfo *oldest = nullptr;
        for (const QFileInfo &f : files) {
            if (f.fileName() == thisRun)
                continue;
            // Age is the file's modification time, not the date in its name; of two equal times
            // the one listed first is kept as the oldest.
            if (!oldest || f.lastModified() < oldest->lastModified())
                oldest = &f;
        }
        if (!oldest)
            return;
        QFile file(oldest->filePath());
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
        // Going on after a failure would pick the same file again without end.
        if (!file.remove()) {
            gLogDebug.Add(1, QStringLiteral("mySysBackDelOldFile()Err=") + oldest->filePath());
            return;
        }
    }
}

} // namespace

void gSetSysBackTempDir(const QString &path) { g_tempDir = path; }

QString gGetSysBackTempDir()
{
    if (!g_tempDir.isEmpty())
        return gAddTrailingBackslash(g_tempDir);
    return gAddTrailingBackslash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                 + QStringLiteral("/kelvara/sysback"));
}

// 5 March 2024, 09:07 gives "2024年03月05日-09時07分-sysbackup.zip". Seconds are left out, so runs
// within one minute share a name.
QString gSysBackFileName(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy年MM月dd日-hh時mm分")) + kSuffix;
}

void gSysBackAuto() { gSysBackAuto(gNow()); }

void gSysBackAuto(const QDateTime &now)
{
    // An empty backup folder setting turns the automatic backup off.
    if (gSysBackDir.isEmpty())
        return;
    const QString backDir = gAddTrailingBackslash(gSysBackDir);
    if (!gFolderExists(backDir)) {
        if (!gCreateFolder(backDir).isEmpty())
            return;
        ::chmod(QFile::encodeName(backDir).constData(), 0700);
    }
    // Built once, so that the temporary file, the copy and the file spared by the pruning carry
    // the same name.
    const QString name = gSysBackFileName(now);
    const QString tempDir = gGetSysBackTempDir();
    if (!myEnsurePrivateFolder(tempDir)) {
        gLogDebug.Add(1, QStringLiteral("mySysBackExec()Err=") + tempDir);
        return;
    }
    gLogDebug.Add(0, QStringLiteral("gSysBackAuto()Start"));
    gProgStartAll();
    gProgSetMsgAAll(QStringLiteral("システムバックアップを実行しています・・・"));
    // Lets waiting events, such as the repaint for the message, run before the zipping holds up
    // the event loop.
    QCoreApplication::processEvents();

    mySysBackExec(gPathJoin(tempDir, name), gPathJoin(backDir, name));
    // Any stored count below one keeps one: the backup just made.
    const qint32 keep = qMax<qint32>(1, gSysBackNums);
    // Both folders are pruned on their own, each down to the same number.
    mySysBackDelOldFile(tempDir, keep, name);
    mySysBackDelOldFile(backDir, keep, name);

    gProgStopAll();
    // The seconds count from the time passed in, so they are the run's length only when that was
    // the current time.
    gLogDebug.Add(0, QStringLiteral("gSysBackAuto()End=") + QString::number(now.secsTo(gNow())) + QStringLiteral("sec"));
}

QString gSysBackManualFileName(const QDate &today)
{
    return QStringLiteral("KelvaraSystemBackup-") + today.toString(QStringLiteral("yyyy年MM月dd日"))
           + QStringLiteral(".zip");
}

// Answers an empty string on success, otherwise the message to show. bZipFailed tells a failed
// archive from a folder or copy error, which leaves it False.
QString gSysBackManual(const QString &target, const QDateTime &now, bool &bZipFailed)
{
    bZipFailed = false;
    const QString tempRoot = gGetSysBackTempDir();
    // A subfolder of its own keeps this archive out of the automatic pruning, which lists files of
    // the temporary folder itself and does not descend.
    const QString tempDir = gAddTrailingBackslash(gPathJoin(tempRoot, QStringLiteral("manual")));
    if (!myEnsurePrivateFolder(tempRoot) || !myEnsurePrivateFolder(tempDir))
        return QStringLiteral("一時フォルダを作成できませんでした: ") + tempDir;
    const QString tempPath = gPathJoin(tempDir, gSysBackFileName(now));
    QFile::remove(tempPath);
    if (!gZipFolder(tempPath, gGetDataDir())) {
        QFile::remove(tempPath);
        bZipFailed = true;
        return QStringLiteral("ZIPファイルを作成できませんでした: ") + tempPath;
    }
    ::chmod(QFile::encodeName(tempPath).constData(), 0600);
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QString err;
    if (!QFile::copy(tempPath, partial)) {
        err = QStringLiteral("コピーできませんでした: ") + target;
    } else {
        ::chmod(QFile::encodeName(partial).constData(), 0600);
        QFile::remove(target);
        if (!QFile::rename(partial, target))
            err = QStringLiteral("コピーできませんでした: ") + target;
    }
    // After a successful rename there is nothing left under this name; after a failure this clears
    // the remains.
    QFile::remove(partial);
    QFile::remove(tempPath);
    return err;
}
