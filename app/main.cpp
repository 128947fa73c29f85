#include "core/modMain.h"
#include "core/modQtTranslations.h"
#include "mainwindow/widgets/frmMain.h"
#include "model/clsSavedFileCache.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The picture shows the first view after the first automatic cycle (with
// the readings it imported), or the first view as it is when no cycle has
// run within the deadline (auto mode off).
void shootAfterFirstCycle(frmMain *form, const QString &screenshot)
{
    auto taken = std::make_shared<bool>(false);
    auto shoot = [form, screenshot, taken](int delayMs) {
        if (*taken)
            return;
        *taken = true;
        QTimer::singleShot(delayMs, form, [form, screenshot] {
            const bool ok = form->grab().save(screenshot, "PNG");
            form->close();
            QCoreApplication::exit(ok ? 0 : 1);
        });
    };
    clsAutoChain &chain = form->AutoChain();
    chain.SysBackAuto = [next = chain.SysBackAuto, shoot] {
        if (next)
            next();
        shoot(1500);
    };
    QTimer::singleShot(40000, form, [shoot] { shoot(0); });
}

// --help and --version answer on standard output before anything of the
// window system is touched, so that they work without a display. The text
// follows the manual page kelvara(1).
const char kUsage[] =
    "Usage: kelvara [/hn] [/d] [--screenshot=file]\n"
    "       kelvara --help | --version\n"
    "Monitors slopes, boreholes, rivers and weirs: imports the loggers' readings,\n"
    "checks alarm limits and raises the alarm. Its windows and help are in Japanese.\n"
    "\n"
    "The switches count in any order and in upper or lower case.\n"
    "  /hn                opens no help pages: the help menu and the windows'\n"
    "                     help buttons do nothing\n"
    "  /d                 starts the in-house debug mode: the caption says so, the\n"
    "                     in-house menu is shown, and brisk is started with its\n"
    "                     debug switch\n"
    "  --screenshot=file  saves a picture of the main window in PNG format to file\n"
    "                     and ends: after the first automatic cycle, or 40 seconds\n"
    "                     after the start when no cycle has run by then; a question\n"
    "                     that the start asks first is saved in its place and\n"
    "                     answered with Cancel\n"
    "  --help             prints this text and ends\n"
    "  --version          prints the version and ends\n"
    "\n"
    "Exit status: 1 when the picture of --screenshot could not be saved, 0 otherwise.\n"
    "See also: man kelvara, brisk(1).\n";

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
            std::printf("Kelvara %s\n", qPrintable(gGetAppVersion()));
            return true;
        }
    }
    return false;
}

} // namespace

// kelvara [/hn] [/d] [--screenshot=FILE] | --help | --version
//   /hn  no help pages;  /d  the in-house debug mode.
//   --screenshot=FILE  saves a picture of the main window after the first
//   automatic cycle (at the latest 40 s after the start), then ends (for
//   machines without a display); a question that start-up asks first (the
//   data folder, on a user's first start) is saved in its place and
//   answered with Cancel, which ends the program.
int main(int argc, char *argv[])
{
    if (answeredInfoOption(argc, argv))
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    QApplication::setOrganizationName(QStringLiteral("Kelvara"));
    gLoadQtTranslations(app);
    // What the data file store knew of each file at its last save, so that
    // the first import after a start need not read every data file whole.
    clsSavedFileCache::SetFolder(clsSavedFileCache::DefaultFolder());

    QStringList words;
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--screenshot=")))
            screenshot = a.mid(13);
        else
            words << a;
    }

    int questionShot = -1;   // -1: no question shown; else the exit code
    QTimer questionTimer;
    if (!screenshot.isEmpty()) {
        QObject::connect(&questionTimer, &QTimer::timeout, [&] {
            QWidget *question = QApplication::activeModalWidget();
            if (!question || questionShot >= 0)
                return;
            questionShot = question->grab().save(screenshot, "PNG") ? 0 : 1;
            question->close();
        });
        questionTimer.start(1500);
    }

    auto *form = new frmMain;
    form->setAttribute(Qt::WA_DeleteOnClose);
    const bool loaded = form->Form_Load(words.join(QLatin1Char(' ')));
    questionTimer.stop();
    if (!loaded) {
        delete form;
        return questionShot > 0 ? questionShot : 0;
    }
    form->show();
    if (!screenshot.isEmpty())
        shootAfterFirstCycle(form, screenshot);
    return app.exec();
}
