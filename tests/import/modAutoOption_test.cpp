/*
 * Checks how the automatic import's options travel between the INI file and the global
 * gAutoImportOption. A test writes INI text, reads it into the global, changes values there and
 * writes them back, then compares the raw stored text. The auto mode flag takes another path: it
 * is read into and written from the main window host. As the global outlives a test, the fixture
 * resets it before and after each one.
 */
#include "core/clsIniFile.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "import/modAutoOption.h"

#include "FakeMainWindow.h"
#include "SettingsFileTest.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class modAutoOption : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        gAutoImportOption = AutoImportOption();
    }
    void TearDown() override
    {
        gAutoImportOption = AutoImportOption();
        SettingsFileTest::TearDown();
    }
};

} // namespace

TEST_F(modAutoOption, AutoOptionGoesThroughTheMainWindowsAutoMode)
{
    FakeMainWindow win;
    // The host must be set before the read, which hands IsAutoModeEnabled=1 to the window.
    gSetMainWindowHost(&win);
    writeIni("[自動取込設定]\r\nIsHalvixUse=1\r\nPmrDir=/pm/\r\nCvn2LastUpdate=2024/01/02 03:04\r\n"
             "IsAutoModeEnabled=1\r\n");
    ASSERT_TRUE(gReadAutoOption());
    EXPECT_TRUE(win.autoMode);
    // Corvane has no key in the text above, so its values here are the defaults: not used, a
    // folder under the home directory, the zero date.
    EXPECT_FALSE(gAutoImportOption.Programs[AutoImportOption::Corvane].Use);
    EXPECT_TRUE(gAutoImportOption.Programs[AutoImportOption::Halvix].Use);
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Pmr].Dir, "/pm/");
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Corvane].Dir, QDir::homePath() + "/Corvane/");
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Cvn2].Dir, QDir::homePath() + "/Corvane2/");
    EXPECT_TRUE(gIsZeroDate(gAutoImportOption.Programs[AutoImportOption::Corvane].LastUpdate));
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Cvn2].LastUpdate, *gMakeDateTime(2024, 1, 2, 3, 4));

    // Differs from the stored 1, so the "0" found below must come from the window at write time.
    win.autoMode = false;
    gAutoImportOption.Programs[AutoImportOption::Pmr].LastUpdate = *gMakeDateTime(2025, 12, 31, 23, 59);
    ASSERT_TRUE(gWriteAutoOption());
    EXPECT_EQ(value("自動取込設定", "IsAutoModeEnabled"), "0");
    EXPECT_EQ(value("自動取込設定", "PmrLastUpdate"), "2025/12/31 23:59");
    // A stamp never set is stored as the zero date's text, not left empty.
    EXPECT_EQ(value("自動取込設定", "CorvaneLastUpdate"), "1899/12/30 00:00");

    // A stamp with seconds comes back equal, so an unchanged stamp file is
    // not taken for a newer one after a restart.
    gAutoImportOption.Programs[AutoImportOption::Halvix].LastUpdate = *gMakeDateTime(2024, 6, 1, 10, 5, 30);
    ASSERT_TRUE(gWriteAutoOption());
    EXPECT_EQ(value("自動取込設定", "HalvixLastUpdate"), "2024/06/01 10:05:30");
    // Cleared in memory so that the equal value below can only have come from the file.
    gAutoImportOption.Programs[AutoImportOption::Halvix].LastUpdate = gZeroDate();
    ASSERT_TRUE(gReadAutoOption());
    EXPECT_EQ(gAutoImportOption.Programs[AutoImportOption::Halvix].LastUpdate, *gMakeDateTime(2024, 6, 1, 10, 5, 30));

    writeIni("[自動取込設定]\r\nHalvixLastUpdate=not a date\r\n");
    EXPECT_FALSE(gReadAutoOption());
    const QStringList lines = debugLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("gReadAutoOption() Err = "));
    EXPECT_EQ(lines[1], "IniFileName = " + ini());
}

TEST_F(modAutoOption, WriterReportsKeysThatCouldNotBeWritten)
{
    gIniFile.setFileName(m_dir.path() + "missing-folder/kelvara.ini");
    EXPECT_FALSE(gWriteAutoOption());
    EXPECT_GT(gLogDebug.Count(), 0);   // the INI layer's own lines
}
