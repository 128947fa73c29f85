#include "core/modQtTranslations.h"
#include "mainwindow/widgets/frmMain.h"

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QTimer>

// kelvara [/hn] [/d] [--screenshot=FILE]
//   /hn  no help pages;  /d  the in-house debug mode.
//   --screenshot=FILE  saves a picture of the main window once it shows its
//   first view, then ends (for machines without a display).
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvara"));
    QApplication::setOrganizationName(QStringLiteral("Kelvara"));
    gLoadQtTranslations(app);

    QStringList words;
    QString screenshot;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--screenshot=")))
            screenshot = a.mid(13);
        else
            words << a;
    }

    auto *form = new frmMain;
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (!form->Form_Load(words.join(QLatin1Char(' ')))) {
        delete form;
        return 0;
    }
    form->show();
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, form, [form, screenshot] {
            const bool ok = form->grab().save(screenshot, "PNG");
            form->close();
            QCoreApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
