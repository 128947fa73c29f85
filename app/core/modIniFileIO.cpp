/*
 * Loads and saves the program's settings in three ini files: the main settings file, a start-up
 * file that names the data folder, and the custom-graph window's file in that folder. Options
 * travel between the file and global variables, window places between the file and a window host,
 * and first-view records through tables of keys that reading and writing share. Each procedure
 * sets its section before it touches a key, because the main file object is shared and another
 * procedure may have left it elsewhere. Most of the work runs as a lambda handed to gTrapSettings,
 * together with the texts for an error line.
 */
#include "core/modIniFileIO.h"

#include "core/KvError.h"
#include "core/clsIniFile.h"
#include "core/clsMainWindowHost.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMain.h"
#include "core/modMyApp.h"
#include "core/modNumberText.h"
#include "core/modVocabulary.h"

#include <QDir>
#include <QStandardPaths>

#include <functional>
#include <initializer_list>

// ---- The settings variables --------------------------------------------------

// The defaults of the settings file hold until the first read, so that a
// write before it stores valid settings.
QString gSdCardDrive = QStringLiteral("D");
bool gIsTaskTray = false;
bool gIsGraphShowFirst = false;
bool gIsBatuDisabled = false;
bool gIsAutoUpdateCheck = false;
// Worked out while the program's globals are initialized. gReadOptionSetting repeats this default
// and the ones above, so a change belongs in both places.
QString gSysBackDir = gHomeFolder(QStringLiteral("KelvaraSysBack"));
qint16 gSysBackNums = 1;
QString gCompanyName;


namespace {

// These are the section names as they stand in the file. Changing one leaves the values already
// stored under the old name unread.
const QString kSecLastDir = QStringLiteral("最終フォルダ");
const QString kSecOption = QStringLiteral("オプション設定");
const QString kSecDataDir = QStringLiteral("データフォルダ");
const QString kSecWindow = QStringLiteral("ウィンドウ設定");
const QString kSecFirstView = QStringLiteral("起動時画面");


// The keys of the main window's lists (gSetWindowSettingKeys).
constinit std::span<const WindowSettingKey> s_windowSettingKeys;

// Stored value of MenuViewListSelect, list mode and menu item.
struct ListSelect
{
    const char *stored;
    QLatin1String mode;
    const char *menu;
};
// Used in both directions: reading goes from the stored value to the menu item, writing from the
// list mode to the stored value. A new list mode needs a row here; without one it is saved as
// "SENSOR".
const ListSelect kListSelect[] = {
    {"SENSOR", kLViewListSensor, "mnuViewListSensor"},
    {"CH", kLViewListCh, "mnuViewListCh"},
    {"DATA", kLViewListData, "mnuViewListData"},
    {"ALARM", kLViewListAlarm, "mnuViewListAlarm"},
    {"ALARMALL", kLViewListAlarmAll, "mnuViewListAlarmAll"},
};

// The label put before the file's path in error lines, not a key of the file.
const QString kIniFileName = QStringLiteral("IniFileName");

} // namespace

// ---- The settings procedures' machinery --------------------------------------

QString gHomeFolder(const QString &relative)
{
    // The result ends with a slash, so a file name can be appended directly.
    return QDir::homePath() + QLatin1Char('/') + relative + QLatin1Char('/');
}

void gLogSettingsError(const QString &head, const QString &description, const QString &contextName,
                       const QString &contextValue)
{
    gLogDebug.Add(1, head + description);
    // Only a null name leaves the second line out; an empty name that is not null would still
    // write it.
    if (!contextName.isNull())
        gLogDebug.Add(1, contextName + QStringLiteral(" = ") + contextValue);
}

// ---- "オプション設定" --------------------------------------------

void gReadOptionSetting()
{
    // Nothing is caught here: if a read throws, the variables after it keep their old values and
    // the exception reaches the caller. The default for each key applies when the file does not
    // hold it.
    clsIniFile &ini = gIniFile;
    ini.setSection(kSecOption);
    gSdCardDrive = ini.ReadStr(QStringLiteral("SdCardDrive"), QStringLiteral("D"));
    gIsTaskTray = gReadIniValue(ini, u"IsTaskTray", gIniTextToFlag, u"0");
    gIsGraphShowFirst = gReadIniValue(ini, u"IsGraphShowFirst", gIniTextToFlag, u"0");
    gIsBatuDisabled = gReadIniValue(ini, u"IsBatuDisabled", gIniTextToFlag, u"0");
    gIsAutoUpdateCheck = gReadIniValue(ini, u"IsAutoUpdateCheck", gIniTextToFlag, u"0");
    gSysBackDir = ini.ReadStr(QStringLiteral("SysBackDir"), gHomeFolder(QStringLiteral("KelvaraSysBack")));
    gSysBackNums = gReadIniValue(ini, u"SysBackNums", gIniTextToInt, u"1");
    gCompanyName = ini.ReadStr(QStringLiteral("CompanyName"), QString());
}

// Stores the variables that gReadOptionSetting fills, under the same keys. `&=` always evaluates
// its right side, so a failed write does not keep the later keys from being written; the result is
// true only if all of them succeed.
bool gWriteOptionSetting()
{
    clsIniFile &ini = gIniFile;
    ini.setSection(kSecOption);
    bool ok = true;
    ok &= ini.WriteStr(QStringLiteral("SdCardDrive"), gSdCardDrive);
    ok &= ini.WriteStr(QStringLiteral("IsTaskTray"), gBoolToText(gIsTaskTray));
    ok &= ini.WriteStr(QStringLiteral("IsGraphShowFirst"), gBoolToText(gIsGraphShowFirst));
    ok &= ini.WriteStr(QStringLiteral("IsBatuDisabled"), gBoolToText(gIsBatuDisabled));
    ok &= ini.WriteStr(QStringLiteral("IsAutoUpdateCheck"), gBoolToText(gIsAutoUpdateCheck));
    ok &= ini.WriteStr(QStringLiteral("SysBackDir"), gSysBackDir);
    ok &= ini.WriteStr(QStringLiteral("SysBackNums"), QString::number(gSysBackNums));
    ok &= ini.WriteStr(QStringLiteral("CompanyName"), gCompanyName);
    return ok;
}

// ---- "最終フォルダ" and LastBrisk ---------------------------------------------------

QString gReadLastDir()
{
    return gTrapSettings(QStringLiteral("gReadLastDir() Err = "), QStringLiteral("LastDir"), gIniFile.FileName(), QString(),
                  [] {
                      // The desktop folder is looked up on every call, since it is the default
                      // handed to ReadStr. If it cannot be found the lambda throws, even when a
                      // last folder is stored.
                      const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
                      if (desktop.isEmpty())
                          throw KvError(QStringLiteral("デスクトップフォルダを取得できません。"));
                      gIniFile.setSection(kSecLastDir);
                      return gIniFile.ReadStr(QStringLiteral("LastDir"), gAddTrailingBackslash(desktop));
                  });
}

bool gWriteLastDir(const QString &path)
{
    return gTrapSettings(QStringLiteral("gWriteLastDir() Err = "), QStringLiteral("LastDir"), gIniFile.FileName(), false,
                  [&] {
                      gIniFile.setSection(kSecLastDir);
                      return gIniFile.WriteStr(QStringLiteral("LastDir"), path);
                  });
}

QDateTime gReadLastBrisk()
{
    return gTrapSettings(QStringLiteral("gReadLastBrisk() Err = "), QString(), QString(), gZeroDate(), [] {
        gIniFile.setSection(kSecOption);
        // The default is given as text in the form gWriteLastBrisk stores, "1899/12/30 00:00", so
        // a missing key stands for the zero date, meaning "none".
        return gReadIniValue(gIniFile, u"LastBrisk", gIniTextToDateTime,
                             [] { return gFormatDateTime(gZeroDate(), QStringLiteral("yyyy/mm/dd hh:nn")); });
    });
}

bool gWriteLastBrisk(const QDateTime &time)
{
    return gTrapSettings(QStringLiteral("gWriteLastBrisk() Err = "), QString(), QString(), false, [&] {
        gIniFile.setSection(kSecOption);
        // Seconds are not stored: 10:15:42 is written as 10:15 and reads back as 10:15:00. "nn" is
        // the minutes token.
        return gIniFile.WriteStr(QStringLiteral("LastBrisk"), gFormatDateTime(time, QStringLiteral("yyyy/mm/dd hh:nn")));
    });
}

// ---- Data folder ------------------------------------------------------------------

QString gGetStartupIniPath()
{
    // This file lies in the user's configuration folder and not in the data folder, because it has
    // to be found before the data folder is known. It bears the same file name as the main
    // settings file, so the two must not be mixed up.
    return gPathJoin(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                     QStringLiteral("kelvara.ini"));
}

QString gReadDataDir()
{
    // Start-up reads it before the logs are open: no log line.
    try {
        // Opens a file object of its own, leaving gIniFile alone. An empty result can mean a
        // missing key or a failed read; the caller cannot tell which.
        clsIniFile ini(gGetStartupIniPath());
        ini.setSection(kSecDataDir);
        return ini.ReadStr(QStringLiteral("DataDir"), QString());
    } catch (...) {
        return QString();
    }
}

bool gWriteDataDir(const QString &path)
{
    return gTrapSettings(QStringLiteral("gWriteDataDir() Err = "), QStringLiteral("DataDir"), gGetStartupIniPath(), false,
                  [&] {
                      const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
                      // The configuration folder may not exist yet, so it is created with its
                      // parents before the file is written. The result of mkpath is not used; the
                      // function returns what WriteStr reports.
                      if (!configDir.isEmpty())
                          QDir().mkpath(configDir);
                      clsIniFile ini(gGetStartupIniPath());
                      ini.setSection(kSecDataDir);
                      return ini.WriteStr(QStringLiteral("DataDir"), path);
                  });
}

// ---- Window settings -----------------------------------------------------------------

namespace {

// A window's stored place as read from a file, before it is applied. The numbers repeat the
// defaults that myReadPlace passes for missing keys.
struct WindowPlace
{
    QString state;
    qint32 left = 1000;
    qint32 top = 1000;
    qint32 width = 12000;
    qint32 height = 7000;
    qint32 split = 3000;
    bool sizeStored = false;   // Width or Height is in the file
};

// Reads a 32-bit value; one that does not convert is reported through
// onBad and gives the default.
qint32 myReadLong(const clsIniFile &ini, QStringView key, qint32 def,
                  const std::function<void(const QString &, const QString &)> &onBad)
{
    // The default goes in as text, like a stored value. Only KvError is handled here, and any
    // other exception passes through to the caller. onBad may be an empty function, hence the test
    // before the call.
    try {
        return gReadIniValue(ini, key, gIniTextToLong, [def] { return QString::number(def); });
    } catch (const KvError &e) {
        if (onBad)
            onBad(key.toString(), e.description());
        return def;
    }
}

// Each number is read on its own, so one bad value gives only its own default and the rest of the
// place is still used.
WindowPlace myReadPlace(const clsIniFile &ini,
                        const std::function<void(const QString &, const QString &)> &onBad)
{
    WindowPlace p;
    p.state = ini.ReadStr(QStringLiteral("WindowState"), QStringLiteral("Normal"));
    p.left = myReadLong(ini, QStringLiteral("Left"), 1000, onBad);
    p.top = myReadLong(ini, QStringLiteral("Top"), 1000, onBad);
    p.width = myReadLong(ini, QStringLiteral("Width"), 12000, onBad);
    p.height = myReadLong(ini, QStringLiteral("Height"), 7000, onBad);
    p.split = myReadLong(ini, QStringLiteral("SplitVLeft"), 3000, onBad);
    QString stored;
    // ReadStr and myReadLong cannot show whether 12000 came from the file or from the default, so
    // the keys are asked for again just to see if they exist. One of the two is enough, and a
    // stored value that does not convert still counts as present.
    p.sizeStored = ini.TryReadStr(QStringLiteral("Width"), stored) || ini.TryReadStr(QStringLiteral("Height"), stored);
    return p;
}

// The splitter is set in either state. Only the exact text "Max" maximizes; anything else, known
// or not, is taken as a normal window. A maximized window is not moved, so the stored position and
// size go unused then.
void myApplyPlace(clsWindowHost &window, const WindowPlace &p)
{
    window.setSplitVLeft(p.split);
    if (p.state == QLatin1String("Max")) {
        window.setWindowHostState(clsWindowHost::WindowState::Maximized);
    } else {
        window.setWindowHostState(clsWindowHost::WindowState::Normal);
        window.hostMove(p.left, p.top, p.width, p.height);
        // With no size in the file, the default width and height are only provisional and the
        // window is fitted to its content after the move.
        if (!p.sizeStored)
            window.hostSizeToContent();
    }
}

// A minimized window is stored as "Normal", so the program does not come up minimized the next
// time.
bool myWritePlace(clsIniFile &ini, const clsWindowHost &window)
{
    const auto state = window.windowHostState();
    bool ok = ini.WriteStr(QStringLiteral("WindowState"),
                           state == clsWindowHost::WindowState::Maximized ? QStringLiteral("Max")
                                                                          : QStringLiteral("Normal"));
    // The place of a minimized window is not written, so the values from an earlier save stay in
    // the file. A maximized window does store its numbers, though myApplyPlace passes over them
    // while the state is "Max".
    if (state != clsWindowHost::WindowState::Minimized) {
        ok &= ini.WriteStr(QStringLiteral("Left"), QString::number(window.hostLeft()));
        ok &= ini.WriteStr(QStringLiteral("Top"), QString::number(window.hostTop()));
        ok &= ini.WriteStr(QStringLiteral("Width"), QString::number(window.hostWidth()));
        ok &= ini.WriteStr(QStringLiteral("Height"), QString::number(window.hostHeight()));
        ok &= ini.WriteStr(QStringLiteral("SplitVLeft"), QString::number(window.splitVLeft()));
    }
    return ok;
}

QString myGraphMainIniPath()
{
    // Built anew on each call, so it follows the data folder that gGetDataDir gives at that
    // moment.
    return gPathJoin(gGetDataDir(), QStringLiteral("graphmain.ini"));
}

// One key of "起動時画面": a text field or a 16-bit tab index of the record.
struct FirstViewKey
{
    // Key and default are views that own no text. They must point to literals or constants that
    // last as long as the program, as those in the rows below do.
    QStringView key;
    QAnyStringView def;
    // Pointers to members of the record, exactly one of which is set in each row. The loops test
    // `text` first and use `index` when it is null, so a row with neither would read through a
    // null pointer.
    QString FirstViewSetting::*text;
    qint16 FirstViewSetting::*index;
};

const FirstViewKey kFvMode = {u"FirstViewMode", u"LAST", &FirstViewSetting::FirstViewMode, nullptr};
const FirstViewKey kFvDefaultType = {u"DefaultItemType", kItemTViewRoot, &FirstViewSetting::DefaultItemType, nullptr};
const FirstViewKey kFvDefaultID = {u"DefaultItemID", u"KEY_ROOT", &FirstViewSetting::DefaultItemID, nullptr};
const FirstViewKey kFvDefaultTabName = {u"DefaultTabName", u"測定値", &FirstViewSetting::DefaultTabName, nullptr};
const FirstViewKey kFvDefaultTabIndex = {u"DefaultTabIndex", u"0", nullptr, &FirstViewSetting::DefaultTabIndex};
const FirstViewKey kFvLastType = {u"LastItemType", kItemTViewRoot, &FirstViewSetting::LastItemType, nullptr};
const FirstViewKey kFvLastID = {u"LastItemID", u"KEY_ROOT", &FirstViewSetting::LastItemID, nullptr};
const FirstViewKey kFvLastTabName = {u"LastTabName", u"測定値", &FirstViewSetting::LastTabName, nullptr};
const FirstViewKey kFvLastTabIndex = {u"LastTabIndex", u"0", nullptr, &FirstViewSetting::LastTabIndex};

using FirstViewKeys = std::initializer_list<const FirstViewKey *>;

// The keys of each procedure, in the order they are read or written. The
// custom-graph window has no tab keys.
const FirstViewKeys kMainFirstViewRead = {&kFvMode,    &kFvDefaultType, &kFvDefaultID,   &kFvDefaultTabName,
                                          &kFvDefaultTabIndex, &kFvLastType, &kFvLastID, &kFvLastTabName,
                                          &kFvLastTabIndex};
// The default view and the last view are written by separate procedures, so saving one leaves the
// other's keys untouched. Together the two lists cover the read list; a new key must go into the
// read list and one of the write lists.
const FirstViewKeys kMainFirstViewDefault = {&kFvMode, &kFvDefaultType, &kFvDefaultID, &kFvDefaultTabName,
                                             &kFvDefaultTabIndex};
const FirstViewKeys kMainFirstViewLast = {&kFvLastType, &kFvLastID, &kFvLastTabName, &kFvLastTabIndex};
// Copying an initializer_list copies no elements. Passing these lists by value works because their
// arrays live at namespace scope for the whole run.
const FirstViewKeys kGraphFirstViewRead = {&kFvMode, &kFvDefaultType, &kFvDefaultID, &kFvLastType, &kFvLastID};
const FirstViewKeys kGraphFirstViewDefault = {&kFvMode, &kFvDefaultType, &kFvDefaultID};
const FirstViewKeys kGraphFirstViewLast = {&kFvLastType, &kFvLastID};

// Reads the keys into the record in order; a tab index that does not
// convert throws, and the fields read before it keep their new values.
bool myReadFirstView(clsIniFile &ini, FirstViewKeys keys, FirstViewSetting &setting)
{
    // Made before the section is set and kept until the function returns, so that all reads of the
    // loop fall within one batch.
    clsIniBatch batch(ini);
    ini.setSection(kSecFirstView);
    for (const FirstViewKey *k : keys) {
        if (k->text)
            setting.*(k->text) = ini.ReadStr(k->key.toString(), k->def.toString());
        else
            setting.*(k->index) = gReadIniValue(ini, k->key, gIniTextToInt, [k] { return k->def.toString(); });
    }
    return true;
}

bool myWriteFirstView(clsIniFile &ini, FirstViewKeys keys, const FirstViewSetting &setting)
{
    clsIniBatch batch(ini);
    ini.setSection(kSecFirstView);
    bool ok = true;
    for (const FirstViewKey *k : keys)
        ok &= ini.WriteStr(k->key.toString(),
                           k->text ? setting.*(k->text) : QString::number(setting.*(k->index)));
    // Asked for after the last key, so that the batch's own outcome joins those of the single
    // writes; true means that both succeeded.
    ok &= batch.result();
    return ok;
}

} // namespace

QString gGraphMainIniPath()
{
    return myGraphMainIniPath();
}

void gSetWindowSettingKeys(std::span<const WindowSettingKey> keys)
{
    // Only the view is kept, not a copy: the array, and the variables its entries point to, must
    // outlive every later read and write of the window settings. Until this is called the span is
    // empty and the loops over it do nothing.
    s_windowSettingKeys = keys;
}

// Reads the window's place, the registered list values and the selected list, and applies what it
// read. False does not mean that nothing was applied: it is also returned when a single value was
// replaced by its default.
bool gReadWindowSetting()
{
    const QString head = QStringLiteral("gReadWindowSetting() Err = ");
    bool allConverted = true;
    // A value that does not convert is logged and takes its default, and
    // reading goes on: one bad key must not leave the lists without widths.
    auto onBad = [&](const QString &key, const QString &description) {
        // The flag lowers the final result, while the log gets the error with the file's path and
        // then the key at fault.
        allConverted = false;
        gLogSettingsError(head, description, kIniFileName, gIniFile.FileName());
        gLogDebug.Add(1, QStringLiteral("Key = ") + key);
    };
    return gTrapSettings(head, kIniFileName, gIniFile.FileName(), false, [&] {
        clsIniFile &ini = gIniFile;
        clsIniBatch batch(ini);
        ini.setSection(kSecWindow);
        const WindowPlace place = myReadPlace(ini, onBad);
        clsMainWindowHost *host = gGetMainWindowHost();
        // Without a main window the place is read and dropped, but the registered list values
        // below are still filled.
        if (host)
            myApplyPlace(*host, place);
        for (const WindowSettingKey &k : s_windowSettingKeys)
            *k.var = myReadLong(ini, QString::fromLatin1(k.key), k.def, onBad);
        const QString select = ini.ReadStr(QStringLiteral("MenuViewListSelect"), QStringLiteral("SENSOR"));
        // The sensor list is preset, so a stored value that matches no row, or differs only in
        // case, selects it.
        QString menu = QStringLiteral("mnuViewListSensor");
        for (const ListSelect &s : kListSelect)
            if (select == QLatin1String(s.stored))
                menu = QString::fromLatin1(s.menu);
        if (host)
            host->setViewListMenuChecked(menu);
        return allConverted;
    });
}

bool gWriteWindowSetting()
{
    return gTrapSettings(QStringLiteral("gWriteWindowSetting() Err = "), kIniFileName, gIniFile.FileName(), false, [] {
        const clsMainWindowHost *host = gGetMainWindowHost();
        // Unlike reading, writing cannot do without the window, which supplies the place and the
        // list mode. The exception comes before the first write, so the stored settings stay as
        // they were.
        if (!host)
            throw KvError(QStringLiteral("メインウィンドウがありません。"));
        clsIniFile &ini = gIniFile;
        clsIniBatch batch(ini);
        ini.setSection(kSecWindow);
        bool ok = myWritePlace(ini, *host);
        // The values come from the registered variables, not from the window, so they must be up
        // to date before this is called.
        for (const WindowSettingKey &k : s_windowSettingKeys)
            ok &= ini.WriteStr(QString::fromLatin1(k.key), QString::number(*k.var));
        // The mode is turned back into its stored word; one that matches no row is stored as
        // "SENSOR".
        const QString mode = host->myGetListViewMode();
        QString stored = QStringLiteral("SENSOR");
        for (const ListSelect &s : kListSelect)
            if (mode == s.mode)
                stored = QString::fromLatin1(s.stored);
        ok &= ini.WriteStr(QStringLiteral("MenuViewListSelect"), stored);
        ok &= batch.result();
        return ok;
    });
}

// On a failure `setting` may be partly filled, because the fields are assigned one after another
// in the order of the key list.
bool gReadFirstView(FirstViewSetting &setting)
{
    return gTrapSettings(QStringLiteral("gReadFirstView() Err = "), kIniFileName, gIniFile.FileName(), false,
                  [&] { return myReadFirstView(gIniFile, kMainFirstViewRead, setting); });
}

// Writes the view mode and the default item with its tab; the keys of the last view keep their
// stored values.
bool gWriteFirstView_Default(const FirstViewSetting &setting)
{
    return gTrapSettings(QStringLiteral("gWriteFirstView_Default() Err = "), kIniFileName, gIniFile.FileName(), false,
                  [&] { return myWriteFirstView(gIniFile, kMainFirstViewDefault, setting); });
}

// Leaves the view mode alone: only the last item and its tab are replaced.
bool gWriteFirstView_Last(const FirstViewSetting &setting)
{
    return gTrapSettings(QStringLiteral("gWriteFirstView_Last() Err = "), kIniFileName, gIniFile.FileName(), false,
                  [&] { return myWriteFirstView(gIniFile, kMainFirstViewLast, setting); });
}

// ---- "graphmain.ini" ---------------------------------------------------------------------

bool gGraphMain_ReadWindowSetting(clsWindowHost &window, GraphListColumnWidth &widths)
{
    // Failures here are not logged, unlike those of the main window: a bad value only clears the
    // flag, and an exception turns into false. The window may have been moved by then, since its
    // place is applied before the widths are read.
    try {
        bool allConverted = true;
        auto onBad = [&](const QString &, const QString &) { allConverted = false; };
        clsIniFile ini(myGraphMainIniPath());
        clsIniBatch batch(ini);
        ini.setSection(kSecWindow);
        myApplyPlace(window, myReadPlace(ini, onBad));
        // Each width falls back to 2000 on its own when its key is missing or does not convert.
        widths.FolderNameWidth = myReadLong(ini, QStringLiteral("LVCW_GRAPH_FolderName"), 2000, onBad);
        widths.GraphNameWidth = myReadLong(ini, QStringLiteral("LVCW_GRAPH_GraphName"), 2000, onBad);
        widths.GraphMemoWidth = myReadLong(ini, QStringLiteral("LVCW_GRAPH_GraphMemo"), 2000, onBad);
        return allConverted;
    } catch (...) {
        return false;
    }
}

bool gGraphMain_WriteWindowSetting(const clsWindowHost &window, const GraphListColumnWidth &widths)
{
    // The keys match those of gGraphMain_ReadWindowSetting and have to be changed together with
    // them. An exception midway gives false, with no log line.
    try {
        clsIniFile ini(myGraphMainIniPath());
        clsIniBatch batch(ini);
        ini.setSection(kSecWindow);
        bool ok = myWritePlace(ini, window);
        ok &= ini.WriteStr(QStringLiteral("LVCW_GRAPH_FolderName"), QString::number(widths.FolderNameWidth));
        ok &= ini.WriteStr(QStringLiteral("LVCW_GRAPH_GraphName"), QString::number(widths.GraphNameWidth));
        ok &= ini.WriteStr(QStringLiteral("LVCW_GRAPH_GraphMemo"), QString::number(widths.GraphMemoWidth));
        ok &= batch.result();
        return ok;
    } catch (...) {
        return false;
    }
}

bool gGraphMain_ReadFirstView(FirstViewSetting &setting)
{
    // The path is worked out once, so the file named in an error line is the one that was opened.
    const QString path = myGraphMainIniPath();
    return gTrapSettings(QStringLiteral("gGraphMain_ReadFirstView() Err = "), kIniFileName, path, false, [&] {
        clsIniFile ini(path);
        return myReadFirstView(ini, kGraphFirstViewRead, setting);
    });
}

bool gGraphMain_WriteFirstView_Default(const FirstViewSetting &setting)
{
    const QString path = myGraphMainIniPath();
    return gTrapSettings(QStringLiteral("gGraphMain_WriteFirstView_Default() Err = "), kIniFileName, path, false, [&] {
        clsIniFile ini(path);
        // This window has no tabs, so only the mode and the default item are stored; the record's
        // tab fields are passed over.
        return myWriteFirstView(ini, kGraphFirstViewDefault, setting);
    });
}

bool gGraphMain_WriteFirstView_Last(const FirstViewSetting &setting)
{
    const QString path = myGraphMainIniPath();
    return gTrapSettings(QStringLiteral("gGraphMain_WriteFirstView_Last() Err = "), kIniFileName, path, false, [&] {
        clsIniFile ini(path);
        // Stores just the type and the ID of the last item, leaving the mode and the default item
        // in the file as they are.
        return myWriteFirstView(ini, kGraphFirstViewLast, setting);
    });
}
