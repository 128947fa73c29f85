// brisk NAME VERSION VERSION_LIST_URL DOWNLOAD_PAGE_URL [/h] [/d]
//
// The update checker that Kelvara starts: the arguments are joined with
// single blanks and read as one command line.

#include "frmMain.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brisk"));
    QApplication::setQuitOnLastWindowClosed(false);
    frmMain form;
    QObject::connect(&form, &frmMain::Unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!form.Form_Load(QApplication::arguments().mid(1).join(QLatin1Char(' '))))
        return 0;
    return app.exec();
}
