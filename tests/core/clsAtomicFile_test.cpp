/*
 * Saves small files through clsAtomicFile in a temporary directory and checks three things after
 * each save or failure: the target's bytes, the names left beside it, and the reported result.
 * Failures are provoked for real, by a file size limit, a missing folder, a cancelled save, or a
 * forked child that is killed or exits halfway. A target must hold either its old or its new
 * content, and temporary files must be gone after the next successful save. Grouped saves go
 * through clsCommitGroup, where the target changes only at Commit.
 */
#include "core/clsAtomicFile.h"
#include "core/clsCommitGroup.h"

#include "LookAlikeNames.h"
#include "TestDataDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Folders are not listed, so tests that expect one check it separately. Hidden files are, and so
// is a link to an existing file.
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
        // By default SIGXFSZ ends the process; ignored, the write past the limit returns an error
        // that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit cap = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without privileges.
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
    // Starts as the opposite of the expected value, so the check below proves that Replace set it.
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
        // 4096 bytes against a cap of 64: at most the first 64 can reach the disk.
        EXPECT_FALSE(f.Replace(QByteArray(4096, 'x')));
        EXPECT_NE(f.Error(), QFileDevice::NoError);
        EXPECT_FALSE(f.ErrorString().isEmpty());
        EXPECT_FALSE(f.Write("more"));      // later writes fail too
        // Commit must refuse after a failed write, or the truncated temporary file would take the
        // target's place.
        EXPECT_FALSE(f.Commit());
    }
    {
        // never committed
        clsAtomicFile f(dir.file("a.ini"));
        ASSERT_TRUE(f.Open());
        // The object goes out of scope here with its data uncommitted, so its destructor has to
        // drop the temporary file.
        EXPECT_TRUE(f.Write("half"));
    }
    {
        clsAtomicFile f(dir.file("a.ini"));
        ASSERT_TRUE(f.Open());
        EXPECT_TRUE(f.Write("cancelled"));
        f.Cancel();
        EXPECT_FALSE(f.Commit());
    }
    // One check serves all three blocks: none of them may change the target, so any damage is
    // still visible here.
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
    // The failed save must not create the missing parent folders on its way.
    EXPECT_FALSE(QFileInfo::exists(dir.file("no")));
}

// Only the temporary files of the target, in the program's own form, go
// with the next save, whichever way it writes; every other name beside the
// target is somebody's file and stays, as do a folder and a link of the
// temporary form.
TEST(AtomicFile, ASaveRemovesOnlyTheTemporaryFilesOfItsTargetLeftByAKilledSave)
{
    struct Save
    {
        const char *how;
        std::function<bool(const QString &)> save;
    };
    const Save saves[] = {
        {"replace", [](const QString &path) { return clsAtomicFile(path).Replace("new"); }},
        {"replace in a group",
         [](const QString &path) {
             // ReplaceLater only queues the rename. The callback sets renamed during Commit, so it
             // has to be tested last in the && chain.
             clsCommitGroup group;
             bool renamed = false;
             return clsAtomicFile(path).ReplaceLater("new", group, [&](bool ok) { renamed = ok; }) && group.Commit()
                    && renamed;
         }},
        {"append in place",
         [](const QString &path) {
             // A plain QFile write makes no temporary file and cleans none up, so the leftovers
             // are removed explicitly. WriteOnly truncates, which leaves exactly "new".
             clsAtomicFile::RemoveLeftovers(path);
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.write("new") == 3;
         }},
    };
    for (const Save &s : saves) {
        SCOPED_TRACE(s.how);
        for (const QString &target : {QStringLiteral("j_data.csv"), QStringLiteral("測点メモ.txt")}) {
            TestDataDir dir;
            dir.write(target, "old");
            QStringList kept = gLookAlikeNames(target);
            // Near misses, each wrong in one respect: another target, a different first letter
            // (J_data.csv for j_data.csv), a dash among the six characters, text after .tmp, and
            // seven characters instead of six.
            kept << "sensor.ini.kelvara-Ab12Cd.tmp" << "J" + target.mid(1) + ".kelvara-Ab12Cd.tmp"
                 << target + ".kelvara-Ab-2Cd.tmp" << target + ".kelvara-Ab12Cd.tmp.x" << target + ".kelvara-Ab12Cde.tmp";
            for (const QString &name : kept)
                dir.write(name, "left");
            const QStringList leftovers = {gKilledSaveName(target), target + ".kelvara-zzzzzz.tmp",
                                           target + ".kelvara-123456.tmp"};
            for (const QString &name : leftovers)
                dir.write(name, "left");
            // A folder or a link of that name is not a temporary file.
            ASSERT_TRUE(QDir(dir.path()).mkdir(target + ".kelvara-Qw34Er.tmp"));
            // The link points at one of the kept files, so it is not dangling and shows up in the
            // listing.
            ASSERT_TRUE(QFile::link(dir.file("sensor.ini.kelvara-Ab12Cd.tmp"), dir.file(target + ".kelvara-Lk12Lk.tmp")));
            ASSERT_TRUE(s.save(dir.file(target)));
            QStringList left = entries(dir);
            // Both lists are sorted the same way, because the directory listing has an order of
            // its own.
            left.sort();
            QStringList expected = kept;
            expected << target << target + ".kelvara-Lk12Lk.tmp";
            expected.sort();
            EXPECT_EQ(left, expected);
            EXPECT_TRUE(QFileInfo(dir.file(target + ".kelvara-Qw34Er.tmp")).isDir());
            EXPECT_EQ(dir.read(target), "new");
        }
    }

    EXPECT_TRUE(clsAtomicFile::IsTemporaryFileName("sensor.ini.kelvara-x9Y8z7.tmp"));
    EXPECT_EQ(clsAtomicFile::TemporaryFileTarget("sensor.ini.kelvara-x9Y8z7.tmp"), "sensor.ini");
    // Rejected in turn for having no target name, no tag at all, no tag or .tmp, no .tmp, five
    // characters instead of six, and an underscore for the dash.
    for (const char *name : {".kelvara-x9Y8z7.tmp", "sensor.ini", "sensor.ini.x9Y8z7", "sensor.ini.kelvara-x9Y8z7",
                             "sensor.ini.kelvara-x9Y8z.tmp", "sensor.ini.kelvara_x9Y8z7.tmp"}) {
        EXPECT_FALSE(clsAtomicFile::IsTemporaryFileName(name)) << name;
        EXPECT_EQ(clsAtomicFile::TemporaryFileTarget(name), QString()) << name;
    }
    // Repeated because the generated part can differ from call to call, and every result must be
    // recognised by the clean-up.
    for (int i = 0; i < 100; ++i) {
        const QByteArray name = clsAtomicFile::TemporaryName("j_data.csv");
        ASSERT_TRUE(clsAtomicFile::IsTemporaryFileName(QString::fromLatin1(name))) << name.constData();
    }
}

TEST(AtomicFile, AKillAtAnyMomentLeavesTheOldOrTheNewFile)
{
    TestDataDir dir;
    // The two contents differ in letter and length, so a truncated or mixed file equals neither.
    const QByteArray oldBytes(300000, 'o');
    const QByteArray newBytes(700000, 'n');
    const QString path = dir.file("j_data.csv");
    for (int round = 0; round < 25; ++round) {
        dir.write("j_data.csv", oldBytes);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child never leaves this loop, so it cannot run on into the rest of the test.
            for (;;)
                static_cast<void>(clsAtomicFile(path).Replace(newBytes));   // killed at any moment
        }
        // Spreads the kill over 200 to 5199 microseconds: round 1 waits 597, round 12 waits 4964,
        // and round 13 wraps to 361.
        usleep(useconds_t(200 + round * 397 % 5000));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting ensures the child is gone before the file is read, so nothing can still be
        // renaming it.
        waitpid(pid, &status, 0);
        const QByteArray now = dir.read("j_data.csv");
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << " size " << now.size();
        // This save also has to clear whatever the killed child left, which the listing then
        // confirms.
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
            // _exit runs no destructors and f is never deleted, so the temporary file stays.
            // Status 0 tells the parent that both open and write succeeded.
            _exit(f->Open() && f->Write("new") ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QStringList left = entries(dir);
        // The target plus at most one temporary file.
        ASSERT_LE(left.size(), 2) << left.join(' ').toStdString();
        for (const QString &name : left) {
            if (name != "sensor.ini") {
                // The name must lead back to its target, since that is how the next save knows it
                // may delete it.
                ASSERT_TRUE(clsAtomicFile::TemporaryFileTarget(name) == "sensor.ini")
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
    // 0640 differs from both the 0600 of mkstemp and the 0644 usual for new files, so a match
    // means the mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.file("a.ini")).constData(), 0640), 0);
    ASSERT_TRUE(clsAtomicFile(dir.file("a.ini")).Replace("new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("a.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // a save through a link replaces what it points at, even where nothing is yet
    ASSERT_TRUE(QFile::link(dir.file("a.ini"), dir.file("link.ini")));
    ASSERT_TRUE(QFile::link(dir.file("later.ini"), dir.file("dangling.ini")));
    // Named after the file the link points at, not after link.ini, so the clean-up must work with
    // the resolved path.
    dir.write(gKilledSaveName("a.ini"), "left by a killed save through the link");
    ASSERT_TRUE(clsAtomicFile(dir.file("link.ini")).Replace("through"));
    EXPECT_FALSE(QFile::exists(dir.file(gKilledSaveName("a.ini"))));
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
        // The clsAtomicFile object is gone after this statement, so the pending save must live on
        // in the group. Adding ok counts only successes: 2 means both renames were reported as
        // done.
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
    // The caller gets a write error, and the check after it shows that the folder was not removed
    // to make room.
    EXPECT_EQ(folder.Error(), QFileDevice::WriteError);
    EXPECT_TRUE(QFileInfo(dir.file("d.ini")).isDir());
}
