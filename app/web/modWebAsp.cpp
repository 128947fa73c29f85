#include "web/modWebAsp.h"

#include "core/KvError.h"
#include "core/clsTextWriter.h"
#include "core/modDateText.h"
#include "core/modFrmMain.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modYield.h"
#include "customgraph/clsGraphItems.h"
#include "graph/modGraph.h"
#include "model/clsFolders.h"
#include "model/clsSensorBase.h"
#include "model/clsSensors.h"
#include "web/clsWebFolder.h"
#include "web/modWebCopy.h"
#include "web/modWebGraphFiles.h"
#include "web/modWebSetting.h"
#include "web/modWebXml.h"
#include "web/modWebXmlFiles.h"

#include <QDir>
#include <QScopeGuard>

#include <optional>

#include <sys/stat.h>

namespace {

bool myIsPublished(bool bOwnFlag, const clsFolders &folders, const QString &strFolderID, const QString &strItemID,
                   bool bIdValid, bool bLog)
{
    if (!bIdValid) {
        if (bLog)
            gLogDebug.Add(0, QStringLiteral("gExecWebOutput()InvalidID=") + strItemID);
        return false;
    }
    if (!bOwnFlag)
        return false;
    const clsFolder *folder = folders.Item(strFolderID);
    if (!folder) {
        if (bLog)
            gLogDebug.Add(0, QStringLiteral("gExecWebOutput()FolderNotListed=") + strItemID + QStringLiteral(" FolderID=")
                                 + strFolderID);
        return false;
    }
    return folder->IsWebOutput();
}

// The folder exists and is more than the bare separator (an empty WebDir
// reads as "/", which must never make the run write into the root).
bool myWebDirUsable(const QString &dir)
{
    if (dir.isEmpty() || QDir::cleanPath(dir) == QLatin1String("/"))
        return false;
    return gFolderExists(dir);
}

void myCopyDataFile(const clsSensor &objSensor)
{
    myCopyFile(objSensor.FileNameData(),
               gGetWebDir() + QStringLiteral("data_") + objSensor.SensorID().toLower() + QStringLiteral(".csv"));
}

void myCopyUserConfig()
{
    myCopyFile(gPathJoin(gGetDataDir(), QStringLiteral("user.config")), gGetWebDir() + QStringLiteral("user.config"),
               true);
}

void myCreateFile_LastUpdate()
{
    // gWebWriteFile logs a failure; the run goes on with its next file.
    static_cast<void>(gWebWriteFile(QStringLiteral("myCreateFile_LastUpdate"), QStringLiteral("last_update.txt"), [](QString &out) {
        out += gFormatDateTime(gNow(), QStringLiteral("yyyy/mm/dd hh:nn:ss"));
        out += QLatin1String("\r\n");
    }));
}

// Runs one step; an error that its own traps did not catch is logged and
// the run goes on with the next step.
template <class F>
void myStep(const QString &strWho, F &&step)
{
    try {
        step();
    } catch (const std::exception &ex) {
        gLogDebug.Add(1, strWho + QStringLiteral("()Err=") + gErrorDescription(ex));
    }
}

void myCreateWebFiles()
{
    gProgSetMsgAAll(QStringLiteral("WEB出力：XML情報・・・"));
    gYieldToGuiNow();
    myStep(QStringLiteral("myCreateXml_WebTitle"), [] { myCreateXml_WebTitle(); });
    myStep(QStringLiteral("myCreateXml_Lumo"), [] { myCreateXml_Lumo(); });
    myStep(QStringLiteral("myCreateXml_AlarmLog"), [] { myCreateXml_AlarmLog(); });
    for (clsSensor *s : gSensors) {
        if (!gIsWebPublished(*s, true))
            continue;
        for (qint32 n = 1; n <= s->GraphTypeCount(); ++n)
            myStep(QStringLiteral("myCreateXml_SensorGraph"), [&] { myCreateXml_SensorGraph(*s, n); });
        myStep(QStringLiteral("myCopyDataFile"), [&] { myCopyDataFile(*s); });
    }
    for (clsGraphItem *g : gCustomGraphs) {
        if (gIsWebPublished(*g, true))
            myStep(QStringLiteral("myCreateXml_CustomGraph"), [&] { myCreateXml_CustomGraph(*g); });
    }
    myStep(QStringLiteral("myCopyUserConfig"), [] { myCopyUserConfig(); });
    myStep(QStringLiteral("myCreateFile_LastUpdate"), [] { myCreateFile_LastUpdate(); });
}

} // namespace

bool gIsWebPublished(const clsSensor &objSensor, bool bLog)
{
    return myIsPublished(objSensor.IsWebOutput(), gFolders, objSensor.FolderID(), objSensor.SensorID(),
                         clsSensorBase::IsValidSensorID(objSensor.SensorID()), bLog);
}

bool gIsWebPublished(const clsGraphItem &objGraphItem, bool bLog)
{
    return myIsPublished(objGraphItem.IsWebOutput(), gCustomGraphFolders, objGraphItem.FolderID(),
                         objGraphItem.GraphItemID(), clsGraphItems::IsValidGraphItemID(objGraphItem.GraphItemID()),
                         bLog);
}

void myCopyFile(const QString &strSrcFile, const QString &strDstFile, bool bPrivate)
{
    // The run's folder, or one opened for this copy when the target is
    // elsewhere.
    std::optional<clsWebFolder> own;
    QByteArray name;
    clsWebFolder &folder = clsWebFolder::For(strDstFile, own, name);
    // The user list carries the web users' passwords as the viewer reads
    // them: never world-readable.
    const mode_t mode = bPrivate ? S_IRUSR | S_IWUSR | S_IRGRP : S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    const QString error = name.isEmpty() ? QStringLiteral("Invalid file name") : gWebCopyFile(folder, strSrcFile, name, mode);
    if (own)
        gWebSaveCopyRecords(folder);
    if (error.isEmpty())
        return;
    gLogDebug.Add(1, QStringLiteral("myCopyFile()Err=") + error);
    gLogDebug.Add(1, QStringLiteral("filename=") + strSrcFile + QStringLiteral(" -> ") + strDstFile);
}

void gExecWebOutput()
{
    gMainSetStatusBarText(QStringLiteral("WEB出力処理中・・・"));
    gProgStartAll();
    gLogNormal.Add(0, QStringLiteral("--- WEB出力処理実行 ---"));
    const QString dir = gGetWebDir();
    try {
        if (myWebDirUsable(dir)) {
            // Every file of the run is written relative to this one open
            // of the folder.
            const clsWebFolder folder(dir);
            // Every page of the run is made at the run's moment.
            gHoldGraphNow();
            const auto release = qScopeGuard([] { gReleaseGraphNow(); });
            gWebWriterStartRun();
            const auto keep = qScopeGuard([&folder] { gWebSaveCopyRecords(folder); });
            myCreateWebFiles();
        } else {
            gLogNormal.Add(0, QStringLiteral("WEB出力フォルダが存在しませんでした。"));
            gLogNormal.Add(0, QStringLiteral("フォルダ名：") + dir);
        }
    } catch (const std::exception &ex) {
        gLogDebug.Add(1, QStringLiteral("gExecWebOutput()Err=") + gErrorDescription(ex));
    }
    gMainSetStatusBarText(QString());
    gLogNormal.Add(0, QStringLiteral("WEB出力処理終了。"));
    gProgStopAll();
}
