/*
 * Encodes text to CP932 and gathers it in memory, then passes it to an atomic file in large blocks
 * and once more at close. CreateTextFile has to succeed before anything is written, and
 * CloseTextFile is what puts the result in place. A failed flush sets m_failed, which makes the
 * close discard the file instead of committing it; the next create clears the flag.
 */
#include "core/clsTextWriter.h"

#include "core/KvError.h"
#include "core/clsAtomicFile.h"
#include "core/modCp932.h"
#include "core/modTextFileOpen.h"


namespace {

int s_retryWaitMs = 1000;

KvError notOpen()
{
    return KvError(KvMsg::BadFileNameOrNumber());
}

} // namespace

clsTextWriter::clsTextWriter() = default;

clsTextWriter::~clsTextWriter() = default;   // an open file is dropped

int clsTextWriter::RetryWaitMs()
{
    return s_retryWaitMs;
}

void clsTextWriter::setRetryWaitMs(int ms)
{
    s_retryWaitMs = ms < 0 ? 0 : ms;
}

QString clsTextWriter::CreateTextFile(const QString &strFileName)
{
    try {
        m_file.reset();
        m_failed = false;
        m_buffer.clear();
        return gOpenTextFileWithRetries(
            QStringLiteral("clsTextWriter.CreateTextFile"), strFileName, s_retryWaitMs,
            [&]() -> std::optional<TextFileOpenFailure> {
                // Each attempt works on its own object, which reaches m_file only once it is open
                // and has its permissions, so IsOpened stays false while attempts fail.
                auto f = std::make_unique<clsAtomicFile>(strFileName);
                if (!strFileName.isEmpty() && f->Open()) {
                    if (m_hasPerms && !f->SetPermissions(m_perms)) {
                        const TextFileOpenFailure failure =
                            gDescribeTextFileOpenFailure(strFileName, f->Error(), f->ErrorString(), false);
                        f->Cancel();
                        return failure;
                    }
                    m_file = std::move(f);
                    return std::nullopt;
                }
                return gDescribeTextFileOpenFailure(strFileName, f->Error(), f->ErrorString(), false);
            },
            m_maxTries);
    } catch (const std::exception &ex) {
        m_file.reset();
        return gErrorDescription(ex);
    }
}

void clsTextWriter::flushBuffer()
{
    if (m_buffer.isEmpty())
        return;
    const bool ok = m_file->Write(m_buffer);
    // Emptied before the result is checked, so a failed block is not sent again by a later flush.
    m_buffer.clear();
    if (!ok) {
        m_failed = true;
        throw KvError(KvMsg::WriteFailed() + u' ' + m_file->ErrorString());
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
            // flushBuffer has just set m_failed; both members are reset so the writer is closed
            // and reusable when the error reaches the caller.
            m_file.reset();
            m_failed = false;
            throw;
        }
    }
    // Moved out first, so the writer counts as closed even when Commit fails and this throws.
    std::unique_ptr<clsAtomicFile> f = std::move(m_file);
    m_buffer.clear();
    if (m_failed) {
        m_failed = false;
        return;   // dropped with f
    }
    if (!f->Commit())
        throw KvError(KvMsg::WriteFailed() + u' ' + f->ErrorString());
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
    // Tested after appending, so a block may exceed the limit: 65530 bytes held plus 10 new ones
    // go out as one write of 65540.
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
