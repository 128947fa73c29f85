#include "core/modQtTranslations.h"
#include "mainwindow/widgets/frmMain.h"
#include "model/clsSavedFileCache.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <QStringList>
#include <QTimer>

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

} // namespace

// kelvara [/hn] [/d] [--screenshot=FILE]
//   /hn  no help pages;  /d  the in-house debug mode.
//   --screenshot=FILE  saves a picture of the main window after the first
//   automatic cycle (at the latest 40 s after the start), then ends (for
//   machines without a display); a question that start-up asks first (the
//   data folder, on a user's first start) is saved in its place and
//   answered with Cancel, which ends the program.
int main(int argc, char *argv[])
{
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
