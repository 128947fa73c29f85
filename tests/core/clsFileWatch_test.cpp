#include "core/clsFileWatch.h"

#include "core/clsIniFile.h"
#include "TestDataDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

QByteArray enc(const QString &path)
{
    return QFile::encodeName(path);
}

// Puts the file's time stamp 10 s back, so that the settings cache needs no
// look at its bytes and only its status (the watch) tells of a change.
void age(const QString &path)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 10;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, enc(path).constData(), times, 0), 0);
}

class FileWatch : public ::testing::Test
{
public:
    void SetUp() override
    {
        clsIniFile::ClearCache();
        QDir().mkpath(dir.file("a/b"));
        probe = dir.file("a/b/probe.ini");
        dir.write("a/b/probe.ini", "[S]\r\n");
        if (!clsFileWatch::IsWatchable(enc(probe)))
            GTEST_SKIP() << "the temporary folder's file system is not watched";
    }
    void TearDown() override { clsIniFile::ClearCache(); }
    QString file() const { return dir.file("a/b/f.ini"); }
    void put(const QString &name, const QByteArray &bytes) const { dir.write(name, bytes); }
    // The key "k" of the file as the settings cache gives it.
    QString value() const
    {
        clsIniFile ini(file());
        ini.setSection("S");
        return ini.ReadStr("k", "none");
    }
    TestDataDir dir;
    QString probe;
};

struct Edit
{
    const char *what;
    bool startsMissing;
    std::function<void(FileWatch &)> edit;
    const char *expected;
};

} // namespace

// Each change made outside is seen by the next read, though the file was
// read (and its watch set) before and no status call stands between.
TEST_F(FileWatch, EveryOutsideChangeIsSeenByTheNextRead)
{
    const std::vector<Edit> edits = {
        {"same size, in place", false, [](FileWatch &t) { t.put("a/b/f.ini", "[S]\r\nk=2\r\n"); }, "2"},
        {"same size within the same second", false,
         [](FileWatch &t) {
             struct stat before {};
             ASSERT_EQ(::stat(enc(t.file()).constData(), &before), 0);
             t.put("a/b/f.ini", "[S]\r\nk=2\r\n");
             struct timespec times[2] = {before.st_atim, before.st_mtim};
             times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;   // another time, same second
             ASSERT_EQ(::utimensat(AT_FDCWD, enc(t.file()).constData(), times, 0), 0);
         },
         "2"},
        {"grown", false, [](FileWatch &t) { t.put("a/b/f.ini", "[S]\r\nk=longer\r\n"); }, "longer"},
        {"replaced by rename", false,
         [](FileWatch &t) {
             t.put("a/b/f.tmp", "[S]\r\nk=3\r\n");
             ASSERT_EQ(::rename(enc(t.dir.file("a/b/f.tmp")).constData(), enc(t.file()).constData()), 0);
         },
         "3"},
        {"deleted", false, [](FileWatch &t) { ASSERT_TRUE(QFile::remove(t.file())); }, "none"},
        {"created where none was", true, [](FileWatch &t) { t.put("a/b/f.ini", "[S]\r\nk=4\r\n"); }, "4"},
        {"its folder renamed and another put in its place", false,
         [](FileWatch &t) {
             ASSERT_TRUE(QDir().rename(t.dir.file("a/b"), t.dir.file("a/b.old")));
             QDir().mkpath(t.dir.file("a/b"));
             t.put("a/b/f.ini", "[S]\r\nk=5\r\n");
             age(t.file());
         },
         "5"},
        {"a folder above renamed and another put in its place", false,
         [](FileWatch &t) {
             ASSERT_TRUE(QDir().rename(t.dir.file("a"), t.dir.file("a.old")));
             QDir().mkpath(t.dir.file("a/b"));
             t.put("a/b/f.ini", "[S]\r\nk=6\r\n");
             age(t.file());
         },
         "6"},
        {"written through a second name made later", false,
         [](FileWatch &t) {
             QDir().mkpath(t.dir.file("other"));
             const QByteArray second = enc(t.dir.file("other/g.ini"));
             ASSERT_EQ(::link(enc(t.file()).constData(), second.constData()), 0);
             const int fd = ::open(second.constData(), O_WRONLY);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::pwrite(fd, "7", 1, 7), 1);   // "[S]\r\nk=1" -> "k=7", in place
             ::close(fd);
         },
         "7"},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        clsIniFile::ClearCache();
        QDir(dir.file("a")).removeRecursively();
        QDir(dir.file("a.old")).removeRecursively();
        QDir(dir.file("other")).removeRecursively();
        QDir().mkpath(dir.file("a/b"));
        if (!e.startsMissing) {
            put("a/b/f.ini", "[S]\r\nk=1\r\n");
            age(file());
        }
        const QString before = e.startsMissing ? "none" : "1";
        ASSERT_EQ(value(), before);
        ASSERT_EQ(value(), before);   // answered by the watch
        if (!e.startsMissing) {
            ASSERT_TRUE(clsFileWatch::IsWatchable(enc(file())));
        }
        e.edit(*this);
        EXPECT_EQ(value(), e.expected);
        EXPECT_EQ(value(), e.expected);
    }
}

TEST_F(FileWatch, PathsTheWatchCannotVouchForAreNotWatched)
{
    put("a/b/one.ini", "[S]\r\n");
    QDir().mkpath(dir.file("other"));
    ASSERT_EQ(::link(enc(dir.file("a/b/one.ini")).constData(), enc(dir.file("other/two.ini")).constData()), 0);
    ASSERT_EQ(::symlink(enc(dir.file("a")).constData(), enc(dir.file("link")).constData()), 0);
    ASSERT_EQ(::symlink(enc(probe).constData(), enc(dir.file("a/b/pointer.ini")).constData()), 0);
    const QStringList refused = {
        dir.file("a/b/one.ini"),          // two names
        dir.file("link/b/probe.ini"),     // through a linked folder
        dir.file("a/b/pointer.ini"),      // a link itself
        dir.file("a/b/../b/probe.ini"),   // not clean
        "a/b/probe.ini",                  // relative
        dir.file("a/b"),                  // a folder
        dir.file("no/such/f.ini"),        // no folder
    };
    for (const QString &p : refused) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_FALSE(clsFileWatch::IsWatchable(enc(p)));
    }
    EXPECT_TRUE(clsFileWatch::IsWatchable(enc(dir.file("a/b/missing.ini"))));
}

// Events lost to a full queue void every ticket: the change is seen.
TEST_F(FileWatch, AnOverflowingQueueFallsBackToTheStatusCall)
{
    QFile limit("/proc/sys/fs/inotify/max_queued_events");
    ASSERT_TRUE(limit.open(QIODevice::ReadOnly));
    const int queued = limit.readAll().trimmed().toInt();
    if (queued <= 0 || queued > 70000)
        GTEST_SKIP() << "queue too long to fill quickly: " << queued;
    put("a/b/f.ini", "[S]\r\nk=1\r\n");
    age(file());
    ASSERT_EQ(value(), "1");
    // Distinct names: the kernel merges only equal events in a row.
    const QByteArray flood = enc(dir.file("a/b/x"));
    for (int i = 0; i <= queued; ++i) {
        const QByteArray name = flood + QByteArray::number(i);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ::unlink(name.constData());
    }
    put("a/b/f.ini", "[S]\r\nk=2\r\n");   // its event is lost
    EXPECT_EQ(value(), "2");
}

// A forked child shares the event queue; it must leave the parent's events
// to the parent.
TEST_F(FileWatch, AForkedChildLeavesTheEventsToItsParent)
{
    put("a/b/f.ini", "[S]\r\nk=1\r\n");
    age(file());
    ASSERT_EQ(value(), "1");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        put("a/b/f.ini", "[S]\r\nk=2\r\n");
        ::_exit(value() == "2" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(value(), "2");
}
