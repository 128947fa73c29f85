#include "core/clsFileDescriptor.h"

#include "TestDataDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <QSet>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool isOpenInProcess(int fd)
{
    return fd >= 0 && ::fcntl(fd, F_GETFD) != -1;
}

TEST(clsFileDescriptor, TheOwnerClosesOnEveryWayOutAndAMoveHandsItOn)
{
    TestDataDir dir;
    dir.write("a.txt", "abc");
    const QByteArray path = QFile::encodeName(dir.file("a.txt"));
    int raw = -1;
    {
        clsFileDescriptor fd = clsFileDescriptor::Open(path, O_RDONLY);
        ASSERT_TRUE(fd.IsOpen());
        raw = fd.Fd();
        EXPECT_TRUE(::fcntl(raw, F_GETFD) & FD_CLOEXEC);   // never passed on to a started program
        clsFileDescriptor moved = std::move(fd);
        EXPECT_FALSE(fd.IsOpen());
        EXPECT_EQ(moved.Fd(), raw);
        EXPECT_TRUE(isOpenInProcess(raw));
    }
    EXPECT_FALSE(isOpenInProcess(raw));

    // Given up, it stays open for whoever took it.
    clsFileDescriptor fd = clsFileDescriptor::Open(path, O_RDONLY);
    raw = fd.Release();
    EXPECT_FALSE(fd.IsOpen());
    EXPECT_TRUE(isOpenInProcess(raw));
    // Taking another closes the one held.
    fd.Reset(raw);
    fd = clsFileDescriptor::Open(path, O_RDONLY);   // opened before the one held is closed
    ASSERT_TRUE(fd.IsOpen());
    EXPECT_NE(fd.Fd(), raw);
    EXPECT_FALSE(isOpenInProcess(raw));
    EXPECT_TRUE(fd.Close());
    EXPECT_FALSE(fd.IsOpen());
    EXPECT_TRUE(fd.Close());   // nothing held: nothing to fail
}

TEST(clsFileDescriptor, AFailedOpenLeavesItsErrorForTheCaller)
{
    TestDataDir dir;
    dir.write("a.txt", "abc");
    clsFileDescriptor held = clsFileDescriptor::Open(QFile::encodeName(dir.file("a.txt")), O_RDONLY);
    ASSERT_TRUE(held.IsOpen());
    clsFileDescriptor missing = clsFileDescriptor::Open(QFile::encodeName(dir.file("none/b.txt")), O_RDONLY);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.Fd(), -1);
    EXPECT_EQ(errno, ENOENT);
    held.Reset();   // a close meanwhile keeps it
    EXPECT_EQ(errno, ENOENT);
}

TEST(clsFileDescriptor, AFolderIsReadWholeEachTimeAndItsDescriptorStaysOpen)
{
    TestDataDir dir;
    dir.write("a.txt", "abc");
    dir.write("b.txt", "");
    const clsFileDescriptor folder = clsFileDescriptor::Open(QFile::encodeName(dir.path()), O_RDONLY | O_DIRECTORY);
    ASSERT_TRUE(folder.IsOpen());
    for (int pass = 0; pass < 2; ++pass) {   // the second read starts at the top again
        QSet<QByteArray> names;
        EXPECT_TRUE(clsFileDescriptor::ForEachEntry(folder.Fd(), [&](const dirent &e) { names.insert(e.d_name); }));
        EXPECT_EQ(names, (QSet<QByteArray>{".", "..", "a.txt", "b.txt"}));
    }
    EXPECT_TRUE(isOpenInProcess(folder.Fd()));
    // A file is no folder to read, and a closed descriptor nothing at all.
    const clsFileDescriptor file = clsFileDescriptor::Open(QFile::encodeName(dir.file("a.txt")), O_RDONLY);
    int visits = 0;
    EXPECT_FALSE(clsFileDescriptor::ForEachEntry(file.Fd(), [&](const dirent &) { ++visits; }));
    EXPECT_FALSE(clsFileDescriptor::ForEachEntry(-1, [&](const dirent &) { ++visits; }));
    EXPECT_EQ(visits, 0);
    EXPECT_TRUE(isOpenInProcess(file.Fd()));
}

} // namespace
