#include "core/clsAtomicFile.h"

#include "TestDataDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

QStringList entries(const TestDataDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Caps the size of any file this process writes, so that a write comes up
// short as on a full disk; the cap goes with the object.
class FileSizeCap
{
public:
    explicit FileSizeCap(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit cap = m_old;
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap() { setrlimit(RLIMIT_FSIZE, &m_old); }

private:
    rlimit m_old{};
};

} // namespace

TEST(AtomicFile, ReplaceWritesTheWholeFileAndLeavesNothingBeside)
{
    TestDataDir dir;
    dir.write("a.ini", "old");
    bool failedAtOpen = true;
    clsAtomicFile f(dir.file("a.ini"));
    EXPECT_TRUE(f.Replace("new\r\ncontent\r\n", &failedAtOpen));
    EXPECT_FALSE(failedAtOpen);
    EXPECT_EQ(dir.read("a.ini"), QByteArray("new\r\ncontent\r\n"));
    EXPECT_EQ(entries(dir), QStringList{"a.ini"});
}

TEST(AtomicFile, EveryFailureLeavesTheOldFileWhole)
{
    TestDataDir dir;
    dir.write("a.ini", "old");
    {
        // a short write, as on a full disk
        FileSizeCap cap(64);
        clsAtomicFile f(dir.file("a.ini"));
        EXPECT_FALSE(f.Replace(QByteArray(4096, 'x')));
        EXPECT_NE(f.Error(), QFileDevice::NoError);
        EXPECT_FALSE(f.ErrorString().isEmpty());
        EXPECT_FALSE(f.Write("more"));      // later writes fail too
        EXPECT_FALSE(f.Commit());
    }
    {
        // never committed
        clsAtomicFile f(dir.file("a.ini"));
        ASSERT_TRUE(f.Open());
        EXPECT_TRUE(f.Write("half"));
    }
    {
        clsAtomicFile f(dir.file("a.ini"));
        ASSERT_TRUE(f.Open());
        EXPECT_TRUE(f.Write("cancelled"));
        f.Cancel();
        EXPECT_FALSE(f.Commit());
    }
    EXPECT_EQ(dir.read("a.ini"), QByteArray("old"));
    EXPECT_EQ(entries(dir), QStringList{"a.ini"});
}

TEST(AtomicFile, AMissingFolderFailsAtOpen)
{
    TestDataDir dir;
    bool failedAtOpen = false;
    clsAtomicFile f(dir.file("no/such/a.ini"));
    EXPECT_FALSE(f.Replace("x", &failedAtOpen));
    EXPECT_TRUE(failedAtOpen);
    EXPECT_FALSE(f.ErrorString().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.file("no")));
}
