#pragma once

// The application module: where all persistent state lives (the data
// folder) and the fixed sub-folders derived from it, and the number format
// for a count of decimals. Its procedures trap no errors: a failure passes
// to the caller.

#include <QString>

// Stores the data folder, with a trailing "/" added when missing.
// An empty path is stored as "/".
void gSetDataDir(const QString &path);
// The stored data folder ("" before it is set).
QString gGetDataDir();
// The data folder & "MailSend/" (the archive of sent notification mails).
QString gGetMailSendDir();
// The export-profile folder of an export kind: 0 CSV, 1 ZEL, 2 TALVEN;
// "" for any other kind. Only builds the path.
QString gGetExportProfileDir(qint32 kind);
// "0" for no decimals, else "0." and that many "0" ("0.000" for 3).
// A negative count throws KvError.
QString gGetDecimalFormat(qint32 decimals);
