#include "core/modProgramFiles.h"

#include "TestDataDir.h"
#include "QStringPrint.h"

#include <QDir>

#include <gtest/gtest.h>

// The shared files are found from the program's folder: in share/kelvara/
// beside an installed program's bin/, beside a program in its build folder.
TEST(ProgramFiles, SharedFilesAreBesideTheBuiltProgramAndUnderShareWhenInstalled)
{
    TestDataDir build;
    build.write("app/kelvara", "");
    build.write("app/help/index.html", "");
    EXPECT_EQ(gProgramShareDirOf(build.file("app")), build.file("app/"));
    EXPECT_EQ(gProgramShareDirOf(build.file("app/")), build.file("app/"));
    EXPECT_FALSE(gIsInstalledProgramDir(build.file("app")));

    TestDataDir prefix;
    prefix.write("bin/kelvara", "");
    ASSERT_TRUE(QDir().mkpath(prefix.file("share/kelvara")));
    EXPECT_EQ(gProgramShareDirOf(prefix.file("bin")), prefix.file("share/kelvara/"));
    EXPECT_EQ(gProgramShareDirOf(prefix.file("bin/")), prefix.file("share/kelvara/"));
    EXPECT_TRUE(gIsInstalledProgramDir(prefix.file("bin")));
}
