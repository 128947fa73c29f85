/*
 * Switches web output on in the globals only; saving them is left to the later settings write.
 */
#include "demoWeb.h"

#include "core/modIniFileIO.h"
#include "web/modWebSetting.h"

#include <QDir>
#include <QFileInfo>

void gDemoWeb(const QString &dataDir)
{
    // The folder is a sibling: "/x/demo" gives "/x/web/".
    const QString webDir = QFileInfo(dataDir).absoluteDir().absoluteFilePath(QStringLiteral("web")) + u'/';
    QDir().mkpath(webDir);
    gIsWebOutput = true;
    gSetWebDir(webDir);
}
