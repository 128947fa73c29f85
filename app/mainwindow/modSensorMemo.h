#pragma once

// The sensor memo file ("sensor_memo.txt"): CP932 text with CR LF line
// ends, read and written whole.

#include <QString>

// Reads the file. A missing file reads as "" (True); a file that exists but
// cannot be read gives False with the reason in strError.
bool gReadSensorMemo(const QString &strFileName, QString &strText, QString &strError);

// Replaces the file with the text, every line end written as CR LF; False
// with the reason when it cannot be written (the old file then stays whole).
[[nodiscard]] bool gWriteSensorMemo(const QString &strFileName, const QString &strText, QString &strError);

// The text a memo box shows for an empty memo.
QString gSensorMemoHint();
