#include "demoExport.h"

#include "core/clsTextWriter.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "export/clsExport.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

bool gWriteExportDemo(const QString &dataDir)
{
    QDir beside = QFileInfo(QDir::cleanPath(dataDir)).dir();
    if (!beside.mkpath(QStringLiteral("export")))
        return false;
    clsExport profile;
    profile.setExportDir(beside.filePath(QStringLiteral("export")));
    auto all = std::make_unique<clsExportItem>();
    all->SetFileName(QStringLiteral("全センサ"), QStringLiteral("csv"));
    clsSensor *thinned = nullptr;
    for (clsSensor *s : gSensors) {
        all->Childs().AddEx(s, 1);
        if (!thinned && s->SensorType() == 4)
            thinned = s;
    }
    if (all->Childs().Count() == 0)
        return false;
    profile.Items().AddObject(std::move(all));
    if (!thinned)
        thinned = gSensors.Item(1);
    clsExportType *t = profile.Items().AddSingle(thinned, 1, QStringLiteral("csv"));
    t->Extract().setIsUseInterval(true);
    t->Extract().setInterval(360);

    const QString folder = gGetExportProfileDir(0);
    if (!gFolderExists(folder) && !gCreateFolder(folder).isEmpty())
        return false;
    if (!profile.SaveParameter(folder + QStringLiteral("デモ")))
        return false;
    clsTextWriter last;
    if (!last.CreateTextFile(folder + QStringLiteral("last_profile.txt")).isEmpty())
        return false;
    last.WriteLine(QStringLiteral("デモ"));
    last.CloseTextFile();
    return true;
}
