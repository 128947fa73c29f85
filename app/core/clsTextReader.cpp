#include "core/clsTextReader.h"

#include "core/KvError.h"
#include "core/modConvert.h"
#include "core/modTextFileOpen.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>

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

constexpr qsizetype kBlock = 1 << 20;

// Splits `f`'s bytes at CR LF, LF and CR (neither is ever a CP932 trail
// byte) and decodes each line on its own. False on a read error.
bool readLinesOf(QFile &f, const std::function<void(QString &&)> &sink)
{
    QByteArray buf;
    qsizetype kept = 0;          // bytes of an unfinished line at the front
    bool skipLf = false;         // the last block ended in CR
    for (;;) {
        if (buf.size() < kept + kBlock)
            buf.resize(kept + kBlock);
        const qint64 got = f.read(buf.data() + kept, kBlock);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        const char *d = buf.constData();
        const qsizetype n = kept + qsizetype(got);
        qsizetype i = kept;
        if (skipLf && i < n && d[i] == '\n')
            ++i;
        skipLf = false;
        qsizetype start = i == kept ? 0 : i;
        for (; i < n; ++i) {
            const char c = d[i];
            if (c != '\n' && c != '\r')
                continue;
            sink(gFromCp932(d + start, i - start));
            if (c == '\r') {
                if (i + 1 < n) {
                    if (d[i + 1] == '\n')
                        ++i;
                } else {
                    skipLf = true;
                }
            }
            start = i + 1;
        }
        kept = n - start;
        if (kept > 0 && start > 0)
            std::memmove(buf.data(), d + start, size_t(kept));
    }
    if (kept > 0)
        sink(gFromCp932(buf.constData(), kept));
    return f.error() == QFileDevice::NoError;
}

} // namespace

QString clsTextReader::ReadLines(const QString &strFileName, const std::function<void()> &restart,
                                 const std::function<void(QString &&line)> &sink)
{
    try {
        return gOpenTextFileWithRetries(
            QStringLiteral("clsTextReader.OpenTextFile"), strFileName, s_retryWaitMs,
            [&]() -> std::optional<TextFileOpenFailure> {
                QFile f(strFileName);
                if (!strFileName.isEmpty() && !QFileInfo(strFileName).isDir() && f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                    restart();
                    if (readLinesOf(f, sink))
                        return std::nullopt;
                    f.close();
                }
                return gDescribeTextFileOpenFailure(strFileName, f.error(), f.errorString(), true);
            });
    } catch (const std::exception &ex) {
        return gErrorDescription(ex);
    }
}

QString clsTextReader::OpenTextFile(const QString &strFileName)
{
    m_open = false;
    m_lines.clear();
    m_next = 0;
    const QString err = ReadLines(
        strFileName, [&] { m_lines.clear(); }, [&](QString &&line) { m_lines.append(std::move(line)); });
    if (err.isEmpty())
        m_open = true;
    else
        m_lines.clear();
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
