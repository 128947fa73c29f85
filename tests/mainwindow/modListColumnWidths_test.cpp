/*
 * Runs gReadWindowSetting() and gWriteWindowSetting() against a FakeMainWindow and the fixture's
 * ini file, then compares the fake's members, the gLVCW_ width globals, the text in the file and
 * the debug log. Neither function takes a window, so gSetMainWindowHost() has to come before the
 * first call in each test. The widths are globals that outlive a test, so a test gives them a
 * value, by a read or by hand, before it checks them.
 */
#include "core/clsIniFile.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modMain.h"
#include "mainwindow/modListColumnWidths.h"

#include "FakeMainWindow.h"
#include "SettingsFileTest.h"

#include <gtest/gtest.h>

// The list column widths are read and written with the main window's place
// in "ウィンドウ設定".

namespace {

using ListColumnWidths = SettingsFileTest;

} // namespace

TEST_F(ListColumnWidths, NoWindowSectionGivesTheDefaultWindow)
{
    FakeMainWindow win;
    // Not the default state, so Normal below can only come from the read.
    win.state = clsWindowHost::WindowState::Maximized;
    gSetMainWindowHost(&win);
    ASSERT_TRUE(gReadWindowSetting());
    EXPECT_EQ(win.state, clsWindowHost::WindowState::Normal);
    EXPECT_EQ(win.left, 1000);
    EXPECT_EQ(win.top, 1000);
    EXPECT_EQ(win.width, 12000);
    EXPECT_EQ(win.height, 7000);
    EXPECT_EQ(win.split, 3000);
    EXPECT_EQ(win.checkedMenu, "mnuViewListSensor");
    EXPECT_EQ(gLVCW_SENSOR_SensorMemo, 2000);
    EXPECT_EQ(gLVCW_CH_SensorType, 1500);
    EXPECT_EQ(gLVCW_DATA_LastDateTime, 1200);
    EXPECT_EQ(gLVCW_DATA_Unit4, 800);
    EXPECT_EQ(gLVCW_ALARM_DataType, 2200);
    EXPECT_EQ(gLVCW_ALARM_Upper, 900);
    EXPECT_EQ(gLVCW_ALARM_Level, 1500);
}

TEST_F(ListColumnWidths, WriteWindowSettingByState)
{
    FakeMainWindow win;
    gSetMainWindowHost(&win);
    win.state = clsWindowHost::WindowState::Maximized;
    win.left = -60, win.top = -60, win.width = 20000, win.height = 15000, win.split = 4000;
    win.listMode = "LVIEWLIST_ALARMALL";
    gLVCW_SENSOR_SensorMemo = 3000;
    ASSERT_TRUE(gWriteWindowSetting());
    EXPECT_EQ(value("ウィンドウ設定", "WindowState"), "Max");
    EXPECT_EQ(value("ウィンドウ設定", "Left"), "-60");
    EXPECT_EQ(value("ウィンドウ設定", "Width"), "20000");
    EXPECT_EQ(value("ウィンドウ設定", "SplitVLeft"), "4000");
    EXPECT_EQ(value("ウィンドウ設定", "MenuViewListSelect"), "ALARMALL");
    EXPECT_EQ(value("ウィンドウ設定", "LVCW_SENSOR_SensorMemo"), "3000");

    // Minimised: "Normal", and the place of the previous save stays.
    win.state = clsWindowHost::WindowState::Minimized;
    // Neither 5 nor 100 may reach the file while the window is minimised.
    win.left = 5, win.width = 100;
    ASSERT_TRUE(gWriteWindowSetting());
    EXPECT_EQ(value("ウィンドウ設定", "WindowState"), "Normal");
    EXPECT_EQ(value("ウィンドウ設定", "Left"), "-60");
    EXPECT_EQ(value("ウィンドウ設定", "Width"), "20000");

    // Zeroed so that the 3000 checked below has to come from the file.
    gLVCW_SENSOR_SensorMemo = 0;
    FakeMainWindow next;
    gSetMainWindowHost(&next);
    ASSERT_TRUE(gReadWindowSetting());
    EXPECT_EQ(gLVCW_SENSOR_SensorMemo, 3000);
    EXPECT_EQ(next.checkedMenu, "mnuViewListAlarmAll");
}

TEST_F(ListColumnWidths, BadWindowValueTakesItsDefaultAndReadingGoesOn)
{
    // Left is no number and Width is beyond a 32-bit integer (2147483647). Good keys stand after
    // the bad ones, to show that reading goes on.
    writeIni("[ウィンドウ設定]\r\nWindowState=Normal\r\nLeft=abc\r\nTop=2000\r\nWidth=99999999999\r\n"
             "LVCW_CH_ChNum=wide\r\nLVCW_DATA_Unit=1234\r\nMenuViewListSelect=DATA\r\n");
    FakeMainWindow win;
    gSetMainWindowHost(&win);
    EXPECT_FALSE(gReadWindowSetting());
    EXPECT_EQ(win.left, 1000);
    EXPECT_EQ(win.top, 2000);
    EXPECT_EQ(win.width, 12000);
    EXPECT_EQ(win.split, 3000);
    EXPECT_EQ(gLVCW_CH_ChNum, 1000);
    EXPECT_EQ(gLVCW_DATA_Unit, 1234);
    EXPECT_EQ(gLVCW_SENSOR_FolderName, 2000);   // no column is left at 0
    EXPECT_EQ(win.checkedMenu, "mnuViewListData");
    const QStringList lines = debugLines();
    // Three bad keys, Left, Width and LVCW_CH_ChNum, give 3 x 3 = 9 lines. Keys that are simply
    // absent, such as Height, take their default without a log line.
    ASSERT_EQ(lines.size(), 9);   // three lines per bad key
    EXPECT_TRUE(lines[0].startsWith("gReadWindowSetting() Err = "));
    EXPECT_EQ(lines[1], "IniFileName = " + ini());
    EXPECT_EQ(lines[2], "Key = Left");
    EXPECT_EQ(lines[5], "Key = Width");
    EXPECT_EQ(lines[8], "Key = LVCW_CH_ChNum");
}
