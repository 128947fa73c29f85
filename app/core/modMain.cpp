/*
 * Gives the program's windows their small file, path, wait and help procedures. The help part
 * shares three values across the process: the folder, the opener and the failure notice.
 * gShowHelpTopic tests the folder, picks a page and hands its URL to the opener or, with none set,
 * to xdg-open; failures on both ways meet in myHelpFailed, which logs before it calls the notice.
 * The folder must be set before a topic is shown, since an empty one ends the call silently.
 */
#include "core/modMain.h"

#include "core/KvError.h"
#include "core/clsTimer.h"
#include "core/modGlobals.h"
#include "core/modProgramFiles.h"
#include "core/modQuitRequest.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

QString myCannotOpenText(const QString &page)
{
    return QStringLiteral("ヘルプファイル「") + page
        + QStringLiteral("」を開けませんでした。\r\nHTMLファイルを開くブラウザが設定されているか確認してください。");
}

// Opens the page in the desktop's browser through xdg-open, run without a
// shell. Whether it could is known only when xdg-open ends (it ends with a
// failure when no browser is behind it, and may wait for the browser it
// started): the user is told then, and the UI thread never waits for it.
// The process has no parent, so that closing Kelvara leaves a browser that
// xdg-open still waits for open.
void myOpenInBrowser(const QUrl &url, const QString &page)
{
    auto *xdgOpen = new QProcess;
    xdgOpen->setProgram(QStringLiteral("xdg-open"));
    // The URL goes over percent-encoded as one argument: a space in the path arrives as %20.
    xdgOpen->setArguments({QString::fromUtf8(url.toEncoded())});
    xdgOpen->setStandardInputFile(QProcess::nullDevice());
    xdgOpen->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(xdgOpen, &QProcess::finished, xdgOpen, [xdgOpen, page](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0) {
            gLogDebug.Add(1, QStringLiteral("gShowHelpTopic() xdg-open exit code = ") + QString::number(code));
            myHelpFailed(myCannotOpenText(page));
        }
        // Deleted later, not at once, because the object is still emitting the signal that runs
        // this code.
        xdgOpen->deleteLater();
    });
    QObject::connect(xdgOpen, &QProcess::errorOccurred, xdgOpen, [xdgOpen, page](QProcess::ProcessError error) {
        // Only a failed start is handled here, since finished does not follow it. A crash emits
        // both signals, and the user would be told twice.
        if (error != QProcess::FailedToStart)
            return;
        gLogDebug.Add(1, QStringLiteral("gShowHelpTopic() xdg-open: ") + xdgOpen->errorString());
        myHelpFailed(myCannotOpenText(page));
        xdgOpen->deleteLater();
    });
    xdgOpen->start();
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
    // readAll has no failure result of its own and returns what it got so far, so only error()
    // tells a broken read from a whole one.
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
        // A folder that already exists fails too (EEXIST). The umask takes its bits off 0777.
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
        // Event handlers run inside this call, so the caller's state may have changed when the
        // wait returns.
        QCoreApplication::processEvents();
        // A handler just run may have asked to quit; testing again here saves one more sleep.
        if (gIsQuitRequested())
            return;
        QThread::msleep(50);
    }
}

// ---- Help ------------------------------------------------------------------

void gSetHelpDir(const QString &dir)
{
    // An empty folder stays empty: with the slash added it would become "/", which exists, and
    // help would no longer count as switched off.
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
            // The message names the topic's own page, not the index tried after it.
            myHelpFailed(QStringLiteral("ヘルプファイル「") + page + QStringLiteral("」が見つかりませんでした。"));
            return;
        }
        page = index;
    }
    // Made absolute because a relative help folder would give a URL that means nothing to another
    // process.
    const QUrl url = QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath());
    // An own opener answers at once; xdg-open reports later through its signals, so nothing is
    // tested on that branch.
    if (!gHelpOpener)
        myOpenInBrowser(url, page);
    else if (!gHelpOpener(url))
        myHelpFailed(myCannotOpenText(page));
}

void gCloseAllHelp()
{
}
