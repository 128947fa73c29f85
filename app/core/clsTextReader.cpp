#include "core/clsTextReader.h"

#include "core/KvError.h"
#include "core/modCp932.h"
#include "core/modTextFileOpen.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace {

int s_retryWaitMs = 3000;

KvError notOpen()
{
    return KvError(KvMsg::BadFileNameOrNumber());
}

} // namespace

void clsTextReader::setRetryWaitMs(int ms)
{
    s_retryWaitMs = ms < 0 ? 0 : ms;
}

namespace {

// The blocks the bytes are read in: small enough to stay in the cache for
// a reader's pass over them.
constexpr qsizetype kReadBlock = 256 * 1024;

// A buffer given back, for the next read of about its size.
constexpr qsizetype kSpareMinimum = 1 << 20;
std::mutex g_spareLock;
QByteArray g_spare;

// The whole file: its size asked, then read into one buffer with a byte
// to spare, where the end shows (a file that grows meanwhile is read on to
// its end). False on a read error.
bool readAllOf(QFile &f, QByteArray &bytes, const clsTextReader::ReadBlockHook &onRead)
{
    qsizetype room = qsizetype(f.size()) + 1;
    if (room >= kSpareMinimum / 2 && bytes.capacity() < room) {
        const std::lock_guard<std::mutex> lock(g_spareLock);
        if (g_spare.capacity() >= room && room >= g_spare.capacity() / 2)
            bytes = std::move(g_spare);
        g_spare = QByteArray();
    }
    bytes.resize(room);
    qsizetype got = 0;
    for (;;) {
        if (got == room) {
            room += room / 2 + 4096;
            bytes.resize(room);
        }
        const qint64 n = f.read(bytes.data() + got, std::min(room - got, kReadBlock));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (onRead)
            onRead(bytes.constData(), got, got + qsizetype(n));
        got += qsizetype(n);
    }
    bytes.resize(got);
    return f.error() == QFileDevice::NoError;
}

} // namespace

QString clsTextReader::ReadBytes(const QString &strFileName, QByteArray &bytes, const ReadBlockHook &onRead)
{
    try {
        return gOpenTextFileWithRetries(
            QStringLiteral("clsTextReader.OpenTextFile"), strFileName, s_retryWaitMs,
            [&]() -> std::optional<TextFileOpenFailure> {
                QFile f(strFileName);
                if (!strFileName.isEmpty() && !QFileInfo(strFileName).isDir() && f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                    if (readAllOf(f, bytes, onRead))
                        return std::nullopt;
                    f.close();
                }
                bytes.clear();
                return gDescribeTextFileOpenFailure(strFileName, f.error(), f.errorString(), true);
            });
    } catch (const std::exception &ex) {
        bytes.clear();
        return gErrorDescription(ex);
    }
}

void clsTextReader::GiveBackBuffer(QByteArray &bytes)
{
    QByteArray taken = std::move(bytes);
    bytes = QByteArray();
    if (!taken.isDetached() || taken.capacity() < kSpareMinimum)
        return;
    const std::lock_guard<std::mutex> lock(g_spareLock);
    g_spare = std::move(taken);
}

void clsTextReader::SplitLines(const QByteArray &bytes, const std::function<void(QString &&line)> &sink)
{
    // Split at CR LF, LF and CR (neither is ever a CP932 trail byte), each
    // line decoded on its own; the piece after the last line end counts
    // when it is not empty.
    const char *d = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = d[i];
        if (c != '\n' && c != '\r')
            continue;
        sink(gFromCp932(d + start, i - start));
        if (c == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        sink(gFromCp932(d + start, n - start));
}

QString clsTextReader::OpenTextFile(const QString &strFileName)
{
    m_open = false;
    m_lines.clear();
    m_next = 0;
    QByteArray bytes;
    const QString err = ReadBytes(strFileName, bytes);
    if (err.isEmpty()) {
        SplitLines(bytes, [&](QString &&line) { m_lines.append(std::move(line)); });
        m_open = true;
    }
    return err;
}

void clsTextReader::CloseTextFile()
{
    if (!m_open)
        throw notOpen();
    m_open = false;
    m_lines.clear();
    m_next = 0;
}

bool clsTextReader::AtEndOfFile() const
{
    if (!m_open)
        throw notOpen();
    return m_next >= m_lines.size();
}

QString clsTextReader::ReadLine()
{
    if (!m_open)
        throw notOpen();
    if (m_next >= m_lines.size())
        throw KvError(QStringLiteral("ファイルの終わりを越えて入力しようとしました。"));
    return m_lines.at(m_next++);
}

QString clsTextReader::ReadAll()
{
    if (!m_open)
        throw notOpen();
    QString out;
    while (m_next < m_lines.size()) {
        out.append(m_lines.at(m_next++));
        out.append(QLatin1String("\r\n"));
    }
    return out;
}

void clsTextReader::ReadToCollection(QStringList &list)
{
    if (!m_open)
        throw notOpen();
    while (m_next < m_lines.size())
        list.append(m_lines.at(m_next++));
}
