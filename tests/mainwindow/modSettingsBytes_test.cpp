// Every settings file of a data folder is written again byte for byte when
// the program loads it the way start-up does and saves it the way the
// program does, and the files of a fixed data folder equal the copies kept
// in tests/mainwindow/data/settings_bytes (so a change of the settings code
// that changes a byte shows up here). Setting KELVARA_WRITE_SETTINGS_BYTES
// to 1 writes those copies afresh from the code under test.

#include "alarm/clsAlarm.h"
#include "alarm/clsAlarmLevel.h"
#include "alarm/clsAlarmLevels.h"
#include "alarm/clsAlarmValue.h"
#include "alarm/clsAlarmValues.h"
#include "alarm/modAlarm.h"
#include "core/FirstViewSetting.h"
#include "core/GraphListColumnWidth.h"
#include "core/clsIniFile.h"
#include "core/clsMainWindowHost.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "customgraph/clsGraphItem.h"
#include "customgraph/clsGraphItems.h"
#include "customgraph/modLoadAllGraphItems.h"
#include "graph/clsGraphChild.h"
#include "graph/clsGraphChilds.h"
#include "graph/clsGraphFrame.h"
#include "import/clsLinkCh.h"
#include "import/clsLinkChs.h"
#include "import/clsLinkTm.h"
#include "import/clsLinkTms.h"
#include "import/modAutoOption.h"
#include "mainwindow/modAllSensorTypes.h"
#include "mainwindow/modListColumnWidths.h"
#include "model/SensorTypeInfo.h"
#include "model/clsFolders.h"
#include "model/clsSensor.h"
#include "model/clsSensorParts.h"
#include "model/clsSensors.h"
#include "model/modLoadAllSensors.h"
#include "model/modSensorFactory.h"
#include "web/modWebSetting.h"

#include "DataFolderCopy.h"
#include "FakeMainWindow.h"
#include "ScratchUserDirs.h"
#include "TestDataDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The main window as the settings see it: placed, split, in the data list
// and the automatic mode, and turning to the data list when its menu is
// checked.
class SettingsWindow : public FakeMainWindow
{
public:
    // No place or size here equals the default that the reader gives (1000, 1000, 12000, 7000 and
    // 3000), so a saved default would show up in the kept copy.
    SettingsWindow()
    {
        left = 1200, top = 900, width = 15000, height = 9000, split = 3300;
        listMode = QStringLiteral("LVIEWLIST_DATA");
        autoMode = true;
    }
    // The base class keeps the name in checkedMenu, which the test checks. listMode has to follow
    // as well, because gWriteWindowSetting() saves the list from it: after myEmptyMemory() it says
    // SENSOR, and the next save would write that instead of DATA.
    void setViewListMenuChecked(const QString &name) override
    {
        FakeMainWindow::setViewListMenuChecked(name);
        if (name == QLatin1String("mnuViewListData"))
            listMode = QStringLiteral("LVIEWLIST_DATA");
    }
};

// The result of gMakeDateTime() is used unchecked, so the date must be a valid one. Seconds are
// added afterwards: at(2024, 5, 1, 10, 20, 33) makes 10:20 and adds 33.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return gMakeDateTime(y, mo, d, h, mi)->addSecs(s);
}

// Every file under dir by its path relative to dir.
QMap<QString, QByteArray> myFiles(const QString &dir)
{
    // A QMap is sorted by key, so two folders with the same files give the same list of names
    // whatever order the iterator finds them in.
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened fails the test but still goes in, with empty contents, so
        // its name is not reported as missing too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path);
        out.insert(QDir(dir).relativeFilePath(path), f.readAll());
    }
    return out;
}

void myExpectSameFiles(const QMap<QString, QByteArray> &expected, const QMap<QString, QByteArray> &actual,
                       const char *what)
{
    // The names are compared first, as one string each. A file that exists only in actual is
    // noticed here alone, since the loop below goes through expected.
    EXPECT_EQ(QStringList(expected.keys()).join(QLatin1Char(' ')).toStdString(),
              QStringList(actual.keys()).join(QLatin1Char(' ')).toStdString())
        << what;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // A missing file gives an empty array here, so it is reported as differing from byte 0
        // unless the expected file is empty too.
        const QByteArray got = actual.value(it.key());
        if (got == it.value())
            continue;
        // Finds the first byte that differs. When one text is the start of the other, this ends at
        // the length of the shorter one: "abc" against "abcd" gives 3.
        qsizetype at = 0;
        while (at < got.size() && at < it.value().size() && got[at] == it.value()[at])
            ++at;
        // Shows up to 120 bytes, starting 40 before the difference. A difference at byte 100 shows
        // from byte 60, one at byte 10 from the start, as qMax keeps the position from going below
        // 0.
        ADD_FAILURE() << what << ": " << qPrintable(it.key()) << " differs from byte " << at << ": expected \""
                      << it.value().mid(qMax<qsizetype>(0, at - 40), 120).toStdString() << "\", got \""
                      << got.mid(qMax<qsizetype>(0, at - 40), 120).toStdString() << '"';
    }
}

QByteArray myRead(const QString &path)
{
    // A missing file and an empty one look the same to the caller, which therefore has to check
    // for an empty result where the file must exist.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void myWriteFiles(const QString &dir, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // Nothing is put between the two parts, so dir has to end with a slash.
        const QString path = dir + it.key();
        // The keys are relative paths that may lie in subfolders, and QFile makes no folders
        // itself.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
        ASSERT_EQ(f.write(it.value()), it.value().size());
    }
}

QString myGoldenDir()
{
    // Ends with a slash, as myWriteFiles() needs it.
    return qEnvironmentVariable("KELVARA_SOURCE_DIR") + QStringLiteral("/tests/mainwindow/data/settings_bytes/");
}

class SettingsBytes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user's folders are redirected before any settings call, so that the start-up ini
        // file, which lies outside the data folder, is written to a scratch folder and not to the
        // real one.
        gUseScratchUserDirs(config.path(), runtime.path(), cache.path());
        clsIniFile::ClearCache();
        // Has to come before the first sensor is made: myBuild() walks the registered types, and
        // loading sensors needs them too.
        gRegisterAllSensorTypes();
        gSetDataDir(data.path());
        // The path is built from gGetDataDir(), so the data folder must be set by now.
        gIniFile.setFileName(gPathJoin(gGetDataDir(), QStringLiteral("kelvara.ini")));
        gFolders.setINIFILENAME(QStringLiteral("folder_list.ini"));
        gCustomGraphFolders.setINIFILENAME(QStringLiteral("graphitem_folder_list.ini"));
        // Only window is the host of the main settings. graphWindow is handed to the gGraphMain_
        // functions as an argument.
        gSetMainWindowHost(&window);
    }
    void TearDown() override
    {
        // Runs while the host and the data folder are still set. The host is then taken away
        // before the fixture, which owns the window, is destroyed; otherwise the global would
        // point to a dead object.
        myEmptyMemory();
        gSetMainWindowHost(nullptr);
        gIniFile.setFileName(QString());
        clsIniFile::ClearCache();
    }

    // Sensors of every type in two folders, each with a logger link, alarm
    // limits and a kept graph default; two custom graphs; alarms with four
    // named levels; the four collection programs; the options, web, window
    // and first-view settings of both windows.
    void myBuild()
    {
        QStringList folderIds;
        for (const QString &name : {QStringLiteral("北斜面 A工区"), QStringLiteral("河川・堰")}) {
            // The number is padded to four digits: the folders become DIR0011 and DIR0012.
            clsFolder *f = gFolders.Add(QStringLiteral("DIR%1").arg(folderIds.size() + 11, 4, 10, QLatin1Char('0')));
            ASSERT_NE(f, nullptr);
            f->setName(name);
            folderIds << f->FolderID();
        }
        gAlarm.setIsUseAlarm(true);
        gAlarm.setAlarmMode(1);
        // Starts from no levels, so that exactly the four below exist.
        gAlarm.AlarmLevels().Clear();
        for (const QString &name : {QStringLiteral("平常"), QStringLiteral("注意"), QStringLiteral("警戒"),
                                    QStringLiteral("避難")})
            gAlarm.AlarmLevels().Add()->setName(name);
        // Counts the sensors and makes each one different: the folder alternates, the id number
        // runs from 1001, the link's serial number from 200001 and the A/B side changes in turn.
        int made = 0;
        for (const SensorTypeInfo &type : gSensorTypes()) {
            clsSensor *s = gSensors.Add(type.Type, folderIds.at(made % 2),
                                      QString::fromLatin1(type.Code) + QString::number(1001 + made));
            ASSERT_NE(s, nullptr) << type.Type;
            s->setName(QStringLiteral("計器%1").arg(made + 1));
            s->setMemo(QStringLiteral("一行目\r\n二行目 %1").arg(type.Code));
            // LinkTms() may be null for a type; such a sensor gets no link and its automatic
            // import is left alone.
            if (clsLinkTm *link = s->LinkTms() ? s->LinkTms()->Add() : nullptr) {
                link->setLinkSerialNum(QStringLiteral("%1").arg(200001 + made));
                link->setLinkIsAB(made % 2 ? QStringLiteral("B") : QStringLiteral("A"));
                // One channel for each part, or a single one for a sensor without parts.
                const qint32 channels = s->Parts() && s->Parts()->Count() > 0 ? s->Parts()->Count() : 1;
                // Part p gets channel p + 1, so parts 1, 2 and 3 have channels 2, 3 and 4. An
                // index written in place of the channel number would change the file.
                for (qint32 p = 1; p <= channels; ++p)
                    link->LinkChs().Add(p)->setLinkChNum(p + 1);
                s->setIsAutoImport(true);
            }
            if (clsAlarmValues *values = s->AlarmValues(); values && s->Cols() > 0) {
                clsAlarmValue *v = values->Add(1, 1);
                ASSERT_NE(v, nullptr);
                // Fits the value to the four alarm levels before limits are set by level number.
                v->SyncToAlarmLevels(gAlarm.AlarmLevels().Count());
                // The first limit runs from 12.5 for the first sensor to 23.5 for the twelfth.
                // Upper 3 and 4 and lower 2 and 4 are not set, so the files cover levels with and
                // without a limit.
                v->setUpper(1, 12.5 + made);
                v->setUpper(2, 25.125);
                v->setLower(1, -3.75);
                v->setLower(3, -100);
            }
            ++made;
        }
        // A newly registered sensor type changes this number, the one in the test below and the
        // kept copies.
        EXPECT_EQ(made, 12);
        // The graph defaults of every sensor, the first with a scale of
        // its own.
        for (clsSensor *s : gSensors) {
            // One entry per sensor in the order of gSensors, holding graph type t at index t - 1.
            // mySaveAll() relies on this order to put each default back to its own sensor.
            defaults.emplace_back();
            for (qint32 t = 1; t <= s->GraphTypeCount(); ++t) {
                auto g = std::make_unique<clsGraphChild>();
                ASSERT_TRUE(s->LoadGraphDefault(*g, t)) << qPrintable(s->SensorID());
                // Only graph type 1 is changed, so the saved files hold both changed and unchanged
                // defaults.
                if (t == 1) {
                    g->setXTimeUnit(QStringLiteral("d"));
                    g->setXTimeScale(14);
                }
                defaults.back().push_back(std::move(g));
            }
        }

        clsFolder *graphs = gCustomGraphFolders.Add(QStringLiteral("DIR0007"));
        ASSERT_NE(graphs, nullptr);
        graphs->setName(QStringLiteral("概況"));
        // A plain copy of the pointers, so that the pages and first views below can pick sensors
        // by a position counted from 0.
        std::vector<clsSensor *> all(gSensors.begin(), gSensors.end());
        for (int n = 0; n < 2; ++n) {
            // Gives the ids g0021 and g0022. The two graphs take opposite values for web output
            // and for two columns, so both states of each flag are written.
            clsGraphItem *item = gCustomGraphs.Add(graphs->FolderID(), QStringLiteral("g%1").arg(n + 21, 4, 10, QLatin1Char('0')));
            ASSERT_NE(item, nullptr);
            item->setName(n ? QStringLiteral("全体（2列）") : QStringLiteral("斜面"));
            item->setMemo(QStringLiteral("メモ%1").arg(n + 1));
            item->setIsWebOutput(n == 0);
            auto page = std::make_unique<clsGraphFrame>();
            page->setIs2Col(n == 1);
            page->setIndexFor2Col(n == 1 ? 3 : 2);
            page->setDisplaySizeW(n == 1 ? 1000 : 650);
            page->setXTimeUnit(QStringLiteral("d"));
            page->setXTimeScale(31);
            // The first page takes sensors 0 and 3, the second 1, 4, 7 and 10. The highest index,
            // 10, has to stay below the number of sensors, or at() throws.
            for (int k = 0; k < 2 + 2 * n; ++k) {
                clsSensor *s = all.at(size_t(k * 3 + n));
                clsGraphChild *c = page->GraphChilds().Add(s, 1, false);
                ASSERT_NE(c, nullptr);
                ASSERT_TRUE(s->LoadGraphDefault(*c, 1));
                // Set after the default is loaded, so that loading cannot replace it.
                c->setHeightPercent(n == 1 ? 50.0 : 33.3);
            }
            // The pages are held in the order of gCustomGraphs, which mySaveAll() follows.
            pages.push_back(std::move(page));
        }

        gSdCardDrive = QStringLiteral("E");
        gIsTaskTray = true;
        gIsGraphShowFirst = false;
        gIsBatuDisabled = true;
        gIsAutoUpdateCheck = true;
        gSysBackDir = QStringLiteral("/srv/kelvara/sysback/");
        gSysBackNums = 3;
        gCompanyName = QStringLiteral("株式会社 見本");
        gIsWebOutput = true;
        gSetWebDir(QStringLiteral("/srv/kelvara/web"));
        // A line break cannot stand as it is in a one-line ini value, so this checks that it
        // survives being written and read.
        gWebTitle = QStringLiteral("監視\r\nシステム");
        gIsUseDelayNotice = true;
        gDelayNoticeTime = 90;
        for (int i = 0; i < 6; ++i)
            gWebUserGroupName[size_t(i)] = QStringLiteral("班%1").arg(i + 1);
        // All four programs are switched on, each with its own folder and time, so that a mix-up
        // between two of them changes the file.
        gAutoImportOption.Programs[AutoImportOption::Corvane].Use = true;
        gAutoImportOption.Programs[AutoImportOption::Halvix].Use = true;
        gAutoImportOption.Programs[AutoImportOption::Cvn2].Use = true;
        gAutoImportOption.Programs[AutoImportOption::Pmr].Use = true;
        gAutoImportOption.Programs[AutoImportOption::Corvane].Dir = QStringLiteral("/srv/collect/Corvane/");
        gAutoImportOption.Programs[AutoImportOption::Halvix].Dir = QStringLiteral("/srv/collect/Halvix/");
        gAutoImportOption.Programs[AutoImportOption::Cvn2].Dir = QStringLiteral("/srv/collect/Corvane2/");
        gAutoImportOption.Programs[AutoImportOption::Pmr].Dir = QStringLiteral("/srv/collect/Pemrose/");
        // The four times cover seconds that are zero, seconds that are not, and the last second of
        // a day.
        gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate = at(2024, 5, 1, 10, 20, 33);
        gAutoImportOption.Programs[AutoImportOption::Halvix].LastUpdate = at(2024, 5, 2, 11, 0);
        gAutoImportOption.Programs[AutoImportOption::Cvn2].LastUpdate = at(2024, 5, 3, 12, 30, 1);
        gAutoImportOption.Programs[AutoImportOption::Pmr].LastUpdate = at(2024, 5, 4, 23, 59, 59);
        // Every width is different, from 700 in steps of 37 up to 1884 for the 33rd, and none
        // equals a default. Two swapped columns or a width that was not saved would show.
        int w = 0;
        for (qint32 *width : myListWidths())
            *width = 700 + 37 * w++;
        firstView.FirstViewMode = QStringLiteral("DEFAULT");
        firstView.DefaultItemType = QStringLiteral("ITEM_TVIEW_SENSOR");
        // The ids are taken from the sensors, folders and graphs made above, so this part has to
        // follow them.
        firstView.DefaultItemID = all.at(3)->SensorID();
        firstView.DefaultTabName = QStringLiteral("グラフ");
        firstView.DefaultTabIndex = 2;
        firstView.LastItemType = QStringLiteral("ITEM_TVIEW_FOLDER");
        firstView.LastItemID = folderIds.at(1);
        firstView.LastTabName = QStringLiteral("測定値");
        firstView.LastTabIndex = 0;
        // The custom-graph window uses LAST where the main window uses DEFAULT, so both modes are
        // saved and settings mixed up between the windows would show.
        graphFirstView.FirstViewMode = QStringLiteral("LAST");
        graphFirstView.DefaultItemType = QStringLiteral("ITEM_TVIEW_GRAPHITEM");
        graphFirstView.DefaultItemID = gCustomGraphs.Item(1)->GraphItemID();
        graphFirstView.LastItemType = QStringLiteral("ITEM_TVIEW_GRAPHITEM");
        graphFirstView.LastItemID = gCustomGraphs.Item(2)->GraphItemID();
        graphWidths.FolderNameWidth = 2100;
        graphWidths.GraphNameWidth = 2500;
        graphWidths.GraphMemoWidth = 3100;
        // Moves this window away from the place that the main window has, as both start with the
        // same values.
        graphWindow.left = 400;
        graphWindow.width = 11000;
    }

    static std::vector<qint32 *> myListWidths()
    {
        // Pointers, so that the same list serves to fill the widths and to zero them. A column
        // missing here would keep its value through myEmptyMemory(). The order is also the one in
        // which the keys stand in the file.
        return {&gLVCW_SENSOR_FolderName, &gLVCW_SENSOR_SensorName, &gLVCW_SENSOR_SensorType,
                &gLVCW_SENSOR_SensorMemo, &gLVCW_CH_FolderName, &gLVCW_CH_SensorName, &gLVCW_CH_SensorType,
                &gLVCW_CH_SensorNum, &gLVCW_CH_SerialNum, &gLVCW_CH_ChNum, &gLVCW_DATA_FolderName,
                &gLVCW_DATA_SensorName, &gLVCW_DATA_SensorType, &gLVCW_DATA_LastDateTime, &gLVCW_DATA_LastValue,
                &gLVCW_DATA_Unit, &gLVCW_DATA_LastValue1, &gLVCW_DATA_Unit1, &gLVCW_DATA_LastValue2,
                &gLVCW_DATA_Unit2, &gLVCW_DATA_LastValue3, &gLVCW_DATA_Unit3, &gLVCW_DATA_LastValue4,
                &gLVCW_DATA_Unit4, &gLVCW_ALARM_FolderName, &gLVCW_ALARM_SensorName, &gLVCW_ALARM_DataType,
                &gLVCW_ALARM_LastDateTime, &gLVCW_ALARM_LastValue, &gLVCW_ALARM_Upper, &gLVCW_ALARM_Lower,
                &gLVCW_ALARM_Unit, &gLVCW_ALARM_Level};
    }

    // Every settings file the program writes, in the order it writes them.
    void mySaveAll()
    {
        // The loop below pairs defaults with sensors by position, so the counts must agree before
        // anything is indexed.
        ASSERT_EQ(defaults.size(), size_t(gSensors.Count()));
        size_t i = 0;
        for (clsSensor *s : gSensors) {
            ASSERT_TRUE(s->SaveSensorParameter()) << qPrintable(s->SensorID());
            // The vector counts from 0 and the graph types from 1.
            for (size_t t = 0; t < defaults[i].size(); ++t)
                ASSERT_TRUE(s->SaveGraphDefault(*defaults[i][t], qint32(t + 1))) << qPrintable(s->SensorID());
            ++i;
        }
        ASSERT_TRUE(gFolders.SaveFolderList());
        ASSERT_TRUE(gSensors.SaveSensorList());
        // The same pairing by position for the pages of the custom graphs.
        ASSERT_EQ(pages.size(), size_t(gCustomGraphs.Count()));
        i = 0;
        for (clsGraphItem *item : gCustomGraphs) {
            ASSERT_TRUE(item->SaveGraphItemParameter());
            ASSERT_TRUE(item->SaveGraphFrame(*pages[i++]));
        }
        ASSERT_TRUE(gCustomGraphFolders.SaveFolderList());
        ASSERT_TRUE(gCustomGraphs.SaveGraphItemList());
        ASSERT_TRUE(gAlarm.SaveParameter());
        // These writers share kelvara.ini. When it does not exist yet, the order of the calls
        // decides the order of its sections, so moving one changes the bytes.
        ASSERT_TRUE(gWriteIni());
        ASSERT_TRUE(gWriteAutoOption());
        ASSERT_TRUE(gWriteWindowSetting());
        ASSERT_TRUE(gWriteFirstView_Default(firstView));
        ASSERT_TRUE(gWriteFirstView_Last(firstView));
        ASSERT_TRUE(gGraphMain_WriteWindowSetting(graphWindow, graphWidths));
        ASSERT_TRUE(gGraphMain_WriteFirstView_Default(graphFirstView));
        ASSERT_TRUE(gGraphMain_WriteFirstView_Last(graphFirstView));
        // Writes the start-up ini file, which is not part of the data folder; the test therefore
        // compares it separately.
        ASSERT_TRUE(gWriteDataDir(gGetDataDir()));
    }

    // Start-up's order: window settings, options, sensors, custom graphs,
    // alarms, the levels of every sensor's limits, automatic import, first
    // view; then what the custom-graph window reads. Each page is loaded
    // and saved again as its property dialog does.
    void myLoadAll()
    {
        // The start-up ini file must lead back to the data folder in use before anything is read
        // from it.
        ASSERT_EQ(gReadDataDir(), gGetDataDir());
        gIniFile.setFileName(gPathJoin(gGetDataDir(), QStringLiteral("kelvara.ini")));
        ASSERT_TRUE(gReadWindowSetting());
        ASSERT_TRUE(gReadIni());
        // The sensors come before the custom graphs, whose pages refer to them.
        ASSERT_TRUE(gLoadAllSensors());
        ASSERT_TRUE(gLoadAllGraphItems());
        ASSERT_TRUE(gAlarm.LoadParameter());
        // The number of levels is known only once the alarms are loaded, while the sensors' limits
        // were loaded before that; here the two are brought into line.
        gSyncAlarmLevels();
        ASSERT_TRUE(gReadAutoOption());
        // A fresh object, so that no value from before the load can pass for one that was read.
        firstView = FirstViewSetting();
        ASSERT_TRUE(gReadFirstView(firstView));
        ASSERT_TRUE(gGraphMain_ReadWindowSetting(graphWindow, graphWidths));
        graphFirstView = FirstViewSetting();
        ASSERT_TRUE(gGraphMain_ReadFirstView(graphFirstView));
    }

    // The graph defaults of every sensor and the page of every custom
    // graph, held as their dialogs hold them until OK saves them.
    void myHoldGraphs()
    {
        // Fills defaults in the same order as myBuild() but changes nothing, so the scale of 14
        // days has to come back from the files. The sensors must be loaded first.
        defaults.clear();
        for (clsSensor *s : gSensors) {
            defaults.emplace_back();
            for (qint32 t = 1; t <= s->GraphTypeCount(); ++t) {
                auto g = std::make_unique<clsGraphChild>();
                ASSERT_TRUE(s->LoadGraphDefault(*g, t)) << qPrintable(s->SensorID()) << ' ' << t;
                defaults.back().push_back(std::move(g));
            }
        }
        pages.clear();
        for (clsGraphItem *item : gCustomGraphs) {
            auto page = std::make_unique<clsGraphFrame>();
            // Looks its sensors up in gSensors, so it has to run after myLoadAll().
            ASSERT_TRUE(item->LoadGraphFrame(*page, gSensors, false));
            pages.push_back(std::move(page));
        }
    }

    // Nothing of the data folder left in memory: the registers, alarms
    // and every settings value.
    void myEmptyMemory()
    {
        // This deletes the sensors' folders on disk too. A caller that still needs those files has
        // to read them first, as the test does with myFiles().
        gEmptyRegisters();
        gCustomGraphs.Clear();
        gAlarm.setIsUseAlarm(false);
        gAlarm.setAlarmMode(0);
        gAlarm.AlarmLevels().Clear();
        gAlarm.AlarmStatus().Init();
        gSdCardDrive.clear();
        gIsTaskTray = gIsGraphShowFirst = gIsBatuDisabled = gIsAutoUpdateCheck = false;
        gSysBackDir.clear();
        gSysBackNums = 0;
        gCompanyName.clear();
        gIsWebOutput = gIsUseDelayNotice = false;
        gSetWebDir(QString());
        gWebTitle.clear();
        gDelayNoticeTime = 0;
        gWebUserGroupName.fill(QString());
        gAutoImportOption.Programs[AutoImportOption::Corvane].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Halvix].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Cvn2].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Pmr].Use = false;
        gAutoImportOption.Programs[AutoImportOption::Corvane].Dir.clear();
        gAutoImportOption.Programs[AutoImportOption::Halvix].Dir.clear();
        gAutoImportOption.Programs[AutoImportOption::Cvn2].Dir.clear();
        gAutoImportOption.Programs[AutoImportOption::Pmr].Dir.clear();
        gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate = gZeroDate();
        gAutoImportOption.Programs[AutoImportOption::Halvix].LastUpdate = gZeroDate();
        gAutoImportOption.Programs[AutoImportOption::Cvn2].LastUpdate = gZeroDate();
        gAutoImportOption.Programs[AutoImportOption::Pmr].LastUpdate = gZeroDate();
        // No default width is 0, so a column that loading leaves out stands out in the next save.
        for (qint32 *width : myListWidths())
            *width = 0;
        // Assigned in place: the host pointer set in SetUp() stays good. The list and the
        // automatic mode are then set to other values than the saved ones, so that loading has to
        // change both.
        window = SettingsWindow();
        window.listMode = QStringLiteral("LVIEWLIST_SENSOR");
        window.autoMode = false;
        graphWindow = SettingsWindow();
        graphWidths = GraphListColumnWidth();
        firstView = FirstViewSetting();
        graphFirstView = FirstViewSetting();
        // These belong to the registers just emptied, and mySaveAll() compares their sizes with
        // the registers' counts. myHoldGraphs() fills them again.
        defaults.clear();
        pages.clear();
        // Done last, so that the next read goes to the files and not to what the cache still
        // holds.
        clsIniFile::ClearCache();
    }

    // Members are destroyed in reverse order, so the folders, declared first, outlive the windows,
    // defaults and pages.
    TestDataDir data, config, runtime, cache;
    SettingsWindow window, graphWindow;
    GraphListColumnWidth graphWidths;
    FirstViewSetting firstView, graphFirstView;
    // defaults[i][t] is graph type t + 1 of the sensor at position i in gSensors.
    std::vector<std::vector<std::unique_ptr<clsGraphChild>>> defaults;
    std::vector<std::unique_ptr<clsGraphFrame>> pages;
};

TEST_F(SettingsBytes, LoadingAndSavingEverySettingsFileChangesNoByte)
{
    // An ASSERT_ that fails in a helper leaves only that helper. This wrapper ends the test as
    // well, so that no half-built data is saved.
    ASSERT_NO_FATAL_FAILURE(myBuild());
    ASSERT_NO_FATAL_FAILURE(mySaveAll());
    // What both later saves are compared with.
    const QMap<QString, QByteArray> before = myFiles(data.path());
    const QByteArray startupBefore = myRead(gGetStartupIniPath());
    // myRead() gives an empty array for a missing file, and two missing files would pass as equal
    // at the end.
    ASSERT_FALSE(startupBefore.isEmpty());

    if (qEnvironmentVariable("KELVARA_WRITE_SETTINGS_BYTES") == QLatin1String("1")) {
        // The old copies are removed first, or a file that the program no longer writes would stay
        // among them. In such a run the comparison below only reads back what was just written; a
        // run without the variable is the real check.
        QDir(myGoldenDir()).removeRecursively();
        myWriteFiles(myGoldenDir(), before);
    }
    myExpectSameFiles(myFiles(myGoldenDir()), before, "kept copy");

    // Start again from the files alone (emptying the registers deletes the
    // sensors' folders: they are put back), and write every one of them
    // anew.
    myEmptyMemory();
    myWriteFiles(data.path(), before);
    ASSERT_NO_FATAL_FAILURE(myLoadAll());
    ASSERT_NO_FATAL_FAILURE(myHoldGraphs());
    // Checked before saving: if loading lost a sensor or a graph, this says so more plainly than a
    // byte difference.
    EXPECT_EQ(gSensors.Count(), 12);
    EXPECT_EQ(gCustomGraphs.Count(), 2);
    // myEmptyMemory() had put the window in the sensor list with the automatic mode off, so both
    // values come from the files.
    EXPECT_EQ(window.checkedMenu, QStringLiteral("mnuViewListData"));
    EXPECT_TRUE(window.autoMode);
    // (The memo files are the memo pane's, made with the sensor's folder.)
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // mySaveAll() does not write these files again, so removing them would make the comparison
        // report them as missing.
        if (it.key().endsWith(QLatin1String("/sensor_memo.txt")))
            continue;
        QFile f(data.file(it.key()));
        // With the old files gone, every byte compared below is written from memory. A writer that
        // skipped a file or a key could otherwise pass on what was there before.
        ASSERT_TRUE(f.remove()) << qPrintable(it.key());
    }
    ASSERT_TRUE(QFile::remove(gGetStartupIniPath()));
    // The cache may still hold the files just removed, and a writer that started from it would
    // keep their keys and order.
    clsIniFile::ClearCache();
    ASSERT_NO_FATAL_FAILURE(mySaveAll());
    myExpectSameFiles(before, myFiles(data.path()), "saved again");
    EXPECT_EQ(myRead(gGetStartupIniPath()), startupBefore);

    // Saved over the files it read, the same again.
    clsIniFile::ClearCache();
    // This time the files exist, so the writers change keys in place; neither the order nor the
    // layout may shift.
    ASSERT_NO_FATAL_FAILURE(mySaveAll());
    myExpectSameFiles(before, myFiles(data.path()), "saved over");
}

TEST_F(SettingsBytes, WritersLayOutEverySectionInItsKeyOrder)
{
    // Defaults first: every value below is the default that the readers give.
    ASSERT_TRUE(gReadIni());
    // The data folder is still empty here, and the readers must return true all the same: a
    // missing file or key means the default, not an error.
    ASSERT_TRUE(gReadAutoOption());
    ASSERT_TRUE(gReadWindowSetting());
    FirstViewSetting fv;
    ASSERT_TRUE(gReadFirstView(fv));
    // The same order of writers as in mySaveAll(), which gives the sections the order expected
    // below.
    ASSERT_TRUE(gWriteIni());
    ASSERT_TRUE(gWriteAutoOption());
    ASSERT_TRUE(gWriteWindowSetting());
    ASSERT_TRUE(gWriteFirstView_Default(fv));
    ASSERT_TRUE(gWriteFirstView_Last(fv));

    QStringList keys;   // section headers and key names, in file order
    QStringList widths;
    // Empty parts are skipped, so blank lines and the end of the last line add no entries.
    for (const QString &line : data.readCp932("kelvara.ini").split("\r\n", Qt::SkipEmptyParts)) {
        // Takes the text before the first "=": "LVCW_CH_ChNum=1000" gives "LVCW_CH_ChNum", and a
        // section header, which has no "=", stays whole.
        keys << line.section('=', 0, 0);
        // The widths are also kept with their values, so the defaults are checked as well as the
        // order.
        if (line.startsWith("LVCW_"))
            widths << line;
    }
    const QStringList expected = {
        "[オプション設定]", "SdCardDrive", "IsTaskTray", "IsGraphShowFirst", "IsBatuDisabled",
        "IsAutoUpdateCheck", "SysBackDir", "SysBackNums", "CompanyName",
        "[WEB出力設定]", "IsWebOutput", "WebDir", "WebTitle", "IsUseDelayNotice", "DelayNoticeTime",
        "WebUserGroupName0", "WebUserGroupName1", "WebUserGroupName2", "WebUserGroupName3",
        "WebUserGroupName4", "WebUserGroupName5",
        "[自動取込設定]", "IsCorvaneUse", "IsHalvixUse", "IsCvn2Use", "IsPmrUse", "CorvaneDir", "HalvixDir",
        "Cvn2Dir", "PmrDir", "CorvaneLastUpdate", "HalvixLastUpdate", "Cvn2LastUpdate", "PmrLastUpdate",
        "IsAutoModeEnabled",
        "[ウィンドウ設定]", "WindowState", "Left", "Top", "Width", "Height", "SplitVLeft"};
    // Stops here with the two sizes when the file is too short, before the lists are compared.
    ASSERT_GE(keys.size(), expected.size());
    EXPECT_EQ(keys.mid(0, expected.size()), expected);
    const QStringList expectedWidths = {
        "LVCW_SENSOR_FolderName=2000", "LVCW_SENSOR_SensorName=2000", "LVCW_SENSOR_SensorType=1500",
        "LVCW_SENSOR_SensorMemo=2000", "LVCW_CH_FolderName=2000", "LVCW_CH_SensorName=2000",
        "LVCW_CH_SensorType=1500", "LVCW_CH_SensorNum=1000", "LVCW_CH_SerialNum=1000", "LVCW_CH_ChNum=1000",
        "LVCW_DATA_FolderName=2000", "LVCW_DATA_SensorName=2000", "LVCW_DATA_SensorType=1500",
        "LVCW_DATA_LastDateTime=1200", "LVCW_DATA_LastValue=800", "LVCW_DATA_Unit=800",
        "LVCW_DATA_LastValue1=800", "LVCW_DATA_Unit1=800", "LVCW_DATA_LastValue2=800", "LVCW_DATA_Unit2=800",
        "LVCW_DATA_LastValue3=800", "LVCW_DATA_Unit3=800", "LVCW_DATA_LastValue4=800", "LVCW_DATA_Unit4=800",
        "LVCW_ALARM_FolderName=2000", "LVCW_ALARM_SensorName=2000", "LVCW_ALARM_DataType=2200",
        "LVCW_ALARM_LastDateTime=1200", "LVCW_ALARM_LastValue=900", "LVCW_ALARM_Upper=900",
        "LVCW_ALARM_Lower=900", "LVCW_ALARM_Unit=800", "LVCW_ALARM_Level=1500"};
    EXPECT_EQ(widths, expectedWidths);
    // The 42 entries of the first list and the 33 widths make 75, so the rest starts at index 75.
    const qsizetype tail = expected.size() + expectedWidths.size();
    // mid() without a length runs to the end, so an extra key after the last one fails too.
    EXPECT_EQ(keys.mid(tail), QStringList({"MenuViewListSelect", "[起動時画面]", "FirstViewMode", "DefaultItemType",
                                           "DefaultItemID", "DefaultTabName", "DefaultTabIndex", "LastItemType",
                                           "LastItemID", "LastTabName", "LastTabIndex"}));
}

} // namespace
