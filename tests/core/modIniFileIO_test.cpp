/*
 * Checks that settings survive the trip through INI files and that missing or malformed entries
 * lead to defaults, a false result or log lines. The tests share a fixture that supplies the
 * temporary folders, raw access to the file text and the collected debug lines. Most tests write
 * through one function, read back into a fresh struct or window and compare, so a value left over
 * from the first object cannot pass. Others plant raw text to reach the error paths. The last test
 * goes one layer down and reads single keys with a converter and a default.
 */
#include "core/clsIniFile.h"
#include "core/clsMainWindowHost.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modIniFileIO.h"
#include "core/modIniKeys.h"
#include "core/modIniValue.h"
#include "core/modMyApp.h"

#include "FakeMainWindow.h"
#include "SettingsFileTest.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using modIniFileIO = SettingsFileTest;

// ---- Application settings ------------------------------------------------------

TEST_F(modIniFileIO, WritersReportKeysThatCouldNotBeWritten)
{
    // The parent folder does not exist, so the file cannot be created and both writers have to
    // return false instead of losing the value silently.
    gIniFile.setFileName(m_dir.path() + "missing-folder/kelvara.ini");
    EXPECT_FALSE(gWriteLastDir("/x/"));
    EXPECT_FALSE(gWriteLastBrisk(gNow()));
    EXPECT_GT(gLogDebug.Count(), 0);   // the INI layer's own lines
}

TEST_F(modIniFileIO, LastDirAndLastBrisk)
{
    // Written and read back unchanged, including the closing slash.
    ASSERT_TRUE(gWriteLastDir("/data/csv/"));
    EXPECT_EQ(gReadLastDir(), "/data/csv/");

    EXPECT_TRUE(gIsZeroDate(gReadLastBrisk()));   // missing: checks at once
    // The 59 seconds show that the stamp is cut to the minute and not rounded: 07:08:59 is stored
    // as 07:08 and comes back as 07:08:00.
    const QDateTime t = *gMakeDateTime(2024, 3, 5, 7, 8, 59);
    ASSERT_TRUE(gWriteLastBrisk(t));
    EXPECT_EQ(value("オプション設定", "LastBrisk"), "2024/03/05 07:08");
    EXPECT_EQ(gReadLastBrisk(), *gMakeDateTime(2024, 3, 5, 7, 8));
    // The zero date is stored as ordinary text, so the key stays in the file after a reset.
    ASSERT_TRUE(gWriteLastBrisk(gZeroDate()));
    EXPECT_EQ(value("オプション設定", "LastBrisk"), "1899/12/30 00:00");

    // Text that is no date gives the same zero date as a missing key, but it leaves a log line so
    // the two cases can be told apart.
    writeIni("[オプション設定]\r\nLastBrisk=someday\r\n");
    EXPECT_TRUE(gIsZeroDate(gReadLastBrisk()));
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("gReadLastBrisk() Err = "));
}

// ---- Data folder --------------------------------------------------------------------

using modIniFileIODataDir = modIniFileIO;

TEST_F(modIniFileIODataDir, StartupFileLivesInTheConfigurationFolder)
{
    // The writes below go to this file, so its path has to lie under the fixture's own
    // configuration folder.
    EXPECT_TRUE(gGetStartupIniPath().startsWith(m_config.path() + "/"));
    EXPECT_TRUE(gGetStartupIniPath().endsWith("/kelvara.ini"));
    EXPECT_EQ(gReadDataDir(), "");   // no file at all

    ASSERT_TRUE(gWriteDataDir(m_dir.path()));
    EXPECT_EQ(gReadDataDir(), m_dir.path());
    // After clearing, the reader gives the same empty string as with no file, so callers need only
    // one test for "not set".
    ASSERT_TRUE(gWriteDataDir(""));   // a confirmed change clears it
    EXPECT_EQ(gReadDataDir(), "");
}

TEST_F(modIniFileIODataDir, UnwritableConfigurationFolderIsReported)
{
    // A plain file stands where the configuration folder should be. Nothing can be created below
    // it, even by root, whom permission bits would not stop.
    m_dir.write("plainfile", "x");
    qputenv("XDG_CONFIG_HOME", m_dir.file("plainfile").toLocal8Bit());
    EXPECT_FALSE(gWriteDataDir("/somewhere/"));
    // The reader does not report the broken folder; it answers as if nothing had been set.
    EXPECT_EQ(gReadDataDir(), "");
}

// ---- Main window settings --------------------------------------------------------------

TEST_F(modIniFileIO, WindowStateAndListSelection)
{
    // The first two members are the texts put into the file, the others what the window must show
    // afterwards.
    struct Case
    {
        const char *state;
        const char *list;
        clsWindowHost::WindowState expected;
        bool moved;
        const char *menu;
    };
    // "Max" is matched with its case, so "max" ends as a normal window. A list name that matches
    // nothing, such as "alarm", selects the sensor list.
    const Case cases[] = {
        {"Max", "DATA", clsWindowHost::WindowState::Maximized, false, "mnuViewListData"},
        {"max", "ALARMALL", clsWindowHost::WindowState::Normal, true, "mnuViewListAlarmAll"},
        {"Normal", "CH", clsWindowHost::WindowState::Normal, true, "mnuViewListCh"},
        {"Normal", "alarm", clsWindowHost::WindowState::Normal, true, "mnuViewListSensor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state + std::string(" ") + c.list);
        writeIni(QString("[ウィンドウ設定]\r\nWindowState=%1\r\nLeft=200\r\nTop=300\r\nWidth=9000\r\n"
                         "Height=6000\r\nSplitVLeft=2500\r\nMenuViewListSelect=%2\r\n")
                     .arg(c.state, c.list));
        // Each case gets a new window, so the count of moves starts afresh. The host has to be set
        // again each time, because the window of the previous round is gone.
        FakeMainWindow win;
        gSetMainWindowHost(&win);
        ASSERT_TRUE(gReadWindowSetting());
        EXPECT_EQ(win.state, c.expected);
        EXPECT_EQ(win.moves > 0, c.moved);
        // A maximized window is not moved, so its left edge says nothing about the file. The
        // splitter position is applied in both states.
        if (c.moved) {
            EXPECT_EQ(win.left, 200);
        }
        EXPECT_EQ(win.split, 2500);
        EXPECT_EQ(win.checkedMenu, c.menu);
    }
}

TEST_F(modIniFileIO, FirstViewDefaultsAndRoundTripWithTabNames)
{
    // No file has been written yet, so every value here is a default: the root item and the first
    // tab, for both the Default and the Last group.
    FirstViewSetting fv;
    ASSERT_TRUE(gReadFirstView(fv));
    EXPECT_EQ(fv.FirstViewMode, "LAST");
    EXPECT_EQ(fv.DefaultItemType, "ITEM_TVIEW_ROOT");
    EXPECT_EQ(fv.DefaultItemID, "KEY_ROOT");
    EXPECT_EQ(fv.DefaultTabName, "測定値");
    EXPECT_EQ(fv.DefaultTabIndex, 0);
    EXPECT_EQ(fv.LastItemType, "ITEM_TVIEW_ROOT");
    EXPECT_EQ(fv.LastItemID, "KEY_ROOT");
    EXPECT_EQ(fv.LastTabName, "測定値");
    EXPECT_EQ(fv.LastTabIndex, 0);

    fv.FirstViewMode = "DEFAULT";
    fv.DefaultItemType = "ITEM_TVIEW_FOLDER";
    fv.DefaultItemID = "DIR0003";
    fv.DefaultTabName = "グラフ";
    fv.DefaultTabIndex = 2;
    ASSERT_TRUE(gWriteFirstView_Default(fv));
    EXPECT_EQ(value("起動時画面", "LastItemID"), "<missing>");   // the Default keys only
    // Only the Last members are filled. If this writer also stored the Default group, DIR0003 and
    // tab 2 would be overwritten and the checks on `back` would fail.
    FirstViewSetting last;
    last.LastItemType = "ITEM_TVIEW_SENSOR";
    last.LastItemID = "KS0001";
    last.LastTabName = "データ";
    last.LastTabIndex = 5;
    ASSERT_TRUE(gWriteFirstView_Last(last));

    FirstViewSetting back;
    ASSERT_TRUE(gReadFirstView(back));
    EXPECT_EQ(back.FirstViewMode, "DEFAULT");
    EXPECT_EQ(back.DefaultItemID, "DIR0003");
    EXPECT_EQ(back.DefaultTabName, "グラフ");
    EXPECT_EQ(back.DefaultTabIndex, 2);
    EXPECT_EQ(back.LastItemType, "ITEM_TVIEW_SENSOR");
    EXPECT_EQ(back.LastItemID, "KS0001");
    EXPECT_EQ(back.LastTabName, "データ");
    EXPECT_EQ(back.LastTabIndex, 5);
}

TEST_F(modIniFileIO, FirstViewTabIndexOutOfRangeFails)
{
    // 40000 fits a 32-bit integer, so the failure comes from a tighter limit on tab indexes.
    writeIni("[起動時画面]\r\nDefaultItemID=KS0009\r\nLastTabIndex=40000\r\n");
    FirstViewSetting fv;
    EXPECT_FALSE(gReadFirstView(fv));
    // A false result does not mean an untouched struct: the item ID was already filled in.
    EXPECT_EQ(fv.DefaultItemID, "KS0009");
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("gReadFirstView() Err = "));
    EXPECT_EQ(lines[1], "IniFileName = " + ini());
}

// ---- Custom-graph window -----------------------------------------------------------------

TEST_F(modIniFileIO, GraphMainDefaultsRoundTripAndNoTabKeys)
{
    // Without a file the read still succeeds and gives the default sizes.
    FakeMainWindow win;
    GraphListColumnWidth w;
    ASSERT_TRUE(gGraphMain_ReadWindowSetting(win, w));
    EXPECT_EQ(win.state, clsWindowHost::WindowState::Normal);
    EXPECT_EQ(win.width, 12000);
    EXPECT_EQ(win.split, 3000);
    EXPECT_EQ(w.FolderNameWidth, 2000);
    EXPECT_EQ(w.GraphNameWidth, 2000);
    EXPECT_EQ(w.GraphMemoWidth, 2000);

    // These numbers differ from the defaults above, so a reader that fell back to defaults would
    // be noticed.
    win.state = clsWindowHost::WindowState::Maximized;
    win.left = 10, win.top = 20, win.width = 30000, win.height = 20000, win.split = 1500;
    w = {111, 222, 333};
    ASSERT_TRUE(gGraphMain_WriteWindowSetting(win, w));
    EXPECT_TRUE(QFile::exists(m_dir.file("graphmain.ini")));
    FakeMainWindow back;
    GraphListColumnWidth wb;
    ASSERT_TRUE(gGraphMain_ReadWindowSetting(back, wb));
    EXPECT_EQ(back.state, clsWindowHost::WindowState::Maximized);
    EXPECT_EQ(back.split, 1500);
    EXPECT_EQ(wb.GraphMemoWidth, 333);

    // One struct with both groups filled goes to both writers, which shows that each stores only
    // its own group.
    FirstViewSetting fv;
    fv.FirstViewMode = "DEFAULT";
    fv.DefaultItemType = "ITEM_TVIEW_GRAPHITEM";
    fv.DefaultItemID = "GI0001";
    fv.LastItemID = "DIR0002";
    fv.LastItemType = "ITEM_TVIEW_FOLDER";
    ASSERT_TRUE(gGraphMain_WriteFirstView_Default(fv));
    EXPECT_FALSE(m_dir.readCp932("graphmain.ini").contains("LastItem"));
    ASSERT_TRUE(gGraphMain_WriteFirstView_Last(fv));
    FirstViewSetting fb;
    // Marker values: this window has no tab keys, so the reader must leave the caller's tab
    // members as they were.
    fb.LastTabName = "caller's";
    fb.DefaultTabIndex = 7;
    ASSERT_TRUE(gGraphMain_ReadFirstView(fb));
    EXPECT_EQ(fb.FirstViewMode, "DEFAULT");
    EXPECT_EQ(fb.DefaultItemID, "GI0001");
    EXPECT_EQ(fb.LastItemType, "ITEM_TVIEW_FOLDER");
    EXPECT_EQ(fb.LastTabName, "caller's");
    EXPECT_EQ(fb.DefaultTabIndex, 7);
    // Nor may either writer have put tab keys into the file.
    const QString text = m_dir.readCp932("graphmain.ini");
    EXPECT_FALSE(text.contains("TabIndex"));
    EXPECT_FALSE(text.contains("TabName"));
}

TEST_F(modIniFileIO, GraphMainBadWidthTakesItsDefault)
{
    // Bad and good values alternate, to show that reading goes on after a failure: Left falls back
    // to 1000 yet Top is still 77, and the graph name column falls back to 2000 yet the memo
    // column is 444.
    m_dir.writeCp932("graphmain.ini", "[ウィンドウ設定]\r\nLeft=x\r\nTop=77\r\nLVCW_GRAPH_GraphName=?\r\n"
                                      "LVCW_GRAPH_GraphMemo=444\r\n");
    // The text was written without going through clsIniFile, so its cache is emptied before the
    // read.
    clsIniFile::ClearCache();
    FakeMainWindow win;
    GraphListColumnWidth w;
    EXPECT_FALSE(gGraphMain_ReadWindowSetting(win, w));
    EXPECT_EQ(win.left, 1000);
    EXPECT_EQ(win.top, 77);
    EXPECT_EQ(w.GraphNameWidth, 2000);
    EXPECT_EQ(w.GraphMemoWidth, 444);
}

// ---- One key read where its text stands -------------------------------------------

TEST_F(modIniFileIO, KeyReadInPlaceGivesTheValueOrTheDefaultTextMadeOnlyWhenMissing)
{
    writeIni("[S]\r\nN=12\r\nQuoted=\" 5 \"\r\nEmpty=\r\nBad=1x\r\nBig=3000000000\r\n");
    clsIniFile f(ini());
    f.setSection("S");
    // Counts how often the default text is built; a key that exists, even with an empty value,
    // must not cause that work.
    int made = 0;
    const auto def = [&made] { ++made; return QStringLiteral(" 7  "); };
    const auto text = [](QStringView v) { return v.toString(); };
    struct Case { const char *section; const char *key; QString value; int made; };
    const Case cases[] = {
        {"S", "N", "12", 0},
        {"S", "n", "12", 0},            // names match without regard to case
        {"S", "Quoted", " 5 ", 0},
        {"S", "Empty", "", 0},
        {"S", "Missing", " 7", 1},      // the default loses its trailing blanks
        {"Other", "N", " 7", 1},        // a missing section
    };
    for (const Case &c : cases) {
        made = 0;
        f.setSection(c.section);
        EXPECT_EQ(gReadIniValue(f, QString::fromLatin1(c.key), text, def), c.value) << c.key;
        EXPECT_EQ(made, c.made) << c.key;
    }
    f.setSection("S");
    // The default may also be given as plain text. It passes through the same converter as a value
    // from the file, so "-3" becomes a number and "True" a flag.
    EXPECT_EQ(gReadIniValue(f, u"N", gIniTextToLong, u"0"), 12);
    EXPECT_EQ(gReadIniValue(f, u"Missing", gIniTextToLong, u"-3"), -3);
    EXPECT_EQ(gReadIniValue(f, u"Missing", gIniTextToFlag, u"True"), true);
    // Gives the message of the error, or an empty string when nothing was thrown, so a missing
    // exception shows up as a failed comparison.
    const auto error = [&](QStringView key, QStringView defText) {
        try {
            gReadIniValue(f, key, gIniTextToLong, defText);
        } catch (const KvError &e) {
            return gErrorDescription(e);
        }
        return QString();
    };
    // "1x" is not taken as 1. 3000000000 is a proper number but above 2147483647, so it counts as
    // overflow and not as a type error.
    EXPECT_EQ(error(u"Bad", u"0"), KvMsg::TypeMismatch());
    EXPECT_EQ(error(u"Big", u"0"), KvMsg::Overflow());
    EXPECT_EQ(error(u"Empty", u"0"), KvMsg::TypeMismatch());     // an empty value is no number
    EXPECT_EQ(error(u"Missing", u"x"), KvMsg::TypeMismatch());   // nor a bad default

    // A file that does not exist behaves like a missing key.
    clsIniFile none(m_dir.file("none.ini"));
    none.setSection("S");
    EXPECT_EQ(gReadIniValue(none, u"N", gIniTextToDouble, u"2.5"), 2.5);
}

} // namespace
