#pragma once

// The column widths (twips) of the main window's right-hand lists, kept in
// "ウィンドウ設定" of the settings file as "LVCW_<list>_<column>" (read and
// written with the window's place by gReadWindowSetting and
// gWriteWindowSetting). Windows of other libraries that show a sensor list
// are given its widths (gSensorListWidths).

#include "core/SensorListWidths.h"

#include <QtGlobal>

extern qint32 gLVCW_SENSOR_FolderName;
extern qint32 gLVCW_SENSOR_SensorName;
extern qint32 gLVCW_SENSOR_SensorType;
extern qint32 gLVCW_SENSOR_SensorMemo;
extern qint32 gLVCW_CH_FolderName;
extern qint32 gLVCW_CH_SensorName;
extern qint32 gLVCW_CH_SensorType;
extern qint32 gLVCW_CH_SensorNum;
extern qint32 gLVCW_CH_SerialNum;
extern qint32 gLVCW_CH_ChNum;
extern qint32 gLVCW_DATA_FolderName;
extern qint32 gLVCW_DATA_SensorName;
extern qint32 gLVCW_DATA_SensorType;
extern qint32 gLVCW_DATA_LastDateTime;
extern qint32 gLVCW_DATA_LastValue;
extern qint32 gLVCW_DATA_Unit;
extern qint32 gLVCW_DATA_LastValue1;
extern qint32 gLVCW_DATA_Unit1;
extern qint32 gLVCW_DATA_LastValue2;
extern qint32 gLVCW_DATA_Unit2;
extern qint32 gLVCW_DATA_LastValue3;
extern qint32 gLVCW_DATA_Unit3;
extern qint32 gLVCW_DATA_LastValue4;
extern qint32 gLVCW_DATA_Unit4;
extern qint32 gLVCW_ALARM_FolderName;
extern qint32 gLVCW_ALARM_SensorName;
extern qint32 gLVCW_ALARM_DataType;
extern qint32 gLVCW_ALARM_LastDateTime;
extern qint32 gLVCW_ALARM_LastValue;
extern qint32 gLVCW_ALARM_Upper;
extern qint32 gLVCW_ALARM_Lower;
extern qint32 gLVCW_ALARM_Unit;
extern qint32 gLVCW_ALARM_Level;

// The folder, name and type widths of the sensor list.
SensorListWidths gSensorListWidths();
