/*
 * Checks general helpers: joining paths, the version text, file and folder tests, creating
 * folders, waiting with events and opening help pages. File tests work in a temporary folder and
 * compare the debug log before and after a call. The help tests replace the opener and the failure
 * notice with functions that only record, so no browser is started. Those hooks and the help
 * folder are global and have to be reset after each test.
 */
#include "core/modGlobals.h"
#include "core/modMain.h"

#include "TestDataDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

namespace {

// "number<TAB>text" of the log lines added since `from` (1-based count).
QStringList myLinesSince(const clsLogs &log, qint32 from)
{
    // Starts after the lines that were already there; the first tab-separated field is cut off.
    QStringList out;
    for (qint32 i = from + 1; i <= log.Count(); ++i)
        out << log.Line(i).section(QLatin1Char('\t'), 1);
    return out;
}

TEST(modMainPaths, JoinAddsExactlyOneSeparator)
{
    const struct
    {
        QString folder, name, joined;
    } cases[] = {
        {"/data/PH0001", "sensor.ini", "/data/PH0001/sensor.ini"},
        {"/data/PH0001/", "sensor.ini", "/data/PH0001/sensor.ini"},
        {"", "x.txt", "/x.txt"},
        // nothing else is normalised
        {"/data/", "/x.txt", "/data//x.txt"},
        {"/data", "", "/data/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gPathJoin(c.folder, c.name), c.joined) << c.folder.toStdString();
    // An empty path becomes the root "/", just as joining with an empty folder does above.
    EXPECT_EQ(gAddTrailingBackslash(""), "/");
    EXPECT_EQ(gAddTrailingBackslash("/a/"), "/a/");
    EXPECT_EQ(gAddTrailingBackslash("/a"), "/a/");
}

TEST(modMainPaths, VersionIsThreePlainNumbers)
{
    // Leading zeros and suffixes are refused: 1.10.0 passes, while 1.02.3 and 1.2.3-beta do not.
    EXPECT_TRUE(QRegularExpression("^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$")
                    .match(gGetAppVersion())
                    .hasMatch())
        << gGetAppVersion().toStdString();
}

TEST(modMainFiles, ExistsTestsTellFilesFromFolders)
{
    TestDataDir dir;
    dir.write("a.txt", "x");
    QDir().mkpath(dir.file("sub"));
    EXPECT_TRUE(gFileExists(dir.file("a.txt")));
    EXPECT_FALSE(gFolderExists(dir.file("a.txt")));
    EXPECT_TRUE(gFolderExists(dir.file("sub")));
    EXPECT_TRUE(gFolderExists(dir.path()));
    EXPECT_FALSE(gFileExists(dir.file("sub")));
    EXPECT_FALSE(gFileExists(dir.file("missing.txt")));
    EXPECT_FALSE(gFolderExists(dir.file("missing")));
    EXPECT_FALSE(gFileExists(""));
    EXPECT_FALSE(gFolderExists(""));
    // System calls end a name at the null character and would look for "bad", so such a name has
    // to count as missing.
    EXPECT_FALSE(gFileExists(QString("bad") + QChar(0) + "name"));
}

TEST(modMainFiles, CreateFolderMakesOneFolder)
{
    TestDataDir dir;
    const qint32 before = gLogDebug.Count();
    // An empty string means success; otherwise the result is the message for the user.
    EXPECT_EQ(gCreateFolder(dir.file("new")), "");
    EXPECT_TRUE(gFolderExists(dir.file("new")));
    EXPECT_EQ(gLogDebug.Count(), before);
}

TEST(modMainFiles, CreateFolderFailuresGiveMessageAndTwoDebugLines)
{
    TestDataDir dir;
    QDir().mkpath(dir.file("exists"));
    const QString message = QStringLiteral("フォルダの作成に失敗しました。\r\nパスを確認してください。");
    // Already there, parent missing, and no name at all: each gives the same message, and the
    // details go only to the log.
    for (const QString &path : {dir.file("exists"), dir.file("no/parent"), QString()}) {
        const qint32 before = gLogDebug.Count();
        EXPECT_EQ(gCreateFolder(path), message) << path.toStdString();
        const QStringList lines = myLinesSince(gLogDebug, before);
        ASSERT_EQ(lines.size(), 2) << path.toStdString();
        EXPECT_TRUE(lines[0].startsWith("001\tgCreateFolder() Err = ")) << lines[0].toStdString();
        EXPECT_GT(lines[0].size(), QString("001\tgCreateFolder() Err = ").size());
        EXPECT_EQ(lines[1], "001\tstrPath = " + path);
    }
    // Only the last folder of a path is made, so the missing parent must not have been created on
    // the way.
    EXPECT_FALSE(gFolderExists(dir.file("no")));
}

TEST(modMainWait, WaitsAtLeastTheTimeAndHandlesEventsMeanwhile)
{
    bool fired = false;
    // A timer of 0 ms fires only once events are handled, so `fired` shows that the wait did not
    // simply block.
    QTimer::singleShot(0, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    gWaitMilliseconds(120);
    const qint64 elapsed = clock.elapsed();
    EXPECT_TRUE(fired);
    EXPECT_GE(elapsed, 120);
    // The extra 500 ms allow for a busy machine; the lower bound is strict.
    EXPECT_LT(elapsed, 120 + 500);
}

TEST(modMainWait, ZeroOrLessReturnsAtOnceWithoutYielding)
{
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    gWaitMilliseconds(0);
    gWaitMilliseconds(-5);
    EXPECT_LT(clock.elapsed(), 40);
    // The timer is still pending, so the calls did not handle events. The next step handles them
    // and shows that the timer itself worked.
    EXPECT_FALSE(fired);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired);
}

class modMainHelp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This opener returns no value, and that counts as opened: the first test expects no
        // failure notice with it.
        gSetHelpOpener([this](const QUrl &url) { m_opened << url; });
        gSetHelpFailureNotice([this](const QString &message) { m_told << message; });
    }
    void TearDown() override
    {
        // Both functions capture the fixture, which is destroyed after the test, so they must not
        // stay installed.
        gSetHelpOpener({});
        gSetHelpFailureNotice({});
        gSetHelpDir(QString());
    }
    QList<QUrl> m_opened;
    QStringList m_told;
};

TEST_F(modMainHelp, OpensTheTopicPageOrTheIndex)
{
    TestDataDir dir;
    dir.write("help/1001.html", "<p>topic</p>");
    dir.write("help/index.html", "<p>index</p>");
    gSetHelpDir(dir.file("help"));

    gShowHelpTopic(1001);
    // Topic 42 has no page of its own, so the index is opened instead.
    gShowHelpTopic(42);
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened[0], QUrl::fromLocalFile(dir.file("help/1001.html")));
    EXPECT_EQ(m_opened[1], QUrl::fromLocalFile(dir.file("help/index.html")));
    EXPECT_TRUE(m_told.isEmpty());
}

TEST_F(modMainHelp, APageTheBrowserCouldNotOpenIsTold)
{
    TestDataDir dir;
    dir.write("help/index.html", "<p>index</p>");
    gSetHelpDir(dir.file("help"));
    // Records the page and then reports failure. Only the index exists here, so it is the index
    // that the notice has to name.
    gSetHelpOpener([this](const QUrl &url) {
        m_opened << url;
        return false;
    });
    gShowHelpTopic(1001);
    ASSERT_EQ(m_opened.size(), 1);
    ASSERT_EQ(m_told.size(), 1);
    EXPECT_TRUE(m_told[0].startsWith("ヘルプファイル「" + dir.file("help/index.html") + "」を開けませんでした。"))
        << m_told[0].toStdString();
}

TEST_F(modMainHelp, OpensNothingWithoutHelpFolderOrPages)
{
    TestDataDir dir;
    // "/hn": no help folder, and nothing to tell
    gSetHelpDir(QString());
    // With no help folder set the call does nothing and stays silent, unlike a folder that is set
    // but missing.
    gShowHelpTopic(1001);
    EXPECT_TRUE(m_told.isEmpty());
    // a folder that does not exist
    gSetHelpDir(dir.file("nohelp/"));
    gShowHelpTopic(1001);
    // a folder with neither the page nor the index
    dir.write("help/other.html", "x");
    gSetHelpDir(dir.file("help/"));
    gShowHelpTopic(1001);
    EXPECT_TRUE(m_opened.isEmpty());
    // One notice per failed call, in order. When neither page exists, the notice names the page of
    // the topic and not the index.
    EXPECT_EQ(m_told, (QStringList{"ヘルプフォルダ「" + dir.file("nohelp/") + "」が見つかりませんでした。",
                                   "ヘルプファイル「" + dir.file("help/1001.html") + "」が見つかりませんでした。"}));
    // Also has to work when no help was ever opened.
    gCloseAllHelp();
}

} // namespace
