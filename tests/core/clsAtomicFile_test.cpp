#include "core/clsAtomicFile.h"
#include "core/clsCommitGroup.h"

#include "TestDataDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(AtomicFile, ASaveRemovesTheTemporaryFilesOfItsTargetLeftByAKilledSave)
{
    TestDataDir dir;
    dir.write("j_data.csv", "old");
    for (const char *name : {"j_data.csv.Ab12Cd", "j_data.csv.zzzzZz", "j_data.csv.a1b2c3", "j_data.csv.bak", "j_data.csv.Ab12Cd.x",
                             "sensor.ini.Ab12Cd", "j_data.csv.Ab-2Cd", "j_data.csv.backup", "j_data.csv.BACKUP",
                             "J_data.csv.Ab12Cd"})
        dir.write(name, "left");
    ASSERT_TRUE(QDir(dir.path()).mkdir("j_data.csv.Qw34Er"));   // a folder of that name is not a file
    ASSERT_TRUE(clsAtomicFile(dir.file("j_data.csv")).Replace("new"));
    QStringList left = entries(dir);
    left.sort();
    EXPECT_EQ(left, (QStringList{"J_data.csv.Ab12Cd", "j_data.csv", "j_data.csv.Ab-2Cd", "j_data.csv.Ab12Cd.x",
                                 "j_data.csv.BACKUP", "j_data.csv.backup", "j_data.csv.bak", "sensor.ini.Ab12Cd"}));
    EXPECT_TRUE(QFileInfo(dir.file("j_data.csv.Qw34Er")).isDir());
    // A Japanese name, as a sensor's folder may hold.
    dir.write("測点メモ.txt", "old");
    dir.write("測点メモ.txt.Ab12Cd", "left");
    ASSERT_TRUE(clsAtomicFile(dir.file("測点メモ.txt")).Replace("new"));
    EXPECT_FALSE(QFile::exists(dir.file("測点メモ.txt.Ab12Cd")));
    EXPECT_EQ(dir.read("j_data.csv"), "new");

    EXPECT_TRUE(clsAtomicFile::IsTemporaryFileName("sensor.ini.x9Y8z7"));
    EXPECT_FALSE(clsAtomicFile::IsTemporaryFileName(".x9Y8z7"));
    EXPECT_FALSE(clsAtomicFile::IsTemporaryFileName("sensor.ini"));
}

TEST(AtomicFile, AKillAtAnyMomentLeavesTheOldOrTheNewFile)
{
    TestDataDir dir;
    const QByteArray oldBytes(300000, 'o');
    const QByteArray newBytes(700000, 'n');
    const QString path = dir.file("j_data.csv");
    for (int round = 0; round < 25; ++round) {
        dir.write("j_data.csv", oldBytes);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;)
                static_cast<void>(clsAtomicFile(path).Replace(newBytes));   // killed at any moment
        }
        usleep(useconds_t(200 + round * 397 % 5000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        const QByteArray now = dir.read("j_data.csv");
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << " size " << now.size();
        ASSERT_TRUE(clsAtomicFile(path).Replace(oldBytes));
        EXPECT_EQ(entries(dir), QStringList{"j_data.csv"}) << "round " << round;
    }
}

TEST(AtomicFile, ASaveKilledBeforeItsRenameLeavesOnlyWhatTheNextSaveRemoves)
{
    TestDataDir dir;
    dir.write("sensor.ini", "old");
    const QString path = dir.file("sensor.ini");
    for (int round = 0; round < 200; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // written, then gone without its rename or clean-up, as at a kill
            auto *f = new clsAtomicFile(path);
            _exit(f->Open() && f->Write("new") ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QStringList left = entries(dir);
        ASSERT_LE(left.size(), 2) << left.join(' ').toStdString();
        for (const QString &name : left) {
            if (name != "sensor.ini") {
                ASSERT_TRUE(clsAtomicFile::IsTemporaryFileName(name) && clsAtomicFile::HasGeneratedTail(name))
                    << "round " << round << ": " << name.toStdString();
            }
        }
        ASSERT_TRUE(clsAtomicFile(path).Replace("old"));
        ASSERT_EQ(entries(dir), QStringList{"sensor.ini"}) << "round " << round;
    }
}

TEST(AtomicFile, TheReplacedFileKeepsItsModeAndALinkStays)
{
    TestDataDir dir;
    dir.write("a.ini", "old");
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("a.ini")).constData(), 0640), 0);
    ASSERT_TRUE(clsAtomicFile(dir.file("a.ini")).Replace("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("a.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // a save through a link replaces what it points at, even where nothing is yet
    ASSERT_TRUE(QFile::link(dir.file("a.ini"), dir.file("link.ini")));
    ASSERT_TRUE(QFile::link(dir.file("later.ini"), dir.file("dangling.ini")));
    dir.write("a.ini.Ab12Cd", "left by a killed save through the link");
    ASSERT_TRUE(clsAtomicFile(dir.file("link.ini")).Replace("through"));
    EXPECT_FALSE(QFile::exists(dir.file("a.ini.Ab12Cd")));
    ASSERT_TRUE(clsAtomicFile(dir.file("dangling.ini")).Replace("made"));
    EXPECT_TRUE(QFileInfo(dir.file("link.ini")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.file("dangling.ini")).isSymLink());
    EXPECT_EQ(dir.read("a.ini"), "through");
    EXPECT_EQ(dir.read("later.ini"), "made");
    // the same through a save that waits for its group's commit
    ASSERT_TRUE(QFile::link(dir.file("grouped.ini"), dir.file("dangling2.ini")));
    {
        clsCommitGroup group;
        int done = 0;
        ASSERT_TRUE(clsAtomicFile(dir.file("link.ini")).ReplaceLater("grouped", group, [&](bool ok) { done += ok; }));
        ASSERT_TRUE(clsAtomicFile(dir.file("dangling2.ini")).ReplaceLater("new", group, [&](bool ok) { done += ok; }));
        EXPECT_EQ(dir.read("a.ini"), "through");
        ASSERT_TRUE(group.Commit());
        EXPECT_EQ(done, 2);
    }
    EXPECT_TRUE(QFileInfo(dir.file("link.ini")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.file("dangling2.ini")).isSymLink());
    EXPECT_EQ(dir.read("a.ini"), "grouped");
    EXPECT_EQ(dir.read("grouped.ini"), "new");

    // a folder in the target's place is not replaced
    ASSERT_TRUE(QDir(dir.path()).mkdir("d.ini"));
    clsAtomicFile folder(dir.file("d.ini"));
    EXPECT_FALSE(folder.Replace("x"));
    EXPECT_EQ(folder.Error(), QFileDevice::WriteError);
    EXPECT_TRUE(QFileInfo(dir.file("d.ini")).isDir());
}
