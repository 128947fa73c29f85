#include "web/modWebFileReplace.h"

#include "TestDataDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

quint64 inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QByteArray readFd(int fd)
{
    QByteArray out(4096, '\0');
    const ssize_t n = ::pread(fd, out.data(), size_t(out.size()), 0);
    out.resize(n > 0 ? n : 0);
    return out;
}

} // namespace

// Each write leaves the file whole with the new bytes and readable by all,
// its previous version the spare in the private folder; the two files take
// turns, so none is made after the first two.
TEST(WebFileReplace, TheFileAndItsSpareTakeTurns)
{
    TestDataDir web;
    const QString file = web.file("lumo.xml");
    const QString spare = web.file(".kelvara-spares/lumo.xml");
    ASSERT_TRUE(gWebReplaceFile(file, "first, the longest version\r\n"));
    EXPECT_EQ(web.read("lumo.xml"), "first, the longest version\r\n");
    EXPECT_EQ(modeOf(file), mode_t(0644));
    EXPECT_EQ(modeOf(web.file(".kelvara-spares")), mode_t(0700));
    ASSERT_TRUE(gWebReplaceFile(file, "second\r\n"));
    const quint64 a = inodeOf(file), b = inodeOf(spare);
    EXPECT_NE(a, b);
    for (const char *text : {"third\r\n", "4\r\n", "fifth, longer than the others were\r\n"}) {
        ASSERT_TRUE(gWebReplaceFile(file, text));
        EXPECT_EQ(web.read("lumo.xml"), text);
        EXPECT_EQ(modeOf(file), mode_t(0644));
        const quint64 now = inodeOf(file);
        EXPECT_TRUE(now == a || now == b);
        EXPECT_NE(inodeOf(spare), now);
    }
    EXPECT_EQ(QDir(web.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lumo.xml"});
}

// A reader that opened a version keeps reading it whole, however many
// writes follow (its file is not written over while it has it open).
TEST(WebFileReplace, AReaderOfAnOldVersionReadsItUnchanged)
{
    TestDataDir web;
    const QString file = web.file("lumo.xml");
    ASSERT_TRUE(gWebReplaceFile(file, "v1\r\n"));
    ASSERT_TRUE(gWebReplaceFile(file, "v2\r\n"));
    const int reader = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    for (const char *text : {"v3 with more\r\n", "v4\r\n", "v5\r\n"}) {
        ASSERT_TRUE(gWebReplaceFile(file, text));
        EXPECT_EQ(web.read("lumo.xml"), text);
        EXPECT_EQ(readFd(reader), "v2\r\n");
    }
    ::close(reader);
    EXPECT_EQ(QDir(web.file(".kelvara-spares")).entryList(QDir::Files | QDir::Hidden), QStringList{"lumo.xml"});
}

// A folder in the file's place is left alone: the call fails and the
// caller reports it.
TEST(WebFileReplace, AFolderInTheFilesPlaceIsLeftAlone)
{
    TestDataDir web;
    ASSERT_TRUE(QDir().mkpath(web.file("lumo.xml/inside")));
    EXPECT_FALSE(gWebReplaceFile(web.file("lumo.xml"), "x\r\n"));
    EXPECT_TRUE(QDir(web.file("lumo.xml/inside")).exists());
}
