#pragma once

// Small procedures every window uses: the version text, file and folder
// tests, folder creation, path joining, the help pages, a timed wait that
// keeps the user interface alive, dial-up and folder zip. The procedures
// that take a window or a control are in core/widgets/modMainWidgets.h.
//
// Paths use "/" as separator; a folder value ends with "/".

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <type_traits>

// "major.minor.revision" of the program, plain decimal numbers (2.3.15).
QString gGetAppVersion();

// The file system's tests; any failure answers False. gFileExists is true
// for a file only, gFolderExists for a folder only.
bool gFolderExists(const QString &path);
bool gFileExists(const QString &path);
// The whole content of a file; a file that cannot be opened or read throws
// KvError with the platform's description.
QByteArray gReadFileBytes(const QString &path);

// Creates the one folder `path` (its parent must exist). "" on success;
// on failure the two debug-log lines and the message for the caller to show.
QString gCreateFolder(const QString &path);

// The path unchanged when it ends with "/", else the path and "/"
// ("" gives "/").
QString gAddTrailingBackslash(const QString &path);
// gAddTrailingBackslash(folder) followed by name; nothing else normalised.
QString gPathJoin(const QString &folder, const QString &name);
// True when a name taken from another program's file or from user text may
// become one file or folder name: it holds no "/", "\", ".." or NUL, so it
// can name nothing outside the folder it is joined to.
bool gIsSafeNamePart(const QString &name);

// Waits at least `milliseconds`, yielding to the event loop and sleeping
// 50 ms on each pass; 0 or less returns at once without yielding. A quit
// asked for (gIsQuitRequested) ends the wait at once.
void gWaitMilliseconds(qint32 milliseconds);

// ---- Help ------------------------------------------------------------------
// The program's help folder, set by the main window at start-up ("" when
// the command line holds "/hn"). A context id opens "<id>.html" there, or
// "index.html" when that page is missing; with no folder, a missing folder
// or neither page, nothing opens.
void gSetHelpDir(const QString &dir);
QString gGetHelpDir();
// The folder "help/" of the program's shared files (gProgramShareDir):
// share/kelvara/help/ installed, beside the program in the build folder.
QString gDefaultHelpDir();
// Opens a help page and says whether it could; by default the desktop's
// browser through xdg-open, whose failure (no browser behind it, or no
// xdg-open) is told when it ends. An empty function puts the default back. A function that returns
// nothing (a test's recorder) counts as having opened the page.
using HelpOpener = std::function<bool(const QUrl &)>;
void gSetHelpOpener(HelpOpener opener);
template <class F>
    requires std::is_void_v<std::invoke_result_t<F &, const QUrl &>>
void gSetHelpOpener(F opener)
{
    gSetHelpOpener(HelpOpener([f = std::move(opener)](const QUrl &url) mutable {
        f(url);
        return true;
    }));
}
// Tells the user why a help page did not open (a missing help folder or
// page, a browser that could not be started); by default a debug-log line only.
// The main window puts up a message box. An empty function puts the default
// back.
using HelpFailureNotice = std::function<void(const QString &message)>;
void gSetHelpFailureNotice(HelpFailureNotice notice);
void gShowHelpTopic(qint32 contextId);
// Help pages open in the user's browser, which the program does not close.
void gCloseAllHelp();

// ---- Dial-up ---------------------------------------------------------------
// The connect and the disconnect command (a program and its arguments in
// one line, quotes group an argument; run without a shell). Empty means
// not set: dialling then fails with its log lines.
void gSetDialUpCommands(const QString &connectCommand, const QString &disconnectCommand);
QString gGetDialUpConnectCommand();
QString gGetDialUpDisconnectCommand();
// How long a command may run before it is stopped and counted as failed
// (60000 ms unless set).
void gSetDialUpTimeout(qint32 milliseconds);

// Runs the connect command: True when it ends with exit code 0.
bool InternetDial();
// Runs the disconnect command: True when it ends with exit code 0.
bool InternetHangup();

// ---- Folder zip ------------------------------------------------------------
// Packs the folder into a new ZIP file at zipPath (replacing a file there):
// one folder entry named after the folder, holding its whole tree. The
// archive itself and anything behind a symbolic link stay out. True only
// when the archive was written, closed and read back with every entry.
bool gZipFolder(const QString &zipPath, const QString &folderPath);
