#pragma once

// Binds the import library's dialogs to their launchers in core
// (gShowAutoOption, gShowImportRawCsv, gShowImportActualCsv); the main
// window calls it at start-up. The automatic-import settings take their
// sensor list's widths from sensorListWidths when it is given.

#include "core/SensorListWidths.h"

#include <QString>

#include <functional>

class QWidget;

void gBindImportDialogs(std::function<SensorListWidths()> sensorListWidths = {});

// The automatic-import detail dialog over `owner`, opened by the import
// windows themselves: Arg1 the sensor ID, Arg2 to Arg5 the data folders of
// the four collection programs in their order (each with a trailing
// separator, "" when that program is not used). Its IsCancel.
bool gShowAutoDetail(QWidget *owner, const QString &strSensorID, const QString &strFolder1,
                     const QString &strFolder2, const QString &strFolder3, const QString &strFolder4);
