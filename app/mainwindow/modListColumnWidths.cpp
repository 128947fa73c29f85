/*
 * Defines the width variables and ties them to their settings keys and defaults in one table,
 * which is handed to the window settings while static objects are initialised. From then on the
 * settings code can reach the variables through the pointers in the table. A new column needs its
 * extern line, its variable and its table entry together, or its width is not kept.
 */
#include "mainwindow/modListColumnWidths.h"

#include "core/WindowSettingKey.h"
#include "core/modIniFileIO.h"

// The widths are 0 from the start; their defaults stand only in the table below.
qint32 gLVCW_SENSOR_FolderName = 0;
qint32 gLVCW_SENSOR_SensorName = 0;
qint32 gLVCW_SENSOR_SensorType = 0;
qint32 gLVCW_SENSOR_SensorMemo = 0;
qint32 gLVCW_CH_FolderName = 0;
qint32 gLVCW_CH_SensorName = 0;
qint32 gLVCW_CH_SensorType = 0;
qint32 gLVCW_CH_SensorNum = 0;
qint32 gLVCW_CH_SerialNum = 0;
qint32 gLVCW_CH_ChNum = 0;
qint32 gLVCW_DATA_FolderName = 0;
qint32 gLVCW_DATA_SensorName = 0;
qint32 gLVCW_DATA_SensorType = 0;
qint32 gLVCW_DATA_LastDateTime = 0;
qint32 gLVCW_DATA_LastValue = 0;
qint32 gLVCW_DATA_Unit = 0;
qint32 gLVCW_DATA_LastValue1 = 0;
qint32 gLVCW_DATA_Unit1 = 0;
qint32 gLVCW_DATA_LastValue2 = 0;
qint32 gLVCW_DATA_Unit2 = 0;
qint32 gLVCW_DATA_LastValue3 = 0;
qint32 gLVCW_DATA_Unit3 = 0;
qint32 gLVCW_DATA_LastValue4 = 0;
qint32 gLVCW_DATA_Unit4 = 0;
qint32 gLVCW_ALARM_FolderName = 0;
qint32 gLVCW_ALARM_SensorName = 0;
qint32 gLVCW_ALARM_DataType = 0;
qint32 gLVCW_ALARM_LastDateTime = 0;
qint32 gLVCW_ALARM_LastValue = 0;
qint32 gLVCW_ALARM_Upper = 0;
qint32 gLVCW_ALARM_Lower = 0;
qint32 gLVCW_ALARM_Unit = 0;
qint32 gLVCW_ALARM_Level = 0;

namespace {

// The keys in the order of the settings file, with their defaults.
#define KV_LVCW(name, def) { "LVCW_" #name, &gLVCW_##name, def }
// KV_LVCW(CH_ChNum, 1000) becomes the key "LVCW_CH_ChNum", the address of gLVCW_CH_ChNum and the
// default 1000. One name makes both key and variable, so renaming a variable also renames its key,
// and a width stored under the old key is no longer found. constinit has the table filled at
// compile time, ready for the registration below. A default of 1500 twips is 100 pixels at 96 dpi.
constinit const WindowSettingKey kListWidthKeys[] = {
    KV_LVCW(SENSOR_FolderName, 2000),
    KV_LVCW(SENSOR_SensorName, 2000),
    KV_LVCW(SENSOR_SensorType, 1500),
    KV_LVCW(SENSOR_SensorMemo, 2000),
    KV_LVCW(CH_FolderName, 2000),
    KV_LVCW(CH_SensorName, 2000),
    KV_LVCW(CH_SensorType, 1500),
    KV_LVCW(CH_SensorNum, 1000),
    KV_LVCW(CH_SerialNum, 1000),
    KV_LVCW(CH_ChNum, 1000),
    KV_LVCW(DATA_FolderName, 2000),
    KV_LVCW(DATA_SensorName, 2000),
    KV_LVCW(DATA_SensorType, 1500),
    KV_LVCW(DATA_LastDateTime, 1200),
    KV_LVCW(DATA_LastValue, 800),
    KV_LVCW(DATA_Unit, 800),
    KV_LVCW(DATA_LastValue1, 800),
    KV_LVCW(DATA_Unit1, 800),
    KV_LVCW(DATA_LastValue2, 800),
    KV_LVCW(DATA_Unit2, 800),
    KV_LVCW(DATA_LastValue3, 800),
    KV_LVCW(DATA_Unit3, 800),
    KV_LVCW(DATA_LastValue4, 800),
    KV_LVCW(DATA_Unit4, 800),
    KV_LVCW(ALARM_FolderName, 2000),
    KV_LVCW(ALARM_SensorName, 2000),
    KV_LVCW(ALARM_DataType, 2200),
    KV_LVCW(ALARM_LastDateTime, 1200),
    KV_LVCW(ALARM_LastValue, 900),
    KV_LVCW(ALARM_Upper, 900),
    KV_LVCW(ALARM_Lower, 900),
    KV_LVCW(ALARM_Unit, 800),
    KV_LVCW(ALARM_Level, 1500),
};
#undef KV_LVCW

// The window settings read and write them from the moment this library
// is loaded, before any window reads its settings.
[[maybe_unused]] const bool s_keysSet = (gSetWindowSettingKeys(kListWidthKeys), true);

} // namespace

// Reads the variables at the call, so a caller that needs later changes has to ask again.
SensorListWidths gSensorListWidths()
{
    return {gLVCW_SENSOR_FolderName, gLVCW_SENSOR_SensorName, gLVCW_SENSOR_SensorType};
}
