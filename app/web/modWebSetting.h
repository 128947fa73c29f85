#pragma once

// The web output settings ("WEB出力設定" of the settings file gIniFile), and
// the reading and writing of the whole application settings file: the
// options of core ("オプション設定", without LastBrisk), then the web output
// settings.

#include <QString>

#include <array>

// The web output folder always ends with "/": set it only through
// gSetWebDir and read it only through gGetWebDir.
void gSetWebDir(const QString &path);
QString gGetWebDir();
extern bool gIsWebOutput;
extern QString gWebTitle;           // decoded, may hold CR LF
extern bool gIsUseDelayNotice;
extern qint16 gDelayNoticeTime;     // minutes, 1470
extern std::array<QString, 6> gWebUserGroupName;

// The options, then the web output settings, in one read (or write) of the
// file. The reader gives False on the first value that does not convert
// (the later values keep what they held), the writer when a key could not
// be written; both log "gReadIni() Err = " (or "gWriteIni() Err = ") and
// the description, and "IniFileName = " and the file.
bool gReadIni();
[[nodiscard]] bool gWriteIni();
// The web output part of gReadIni / gWriteIni; they trap nothing (KvError).
void gReadWebSetting();
[[nodiscard]] bool gWriteWebSetting();
