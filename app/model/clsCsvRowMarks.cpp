#include "model/clsCsvRowMarks.h"

#include "core/clsFileDescriptor.h"
#include "core/modCp932.h"
#include "model/clsCsvSavedForm.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Form = clsCsvSavedForm;
using Mark = clsCsvRowMarks::Mark;

constexpr qsizetype kMarkEvery = 32;
constexpr size_t kUsedMarks = 4;

struct FileMarks
{
    quint64 inode = 0;
    std::vector<Mark> marks;   // by offset (and so by key)
    std::vector<Mark> used;    // the marks the latest searches started from
};

QHash<QString, FileMarks> &fileMarks()
{
    static QHash<QString, FileMarks> marks;
    return marks;
}

// The last stretches of data files read from a mark, each with the file's
// size, time and inode then.
struct MarkSpan
{
    QString file;
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    qint64 offset = -1;
    QByteArray bytes;
};

std::vector<MarkSpan> &markSpans()
{
    static std::vector<MarkSpan> spans(4);
    return spans;
}

// A mark a search started from (or found by reading back), kept as used.
void useMark(const QString &file, const Mark &mark)
{
    std::vector<Mark> &used = fileMarks()[file].used;
    const auto same = std::find_if(used.begin(), used.end(), [&](const Mark &u) { return u.offset == mark.offset; });
    if (same != used.end())
        used.erase(same);
    else if (used.size() >= kUsedMarks)
        used.erase(used.begin());
    used.push_back(mark);
}

// The first mark not below key.
std::vector<Mark>::const_iterator notBelow(const std::vector<Mark> &marks, QStringView key)
{
    return std::lower_bound(marks.begin(), marks.end(), key,
                            [](const Mark &m, QStringView k) { return QStringView(m.key).compare(k) < 0; });
}

} // namespace

bool clsCsvRowMarks::MarkRows(const QString &file, quint64 inode, const QStringList &rows, qint64 offset,
                              qsizetype firstRow, const std::vector<qsizetype> *starts)
{
    FileMarks &m = fileMarks()[file];
    if (m.inode != inode) {
        m.inode = inode;
        m.marks.clear();
        m.used.clear();
    }
    // Every mark already made among these bytes is at the start of the row
    // of its number and date-time: else the numbers the rows were given, or
    // the marks, are wrong.
    auto mark = std::lower_bound(m.marks.cbegin(), m.marks.cend(), offset,
                                 [](const Mark &a, qint64 at) { return a.offset < at; });
    std::vector<Mark> added;
    bool known = true;   // every row to mark has its mark already
    qint64 at = offset;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qsizetype row = firstRow + i;
        const qint64 rowAt = starts ? offset + (*starts)[size_t(i)] : at;
        if (mark != m.marks.cend() && mark->offset < rowAt)
            return false;
        const bool marked = mark != m.marks.cend() && mark->offset == rowAt;
        if (marked && (mark->row != row || Form::DateTimePart(rows.at(i)).compare(mark->key) != 0))
            return false;
        if (row % kMarkEvery == 0) {
            known = known && marked;
            added.push_back(Mark{rowAt, row, Form::DateTimePart(rows.at(i)).toString()});
        }
        if (marked)
            ++mark;
        if (!starts || i + 1 == rows.size())
            at = rowAt + gCp932Length(rows.at(i)) + 2;
    }
    if (mark != m.marks.cend() && mark->offset < at)
        return false;
    // The rows of a file's end that a run reads were mostly marked by an
    // earlier read: then the marks stay as they are.
    if (added.empty() || known)
        return true;
    const auto byOffset = [](const Mark &a, const Mark &b) { return a.offset < b.offset; };
    std::vector<Mark> merged;
    merged.reserve(m.marks.size() + added.size());
    std::merge(m.marks.begin(), m.marks.end(), added.begin(), added.end(), std::back_inserter(merged), byOffset);
    merged.erase(std::unique(merged.begin(), merged.end(), [](const Mark &a, const Mark &b) { return a.offset == b.offset; }),
                 merged.end());
    m.marks = std::move(merged);
    return true;
}

void clsCsvRowMarks::Adopt(const QString &file, quint64 inode, std::vector<Mark> marks, qint64 before, qsizetype lastRow)
{
    FileMarks &m = fileMarks()[file];
    m = FileMarks{inode, {}, {}};
    std::sort(marks.begin(), marks.end(), [](const Mark &a, const Mark &b) { return a.offset < b.offset; });
    for (Mark &mark : marks) {
        if (mark.offset < before && mark.row <= lastRow && Form::IsDateTime(mark.key)
            && (m.marks.empty() || (m.marks.back().offset < mark.offset && m.marks.back().row < mark.row
                                    && QStringView(m.marks.back().key).compare(mark.key) < 0)))
            m.marks.push_back(std::move(mark));
    }
}

std::vector<Mark> clsCsvRowMarks::Used(const QString &file, quint64 inode)
{
    const auto found = fileMarks().constFind(file);
    if (found == fileMarks().cend() || found->inode != inode)
        return {};
    return found->used;
}

void clsCsvRowMarks::UseMarkBelow(const QString &file, quint64 inode, QStringView key)
{
    const auto found = fileMarks().constFind(file);
    if (found == fileMarks().cend() || found->inode != inode)
        return;
    const auto it = notBelow(found->marks, key);
    if (it != found->marks.begin())
        useMark(file, *(it - 1));
}

bool clsCsvRowMarks::FindRow(const QString &file, const Tail &tail, QStringView key,
                             const std::function<bool()> &fileAsRead, qint32 &row, QString &text, bool *contradicted)
{
    const auto contradiction = [contradicted] {
        if (contradicted)
            *contradicted = true;
        return false;
    };
    const auto found = fileMarks().constFind(file);
    if (found == fileMarks().cend() || found->inode != tail.inode)
        return false;
    const std::vector<Mark> &marks = found->marks;
    // The last mark below key, inside the bytes not read.
    auto it = notBelow(marks, key);
    if (it == marks.begin())
        return false;
    --it;
    if (it->offset >= tail.tailByte || it->row > tail.base)
        return false;
    useMark(file, *it);
    // The rows from the mark up to the next one (whose text is not below
    // key) hold the answer, or the next mark's row is it; only the
    // date-time parts are looked at, and the row found is decoded.
    const auto next = it + 1;
    const qint64 span =
        next != marks.end() && next->offset < tail.tailByte ? next->offset - it->offset + 512 : 16 * 1024;
    // The date-time parts are compared as bytes: the key is ASCII like them.
    char keyBytes[16];
    if (key.size() != 16)
        return false;
    for (int i = 0; i < 16; ++i) {
        const char16_t c = key.utf16()[i];
        if (c >= 0x80)
            return false;
        keyBytes[i] = char(c);
    }
    clsFileDescriptor fd;
    const auto readAt = [&](qint64 pos, char *to, qint64 n) {
        if (!fd.IsOpen() && !(fd = clsFileDescriptor::Open(QFile::encodeName(file), O_RDONLY)).IsOpen())
            return false;
        for (qint64 done = 0; done < n;) {
            const ssize_t r = ::pread(fd.Fd(), to + done, size_t(n - done), pos + done);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            done += r;
        }
        return true;
    };
    const qint64 markAt = it->offset;
    qint64 at = markAt;
    qsizetype number = it->row;
    char previous[16];
    bool hasPrevious = false;
    QByteArray bytes;
    qsizetype from = 0;   // the next line's first byte in bytes
    while (true) {
        const char *nl = from < bytes.size() ? static_cast<const char *>(
                                                   std::memchr(bytes.constData() + from, '\n', size_t(bytes.size() - from)))
                                             : nullptr;
        const qsizetype lf = nl ? nl - bytes.constData() : -1;
        if (lf < 0) {
            if (at >= tail.tailByte)
                break;
            // More of the file: to a little past the next mark first, then
            // in chunks.
            const qint64 n = std::min<qint64>(at == markAt ? span : 16 * 1024, tail.tailByte - at);
            if (at == markAt) {
                // The searches of one import read the same stretches for
                // each new row: they are kept while the file is as read.
                MarkSpan *kept = nullptr;
                for (MarkSpan &m : markSpans()) {
                    if (m.offset == at && m.bytes.size() == n && m.size == tail.size && m.mtimeNs == tail.mtimeNs
                        && m.ctimeNs == tail.ctimeNs && m.inode == tail.inode && m.file == file)
                        kept = &m;
                }
                if (kept) {
                    bytes = kept->bytes;
                } else {
                    bytes.resize(n);
                    if (!fileAsRead() || !readAt(at, bytes.data(), n))
                        return false;
                    std::vector<MarkSpan> &spans = markSpans();
                    std::rotate(spans.rbegin(), spans.rbegin() + 1, spans.rend());
                    spans.front() = MarkSpan{file, tail.size, tail.mtimeNs, tail.ctimeNs, tail.inode, at, bytes};
                }
                at += n;
                continue;
            }
            bytes = bytes.mid(from);
            from = 0;
            const qsizetype had = bytes.size();
            bytes.resize(had + n);
            if (!fileAsRead() || !readAt(at, bytes.data() + had, n))
                return false;
            at += n;
            continue;
        }
        if (lf == from || bytes.at(lf - 1) != '\r')
            return contradiction();
        const char *line = bytes.constData() + from;
        const qsizetype length = lf - 1 - from;
        // A date-time part of 16 characters in the form holds no ",", so
        // the part ends at the 17th byte.
        if (length < 16 || (length > 16 && line[16] != ',')
            || !Form::IsDateTimeAfter(hasPrevious ? previous : nullptr, line)
            || (hasPrevious && Form::Compare16(previous, line) >= 0))
            return contradiction();
        // The mark's own row is at its byte.
        if (!hasPrevious && QLatin1StringView(line, 16) != it->key)
            return contradiction();
        if (Form::Compare16(line, keyBytes) >= 0) {
            row = qint32(number);
            text = gFromCp932(line, length);
            return true;
        }
        std::memcpy(previous, line, 16);
        hasPrevious = true;
        ++number;
        from = lf + 1;
    }
    const bool whole = from == bytes.size();
    // Every row before the ones read is below key: the first read is it.
    if (!whole || number != tail.base + 1)
        return contradiction();
    row = qint32(tail.base + 1);
    return true;
}

void clsCsvRowMarks::Forget(const QString &file)
{
    fileMarks().remove(file);
}

void clsCsvRowMarks::ForgetAll()
{
    fileMarks().clear();
    for (MarkSpan &span : markSpans())
        span = MarkSpan();
}
