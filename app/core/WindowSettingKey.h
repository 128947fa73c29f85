#pragma once

// A whole-number key of the main window's "ウィンドウ設定" that a higher
// library owns: its name, the value it is read into and written from, and
// the default taken when it is missing or does not convert.

#include <QtGlobal>

struct WindowSettingKey
{
    const char *key;
    qint32 *var;
    qint32 def;
};
