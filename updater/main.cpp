// brisk NAME VERSION VERSION_LIST_URL DOWNLOAD_PAGE_URL [/h] [/d]
// brisk --help | --version
//
// The update checker that Kelvara starts: the arguments are joined with
// single blanks and read as one command line.

#include "frmMain.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// --help and --version answer on standard output before anything of the
// window system is touched, so that they work without a display. The text
// follows the manual page brisk(1).
const char kUsage[] =
    "Usage: brisk name version list-url page-url [/h] [/d]\n"
    "       brisk --help | --version\n"
    "Checks whether a newer version of Kelvara is published: fetches the version\n"
    "list at list-url, reads the version that follows name in it, compares it with\n"
    "version and, when it is newer, offers to open page-url in the browser.\n"
    "With fewer than four items Brisk ends at once without doing anything.\n"
    "\n"
    "  /h         silent: shows no window unless a newer version is found\n"
    "  /d         debug: the window also shows a log of the request and the list\n"
    "             received, and is always shown\n"
    "  --help     prints this text and ends\n"
    "  --version  prints the version and ends\n"
    "\n"
    "See also: man brisk, kelvara(1).\n";

// True when the command line asks for --help or --version, which is then
// answered.
bool answeredInfoOption(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Brisk (Kelvara %d.%d.%d)\n", KELVARA_VERSION_MAJOR, KELVARA_VERSION_MINOR,
                        KELVARA_VERSION_REVISION);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredInfoOption(argc, argv))
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisk"));
    QApplication::setQuitOnLastWindowClosed(false);
    frmMain form;
    QObject::connect(&form, &frmMain::Unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!form.Form_Load(QApplication::arguments().mid(1).join(QLatin1Char(' '))))
        return 0;
    return app.exec();
}
