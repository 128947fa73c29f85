#pragma once

// The settings of core in the application settings file "kelvara.ini" of
// the data folder (through gIniFile): the options, the last folder, the
// window and first-view settings of the main window and of the
// custom-graph window ("graphmain.ini"); the start-up file that holds the
// data folder; and the trap every settings procedure runs under. The
// sections of other subsystems belong to them (the automatic import to
// app/import, the web output to app/web, the list column widths to
// app/mainwindow).
//
// Each settings value lives in one process-wide variable below; the readers
// fill them, the dialogs change them, the writers store a whole section at
// once. A writer returns False when any key of its section could not be
// written (the INI layer logs which).

#include "core/FirstViewSetting.h"
#include "core/GraphListColumnWidth.h"
#include "core/KvError.h"
#include "core/WindowSettingKey.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <exception>
#include <span>

class clsWindowHost;

// ---- "オプション設定" ---------------------------------------------------------
extern QString gSdCardDrive;        // "D"
extern bool gIsTaskTray;
extern bool gIsGraphShowFirst;
extern bool gIsBatuDisabled;
extern bool gIsAutoUpdateCheck;
extern QString gSysBackDir;         // "$HOME/KelvaraSysBack/"
extern qint16 gSysBackNums;         // 1
extern QString gCompanyName;

// ---- The settings procedures' machinery --------------------------------------
// A folder under the user's home, with "/": the place of a default folder
// "C:\X\Y\" of the stored settings.
QString gHomeFolder(const QString &relative);

// The failure lines of a settings procedure: head followed by the
// description, then "contextName = contextValue" unless contextName is null.
void gLogSettingsError(const QString &head, const QString &description, const QString &contextName,
                       const QString &contextValue);

// Runs a settings procedure's body under its trap: an error logs its
// failure lines and gives `failure`.
template <typename R, typename Body>
R gTrapSettings(const QString &head, const QString &contextName, const QString &contextValue, R failure, Body body)
{
    try {
        return body();
    } catch (const std::exception &e) {
        gLogSettingsError(head, gErrorDescription(e), contextName, contextValue);
        return failure;
    }
}

// ---- Application settings ---------------------------------------------------
// "オプション設定" without LastBrisk, the first part of the application
// settings file's gReadIni / gWriteIni (app/web, with the web output
// settings); they trap nothing (KvError).
void gReadOptionSetting();
[[nodiscard]] bool gWriteOptionSetting();
// "最終フォルダ": the last folder of the CSV import wizards; by default the
// user's desktop folder with "/". "" on failure.
QString gReadLastDir();
[[nodiscard]] bool gWriteLastDir(const QString &path);
// "オプション設定" LastBrisk: the time of the last automatic update check;
// the zero date when missing or on failure.
QDateTime gReadLastBrisk();
[[nodiscard]] bool gWriteLastBrisk(const QDateTime &time);

// ---- Data folder (the start-up file in the user's configuration folder) ----
// The configuration folder's "kelvara.ini", section "データフォルダ".
QString gGetStartupIniPath();
// The stored data folder, "" when none is stored or on any error.
QString gReadDataDir();
// Stores the data folder ("" clears it). False when it was not written.
[[nodiscard]] bool gWriteDataDir(const QString &path);

// ---- Main window settings ("ウィンドウ設定" and "起動時画面" of gIniFile) -----
// The keys that gReadWindowSetting and gWriteWindowSetting handle after the
// window's place and before MenuViewListSelect, in their order: the column
// widths of the main window's lists, which its library sets when it is
// loaded. None until then.
void gSetWindowSettingKeys(std::span<const WindowSettingKey> keys);
// A position, size or width that does not convert is logged and takes its
// default; reading goes on and the result is False.
bool gReadWindowSetting();
[[nodiscard]] bool gWriteWindowSetting();
bool gReadFirstView(FirstViewSetting &setting);
// FirstViewMode and the Default item (type, ID, tab name, tab index).
[[nodiscard]] bool gWriteFirstView_Default(const FirstViewSetting &setting);
// The Last item (type, ID, tab name, tab index).
[[nodiscard]] bool gWriteFirstView_Last(const FirstViewSetting &setting);

// ---- Custom-graph window settings ("graphmain.ini" in the data folder) ----
// The file itself: the data folder followed by "graphmain.ini".
QString gGraphMainIniPath();
bool gGraphMain_ReadWindowSetting(clsWindowHost &window, GraphListColumnWidth &widths);
[[nodiscard]] bool gGraphMain_WriteWindowSetting(const clsWindowHost &window, const GraphListColumnWidth &widths);
// No tab keys: the tab fields of the record are left as they are.
bool gGraphMain_ReadFirstView(FirstViewSetting &setting);
[[nodiscard]] bool gGraphMain_WriteFirstView_Default(const FirstViewSetting &setting);
[[nodiscard]] bool gGraphMain_WriteFirstView_Last(const FirstViewSetting &setting);
