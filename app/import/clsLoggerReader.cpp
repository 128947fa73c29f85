#include "import/clsLoggerReader.h"

#include "core/clsFileDescriptor.h"
#include "core/clsFileWatch.h"
#include "import/modLoggerReadPoints.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kCheckBytes = 4096;

// A hash of a stretch of bytes, eight at a time.
size_t myCheckOf(const char *d, qsizetype n)
{
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ std::uint64_t(n);
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, d + i, 8);
        h = std::rotl(h ^ w, 29) * 0xBF58476D1CE4E5B9ULL;
    }
    for (; i < n; ++i)
        h = std::rotl(h ^ static_cast<unsigned char>(d[i]), 11) * 0x94D049BB133111EBULL;
    return size_t(h ^ (h >> 31));
}

// The change watch's tickets of the logger files, by their system paths:
// a file the watch saw nothing happen to is not asked for its status.
clsFileWatch::Ticket &myLoggerWatch(const QByteArray &encoded)
{
    static QHash<QByteArray, clsFileWatch::Ticket> tickets;
    return tickets[encoded];
}

} // namespace

clsLinkTm::ReadPoint clsLoggerReader::ReadPointOf(int fd, const QString &fileName, const QByteArray &encoded,
                                                  qint64 before, clsLinkTm::ReadPoint *atBefore)
{
    clsLinkTm::ReadPoint p;
    if (fd < 0)
        return p;
    struct stat st {};
    // The time before the status: a change after it is after the status.
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return p;
    QByteArray bytes;
    // The check of the file cut at `end`: the bytes before it; False when
    // they cannot be read.
    const auto checkAt = [&](qint64 end, size_t &check) {
        const qint64 from = std::max<qint64>(0, end - kCheckBytes);
        bytes.resize(end - from);
        for (qint64 done = 0; done < bytes.size();) {
            const ssize_t r = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), from + done);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            done += r;
        }
        check = myCheckOf(bytes.constData(), bytes.size());
        return true;
    };
    const auto pointAt = [&](qint64 end, bool needsLineEnd, clsLinkTm::ReadPoint &out) {
        if (end <= 0 || end > qint64(st.st_size) || !checkAt(end, out.check))
            return;
        if (needsLineEnd && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
            return;
        out.file = fileName;
        out.encodedFile = encoded;
        out.offset = end;
        out.inode = quint64(st.st_ino);
        out.mtimeNs = clsFileWatch::MtimeNs(st);
        // A change within the same clock tick keeps the change time: such a
        // point says nothing about later changes.
        const qint64 ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
        out.ctimeNs = nowNs - ctimeNs >= clsFileWatch::RacyWindowNs(ctimeNs) ? ctimeNs : 0;
    };
    pointAt(qint64(st.st_size), true, p);
    if (atBefore && p.isSet())
        pointAt(before, false, *atBefore);
    return p;
}

void clsLoggerReader::Read(clsLinkTm &link)
{
    clsLoggerReader &out = *this;
    out.link = &link;
    const QString name = link.LinkFileName();
    out.file.setFileName(name);
    // A point of this process, else the one an earlier process recorded.
    clsLinkTm::ReadPoint last = link.LinkFileReadPoint();
    if (!last.isSet() || last.file != name)
        last = gFindLoggerReadPoint(name);
    const bool fits = last.isSet() && last.file == name && last.lastImport == link.LastImportDateTime();
    if (fits) {
        struct stat st {};
        const QByteArray encoded = last.encodedFile.isEmpty() ? QFile::encodeName(name) : last.encodedFile;
        if (clsFileWatch::Stat(myLoggerWatch(encoded), encoded, st) && quint64(st.st_ino) == last.inode
            && qint64(st.st_size) == last.offset && clsFileWatch::MtimeNs(st) == last.mtimeNs
            && last.ctimeNs != 0 && qint64(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec == last.ctimeNs) {
            out.loaded = true;   // not touched since: nothing new
            out.start = 0;
            out.tookAll = true;
            out.next = last;
            return;
        }
    }
    // Taken before the read, so that what is added meanwhile is read again
    // next time rather than skipped. The points and the new end are read
    // through one descriptor.
    const QByteArray encoded = QFile::encodeName(name);
    const clsFileDescriptor file = clsFileDescriptor::Open(encoded, O_RDONLY);
    const int fd = file.Fd();
    clsLinkTm::ReadPoint before;
    out.next = ReadPointOf(fd, name, encoded, fits ? last.offset : 0, fits ? &before : nullptr);
    qint64 from = 0;
    // The same size with its status changed is no growth: read whole.
    if (fits && out.next.isSet() && out.next.inode == last.inode && out.next.offset > last.offset
        && before.isSet() && before.check == last.check)
        from = last.offset;
    out.loaded = out.file.LoadFromFileAt(from, from > 0 ? fd : -1);
    out.start = out.loaded ? link.SearchImportStartRow(out.file) : 0;
    out.tookAll = out.loaded && out.start == 0;
    if (!out.loaded)
        out.next = clsLinkTm::ReadPoint();
}
