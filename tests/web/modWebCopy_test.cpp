#include "WebOutputTest.h"

#include "core/clsLogs.h"
#include "core/modGlobals.h"
#include "model/clsSensors.h"
#include "web/modWebAsp.h"
#include "web/modWebCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

qint64 mtimeNs(const QString &path)
{
    const struct stat st = statOf(path);
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Writes `bytes` at `offset` of an existing file, in place.
void writeInPlace(const QString &path, qint64 offset, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void append(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Append));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const QByteArray kRow = "2026/12/01 05:00,2.5,4.0,1.0,1.0,1.0,1.0\r\n";

} // namespace

class WebCopyTest : public WebOutputTest
{
protected:
    QString src() const { return data.file("KS0001/j_data.csv"); }
    QString copy() const { return web.file("data_ks0001.csv"); }
    // The source made newer than its copy, as the next save would.
    void later() { touch(src(), QFileInfo(copy()).lastModified().addSecs(60)); }
    void expectCopyIsSource(const char *what)
    {
        EXPECT_EQ(web.read("data_ks0001.csv"), data.read("KS0001/j_data.csv")) << what;
        EXPECT_EQ(mtimeNs(copy()), mtimeNs(src())) << what;
        EXPECT_EQ(statOf(copy()).st_mode & 0777, 0644u) << what;
    }
};

// A source that only grew gives its copy the new rows in place, in this
// process and in a new one (which knows nothing of the copies it did not
// write); the copy takes the source's time each time.
TEST_F(WebCopyTest, AGrownSourceAddsItsRowsToTheCopy)
{
    gExecWebOutput();
    const ino_t inode = statOf(copy()).st_ino;
    for (const bool restarted : {false, true}) {
        if (restarted)
            gWebForgetCopies();
        append(src(), kRow);
        later();
        gExecWebOutput();
        expectCopyIsSource(restarted ? "after a restart" : "same process");
        EXPECT_EQ(statOf(copy()).st_ino, inode);
    }
    EXPECT_EQ(gLogDebug.Count(), 0) << gLogDebug.Line(1).toStdString();
}

// A copy that is not the start of its source is replaced whole.
TEST_F(WebCopyTest, ACopyThatIsNoPrefixIsReplacedWhole)
{
    const QByteArray original = data.read("KS0001/j_data.csv");
    const qint64 lastRow = original.lastIndexOf('\n', original.size() - 2) + 1;
    struct Case
    {
        const char *what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"source edited in the middle, same size", [&] { writeInPlace(src(), 20, "9"); }},
        {"source's last row changed", [&] { writeInPlace(src(), lastRow + 17, "7.7"); }},
        {"source's last row changed and a row added",
         [&] {
             writeInPlace(src(), lastRow + 17, "7.7");
             append(src(), kRow);
         }},
        {"shorter source", [&] { data.write("KS0001/j_data.csv", original.left(lastRow)); }},
        {"copy edited by someone else",
         [&] {
             writeInPlace(copy(), 20, "9");
             append(src(), kRow);
         }},
        {"copy edited by someone else, then a restart",
         [&] {
             writeInPlace(copy(), 20, "9");
             append(src(), kRow);
             gWebForgetCopies();
         }},
        {"copy cut short by someone else", [&] {
             ASSERT_TRUE(QFile::resize(copy(), lastRow));
             append(src(), kRow);
         }},
    };
    for (const Case &c : cases) {
        data.write("KS0001/j_data.csv", original);
        gExecWebOutput();
        c.change();
        later();
        gExecWebOutput();
        expectCopyIsSource(c.what);
    }
    EXPECT_EQ(gLogDebug.Count(), 0) << gLogDebug.Line(1).toStdString();
}

// An append that breaks off (a full disk) is cut back: the copy stays as
// it was with its old time, and the next run completes it.
TEST_F(WebCopyTest, ABrokenOffAppendKeepsTheOldCopy)
{
    gExecWebOutput();
    const QByteArray before = web.read("data_ks0001.csv");
    const qint64 time = mtimeNs(copy());
    append(src(), kRow);
    later();
    gRunWithFileSizeLimit(before.size() + 5, [] {
        gExecWebOutput();
        return true;
    });
    EXPECT_EQ(web.read("data_ks0001.csv"), before);
    EXPECT_EQ(mtimeNs(copy()), time);
    EXPECT_EQ(lines(gLogDebug).filter("myCopyFile()Err=").size(), 1);
    gExecWebOutput();
    expectCopyIsSource("next run");
}
