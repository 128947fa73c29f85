// The include check of scripts/check-deps, run on small trees and on app/.

#include "TestDataDir.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct Outcome
{
    // -1 stays when the script does not start or finish in time. The tests expect 0 or 1, so such
    // a run fails them even where a failure of the check is wanted.
    int exitCode = -1;
    QString output;
};

QString sourceDir()
{
    // Empty when the variable is not set; the script path would then begin at the root of the file
    // system.
    return qEnvironmentVariable("KELVARA_SOURCE_DIR");
}

Outcome runCheck(const QString &appDir)
{
    QProcess p;
    // Both streams go into one text, so the tests need not know which one a message is written to.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("python3"), {sourceDir() + QStringLiteral("/scripts/check-deps"), appDir});
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// A tree with a file that includes `header`.
Outcome checkOne(const char *file, const char *header)
{
    TestDataDir dir;
    // Each line is a layer that may include from the lines above it. Tilt and rain share a line:
    // they are on the same level and may not include each other.
    dir.write(QStringLiteral("libraries.txt"), "# the order\ncore\nmodel\nalarm\nsensors/common\nsensors/tilt sensors/rain\n");
    // The files from here to main.cpp form a valid tree, so a failure comes from the one file
    // added last.
    dir.write(QStringLiteral("core/modA.h"), "#pragma once\n");
    dir.write(QStringLiteral("model/clsB.h"), "#include \"core/modA.h\"\n");
    dir.write(QStringLiteral("alarm/clsC.h"), "#include \"model/clsB.h\"\n");
    dir.write(QStringLiteral("sensors/common/clsK.h"), "#include \"alarm/clsC.h\"\n");
    dir.write(QStringLiteral("sensors/tilt/clsT.h"), "#include \"sensors/common/clsK.h\"\n");
    dir.write(QStringLiteral("sensors/rain/clsR.h"), "#include \"sensors/common/clsK.h\"\n");
    dir.write(QStringLiteral("core/widgets/frmW.h"), "#include \"core/modA.h\"\n");
    dir.write(QStringLiteral("model/widgets/frmM.h"), "#include \"core/widgets/frmW.h\"\n");
    dir.write(QStringLiteral("main.cpp"), "#include \"model/widgets/frmM.h\"\n");
    // local.h and QString are not in the tree; the check has to pass over them, or the permitted
    // cases would fail as well.
    dir.write(QString::fromUtf8(file), QByteArray("#include \"local.h\"\n#include <QString>\n#include \"")
                                           + header + "\"\n");
    return runCheck(dir.path());
}

} // namespace

TEST(CheckDeps, TheProgramKeepsTheOrder)
{
    ASSERT_FALSE(sourceDir().isEmpty());
    const Outcome r = runCheck(sourceDir() + QStringLiteral("/app"));
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
}

TEST(CheckDeps, IncludesAgainstTheOrderFailNamingTheFile)
{
    struct Case
    {
        const char *file;
        const char *header;
        bool ok;
    };
    // Widgets folders are not in the list: they rank with their library but may also use the
    // widgets of lower ones, whereas plain library code may not include widgets at all.
    const Case cases[] = {
        {"alarm/clsD.cpp", "core/modA.h", true},                   // down
        {"sensors/tilt/clsU.cpp", "model/clsB.h", true},
        {"model/widgets/frmN.cpp", "model/clsB.h", true},           // widgets over their library
        {"alarm/widgets/frmA.cpp", "model/widgets/frmM.h", true},   // widgets of a lower library
        {"main.cpp", "sensors/rain/clsR.h", true},                  // the program
        {"core/modE.cpp", "model/clsB.h", false},                   // up, and a cycle
        {"model/clsF.cpp", "alarm/clsC.h", false},
        {"model/widgets/frmO.cpp", "alarm/clsC.h", false},          // widgets above their library
        {"sensors/rain/clsS.cpp", "sensors/tilt/clsT.h", false},    // one family on another
        {"model/clsG.cpp", "core/widgets/frmW.h", false},           // windows into a library without
        {"mystery/clsH.cpp", "core/modA.h", false},                 // a folder not in the order
    };
    for (const Case &c : cases) {
        const Outcome r = checkOne(c.file, c.header);
        EXPECT_EQ(r.exitCode, c.ok ? 0 : 1) << c.file << " " << r.output.toStdString();
        if (!c.ok) {
            // The report puts app/ before the path although the tree lies directly in the folder
            // passed to the script.
            EXPECT_TRUE(r.output.contains(QStringLiteral("app/") + QString::fromUtf8(c.file)))
                << r.output.toStdString();
        }
    }
}

TEST(CheckDeps, ATreeWithoutItsListOfLibrariesFails)
{
    TestDataDir dir;
    // One source file is present, so the failure has to come from the absent list and not from an
    // empty tree.
    dir.write(QStringLiteral("core/modA.h"), "#pragma once\n");
    const Outcome r = runCheck(dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("libraries.txt"))) << r.output.toStdString();
}

TEST(CheckDeps, TwoLibrariesThatIncludeEachOtherAreNamed)
{
    // The cycle is between libraries, not files: core/modE.cpp includes model/clsB.h, which
    // includes core/modA.h, and modA.h includes nothing.
    const Outcome r = checkOne("core/modE.cpp", "model/clsB.h");
    EXPECT_TRUE(r.output.contains(QStringLiteral("core and model include each other"))) << r.output.toStdString();
}
