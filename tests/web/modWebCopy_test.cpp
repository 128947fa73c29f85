#include "WebOutputTest.h"

#include "core/clsLogs.h"
#include "core/modGlobals.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvLines.h"
#include "model/clsSavedFileCache.h"
#include "model/clsSensors.h"
#include "web/modWebAsp.h"
#include "web/modWebCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

qint64 nsOf(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Writes `bytes` at `offset` of an existing file, in place, and puts its
// time back (as an editor run with "touch -r" leaves it).
void editInPlaceKeepingTime(const QString &path, qint64 offset, const QByteArray &bytes)
{
    const struct stat before = statOf(path);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(offset));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Saves the file anew as a spreadsheet does: a new file renamed over it.
void saveByRename(const QString &path, const QByteArray &bytes)
{
    const QString temp = path + QStringLiteral(".spreadsheet");
    QFile f(temp);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()), 0);
}

const char *s_stopAt = nullptr;

void stopThere(const char *step)
{
    if (s_stopAt && std::strcmp(step, s_stopAt) == 0)
        _exit(0);
}

} // namespace

class WebCopyTest : public WebOutputTest
{
protected:
    void SetUp() override
    {
        WebOutputTest::SetUp();
        clsSavedFileCache::SetFolder(cache.path());
        restart();
        // The data file as the store keeps it: known from its first import.
        storeAppends();
    }
    void TearDown() override
    {
        gWebSetCopyStepHook(nullptr);
        restart();
        clsSavedFileCache::SetFolder(QString());
        WebOutputTest::TearDown();
    }

    QString src() const { return data.file("KS0001/j_data.csv"); }
    QString copy() const { return web.file("data_ks0001.csv"); }

    // As the next process starts: what this one knew of data files and
    // copies is gone, the records in the cache folder stay.
    static void restart()
    {
        gWebForgetCopies();
        clsCsvLines::ForgetKnownFiles();
    }

    // The data store takes a newer row and saves, as an import does.
    void storeAppends()
    {
        clsCsvLines s;
        s.setFileName(src());
        ASSERT_TRUE(s.LoadTailFromFile());
        const int n = next++;
        clsCsvLine row(QStringLiteral("2026/12/%1 %2:00,2.5,4.0,1.0,1.0,1.0,1.0")
                           .arg(2 + n / 24, 2, 10, QLatin1Char('0'))
                           .arg(n % 24, 2, 10, QLatin1Char('0')));
        s.AddSort(row);
        ASSERT_TRUE(s.SaveToFile(0));
    }

    void expectCopyIsSource(const std::string &what)
    {
        EXPECT_EQ(web.read("data_ks0001.csv"), data.read("KS0001/j_data.csv")) << what;
        EXPECT_EQ(nsOf(statOf(copy()).st_mtim), nsOf(statOf(src()).st_mtim)) << what;
        EXPECT_EQ(statOf(copy()).st_mode & 0777, 0644u) << what;
    }

    TestDataDir cache;
    int next = 0;   // the rows appended
};

// A source that the store only appended to gives its copy the new rows in
// place, in this process and in a new one (which reads the records the
// last one left); the copy takes the source's time each time.
TEST_F(WebCopyTest, AGrownSourceAddsItsRowsToTheCopy)
{
    gExecWebOutput();
    const ino_t inode = statOf(copy()).st_ino;
    for (const bool restarted : {false, true}) {
        if (restarted)
            restart();
        storeAppends();
        if (restarted)
            restart();   // the web output in a process of its own
        gExecWebOutput();
        expectCopyIsSource(restarted ? "after a restart" : "same process");
        EXPECT_EQ(statOf(copy()).st_ino, inode);
    }
    // A run over an unchanged source leaves the copy as it is.
    const struct stat before = statOf(copy());
    gExecWebOutput();
    EXPECT_EQ(nsOf(statOf(copy()).st_ctim), nsOf(before.st_ctim));
    EXPECT_EQ(gLogDebug.Count(), 0) << gLogDebug.Line(1).toStdString();
}

// Whatever the world did to the source or the copy, the run that follows
// leaves a copy with the source's bytes and time, and the run after it
// leaves that copy alone; each case in this process and after a restart.
TEST_F(WebCopyTest, AfterAnyChangeTheNextRunLeavesTheSourcesBytes)
{
    const QByteArray original = data.read("KS0001/j_data.csv");
    const qint64 lastRow = original.lastIndexOf('\n', original.size() - 2) + 1;
    struct Case
    {
        const char *what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the store appended", [&] { storeAppends(); }},
        {"a value corrected in place, its time put back", [&] { editInPlaceKeepingTime(src(), 17, "9"); }},
        {"a value corrected in place, its time put back, then new rows",
         [&] {
             editInPlaceKeepingTime(src(), 17, "9");
             storeAppends();
         }},
        {"a value corrected by a spreadsheet's save, then new rows",
         [&] {
             QByteArray bytes = data.read("KS0001/j_data.csv");
             bytes[17] = '9';
             saveByRename(src(), bytes);
             storeAppends();
         }},
        {"the same bytes saved by a spreadsheet, then new rows",
         [&] {
             saveByRename(src(), data.read("KS0001/j_data.csv"));
             storeAppends();
         }},
        {"the last row changed in place, then new rows",
         [&] {
             editInPlaceKeepingTime(src(), lastRow + 17, "7");
             storeAppends();
         }},
        {"rows removed from the end", [&] { saveByRename(src(), original.left(lastRow)); }},
        {"the copy edited in place, its time put back, then new rows",
         [&] {
             editInPlaceKeepingTime(copy(), 17, "9");
             storeAppends();
         }},
        {"the copy edited in place, its time put back", [&] { editInPlaceKeepingTime(copy(), 17, "9"); }},
        {"the copy cut inside a row, with a later time",
         [&] {
             storeAppends();
             ASSERT_TRUE(QFile::resize(copy(), QFileInfo(copy()).size() - 5));
             const struct timespec later[2] = {{0, UTIME_OMIT}, {statOf(src()).st_mtim.tv_sec + 60, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(copy()).constData(), later, 0), 0);
         }},
        {"the copy replaced by a file of someone else's", [&] { web.write("data_ks0001.csv", "kept\r\n"); }},
        {"the cache emptied, then new rows",
         [&] {
             QDir(cache.path()).removeRecursively();
             restart();
             storeAppends();
         }},
    };
    for (const bool restarted : {false, true}) {
        for (const Case &c : cases) {
            const std::string what = std::string(c.what) + (restarted ? ", then a restart" : "");
            saveByRename(src(), original);
            storeAppends();
            gExecWebOutput();
            expectCopyIsSource(what + ": before");
            c.change();
            if (restarted)
                restart();
            gExecWebOutput();
            expectCopyIsSource(what);
            const struct stat after = statOf(copy());
            gExecWebOutput();
            EXPECT_EQ(nsOf(statOf(copy()).st_ctim), nsOf(after.st_ctim)) << what << ": copied again";
        }
    }
    // (the store says when it reads a file that was changed behind it)
    EXPECT_EQ(lines(gLogDebug).filter("myCopyFile()").size(), 0) << lines(gLogDebug).join('\n').toStdString();
}

// A run killed at any step of a copy (the new rows appended but the time
// not yet set, a whole copy written but not renamed, renamed but not
// recorded) leaves a copy that the next process mends, never one taken
// for up to date.
TEST_F(WebCopyTest, ACopyLeftByAKilledRunIsMendedByTheNext)
{
    const QByteArray original = data.read("KS0001/j_data.csv");
    struct Case
    {
        const char *step;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"copy appended", [&] { storeAppends(); }},
        {"copy written", [&] { saveByRename(src(), data.read("KS0001/j_data.csv") + "2026/12/03 00:00,1,1,1,1,1,1\r\n"); }},
        {"copy renamed", [&] { saveByRename(src(), data.read("KS0001/j_data.csv") + "2026/12/04 00:00,1,1,1,1,1,1\r\n"); }},
    };
    for (const Case &c : cases) {
        saveByRename(src(), original);
        storeAppends();
        gExecWebOutput();
        c.change();
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            s_stopAt = c.step;
            gWebSetCopyStepHook(stopThere);
            gExecWebOutput();
            _exit(1);   // the step was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.step;
        restart();
        gExecWebOutput();
        expectCopyIsSource(c.step);
    }
    EXPECT_EQ(lines(gLogDebug).filter("myCopyFile()").size(), 0) << lines(gLogDebug).join('\n').toStdString();
}

// An append that breaks off (a full disk) is cut back: the copy stays as
// it was with its old time, and the next run completes it.
TEST_F(WebCopyTest, ABrokenOffAppendKeepsTheOldCopy)
{
    gExecWebOutput();
    const QByteArray before = web.read("data_ks0001.csv");
    const qint64 time = nsOf(statOf(copy()).st_mtim);
    storeAppends();
    gRunWithFileSizeLimit(before.size() + 5, [] {
        gExecWebOutput();
        return true;
    });
    EXPECT_EQ(web.read("data_ks0001.csv"), before);
    EXPECT_EQ(nsOf(statOf(copy()).st_mtim), time);
    EXPECT_EQ(lines(gLogDebug).filter("myCopyFile()Err=").size(), 1);
    gExecWebOutput();
    expectCopyIsSource("next run");
}
