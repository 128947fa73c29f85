#pragma once

// The automatic-import settings of one collection program: whether its
// data folder is watched, the folder (with a trailing "/"), and the stamp
// of its "last_update.ini" as last taken in.

#include "core/modDateText.h"

#include <QDateTime>
#include <QString>

struct AutoImportProgram
{
    bool Use = false;
    QString Dir;
    QDateTime LastUpdate = gZeroDate();
};
