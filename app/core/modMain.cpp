#include "core/modMain.h"

#include "core/KvError.h"
#include "core/clsTimer.h"
#include "core/modGlobals.h"
#include "core/modProgramFiles.h"
#include "core/modQuitRequest.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#ifndef KELVARA_VERSION_MAJOR
#define KELVARA_VERSION_MAJOR 0
#endif
#ifndef KELVARA_VERSION_MINOR
#define KELVARA_VERSION_MINOR 0
#endif
#ifndef KELVARA_VERSION_REVISION
#define KELVARA_VERSION_REVISION 0
#endif

namespace {

QString gHelpDir;
HelpOpener gHelpOpener;
HelpFailureNotice gHelpFailureNotice;

void myHelpFailed(const QString &message)
{
    gLogDebug.Add(1, QStringLiteral("gShowHelpTopic() ") + message);
    if (gHelpFailureNotice)
        gHelpFailureNotice(message);
}

} // namespace

QString gGetAppVersion()
{
    return QStringLiteral("%1.%2.%3")
        .arg(KELVARA_VERSION_MAJOR)
        .arg(KELVARA_VERSION_MINOR)
        .arg(KELVARA_VERSION_REVISION);
}

bool gFolderExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

bool gFileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isFile();
}

QByteArray gReadFileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw KvError(f.errorString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw KvError(f.errorString());
    return bytes;
}

QString gCreateFolder(const QString &path)
{
    QString description;
    if (path.isEmpty()) {
        description = QString::fromLocal8Bit(std::strerror(ENOENT));
    } else {
        const QByteArray native = QFile::encodeName(path);
        if (::mkdir(native.constData(), 0777) == 0)
            return QString();
        description = QString::fromLocal8Bit(std::strerror(errno));
    }
    gLogDebug.Add(1, QStringLiteral("gCreateFolder() Err = ") + description);
    gLogDebug.Add(1, QStringLiteral("strPath = ") + path);
    return QStringLiteral("フォルダの作成に失敗しました。\r\nパスを確認してください。");
}

QString gAddTrailingBackslash(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString gPathJoin(const QString &folder, const QString &name)
{
    return gAddTrailingBackslash(folder) + name;
}

bool gIsSafeNamePart(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String("..")) && !name.contains(QChar(u'\0'));
}

void gWaitMilliseconds(qint32 milliseconds)
{
    clsTimer timer;
    timer.StartTimer();
    for (;;) {
        if (timer.GetTimer() >= milliseconds || gIsQuitRequested())
            return;
        QCoreApplication::processEvents();
        if (gIsQuitRequested())
            return;
        QThread::msleep(50);
    }
}

// ---- Help ------------------------------------------------------------------

void gSetHelpDir(const QString &dir)
{
    gHelpDir = dir.isEmpty() ? QString() : gAddTrailingBackslash(dir);
}

QString gGetHelpDir()
{
    return gHelpDir;
}

QString gDefaultHelpDir()
{
    return gPathJoin(gProgramShareDir(), QStringLiteral("help/"));
}

void gSetHelpOpener(HelpOpener opener)
{
    gHelpOpener = std::move(opener);
}

void gSetHelpFailureNotice(HelpFailureNotice notice)
{
    gHelpFailureNotice = std::move(notice);
}

void gShowHelpTopic(qint32 contextId)
{
    if (gHelpDir.isEmpty())
        return;
    if (!gFolderExists(gHelpDir)) {
        myHelpFailed(QStringLiteral("ヘルプフォルダ「") + gHelpDir + QStringLiteral("」が見つかりませんでした。"));
        return;
    }
    QString page = gPathJoin(gHelpDir, QString::number(contextId) + QStringLiteral(".html"));
    if (!gFileExists(page)) {
        const QString index = gPathJoin(gHelpDir, QStringLiteral("index.html"));
        if (!gFileExists(index)) {
            myHelpFailed(QStringLiteral("ヘルプファイル「") + page + QStringLiteral("」が見つかりませんでした。"));
            return;
        }
        page = index;
    }
    const QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    const bool opened = gHelpOpener ? gHelpOpener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        myHelpFailed(QStringLiteral("ヘルプファイル「") + page
                     + QStringLiteral("」を開けませんでした。\r\nHTMLファイルを開くブラウザが設定されているか確認してください。"));
}

void gCloseAllHelp()
{
}
