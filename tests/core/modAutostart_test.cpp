/*
 * Writes desktop entries through gWriteAutostartEntry and reads the files back to check their
 * name, fields and quoting. The fixture points XDG_CONFIG_HOME at its own temporary folder before
 * each test, so the user's real autostart folder stays untouched.
 */
#include "core/modAutostart.h"

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <ostream>

// The entry goes into the autostart folder of a temporary configuration
// folder.
class AutostartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_old = qgetenv("XDG_CONFIG_HOME");
        // chopped(1) drops the last character of the path, its closing slash, which the folder
        // expected from gAutostartDir has just once.
        qputenv("XDG_CONFIG_HOME", dir.path().chopped(1).toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_old); }

    TestDataDir dir;
    QByteArray m_old;
};

TEST_F(AutostartTest, EntryNamedAfterTheProgramIsWrittenAndOverwritten)
{
    EXPECT_EQ(gAutostartDir(), dir.path() + "autostart/");
    ASSERT_TRUE(gWriteAutostartEntry("/opt/kelvara/bin/kelvara", "/opt/kelvara/bin"));
    EXPECT_EQ(dir.read("autostart/kelvara.desktop"),
              "[Desktop Entry]\nType=Application\nName=kelvara\nExec=\"/opt/kelvara/bin/kelvara\"\n"
              "Path=/opt/kelvara/bin\nTerminal=false\n");
    ASSERT_TRUE(gWriteAutostartEntry("/other/kelvara", "/other"));
    EXPECT_TRUE(dir.read("autostart/kelvara.desktop").contains("Exec=\"/other/kelvara\"\n"));
}

TEST_F(AutostartTest, AnInstalledProgramsEntryNamesItsIcon)
{
    TestDataDir prefix;
    prefix.write("bin/kelvara", "");
    // The share/kelvara folder beside bin is what tells this case from the /opt one above, whose
    // entry has no Icon line.
    ASSERT_TRUE(QDir().mkpath(prefix.file("share/kelvara")));
    ASSERT_TRUE(gWriteAutostartEntry(prefix.file("bin/kelvara"), prefix.file("bin")));
    const QByteArray text = dir.read("autostart/kelvara.desktop");
    EXPECT_TRUE(text.contains("Exec=\"" + prefix.file("bin/kelvara").toUtf8() + "\"\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Terminal=false\nIcon=kelvara\n")) << text.toStdString();
}

TEST_F(AutostartTest, ExecPathIsQuotedSoNothingInItBecomesPartOfTheCommand)
{
    // Two layers of escaping add up: quoting turns $ into \$, then the entry file's string rules
    // double that backslash, giving \\$. One backslash in the path thus becomes four, while a
    // percent sign is doubled so it starts no field code.
    struct Case { QString path, exec; } cases[] = {
        {"/home/a b/kelvara", "\"/home/a b/kelvara\""},
        {"/home/100%/kelvara", "\"/home/100%%/kelvara\""},
        {"/home/$HOME/`id`/kelvara", "\"/home/\\\\$HOME/\\\\`id\\\\`/kelvara\""},
        {"/home/\"q\"/kelvara", "\"/home/\\\\\"q\\\\\"/kelvara\""},
        {"/home/back\\slash/kelvara", "\"/home/back\\\\\\\\slash/kelvara\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gDesktopExecValue(c.path), c.exec) << c.path.toStdString();
    // A line break would end the Exec line early, so the call must fail and leave no file behind.
    EXPECT_FALSE(gWriteAutostartEntry("/home/x\n/kelvara", "/home"));
    EXPECT_FALSE(QFile::exists(dir.file("autostart/kelvara.desktop")));
}
