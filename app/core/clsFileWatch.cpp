#include "core/clsFileWatch.h"

#include "core/clsFileDescriptor.h"

#include <QHash>

#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace {

struct Dir;

// Every event that can change what a status call of a name in the folder
// or of the folder itself gives. Reads and opens are left out.
constexpr uint32_t kDirMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE
                              | IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
// A folder above: only what changes where its names lead (the writes to
// its own files would be noise).
constexpr uint32_t kPathMask = kDirMask & ~(IN_MODIFY | IN_CLOSE_WRITE);
// The file's own inode: a write or a new link reaches it under any name.
constexpr uint32_t kFileMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;

// Bounds on what one process watches; beyond them paths are not watched.
constexpr qsizetype kMaxDirs = 20000;
constexpr qsizetype kMaxLeaves = 60000;

struct Dir
{
    QByteArray path;
    int wd = -1;
    bool trusted = false;
    bool dead = false;
    bool holdsFiles = false;  // watched with kDirMask, else kPathMask
    Dir *parent = nullptr;
    QByteArray name;          // in parent
    quint64 changedAt = 0;    // last event of the folder itself or its name
    QHash<QByteArray, clsFileWatch::Leaf *> leaves;
    QHash<QByteArray, Dir *> children;
};

} // namespace

struct clsFileWatch::Leaf
{
    QByteArray path;
    QByteArray name;
    Dir *dir = nullptr;
    int wd = -1;              // the file's own watch, -1 while missing
    quint64 changedAt = 0;    // last event of the file or its name
};

namespace {

using Leaf = clsFileWatch::Leaf;

struct State
{
    bool tried = false;
    bool ready = false;
    bool forked = false;
    int inotifyFd = -1;
    int epollFd = -1;
    clsFileDescriptor mounts;
    quint64 seq = 1;
    quint64 resetAt = 0;      // tickets armed before this are void
    int momentDepth = 0;
    bool momentRead = false;          // the open moment read the events
    QHash<QByteArray, Dir *> dirs;    // live folders by path
    QHash<int, Dir *> dirOfWd;
    QHash<int, Leaf *> leafOfWd;
    QHash<QByteArray, Leaf *> leaves; // by path; never freed (tickets point at them)
    std::vector<Dir *> deadDirs;      // kept for the leaves and tickets that point at them
};

// Kept to the process's end, never destroyed: the folders and leaves it
// holds are pointed at by tickets that other objects destroyed at exit may
// still hold and ask.
State &state()
{
    static State *const s = new State;
    return *s;
}

void onFork()
{
    // The child shares the parent's event queue: reading it would take the
    // parent's events. The child asks the system every time.
    state().forked = true;
}

void fail(State &s)
{
    s.ready = false;
}

bool init(State &s)
{
    if (s.tried)
        return s.ready && !s.forked;
    s.tried = true;
    s.inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    s.epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    s.mounts = clsFileDescriptor::Open("/proc/self/mountinfo", O_RDONLY);
    if (s.inotifyFd < 0 || s.epollFd < 0 || !s.mounts.IsOpen())
        return false;
    epoll_event ev {};
    ev.events = EPOLLIN;
    ev.data.fd = s.inotifyFd;
    if (::epoll_ctl(s.epollFd, EPOLL_CTL_ADD, s.inotifyFd, &ev) != 0)
        return false;
    // A mount or unmount anywhere shows as a priority event.
    ev.events = EPOLLPRI;
    ev.data.fd = s.mounts.Fd();
    if (::epoll_ctl(s.epollFd, EPOLL_CTL_ADD, s.mounts.Fd(), &ev) != 0)
        return false;
    if (::pthread_atfork(nullptr, nullptr, onFork) != 0)
        return false;
    s.ready = true;
    return !s.forked;
}

bool isTrustedFileSystem(const QByteArray &path)
{
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:   // ext2, ext3 and ext4 share it
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        return false;
    }
}

// An absolute path without empty, "." or ".." parts and no closing slash.
bool isClean(const QByteArray &p)
{
    const qsizetype n = p.size();
    if (n < 2 || p[0] != '/' || p[n - 1] == '/')
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == '\0')
            return false;
        if (p[i] != '/')
            continue;
        if (p[i + 1] == '/')
            return false;
        if (p[i + 1] == '.') {
            const qsizetype after = (i + 2 < n && p[i + 2] == '.') ? i + 3 : i + 2;
            if (after >= n || p[after] == '/')
                return false;
        }
    }
    return true;
}

void forgetLeafWatch(State &s, Leaf *l)
{
    if (l->wd < 0)
        return;
    if (s.leafOfWd.value(l->wd) == l) {
        s.leafOfWd.remove(l->wd);
        ::inotify_rm_watch(s.inotifyFd, l->wd);
    }
    l->wd = -1;
}

// The folder and everything under it stop vouching: a ticket of a file in
// it answers no more, and the next arming watches the path anew.
void kill(State &s, Dir *d, quint64 at)
{
    if (d->dead)
        return;
    d->dead = true;
    d->changedAt = at;
    if (s.dirs.value(d->path) == d)
        s.dirs.remove(d->path);
    if (d->wd >= 0 && s.dirOfWd.value(d->wd) == d) {
        s.dirOfWd.remove(d->wd);
        ::inotify_rm_watch(s.inotifyFd, d->wd);
    }
    for (Leaf *l : std::as_const(d->leaves)) {
        l->changedAt = at;
        forgetLeafWatch(s, l);
    }
    for (Dir *c : std::as_const(d->children))
        kill(s, c, at);
    if (d->parent && !d->parent->dead && d->parent->children.value(d->name) == d)
        d->parent->children.remove(d->name);
    s.deadDirs.push_back(d);
    if (qsizetype(s.deadDirs.size()) > kMaxDirs)
        fail(s);   // folders come and go without end: stop watching
}

void handle(State &s, const inotify_event &ev)
{
    const quint64 at = ++s.seq;
    if (ev.mask & IN_Q_OVERFLOW) {
        s.resetAt = at;
        return;
    }
    if (Dir *d = s.dirOfWd.value(ev.wd)) {
        if (ev.len > 0) {
            const QByteArray name = QByteArray::fromRawData(ev.name, qsizetype(std::strlen(ev.name)));
            if (Leaf *l = d->leaves.value(name))
                l->changedAt = at;
            if (Dir *c = d->children.value(name)) {
                c->changedAt = at;
                if (ev.mask & (IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_CREATE))
                    kill(s, c, at);   // the name now leads elsewhere or nowhere
            }
        } else {
            d->changedAt = at;
        }
        if (ev.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
            kill(s, d, at);
        return;
    }
    if (Leaf *l = s.leafOfWd.value(ev.wd)) {
        l->changedAt = at;
        if (ev.mask & IN_IGNORED) {
            s.leafOfWd.remove(ev.wd);
            l->wd = -1;
        }
    }
}

// Takes every event that came in. One call when there are none; none at
// all after the first inside a moment.
void drain(State &s)
{
    if (s.momentDepth > 0) {
        if (s.momentRead)
            return;
        s.momentRead = true;
    }
    epoll_event ready[2];
    const int n = ::epoll_wait(s.epollFd, ready, 2, 0);
    if (n < 0) {
        if (errno == EINTR)
            s.resetAt = ++s.seq;
        else
            fail(s);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (ready[i].data.fd == s.mounts.Fd()) {
            s.resetAt = ++s.seq;
            continue;
        }
        // A read that leaves room for the largest event emptied the queue:
        // the events after it came after the question. A queue that never
        // empties voids every ticket instead.
        alignas(inotify_event) char buf[16384];
        constexpr ssize_t kLargest = ssize_t(sizeof(inotify_event)) + NAME_MAX + 1;
        for (int reads = 0;; ++reads) {
            if (reads == 64) {
                s.resetAt = ++s.seq;
                break;
            }
            const ssize_t r = ::read(s.inotifyFd, buf, sizeof buf);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0 && errno == EAGAIN)
                break;
            if (r <= 0) {
                fail(s);
                return;
            }
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= r;) {
                const auto *ev = reinterpret_cast<const inotify_event *>(buf + at);
                handle(s, *ev);
                at += ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
            }
            if (r <= ssize_t(sizeof buf) - kLargest)
                break;
        }
    }
}

// The live record of a folder, watched with the folders above it (for the
// files in it too when holdsFiles); nullptr when it cannot be watched now
// (it does not exist, or a limit).
Dir *ensureDir(State &s, const QByteArray &path, bool holdsFiles)
{
    if (Dir *d = s.dirs.value(path)) {
        if (holdsFiles && !d->holdsFiles && d->trusted) {
            // A folder above other files that now holds one: its own files'
            // writes are watched too from here on.
            const int wd = ::inotify_add_watch(s.inotifyFd, path.constData(), kDirMask);
            if (wd != d->wd) {
                // The name leads elsewhere now: its event is on its way.
                if (wd >= 0 && !s.dirOfWd.contains(wd))
                    ::inotify_rm_watch(s.inotifyFd, wd);
                return nullptr;
            }
            d->holdsFiles = true;
        }
        return d;
    }
    if (s.dirs.size() >= kMaxDirs)
        return nullptr;
    Dir *parent = nullptr;
    QByteArray name;
    if (path != "/") {
        const qsizetype slash = path.lastIndexOf('/');
        parent = ensureDir(s, slash == 0 ? QByteArray("/") : path.left(slash), false);
        if (!parent)
            return nullptr;
        name = path.mid(slash + 1);
    }
    auto *d = new Dir;
    d->path = path;
    d->parent = parent;
    d->name = name;
    d->holdsFiles = holdsFiles;
    if (!parent || parent->trusted) {
        // IN_ONLYDIR with IN_DONT_FOLLOW: a symbolic link is refused.
        const int wd = ::inotify_add_watch(s.inotifyFd, path.constData(), holdsFiles ? kDirMask : kPathMask);
        if (wd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
            delete d;
            return nullptr;
        }
        if (wd >= 0 && s.dirOfWd.contains(wd)) {
            // The same folder under another path (a bind mount): neither
            // name is trusted from now on.
            kill(s, s.dirOfWd.value(wd), ++s.seq);
        } else if (wd >= 0) {
            d->wd = wd;
            s.dirOfWd.insert(wd, d);
            d->trusted = isTrustedFileSystem(path);
        }
    }
    s.dirs.insert(path, d);
    if (parent)
        parent->children.insert(name, d);
    return d;
}

// Arms the ticket for a status call of encPath made right after: the
// folders are watched first, so that every change after this point is
// reported. Leaves the ticket unarmed where the watch cannot be trusted.
void arm(State &s, clsFileWatch::Ticket &t, const QByteArray &encPath)
{
    t.leaf = nullptr;
    if (!isClean(encPath))
        return;
    const qsizetype slash = encPath.lastIndexOf('/');
    const QByteArray dirPath = slash == 0 ? QByteArray("/") : encPath.left(slash);
    Leaf *l = s.leaves.value(encPath);
    Dir *d = l && l->dir && !l->dir->dead ? l->dir : s.dirs.value(dirPath);
    if (d && !d->trusted)
        return;   // known not to be trusted: no call
    drain(s);
    if (!s.ready)
        return;
    const quint64 token = ++s.seq;
    if (!d || d->dead || !d->holdsFiles)
        d = ensureDir(s, dirPath, true);
    if (!d || !d->trusted)
        return;
    if (!l) {
        if (s.leaves.size() >= kMaxLeaves)
            return;
        l = new Leaf;
        l->path = encPath;
        l->name = encPath.mid(slash + 1);
        s.leaves.insert(encPath, l);
    }
    if (l->dir != d) {
        l->dir = d;
        d->leaves.insert(l->name, l);
    }
    const int wd = ::inotify_add_watch(s.inotifyFd, encPath.constData(), kFileMask);
    if (wd < 0) {
        forgetLeafWatch(s, l);
        if (errno != ENOENT)
            return;
    } else if (wd != l->wd) {
        if (Leaf *other = s.leafOfWd.value(wd)) {
            // One file under two names: neither is trusted until it is
            // watched again.
            other->changedAt = ++s.seq;
            s.leafOfWd.remove(wd);
            other->wd = -1;
            l->wd = -1;
            return;
        }
        forgetLeafWatch(s, l);
        l->wd = wd;
        s.leafOfWd.insert(wd, l);
    }
    t.leaf = l;
    t.since = token;
}

// Keeps the status call's result with the ticket when the watch can vouch
// for it: a regular file with one name, reached by no symbolic link, or a
// missing one.
void keep(clsFileWatch::Ticket &t, const struct stat *st, int error)
{
    if (!t.leaf)
        return;
    const Leaf *l = t.leaf;
    struct stat own {};
    const bool linkOk = ::lstat(l->path.constData(), &own) == 0;
    bool vouch;
    if (st)
        vouch = S_ISREG(st->st_mode) && st->st_nlink == 1 && l->wd >= 0 && linkOk && S_ISREG(own.st_mode)
                && own.st_ino == st->st_ino && own.st_dev == st->st_dev;
    else
        vouch = error == ENOENT && !linkOk && errno == ENOENT;
    if (!vouch) {
        t.leaf = nullptr;
        return;
    }
    t.ok = st != nullptr;
    t.error = error;
    if (st)
        t.status = *st;
    else
        t.status = {};
}

} // namespace

qint64 clsFileWatch::RacyWindowNs(qint64 mtimeNs)
{
    return (mtimeNs % 1000000000LL) == 0 ? 2500000000LL : 100000000LL;
}

bool clsFileWatch::Unchanged(const Ticket &ticket)
{
    if (!ticket.leaf)
        return false;
    State &s = state();
    if (!s.ready || s.forked)
        return false;
    drain(s);
    if (!s.ready || ticket.since <= s.resetAt)
        return false;
    const Leaf *l = ticket.leaf;
    if (l->changedAt > ticket.since)
        return false;
    for (const Dir *d = l->dir; d; d = d->parent) {
        if (d->dead || d->changedAt > ticket.since)
            return false;
    }
    return true;
}

bool clsFileWatch::Stat(Ticket &ticket, const QByteArray &encPath, struct stat &st)
{
    if (ticket.leaf && ticket.leaf->path == encPath && Unchanged(ticket)) {
        if (ticket.ok) {
            st = ticket.status;
            return true;
        }
        errno = ticket.error;
        return false;
    }
    State &s = state();
    ticket.leaf = nullptr;
    if (ticket.askedBefore && init(s))
        arm(s, ticket, encPath);
    ticket.askedBefore = true;
    const bool ok = ::stat(encPath.constData(), &st) == 0;
    const int error = ok ? 0 : errno;
    keep(ticket, ok ? &st : nullptr, error);
    errno = error;
    return ok;
}

clsFileWatch::Moment::Moment()
{
    ++state().momentDepth;
}

clsFileWatch::Moment::~Moment()
{
    State &s = state();
    if (--s.momentDepth == 0)
        s.momentRead = false;
}

bool clsFileWatch::IsWatchable(const QByteArray &encPath)
{
    Ticket t;
    t.askedBefore = true;
    struct stat st {};
    Stat(t, encPath, st);
    return t.leaf != nullptr;
}
