#include "core/clsFileDescriptor.h"

#include "TestDataDir.h"

#include <QFile>

#include <gtest/gtest.h>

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

} // namespace
