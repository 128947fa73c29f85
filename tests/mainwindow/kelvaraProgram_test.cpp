// The program's own command line answers that need no display.

#include "ManPage.h"
#include "ProgramRun.h"
#include "QStringPrint.h"

#include <gtest/gtest.h>

namespace {

ManPage manual()
{
    return ManPage(qEnvironmentVariable("KELVARA_SOURCE_DIR") + QStringLiteral("/packaging/kelvara.1"));
}

} // namespace

// Without a window system, --help prints the manual page's synopsis and
// every one of its options, wherever it stands on the command line.
TEST(KelvaraProgram, HelpPrintsTheManualsSynopsisAndOptionsWithoutADisplay)
{
    const ManPage man = manual();
    ASSERT_TRUE(man.isRead());
    ASSERT_FALSE(man.optionTags().isEmpty());
    for (const QStringList &args : {QStringList{"--help"}, QStringList{"/hn", "--help", "/d"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ProgramRun r = runWithoutDisplay(KELVARA_PROGRAM, args);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QString());
        const QStringList lines = r.out.split('\n');
        ASSERT_GE(lines.size(), 2);
        for (qsizetype i = 0; i < man.synopsis().size(); ++i)
            EXPECT_EQ(lines[i].mid(lines[0].indexOf("kelvara")), man.synopsis()[i]);
        for (const QString &tag : man.optionTags())
            EXPECT_TRUE(lines.filter(QRegularExpression("^ +" + QRegularExpression::escape(tag) + "( |$)")).size() == 1)
                << tag.toStdString() << " is not among the options of\n" << r.out.toStdString();
    }
}

TEST(KelvaraProgram, VersionPrintsTheManualsVersionWithoutADisplay)
{
    const ProgramRun r = runWithoutDisplay(KELVARA_PROGRAM, {"--version"});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, manual().version() + '\n');
}
