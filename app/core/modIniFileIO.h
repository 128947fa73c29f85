#pragma once

// Reading and writing of the application settings file "kelvara.ini" in the
// data folder, and the "~%" encoding of line breaks in INI values.

#include <QString>

// Every CR LF pair becomes "~%".
QString gEncodeIniText(const QString &text);
// Every "~%" becomes CR LF.
QString gDecodeIniText(const QString &text);
