#pragma once

// A file's status (stat) that a change watch vouches for: asked again while
// nothing happened to the file, it is given back without a system call.
//
// An inotify watch on the file, on its folder and on every folder above it
// reports each change of the file's bytes or attributes, of its name (a
// create, delete or rename over it) and of any name on its path; the mount
// table is watched too. A ticket is armed before the status call whose
// result it keeps, so a change made after that call is always reported
// before the next question. The ticket answers only while no event of the
// file or its path came in since; otherwise, and wherever the watch cannot
// be trusted, the status is asked of the system as before:
//   - a file system other than ext2/3/4, xfs, btrfs or tmpfs (network and
//     FUSE file systems are written from elsewhere without events);
//   - a path that is not absolute and clean or passes a symbolic link;
//   - a file with more than one name (a write through the other name would
//     not be reported to this folder), or one that is not a regular file
//     and not simply missing;
//   - an overflowing event queue, a change of the mount table, any failure
//     of the watch, and a process forked from the one that set the watch.
// Writes through a shared memory mapping produce no event: a file written
// that way would be seen only by its next status call made for another
// reason (no settings, data or logger file is written so).
//
// Single-threaded, like the settings cache that uses it.

#include <QByteArray>

#include <sys/stat.h>

class clsFileWatch
{
public:
    struct Leaf;
    // What a caller keeps of one path between its status calls.
    struct Ticket
    {
        Leaf *leaf = nullptr;   // set while the watch vouches for status below
        quint64 since = 0;
        bool ok = false;        // the status call succeeded
        int error = 0;          // its errno when it did not
        struct stat status {};
        bool askedBefore = false;   // a status call was made for it already
    };

    // As ::stat(encPath, &st) (errno set on failure), answered from the
    // ticket while the watch shows that nothing happened to the file since
    // the ticket's status call. st_atime of such an answer is the one of
    // that call. A ticket's first question is a plain status call: the
    // watch is set from its second on (a load asks most files once, and a
    // watch costs more than the call it would spare).
    static bool Stat(Ticket &ticket, const QByteArray &encPath, struct stat &st);

    // True while the ticket's status still holds (see above). Reads the
    // events that came in, so each answer knows every change made before it.
    static bool Unchanged(const Ticket &ticket);

    // Within its life every question is answered as of its start: the
    // events are read at the first question only. For a loop of checks that
    // writes nothing in between, whose answers are then those of one moment
    // (as a change made outside during the loop could as well have come
    // just after it). Moments nest.
    class Moment
    {
    public:
        Moment();
        ~Moment();
        Moment(const Moment &) = delete;
        Moment &operator=(const Moment &) = delete;
    };

    // How long after a file's last change (its time stamp, in ns since the
    // epoch) a further change might keep both the stamp and the size: 100 ms,
    // or 2.5 s for a stamp in whole seconds (a file system that keeps no
    // finer time). A status asked within it cannot tell such a change; the
    // file's bytes can.
    static qint64 RacyWindowNs(qint64 mtimeNs);
    // A status's time stamp in ns since the epoch, as RacyWindowNs takes it.
    static qint64 MtimeNs(const struct stat &st) { return qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec; }

    // True when a ticket for this path would be armed now (tests check that
    // the watch, not the fallback, is what they exercise).
    static bool IsWatchable(const QByteArray &encPath);
};
