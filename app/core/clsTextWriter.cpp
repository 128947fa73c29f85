#include "core/clsTextWriter.h"

#include "core/KvError.h"
#include "core/modConvert.h"
#include "core/modTextFileOpen.h"

#include <QSaveFile>

namespace {

int s_retryWaitMs = 1000;

KvError notOpen()
{
    return KvError(QStringLiteral("ファイル名または番号が不正です。"));
}

} // namespace

clsTextWriter::clsTextWriter() = default;

clsTextWriter::~clsTextWriter()
{
    if (m_file)
        m_file->cancelWriting();
}

void clsTextWriter::setRetryWaitMs(int ms)
{
    s_retryWaitMs = ms < 0 ? 0 : ms;
}

QString clsTextWriter::CreateTextFile(const QString &strFileName)
{
    try {
        if (m_file) {
            m_file->cancelWriting();
            m_file.reset();
        }
        m_failed = false;
        m_buffer.clear();
        return gOpenTextFileWithRetries(
            QStringLiteral("clsTextWriter.CreateTextFile"), strFileName, s_retryWaitMs,
            [&]() -> std::optional<TextFileOpenFailure> {
                auto f = std::make_unique<QSaveFile>(strFileName);
                f->setDirectWriteFallback(false);
                // Unbuffered (we buffer ourselves), so that every failed
                // write is seen at once and by commit().
                if (!strFileName.isEmpty() && f->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                    m_file = std::move(f);
                    return std::nullopt;
                }
                return gDescribeTextFileOpenFailure(strFileName, *f, false);
            });
    } catch (const std::exception &ex) {
        m_file.reset();
        return QString::fromUtf8(ex.what());
    }
}

void clsTextWriter::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    const qint64 n = m_file->write(m_buffer);
    const bool ok = n == m_buffer.size() && m_file->error() == QFileDevice::NoError;
    m_buffer.clear();
    if (!ok) {
        m_failed = true;
        throw KvError(QStringLiteral("ファイルに書き込めませんでした。") + u' ' + m_file->errorString());
    }
}

void clsTextWriter::CloseTextFile()
{
    if (!m_file)
        throw notOpen();
    if (!m_failed) {
        try {
            flushBuffer();
        } catch (...) {
            m_file->cancelWriting();
            m_file.reset();
            m_failed = false;
            throw;
        }
    }
    std::unique_ptr<QSaveFile> f = std::move(m_file);
    m_buffer.clear();
    if (m_failed) {
        f->cancelWriting();
        m_failed = false;
        return;
    }
    if (!f->commit())
        throw KvError(QStringLiteral("ファイルに書き込めませんでした。") + u' ' + f->errorString());
}

bool clsTextWriter::IsOpened() const
{
    return bool(m_file);
}

void clsTextWriter::WriteText(const QString &text)
{
    if (!m_file)
        throw notOpen();
    m_buffer.append(gToCp932(text));
    if (m_buffer.size() >= 65536)
        flushBuffer();
}

void clsTextWriter::WriteLine(const QString &text)
{
    if (!m_file)
        throw notOpen();
    m_buffer.append(gToCp932(text));
    m_buffer.append("\r\n");
    if (m_buffer.size() >= 65536)
        flushBuffer();
}
