/*
 * Composes one export profile per kind (0, 1 and 2) from gSensors and saves it in that kind's
 * profile folder. The three builders fill a local clsExport with items and hand it to
 * saveDemoProfile, which also records it as the last one used. They run in sequence and stop at
 * the first failure, leaving the profiles already written in place.
 */
#include "demoExport.h"

#include "core/clsTextWriter.h"
#include "core/modDateText.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "export/clsExport.h"
#include "export/clsExportType.h"
#include "model/clsSensor.h"
#include "model/clsSensors.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// Saves the profile as "デモ" of its kind and selects it as the last one.
bool saveDemoProfile(const clsExport &profile, qint32 kind)
{
    // File names are appended to this path directly, so it has to end with a separator.
    const QString folder = gGetExportProfileDir(kind);
    // gCreateFolder and CreateTextFile return a text that is empty on success, hence the isEmpty
    // tests.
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

// Returns the first match in the order of gSensors, or null when the demo has no sensor of that
// type.
clsSensor *firstOfType(qint32 type)
{
    for (clsSensor *s : gSensors)
        if (s->SensorType() == type)
            return s;
    return nullptr;
}

bool writeZelDemo(const QString &exportDir)
{
    clsExport profile;
    profile.setExportDir(exportDir);
    auto multi = std::make_unique<clsExportItem>();
    auto others = std::make_unique<clsExportItem>();
    for (clsSensor *s : gSensors) {
        const qint32 type = s->SensorType();
        const bool isMulti = type == 1 || type == 2 || type == 7;
        clsExportType *t = (isMulti ? multi : others)->Childs().AddEx(s, 1);
        // The generic sensor, whose code the user chooses, is exported as a
        // load cell.
        const qint32 code = clsExportType::ZelSensorNumOf(s);
        t->setZelSensorNum(code == 0 ? 83 : code);
    }
    multi->SetFileName(QStringLiteral("多点センサ"), QStringLiteral("zel"));
    others->SetFileName(QStringLiteral("その他のセンサ"), QStringLiteral("zel"));
    // The loop goes over pointers because an initializer list would have to copy the unique_ptrs.
    // A group without sensors is not moved into the profile and is freed on return.
    for (auto *item : {&multi, &others})
        if ((*item)->Childs().Count() > 0)
            profile.Items().AddObject(std::move(*item));
    return saveDemoProfile(profile, 1);
}

bool writeTalvenDemo(const QString &exportDir)
{
    clsExport profile;
    profile.setExportDir(exportDir);
    const struct
    {
        qint32 kind, sensorType, dataType;
        const char *name;
    } kinds[] = {{0, 1, 1, "パイプ歪"}, {2, 2, 1, "孔内傾斜"}, {4, 3, 1, "孔内水位"}, {5, 10, 1, "地盤傾斜"},
                 {7, 4, 1, "伸縮"},     {8, 5, 2, "時間雨量"}, {9, 5, 3, "日雨量"},   {10, 6, 1, "気温"}};
    // Types the demo lacks are skipped, so the profile may have fewer items than the table. The
    // rain sensor, type 5, serves two rows with different data types.
    for (const auto &k : kinds) {
        clsSensor *s = firstOfType(k.sensorType);
        if (!s)
            continue;
        auto item = std::make_unique<clsExportItem>();
        item->Talven().setSensorType(k.kind);
        clsExportType *t = item->Childs().AddEx(s, k.dataType);
        if (k.kind == 8 || k.kind == 9) {
            t->Extract().setIsUseInterval(true);
            // Intervals are in minutes: 60 gives hourly and 1440 daily rainfall. The base times
            // lie at midnight, so the intervals line up with whole hours and days.
            t->Extract().setInterval(k.kind == 8 ? 60 : 1440);
            t->Extract().setBaseTime(*gMakeDateTime(1900, 1, 1));
            t->Extract().setBaseDateTime(*gMakeDateTime(2000, 1, 1));
            item->Talven().setDateTimeFormat(k.kind == 8 ? 1 : 2);
        }
        item->SetFileName(QString::fromUtf8(k.name), item->Talven().FileExt());
        profile.Items().AddObject(std::move(item));
    }
    return saveDemoProfile(profile, 2);
}

} // namespace

bool gWriteExportDemo(const QString &dataDir)
{
    // dir() of the cleaned path is the data folder's parent; mkpath also succeeds when "export"
    // already exists.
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
    // This test must come before the move below, which leaves the pointer null. It also ensures
    // that Item(1) exists for the fallback.
    if (all->Childs().Count() == 0)
        return false;
    profile.Items().AddObject(std::move(all));
    // The thinned file takes the first sensor of type 4, or else the first sensor of the list.
    if (!thinned)
        thinned = gSensors.Item(1);
    clsExportType *t = profile.Items().AddSingle(thinned, 1, QStringLiteral("csv"));
    t->Extract().setIsUseInterval(true);
    t->Extract().setInterval(360);

    const QString exportDir = beside.filePath(QStringLiteral("export"));
    return saveDemoProfile(profile, 0) && writeZelDemo(exportDir) && writeTalvenDemo(exportDir);
}
