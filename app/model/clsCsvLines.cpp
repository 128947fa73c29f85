#include "model/clsCsvLines.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/clsCommitGroup.h"
#include "core/clsFileDescriptor.h"
#include "core/clsTextReader.h"
#include "core/modCp932.h"
#include "core/modDateText.h"
#include "core/modGlobals.h"
#include "core/modMain.h"
#include "core/modNumberText.h"
#include "core/modTextLines.h"
#include "model/clsCsvLine.h"
#include "model/clsCsvRowMarks.h"
#include "model/clsCsvSavedForm.h"
#include "model/clsExtractData.h"
#include "model/clsSavedFileCache.h"
#include "model/clsSensor.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> g_saveRetryWaitMs{200};

clsCsvLines::SaveStepHook g_saveStepHook = nullptr;

using Form = clsCsvSavedForm;

void saveStep(const char *step)
{
    if (g_saveStepHook)
        g_saveStepHook(step);
}

// The path of a file as the system calls take it; the last one asked is
// kept, since the calls for one file come in runs.
const QByteArray &encodedPath(const QString &fileName)
{
    thread_local QString s_name;
    thread_local QByteArray s_encoded;
    if (s_encoded.isNull() || fileName != s_name) {
        s_encoded = QFile::encodeName(fileName);
        s_name = fileName;
    }
    return s_encoded;
}

// n bytes of a file from byte `from`; False when they cannot all be read.
bool readBytesAt(const QString &fileName, qint64 from, char *to, qint64 n)
{
    const clsFileDescriptor fd = clsFileDescriptor::Open(encodedPath(fileName), O_RDONLY);
    if (!fd.IsOpen())
        return false;
    bool ok = true;
    for (qint64 done = 0; done < n && ok;) {
        const ssize_t r = ::pread(fd.Fd(), to + done, size_t(n - done), from + done);
        if (r < 0 && errno == EINTR)
            continue;
        ok = r > 0;
        done += r > 0 ? r : 0;
    }
    return ok;
}

// Whether the file's last byte ends a line (an empty file counts as ended).
bool endsWithLineEnd(const QString &fileName)
{
    const clsFileDescriptor fd = clsFileDescriptor::Open(QFile::encodeName(fileName), O_RDONLY);
    if (!fd.IsOpen())
        return true;
    struct stat st {};
    char c = 0;
    const bool read = ::fstat(fd.Fd(), &st) == 0 && st.st_size > 0 && ::pread(fd.Fd(), &c, 1, st.st_size - 1) == 1;
    return !read || c == '\n' || c == '\r';
}

// The data files this process loaded or saved whole in the form the save
// writes, as they were then: a file found the same again (size, time,
// inode) holds that many rows in that form, so its end can be read alone.
struct KnownFile
{
    qint64 size = -1;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    quint64 inode = 0;
    qsizetype rows = 0;
    QByteArray chain;   // of the saves that only appended since
};

QHash<QString, KnownFile> &knownFiles()
{
    static QHash<QString, KnownFile> files;
    return files;
}

// The bytes read from a file's end (a few rows of a large sensor, some
// hours of a file with short rows): what an import's new rows need next to
// them; a search further back (a day's or a month's move speed) reads a few
// rows from the marks, or reads back.
constexpr qint64 kTailBytes = 2 * 1024;

// A new append chain: a random mark that no earlier state of any file has.
QByteArray newChain()
{
    const quint64 v = QRandomGenerator::global()->generate64();
    return QByteArray::number(v, 16).rightJustified(16, '0');
}

} // namespace

QByteArray clsCsvLines::myChainAt(const QString &fileName, const FileStamp &stamp)
{
    const QByteArray known = AppendChain(fileName, stamp.size, stamp.mtimeNs, stamp.ctimeNs, stamp.inode);
    return known.isEmpty() ? newChain() : known;
}

QByteArray clsCsvLines::AppendChain(const QString &fileName, qint64 size, qint64 mtimeNs, qint64 ctimeNs,
                                    quint64 inode)
{
    if (size <= 0)
        return {};
    const auto known = knownFiles().constFind(fileName);
    if (known != knownFiles().cend()) {
        if (known->size == size && known->mtimeNs == mtimeNs && known->ctimeNs == ctimeNs && known->inode == inode)
            return known->chain;
        return {};
    }
    const std::optional<clsSavedFileCache::Record> r = clsSavedFileCache::Find(fileName, true);
    if (r && r->size == size && r->mtimeNs == mtimeNs && r->ctimeNs == ctimeNs && r->inode == inode)
        return r->chain;
    return {};
}

clsCsvLines::clsCsvLines() : m_backupDateTime(gZeroDate()) {}

void clsCsvLines::setFileName(const QString &v)
{
    if (v == m_fileName)
        return;
    myLoadHead();   // the rows not read yet are those of the old name
    m_fileRows = -1;
    m_fileName = v;
}

void clsCsvLines::myForgetFile() const
{
    if (!m_fileName.isEmpty()) {
        knownFiles().remove(m_fileName);
        clsCsvRowMarks::Forget(m_fileName);
    }
}

bool clsCsvLines::FindRowFromMark(QStringView key, qint32 &row, QString &text) const
{
    if (m_base <= 0 || m_rows.isEmpty() || Form::DateTimePart(m_rows.constFirst()).compare(key) < 0)
        return false;
    for (const PendingRow &p : m_pending) {
        if (p.after == 0)
            return false;   // a row placed before the first one read
    }
    // Bytes are read only from the file as it was read (asked once per
    // search that reads). A kept stretch is answered from without asking:
    // a store of a file's end is only an import's, and its save asks the
    // file again and fails when it changed, so that no row made from an
    // outdated stretch is kept.
    bool asked = false;
    const auto fileAsRead = [&] {
        if (!asked)
            asked = myStampOf(m_fileName) == m_fileStamp;
        return asked;
    };
    const clsCsvRowMarks::Tail tail{m_fileStamp.size, m_fileStamp.mtimeNs, m_fileStamp.inode, m_tailByte, m_base,
                                    m_fileStamp.ctimeNs};
    bool contradicted = false;
    if (!clsCsvRowMarks::FindRow(m_fileName, tail, key, fileAsRead, row, text, &contradicted)) {
        if (contradicted)
            myLoadWholeInstead(QStringLiteral("marks"));
        return false;
    }
    if (row == m_base + 1)
        text = m_rows.constFirst();
    return true;
}

clsCsvLines::FileStamp clsCsvLines::myStampOf(const QString &fileName)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(encodedPath(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.size = qint64(st.st_size);
    stamp.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000LL + qint64(st.st_mtim.tv_nsec);
    stamp.ctimeNs = qint64(st.st_ctim.tv_sec) * 1000000000LL + qint64(st.st_ctim.tv_nsec);
    stamp.inode = quint64(st.st_ino);
    return stamp;
}

clsCsvLines::~clsCsvLines()
{
    // Destroyed without the save its backups belong to: the data file
    // still holds those rows.
    myRollBackBackups(false);
    clsTextReader::GiveBackBuffer(m_fileBytes);
}

clsCsvLines::clsCsvLines(const clsCsvLines &other)
    : m_rows(other.m_rows), m_fileBytes(other.m_fileBytes), m_rowStarts(other.m_rowStarts),
      m_rowMinutes(other.m_rowMinutes),
      m_pending(other.m_pending), m_pendingIndex(other.m_pendingIndex),
      m_pendingOrder(other.m_pendingOrder),
      m_fileName(other.m_fileName), m_backupDir(other.m_backupDir), m_isBackupExec(other.m_isBackupExec),
      m_backupDateTime(other.m_backupDateTime), m_maxRows(other.m_maxRows), m_revision(other.m_revision),
      m_fileRows(other.m_fileRows), m_base(other.m_base), m_tailByte(other.m_tailByte), m_fileStamp(other.m_fileStamp),
      m_chain(other.m_chain), m_replay(other.m_replay), m_tornKey(other.m_tornKey)
{
}

clsCsvLines &clsCsvLines::operator=(const clsCsvLines &other)
{
    if (this != &other) {
        myRollBackBackups(false);
        m_rows = other.m_rows;
        m_fileBytes = other.m_fileBytes;
        m_rowStarts = other.m_rowStarts;
        m_rowMinutes = other.m_rowMinutes;
        m_pending = other.m_pending;
        m_pendingIndex = other.m_pendingIndex;
        m_pendingOrder = other.m_pendingOrder;
        m_fileName = other.m_fileName;
        m_backupDir = other.m_backupDir;
        m_isBackupExec = other.m_isBackupExec;
        m_backupDateTime = other.m_backupDateTime;
        m_maxRows = other.m_maxRows;
        m_revision = other.m_revision;
        m_fileRows = other.m_fileRows;
        m_base = other.m_base;
        m_tailByte = other.m_tailByte;
        m_fileStamp = other.m_fileStamp;
        m_chain = other.m_chain;
        m_tornKey = other.m_tornKey;
        m_replay = other.m_replay;
    }
    return *this;
}

void clsCsvLines::setSaveRetryWaitMs(int ms)
{
    g_saveRetryWaitMs = ms < 0 ? 0 : ms;
}

void clsCsvLines::ForgetKnownFiles()
{
    knownFiles().clear();
    clsCsvRowMarks::ForgetAll();
}

// ---- Loading -----------------------------------------------------------------

bool clsCsvLines::LoadFromFile()
{
    return LoadFromFileAt(0);
}

bool clsCsvLines::LoadFromFileAt(qint64 fromByte, int fd)
{
    myRollBackBackups(false);
    myTouch();
    myClearRows();
    // A file that is there but cannot be read (a folder of that name, no
    // permission, a dangling link) is no empty store.
    const auto accessFailed = [this] {
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadFromFile()Err=") + KvMsg::PathFileAccess());
        gLogDebug.Add(1, QStringLiteral("filename=") + m_fileName);
        return false;
    };
    // The new end of a file read before is read through one descriptor.
    clsFileDescriptor tail;
    int readFd = fd;
    if (fromByte > 0 && fd < 0) {
        tail = clsFileDescriptor::Open(encodedPath(m_fileName), O_RDONLY);
        const int tailFd = readFd = tail.Fd();
        struct stat st {};
        if (tailFd < 0) {
            if (errno == ENOENT && ::lstat(encodedPath(m_fileName).constData(), &st) != 0)
                return true;
            return accessFailed();
        }
        if (::fstat(tailFd, &st) != 0 || !S_ISREG(st.st_mode))
            return accessFailed();
    } else if (fromByte <= 0) {
        const QFileInfo info(m_fileName);
        if (!info.exists() && !info.isSymLink())
            return true;
        if (!info.isFile() || !info.isReadable())
            return accessFailed();
    }

    try {
        // Every line whose date-time part is not in the system's form is
        // rewritten to it, so that text order stays time order. Lines that
        // are no date are reported only when the file holds a date line.
        // Each line is decoded straight into its row.
        //
        // The file is in the form the save writes when every line is a row
        // in that form, taken as it stands: then its size is the rows'
        // bytes and a CR LF for each (any other line end, an empty line or
        // a missing last line end makes it differ).
        QStringList badParts;
        clsCsvLine row;
        qint64 savedForm = 0;        // bytes the save would write, -1 once the file differs
        bool lastIsRow = false;      // the last line read became the last row
        bool lastHasComma = false;
        const auto restart = [&] {
            m_rows = QStringList();
            badParts.clear();
            savedForm = fromByte > 0 ? -1 : 0;
            lastIsRow = false;
        };
        const auto sink = [&](QString &&line) {
            lastIsRow = false;
            if (line.isEmpty()) {
                savedForm = -1;
                return;
            }
            lastHasComma = line.contains(QLatin1Char(','));
            const QStringView part = Form::DateTimePart(line);
            if (Form::IsDateTime(part)) {
                if (savedForm >= 0)
                    savedForm += gCp932Length(line) + 2;
                m_rows.append(std::move(line));
                lastIsRow = true;
                return;
            }
            savedForm = -1;
            row.setLine(line);
            if (row.DateTimePartIsDate()) {
                row.DateTimePartFormat();
                m_rows.append(row.Line());
                lastIsRow = true;
            } else {
                badParts.append(part.toString());
            }
        };
        QString err;
        bool tailEndsLine = true;   // the bytes read from fromByte end with a line end
        if (fromByte <= 0) {
            QByteArray bytes;
            clsCsvSavedForm scan;
            err = clsTextReader::ReadBytes(m_fileName, bytes, [&scan](const char *d, qsizetype from, qsizetype to) {
                scan.Feed(d, from, to);
            });
            if (err.isEmpty()) {
                if (scan.Finish(bytes.size()) && myLoadSavedForm(bytes, scan.Starts(), scan.Minutes()))
                    return true;
                restart();
                clsTextReader::SplitLines(bytes, sink);
            }
        } else {
            // The new end of a file read before: small, read at once.
            QByteArray bytes;
            // Up to the end it has now: a read shorter than asked for
            // reached it.
            // The new end is mostly a few rows: a small first read, then
            // each one as large as everything read before.
            for (qint64 at = fromByte;;) {
                const qsizetype had = bytes.size();
                const qsizetype chunk = std::clamp<qsizetype>(had, 4096, 1 << 20);
                bytes.resize(had + chunk);
                const ssize_t r = ::pread(readFd, bytes.data() + had, size_t(chunk), at);
                if (r < 0 && errno == EINTR) {
                    bytes.resize(had);
                    continue;
                }
                bytes.resize(had + std::max<ssize_t>(r, 0));
                if (r < 0)
                    err = QString::fromLocal8Bit(std::strerror(errno));
                if (r < chunk)
                    break;
                at += r;
            }
            if (err.isEmpty()) {
                tailEndsLine = bytes.isEmpty() || bytes.endsWith('\n') || bytes.endsWith('\r');
                restart();
                QStringList lines = gSplitLines(gFromCp932(bytes));
                for (QString &line : lines)
                    sink(std::move(line));
            }
        }
        if (!err.isEmpty()) {
            m_rows = QStringList();
            gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadFromFile()Err"));
            return false;
        }
        // A file that held other forms, was edited by hand, written by
        // another program or joined from two files need not be in time
        // order: the halving search needs it, so the rows are put in order
        // (rows of one date-time text keep their file order; none is merged
        // or dropped).
        const FileStamp stamp = fromByte > 0 ? FileStamp() : myStampOf(m_fileName);
        if (savedForm >= 0 && savedForm != stamp.size)
            savedForm = -1;
        // A last line without a line end is the tail of a write that did
        // not finish (the system ends every line it writes).
        if (lastIsRow && savedForm < 0 && !(fromByte > 0 ? tailEndsLine : endsWithLineEnd(m_fileName))) {
            if (!lastHasComma) {
                gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadFromFile() CutLastLineLeftOut"));
                gLogDebug.Add(1, QStringLiteral("File = ") + m_fileName);
                gLogDebug.Add(1, QStringLiteral("Line = ") + m_rows.constLast());
                m_rows.removeLast();
            } else {
                m_tornKey = Form::DateTimePart(m_rows.constLast()).toString();
                gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadFromFile() LastLineWithoutLineEnd"));
                gLogDebug.Add(1, QStringLiteral("File = ") + m_fileName);
                gLogDebug.Add(1, QStringLiteral("Line = ") + m_rows.constLast());
            }
        }
        if (!std::is_sorted(m_rows.cbegin(), m_rows.cend(), Form::LessByDateTime)) {
            savedForm = -1;
            std::stable_sort(m_rows.begin(), m_rows.end(), Form::LessByDateTime);
            gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadFromFile() RowsSorted"));
            gLogDebug.Add(1, QStringLiteral("File = ") + m_fileName);
        }
        // Rows of one date-time text are kept, but such a file is no file
        // of the saved form (its end could not be read alone).
        if (savedForm >= 0
            && std::adjacent_find(m_rows.cbegin(), m_rows.cend(), [](const QString &a, const QString &b) {
                   return Form::DateTimePart(a) == Form::DateTimePart(b);
               }) != m_rows.cend())
            savedForm = -1;
        if (!m_rows.isEmpty()) {
            for (const QString &part : std::as_const(badParts)) {
                gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadFromFile() Bad DateTimePart"));
                gLogDebug.Add(1, QStringLiteral("File = ") + m_fileName);
                gLogDebug.Add(1, QStringLiteral("DateTimePart = ") + part);
            }
        }
        if (savedForm > 0 && !m_rows.isEmpty()) {
            m_fileRows = m_rows.size();
            m_fileStamp = stamp;
            m_chain = myChainAt(m_fileName, stamp);
            knownFiles().insert(m_fileName,
                                KnownFile{stamp.size, stamp.mtimeNs, stamp.ctimeNs, stamp.inode, m_rows.size(), m_chain});
            clsCsvRowMarks::Forget(m_fileName);
        } else if (fromByte <= 0) {
            myForgetFile();
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadFromFile()Err=") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename=") + m_fileName);
        return false;
    }
}

bool clsCsvLines::myLoadSavedForm(QByteArray &bytes, std::vector<qsizetype> &starts, std::vector<qint64> &minutes)
{
    // The usual file: kept as its bytes, the rows made texts when needed.
    const FileStamp stamp = myStampOf(m_fileName);
    if (stamp.size != bytes.size())
        return false;
    m_fileBytes = std::move(bytes);
    m_rowStarts = std::move(starts);
    m_rowMinutes = std::move(minutes);
    const qsizetype rows = myUndecodedCount();
    m_fileRows = rows;
    m_fileStamp = stamp;
    m_chain = myChainAt(m_fileName, stamp);
    knownFiles().insert(m_fileName, KnownFile{stamp.size, stamp.mtimeNs, stamp.ctimeNs, stamp.inode, rows, m_chain});
    clsCsvRowMarks::Forget(m_fileName);
    return true;
}

void clsCsvLines::myDecodeRows() const
{
    if (m_rowStarts.empty())
        return;
    const qsizetype n = myUndecodedCount();
    QStringList rows;
    rows.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        rows.append(Form::Row(m_fileBytes, m_rowStarts, i));
    m_rows = std::move(rows);
    clsTextReader::GiveBackBuffer(m_fileBytes);
    m_rowStarts = std::vector<qsizetype>();
    m_rowMinutes = std::vector<qint64>();
}

const std::vector<qsizetype> *clsCsvLines::LoadedRowStarts(QByteArray &bytes) const
{
    if (m_rowStarts.empty())
        return nullptr;
    bytes = m_fileBytes;
    return &m_rowStarts;
}

bool clsCsvLines::LoadedFileBytes(QByteArray &bytes, std::vector<qsizetype> &rowStarts) const
{
    if (m_rowStarts.empty())
        return false;
    bytes = m_fileBytes;
    rowStarts = m_rowStarts;
    return true;
}

bool clsCsvLines::LoadedFileBytes(QByteArray &bytes, std::vector<qsizetype> &rowStarts,
                                  std::vector<qint64> &rowMinutes) const
{
    if (!LoadedFileBytes(bytes, rowStarts))
        return false;
    rowMinutes = m_rowMinutes;
    return true;
}

bool clsCsvLines::LoadTailFromFile()
{
    const auto known = knownFiles().constFind(m_fileName);
    // A file not loaded or saved by this process may be as an earlier one
    // saved it last (its record in the user's cache).
    std::optional<clsSavedFileCache::Record> record;
    if (known == knownFiles().cend()) {
        record = clsSavedFileCache::Find(m_fileName);
        if (!record)
            return LoadFromFile();
    }
    const KnownFile k = record ? KnownFile{record->size, record->mtimeNs, record->ctimeNs, record->inode,
                                           qsizetype(record->rows),
                                           record->chain.isEmpty() ? newChain() : record->chain}
                               : known.value();
    const FileStamp stamp = myStampOf(m_fileName);
    if (stamp.size != k.size || stamp.mtimeNs != k.mtimeNs || stamp.ctimeNs != k.ctimeNs || stamp.inode != k.inode
        || stamp.size <= kTailBytes)
        return LoadFromFile();
    // What was known of the file does not hold: forgotten, with its record.
    const auto contradicted = [this](const QString &why) {
        myForgetWithLine(m_fileName, why);
        return LoadFromFile();
    };
    try {
        // The last whole lines of the last bytes: each a row in the saved
        // form, in strictly ascending order, ended by CR LF (a CP932 trail
        // byte is never a line end, so the first LF ends a line).
        QByteArray bytes(kTailBytes, Qt::Uninitialized);
        if (!readBytesAt(m_fileName, stamp.size - kTailBytes, bytes.data(), kTailBytes))
            return LoadFromFile();
        if (!bytes.endsWith("\r\n"))
            return contradicted(QStringLiteral("no line end at the end"));
        // A record's last row must be the file's, whole.
        if (record) {
            const qsizetype at = bytes.size() - record->lastRow.size();
            if (at <= 0 || bytes.at(at - 1) != '\n' || QByteArrayView(bytes).sliced(at) != record->lastRow)
                return contradicted(QStringLiteral("last row differs"));
        }
        const qsizetype lf = bytes.indexOf('\n');
        if (lf < 0 || lf + 1 >= bytes.size())
            return LoadFromFile();
        const qint64 tailBytes = bytes.size() - (lf + 1);
        QStringList rows;
        std::vector<qsizetype> starts;
        if (!Form::Rows(bytes.constData() + lf + 1, tailBytes, rows, starts))
            return contradicted(QStringLiteral("rows out of the saved form"));
        if (!(myStampOf(m_fileName) == stamp))
            return LoadFromFile();
        if (rows.isEmpty() || rows.size() >= k.rows)
            return contradicted(QStringLiteral("row count"));
        myRollBackBackups(false);
        myTouch();
        myClearRows();
        m_fileRows = rows.size();
        m_rows = std::move(rows);
        m_base = k.rows - m_fileRows;
        m_tailByte = stamp.size - tailBytes;
        m_fileStamp = stamp;
        m_chain = k.chain;
        if (record) {
            knownFiles().insert(m_fileName, k);
            // The marks the last searches of the earlier process started
            // from, where they still lie before the rows read.
            clsCsvRowMarks::Adopt(m_fileName, stamp.inode, record->marks, m_tailByte, m_base);
        }
        if (!clsCsvRowMarks::MarkRows(m_fileName, m_fileStamp.inode, m_rows, m_tailByte, m_base + 1,
                                      starts.empty() ? nullptr : &starts))
            return contradicted(QStringLiteral("marks"));
        return true;
    } catch (const std::exception &) {
        return LoadFromFile();
    }
}

void clsCsvLines::myLoadHead() const
{
    if (m_base <= 0)
        return;
    // The rows before the ones read, from the file as it was read (the
    // rows appended since are after them): rows of the saved form, as many
    // as counted, each before the first row read.
    const QString why = [this]() -> QString {
        if (!(myStampOf(m_fileName) == m_fileStamp))
            return QStringLiteral("file changed since it was read");
        QByteArray bytes(m_tailByte, Qt::Uninitialized);
        if (!readBytesAt(m_fileName, 0, bytes.data(), m_tailByte))
            return QStringLiteral("file changed since it was read");
        QStringList head;
        std::vector<qsizetype> starts;
        if (!Form::Rows(bytes.constData(), bytes.size(), head, starts)
            || (!head.isEmpty()
                && Form::DateTimePart(head.constLast()).compare(Form::DateTimePart(m_rows.constFirst())) >= 0))
            return QStringLiteral("rows out of the saved form");
        if (head.size() != m_base)
            return QStringLiteral("row count");
        myPrependRows(std::move(head), 0);
        return QString();
    }();
    if (!why.isEmpty())
        myLoadWholeInstead(why);
}

void clsCsvLines::myForgetWithLine(const QString &fileName, const QString &why) const
{
    // The record's rejection says why; a file only this process knew gets
    // a line of its own.
    if (!clsSavedFileCache::Reject(fileName, why)) {
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadTailFromFile() ReadWhole=") + why);
        gLogDebug.Add(1, QStringLiteral("filename=") + fileName);
    }
    myForgetFile();
}

void clsCsvLines::myLoadWholeInstead(const QString &why) const
{
    myForgetWithLine(m_fileName, why);
    auto *self = const_cast<clsCsvLines *>(this);
    QStringList replay = std::exchange(m_replay, QStringList());
    const QFileInfo info(m_fileName);
    if (!info.isFile() || !self->LoadFromFile())
        throw KvError(QStringLiteral("clsCsvLines: the data file cannot be read again: ") + m_fileName);
    myDecodeRows();
    for (const QString &line : std::as_const(replay)) {
        clsCsvLine row(line);
        self->AddSort(row);
    }
}

void clsCsvLines::myPrependRows(QStringList &&rows, qint64 fromByte) const
{
    const qsizetype k = rows.size();
    rows.append(m_rows);
    m_rows = std::move(rows);
    for (PendingRow &p : m_pending)
        p.after += k;
    if (m_fileRows >= 0)
        m_fileRows += k;
    m_base -= k;
    m_tailByte = fromByte;
    if (m_base == 0)
        m_replay = QStringList();   // the store now holds what a whole load does
}

void clsCsvLines::myReadBackTo(QStringView key) const
{
    // Twice as many bytes as before each time, so that a search a month
    // back reads about that month. The first read is as long as the rows
    // read so far say the key lies back (their bytes per minute, and a
    // quarter more), so that a store that knows no marks of its file (the
    // first import after a start) reads such a month about once.
    qint64 chunk = kTailBytes;
    if (m_base > 0 && m_rows.size() >= 2 && m_fileStamp.size > m_tailByte) {
        QDateTime first, last, to;
        if (clsCsvLine::ParseDateTimeText(Form::DateTimePart(m_rows.constFirst()), first)
            && clsCsvLine::ParseDateTimeText(Form::DateTimePart(m_rows.constLast()), last)
            && clsCsvLine::ParseDateTimeText(key, to)) {
            const qint64 span = first.secsTo(last);
            const qint64 back = to.secsTo(first);
            if (span > 0 && back > 0) {
                const double bytes = double(m_fileStamp.size - m_tailByte) * double(back) / double(span);
                chunk = std::clamp<qint64>(qint64(bytes * 1.25) + 4096, kTailBytes, m_tailByte) / 2;
            }
        }
    }
    QString why;
    while (m_base > 0 && Form::DateTimePart(m_rows.constFirst()).compare(key) >= 0) {
        if (!myReadBackOnce(chunk, why)) {
            myLoadWholeInstead(why);
            return;
        }
    }
}

bool clsCsvLines::myReadBackOnce(qint64 &chunk, QString &why) const
{
    if (!(myStampOf(m_fileName) == m_fileStamp)) {
        why = QStringLiteral("file changed since it was read");
        return false;
    }
    chunk *= 2;
    const qint64 from = std::max<qint64>(0, m_tailByte - chunk);
    QByteArray bytes(m_tailByte - from, Qt::Uninitialized);
    if (!readBytesAt(m_fileName, from, bytes.data(), bytes.size())) {
        why = QStringLiteral("file changed since it was read");
        return false;
    }
    qsizetype skip = 0;
    if (from > 0) {
        const qsizetype lf = bytes.indexOf('\n');
        if (lf < 0)
            return true;   // one line longer than the bytes read: read more
        skip = lf + 1;
    }
    QStringList rows;
    std::vector<qsizetype> starts;
    if (!Form::Rows(bytes.constData() + skip, bytes.size() - skip, rows, starts)
        || (!rows.isEmpty() && Form::DateTimePart(rows.constLast()).compare(Form::DateTimePart(m_rows.constFirst())) >= 0)) {
        why = QStringLiteral("rows out of the saved form");
        return false;
    }
    // The rows counted before the ones held are all there, and no more:
    // the first byte holds the first of them.
    const qsizetype k = rows.size();
    if (k > m_base || (from == 0 && k != m_base) || (from > 0 && k == m_base)) {
        why = QStringLiteral("row count");
        return false;
    }
    if (!clsCsvRowMarks::MarkRows(m_fileName, m_fileStamp.inode, rows, from + skip, m_base - k + 1,
                                  starts.empty() ? nullptr : &starts)) {
        why = QStringLiteral("marks");
        return false;
    }
    myPrependRows(std::move(rows), from + skip);
    return true;
}

qint32 clsCsvLines::SearchStartRow(QStringView key) const
{
    if (m_base > 0) {
        const bool readsBack = Form::DateTimePart(m_rows.constFirst()).compare(key) >= 0;
        myReadBackTo(key);
        // The mark below the key that the read back made: where the next
        // search for about this time can start (in this process's later
        // stores, or after the save in the next process).
        if (readsBack)
            clsCsvRowMarks::UseMarkBelow(m_fileName, m_fileStamp.inode, key);
    }
    return static_cast<qint32>(m_base + 1);
}

bool clsCsvLines::LoadFromFileEx(const clsSensor &objSensor, const clsExtractData &objExtract)
{
    myRollBackBackups(false);
    myTouch();
    m_fileName.clear();
    myClearRows();
    const QString path = objSensor.FileNameData();
    try {
        const QStringList lines = gSplitLines(gFromCp932(gReadFileBytes(path)));
        clsCsvLine row;
        for (const QString &line : lines) {
            if (line.isEmpty())
                continue;
            const QStringView part = Form::DateTimePart(line);
            QDateTime when;
            if (Form::IsDateTime(part)) {
                if (!clsCsvLine::ParseDateTimeText(part, when))
                    continue;
            } else {
                row.setLine(line);
                if (!row.DateTimePartIsDate())
                    continue;
                when = row.DateTime();
            }
            if (objExtract.Check(when))
                m_rows.append(line);
        }
        return true;
    } catch (const std::exception &e) {
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.LoadFromFileEx()Err=") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename=") + path);
        return false;
    }
}

// ---- Saving ------------------------------------------------------------------

bool clsCsvLines::SaveToFile(qint32 lngSaveNum)
{
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (mySaveToFileSub(lngSaveNum)) {
            m_backup.Commit();
            return true;
        }
        if (g_saveRetryWaitMs > 0)
            QThread::msleep(static_cast<unsigned long>(g_saveRetryWaitMs.load()));
    }
    // The data file keeps the rows the backups took: take them back.
    myRollBackBackups(true);
    return false;
}

bool clsCsvLines::CanAppend() const
{
    myMergePending();
    return m_fileRows > 0 && m_fileRows <= m_rows.size() && m_backup.HeldCount() == 0 && !m_fileName.isEmpty()
           && myStampOf(m_fileName) == m_fileStamp;
}

void clsCsvLines::myRememberFile(qsizetype rows, const FileStamp *stamp, qsizetype checkFrom)
{
    m_fileRows = rows;
    m_fileStamp = stamp ? *stamp : myStampOf(m_fileName);
    if (m_fileStamp.size <= 0) {
        m_fileRows = -1;
        myForgetFile();
        return;
    }
    // Rows the end of the file could not be read by (two of one date-time
    // text, another form): this store may append to them, but no later one
    // takes the file from its end.
    if (!Form::RowsInForm(m_rows, checkFrom)) {
        myForgetFile();
        clsSavedFileCache::Forget(m_fileName);
        return;
    }
    myRememberSaved(m_fileName, m_fileStamp, m_base + rows, m_rows.isEmpty() ? nullptr : &m_rows.constLast(), m_chain);
}

void clsCsvLines::myRememberSaved(const QString &fileName, const FileStamp &stamp, qsizetype rows,
                                  const QString *lastRow, const QByteArray &chain)
{
    knownFiles().insert(fileName, KnownFile{stamp.size, stamp.mtimeNs, stamp.ctimeNs, stamp.inode, rows, chain});
    if (lastRow && !clsSavedFileCache::Folder().isEmpty()) {
        QByteArray last;
        gAppendCp932(last, *lastRow);
        last.append("\r\n", 2);
        clsSavedFileCache::Store(fileName, stamp.size, stamp.mtimeNs, stamp.inode, rows, last,
                                 clsCsvRowMarks::Used(fileName, stamp.inode), chain);
    }
}

void clsCsvLines::myRowsChangedBefore(qsizetype index)
{
    if (index < m_fileRows)
        m_fileRows = -1;
}

// The rows after the file's: written at its end and flushed to disk. On a
// failure the file is cut back to its length before; `appended` tells
// whether the file could be taken at all (else the full save runs).
bool clsCsvLines::myAppendToFile(bool &appended)
{
    appended = false;
    const clsFileDescriptor file = clsFileDescriptor::Open(encodedPath(m_fileName), O_WRONLY | O_APPEND);
    if (!file.IsOpen())
        return false;
    const int fd = file.Fd();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || qint64(st.st_size) != m_fileStamp.size || quint64(st.st_ino) != m_fileStamp.inode)
        return false;
    appended = true;
    // A temporary file of a replace that was killed goes with this save too.
    clsAtomicFile::RemoveLeftovers(m_fileName);
    QByteArray buf;
    bool ok = true;
    int err = 0;
    const auto writeAll = [&] {
        for (qsizetype at = 0; at < buf.size();) {
            const ssize_t n = ::write(fd, buf.constData() + at, size_t(buf.size() - at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                err = n < 0 ? errno : ENOSPC;
                return false;
            }
            at += n;
        }
        return true;
    };
    for (qsizetype i = m_fileRows; i < m_rows.size() && ok; ++i) {
        gAppendCp932(buf, m_rows.at(i));
        buf.append("\r\n", 2);
        if (buf.size() >= Form::WriteBlock || i + 1 == m_rows.size()) {
            ok = writeAll();
            buf.resize(0);
        }
    }
    if (ok)
        saveStep("data appended");
    // Inside a commit group the group flushes the file with the others
    // (and cuts the rows off again when that fails).
    clsCommitGroup *group = clsCommitGroup::Active();
    if (ok && !group && ::fdatasync(fd) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        const QString why = qt_error_string(err);
        // Cut back, so the file holds no part of a row; when even that
        // fails the next attempt writes the file whole.
        if (::ftruncate(fd, m_fileStamp.size) != 0 || ::fdatasync(fd) != 0)
            m_fileRows = -1;
        else
            m_fileStamp = myStampOf(m_fileName);
        myForgetFile();
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.SaveToFile()Err=") + why);
        gLogDebug.Add(1, QStringLiteral("filename=") + m_fileName);
        return false;
    }
    // The file as written, from its descriptor: a file put in its place
    // meanwhile differs from it (inode) and is then written whole.
    struct stat now {};
    const bool known = ::fstat(fd, &now) == 0 && S_ISREG(now.st_mode);
    const qint64 end = known ? qint64(now.st_size) : m_fileStamp.size;
    if (group) {
        const QString path = m_fileName;
        const qint64 before = m_fileStamp.size;
        const quint64 inode = m_fileStamp.inode;
        group->AddSync(path);
        group->AddUndo([path, before, end, inode] {
            knownFiles().remove(path);
            clsCsvRowMarks::Forget(path);
            QFile g(path);
            struct stat now {};
            if (g.open(QIODevice::ReadWrite) && ::fstat(g.handle(), &now) == 0 && quint64(now.st_ino) == inode
                && qint64(now.st_size) == end && g.resize(before))
                ::fdatasync(g.handle());
        });
    }
    saveStep("data committed");
    FileStamp written;
    if (known) {
        written.size = qint64(now.st_size);
        written.mtimeNs = qint64(now.st_mtim.tv_sec) * 1000000000LL + qint64(now.st_mtim.tv_nsec);
        written.ctimeNs = qint64(now.st_ctim.tv_sec) * 1000000000LL + qint64(now.st_ctim.tv_nsec);
        written.inode = quint64(now.st_ino);
    }
    myRememberFile(m_rows.size(), known ? &written : nullptr, m_fileRows);
    return true;
}

bool clsCsvLines::mySaveToFileSub(qint32 lngSaveNum)
{
    myMergePending();
    if (lngSaveNum <= 0 && CanAppend()) {
        // Nothing after the file's rows: the file already is what the
        // save would write.
        if (m_fileRows == m_rows.size())
            return true;
        bool appended = false;
        const bool ok = myAppendToFile(appended);
        if (appended)
            return ok;
        m_fileRows = -1;
    }
    // The whole file is written: every row is read first.
    try {
        myLoadHead();
    } catch (const std::exception &e) {
        myForgetFile();
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.SaveToFile()Err=") + gErrorDescription(e));
        gLogDebug.Add(1, QStringLiteral("filename=") + m_fileName);
        return false;
    }
    myForgetFile();
    qsizetype first = 0;
    if (lngSaveNum > 0 && lngSaveNum < m_rows.size())
        first = m_rows.size() - lngSaveNum;
    // Inside a commit group the new file waits beside the old one, without
    // a flush of its own, and the group renames it once every file of the
    // group is on disk. A save that moved a month into a backup file makes
    // its file durable at once: the group's failure would otherwise leave
    // that month in the backup file and the data file both.
    clsCommitGroup *group = first == 0 && m_backup.HeldCount() == 0 ? clsCommitGroup::Active() : nullptr;
    clsAtomicFile f(m_fileName);
    const bool openFailed = !f.Open();
    bool ok = !openFailed && Form::WriteRows(f, m_rows, m_rows.size() - first, true, [first](qsizetype i) { return first + i; });
    if (ok) {
        saveStep("data written");
        if (group) {
            const QString fileName = m_fileName;
            const qsizetype rows = m_rows.size();
            const QString last = m_rows.isEmpty() ? QString() : m_rows.constLast();
            // Rows a later store could not read from the end keep the file
            // unknown, as a save outside a group does.
            const bool inForm = Form::RowsInForm(m_rows, 0);
            ok = f.CommitLater(*group, [fileName, rows, last, inForm, chain = newChain()](bool renamed) {
                // Known as written once it stands under its name.
                if (!renamed || rows == 0)
                    return;
                if (!inForm) {
                    clsSavedFileCache::Forget(fileName);
                    return;
                }
                const FileStamp stamp = myStampOf(fileName);
                if (stamp.size > 0)
                    myRememberSaved(fileName, stamp, rows, &last, chain);
            });
        } else {
            ok = f.Commit();
        }
    }
    if (ok) {
        saveStep("data committed");
        // A file written whole starts a chain of its own.
        m_chain = newChain();
        if (first == 0 && !m_rows.isEmpty() && !group)
            myRememberFile(m_rows.size());
        else
            m_fileRows = -1;
        m_tornKey.clear();
        return true;
    }
    m_fileRows = -1;
    if (openFailed)
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.mySaveToFileSub()Err"));
    else
        gLogDebug.Add(1, QStringLiteral("clsCsvLines.SaveToFile()Err=") + f.ErrorString());
    gLogDebug.Add(1, QStringLiteral("filename=") + m_fileName);
    return false;
}

// ---- Rows ----------------------------------------------------------------------

void clsCsvLines::AddLine(const clsCsvLine &row)
{
    myLoadHead();
    myMergePending();
    myTouch();
    m_rows.append(row.Line());
}

void clsCsvLines::AddLine2(const QString &strLine)
{
    myLoadHead();
    myMergePending();
    myTouch();
    m_rows.append(strLine);
}

void clsCsvLines::AddSort(clsCsvLine &row)
{
    myTouch();
    myDecodeRows();
    const QString key = row.DateTimeByText();
    // A row not after the first row read may belong among the rows not read.
    if (m_base > 0 && Form::DateTimePart(m_rows.constFirst()).compare(key) >= 0)
        myReadBackTo(key);
    if (m_rows.isEmpty() && m_pending.empty()) {
        m_rows.append(row.Line());
        return;
    }
    // Taken again should the file have to be loaded whole after all (the
    // text made once, for the append below too).
    QString line;
    if (m_base > 0) {
        line = row.Line();
        m_replay.append(line);
    }
    // The row it goes after (0 before all), found by halving; a row newer
    // than the last, the usual case of an import, costs one comparison.
    const qsizetype n = m_rows.size();
    const auto probe = [this](qsizetype i) {
        const QString &line = m_rows.at(i);
        if (line.isEmpty())
            throw KvError(QStringLiteral("clsCsvSearch: row %1 has no date-time part").arg(i + 1));
        return Form::DateTimePart(line);
    };
    qsizetype pos = n;
    bool found = false;
    if (probe(n - 1).compare(key) >= 0) {
        qsizetype lo = 0;
        qsizetype hi = n - 1;
        while (lo <= hi) {
            const qsizetype mid = lo + (hi - lo) / 2;
            const int c = probe(mid).compare(key);
            if (c == 0) {
                found = true;
                pos = mid + 1;
                break;
            }
            if (c > 0)
                hi = mid - 1;
            else
                lo = mid + 1;
        }
        if (!found)
            pos = hi + 1;
    }

    if (found) {
        if (!m_tornKey.isEmpty() && key == m_tornKey) {
            // The row of a cut last line: the new row takes its place.
            clsCsvLine cut(m_rows.at(pos - 1));
            row.MergeGapsFrom(cut);
            m_rows[pos - 1] = row.Line();
            m_tornKey.clear();
            myRowsChangedBefore(pos - 1);
            return;
        }
        // The stored text is rebuilt only when it changed.
        clsCsvLine stored(m_rows.at(pos - 1));
        if (stored.MergeGapsFrom(row)) {
            m_rows[pos - 1] = stored.Line();
            myRowsChangedBefore(pos - 1);
        }
        return;
    }

    if (pos >= n) {
        m_rows.append(line.isNull() ? row.Line() : line);   // newer than every row
    } else {
        const auto it = m_pendingIndex.constFind(key);
        if (it != m_pendingIndex.cend()) {
            PendingRow &p = m_pending[size_t(it.value())];
            clsCsvLine stored(p.line);
            if (stored.MergeGapsFrom(row))
                p.line = stored.Line();
            return;
        }
        // Placed between stored rows: kept aside until the rows are read,
        // and merged in once the aside rows are an eighth of the store.
        myRowsChangedBefore(pos);
        const qsizetype at = qsizetype(m_pending.size());
        m_pendingIndex.insert(key, at);
        m_pending.push_back(PendingRow{pos, key, row.Line()});
        const auto place = std::upper_bound(m_pendingOrder.begin(), m_pendingOrder.end(), at, [this](qsizetype a, qsizetype b) {
            const PendingRow &x = m_pending[size_t(a)];
            const PendingRow &y = m_pending[size_t(b)];
            return x.after != y.after ? x.after < y.after : x.key < y.key;
        });
        m_pendingOrder.insert(place, at);
        if (qsizetype(m_pending.size()) * 8 > m_rows.size() + 1024)
            myMergePending();
    }

    if (Count() > m_maxRows && !m_backupDir.isEmpty()) {
        const quint64 revision = m_revision;
        myLoadHead();
        // Loaded whole instead: the rows were added again, the size cap
        // with them.
        if (m_revision != revision)
            return;
        myMergePending();
        myExecBackup();
        m_isBackupExec = true;
    }
}

void clsCsvLines::myMergePending() const
{
    // Every reader of the whole list and every change comes here first.
    myDecodeRows();
    if (m_pending.empty())
        return;
    // In the order of their places (rows of one place by date-time text);
    // the stored rows between them move as they are, unread.
    std::vector<PendingRow *> order;
    order.reserve(m_pending.size());
    for (PendingRow &p : m_pending)
        order.push_back(&p);
    std::sort(order.begin(), order.end(), [](const PendingRow *a, const PendingRow *b) {
        return a->after != b->after ? a->after < b->after : a->key < b->key;
    });
    // Merged in place from the back: the list grows once and every stored
    // row after a place moves once, to its final slot.
    const qsizetype n = m_rows.size();
    m_rows.resize(n + qsizetype(m_pending.size()));
    QString *const rows = m_rows.data();
    qsizetype src = n;                      // stored rows [0, src) not moved yet
    qsizetype dst = m_rows.size();          // slots [dst, end) are final
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        PendingRow *p = *it;
        std::move_backward(rows + p->after, rows + src, rows + dst);
        dst -= src - p->after;
        src = p->after;
        rows[--dst] = std::move(p->line);
    }
    m_pending.clear();
    m_pendingIndex.clear();
    m_pendingOrder.clear();
}

const QString &clsCsvLines::myRowRef(qsizetype index) const
{
    myDecodeRows();
    if (m_base > 0) {
        if (index < m_base) {
            myLoadHead();
            // Loaded whole instead, the file may hold fewer rows.
            if (index >= m_rows.size() + qsizetype(m_pending.size()))
                throw KvError(KvMsg::IndexOutOfRange());
        } else {
            index -= m_base;
        }
    }
    if (m_pending.empty())
        return m_rows.at(index);
    // The k-th aside row (in place order) is row after_k + k of the whole;
    // that number grows with k, so the last aside row at or before `index`
    // is found by halving, and the rows before it tell the stored row.
    qsizetype lo = 0;
    qsizetype hi = qsizetype(m_pendingOrder.size());
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (m_pending[size_t(m_pendingOrder[size_t(mid)])].after + mid <= index)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > 0) {
        const PendingRow &p = m_pending[size_t(m_pendingOrder[size_t(lo - 1)])];
        if (p.after + (lo - 1) == index)
            return p.line;
    }
    return m_rows.at(index - lo);
}

void clsCsvLines::myClearRows()
{
    m_fileRows = -1;
    m_base = 0;
    m_tailByte = 0;
    m_tornKey.clear();
    m_rows = QStringList();
    clsTextReader::GiveBackBuffer(m_fileBytes);
    m_rowStarts = std::vector<qsizetype>();
    m_rowMinutes = std::vector<qint64>();
    m_pending.clear();
    m_pendingIndex.clear();
    m_pendingOrder.clear();
    m_replay = QStringList();
}

void clsCsvLines::Clear()
{
    myRollBackBackups(false);
    myTouch();
    myClearRows();
}

void clsCsvLines::myCheckRow(qint32 lngRow) const
{
    if (lngRow < 1 || lngRow > Count())
        throw KvError(KvMsg::IndexOutOfRange());
}

void clsCsvLines::RemoveRow(qint32 lngRow)
{
    myCheckRow(lngRow);
    myLoadHead();
    myMergePending();
    myTouch();
    myRowsChangedBefore(lngRow - 1);
    m_rows.removeAt(lngRow - 1);
}

qint32 clsCsvLines::ChCount() const
{
    if (Count() == 0)
        return 0;
    if (!m_rowStarts.empty())
        return clsCsvLine(Form::Row(m_fileBytes, m_rowStarts, 0)).ChCount();
    return clsCsvLine(myRowRef(0)).ChCount();
}

bool clsCsvLines::IsTornRow(qint32 lngRow) const
{
    // The rows of one date-time keep their file order: the cut line, the
    // file's last, is the last of its date-time.
    if (m_tornKey.isEmpty() || lngRow < 1 || lngRow > Count())
        return false;
    const QString text = RowText(lngRow);
    if (Form::DateTimePart(text) != m_tornKey)
        return false;
    return lngRow == Count() || Form::DateTimePart(RowText(lngRow + 1)) != m_tornKey;
}

QString clsCsvLines::RowText(qint32 lngRow) const
{
    myCheckRow(lngRow);
    if (!m_rowStarts.empty())
        return Form::Row(m_fileBytes, m_rowStarts, lngRow - 1);
    return myRowRef(lngRow - 1);
}

void clsCsvLines::setRowText(qint32 lngRow, const QString &text)
{
    myCheckRow(lngRow);
    myLoadHead();
    myMergePending();
    myTouch();
    myRowsChangedBefore(lngRow - 1);
    m_rows[lngRow - 1] = text;
}

void clsCsvLines::myTouch()
{
    // One counter for every store of the process (all on the UI thread).
    static quint64 s_revisions = 0;
    m_revision = ++s_revisions;
}

// ---- Size cap ------------------------------------------------------------------

void clsCsvLines::setSaveStepHook(SaveStepHook hook)
{
    g_saveStepHook = hook;
}

void clsCsvLines::myExecBackup()
{
    m_backupDateTime = m_backup.MoveOldestMonth(m_rows, m_backupDir);
    if (!gIsZeroDate(m_backupDateTime)) {
        saveStep("backup written");
        myTouch();
        m_fileRows = -1;
        return;
    }
    // The month could not be written: keep every row and say so; the next
    // insert tries again.
    gLogDebug.Add(1, QStringLiteral("clsCsvLines.AddSort() BackupNotWritten RowsKept=") + QString::number(Count()));
}

void clsCsvLines::myRollBackBackups(bool restoreRows)
{
    if (m_backup.HeldCount() == 0)
        return;
    if (restoreRows)
        myMergePending();
    m_backup.RollBack(restoreRows ? &m_rows : nullptr);
    if (restoreRows) {
        m_fileRows = -1;
        myTouch();
    }
}
