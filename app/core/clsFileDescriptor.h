#pragma once

// One open file descriptor of the process, owned: it is closed when its
// owner goes, on every way out of the code that opened it. Every raw open
// of the program (where a QFile will not do: positioned reads, directory
// entries, locks, O_EXCL) goes through this class.
//
// Invariant: Fd() is -1 or a descriptor that this object alone closes; a
// move hands it on and leaves -1 behind. Closing never changes errno, so
// the error of the call that failed is still there for its caller.

#include <QByteArray>

#include <functional>

#include <dirent.h>
#include <sys/types.h>

class clsFileDescriptor
{
public:
    clsFileDescriptor() = default;
    explicit clsFileDescriptor(int fd) noexcept : m_fd(fd) {}
    ~clsFileDescriptor() { Reset(); }
    clsFileDescriptor(clsFileDescriptor &&other) noexcept : m_fd(other.Release()) {}
    clsFileDescriptor &operator=(clsFileDescriptor &&other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    clsFileDescriptor(const clsFileDescriptor &) = delete;
    clsFileDescriptor &operator=(const clsFileDescriptor &) = delete;

    // ::open of an encoded path, always with O_CLOEXEC; not open (errno
    // set) when it fails.
    static clsFileDescriptor Open(const QByteArray &path, int flags, mode_t mode = 0);
    // ::openat of a name relative to an open folder, the same way.
    static clsFileDescriptor OpenAt(int dirFd, const QByteArray &name, int flags, mode_t mode = 0);
    // Every entry of an open folder ("." and ".." too), read through a
    // duplicate of its descriptor, which stays open and unmoved; False
    // when the folder could not be read.
    static bool ForEachEntry(int dirFd, const std::function<void(const dirent &)> &visit);

    // Reads from the file's position until `size` bytes are in `to` or the
    // file ends; the count read, or -1 (errno set) when a read fails.
    qsizetype ReadUpTo(char *to, qsizetype size) const;

    int Fd() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

    // Gives the descriptor up without closing it.
    int Release() noexcept
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes what is held (errno kept) and takes fd.
    void Reset(int fd = -1) noexcept;
    // Closes now; False (errno set) when the close reports an error, such
    // as a write the system could not complete. Not open afterwards.
    bool Close();

private:
    int m_fd = -1;
};
